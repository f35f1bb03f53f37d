#pragma once

#include <QLatin1StringView>

#include <array>

// Resource paths of the pictures embedded in the program (resources/pictures, listed in pictures.qrc).
// They are file names for Qt: QPixmap(pictures::Banner). Linking zorel_resources is all it takes for the
// pictures to be there; no Q_INIT_RESOURCE is needed. The dialogs' forms (dialogs/*.ui) name their pictures
// by these paths.
namespace pictures {

// The saver's main form.
inline constexpr QLatin1StringView Banner{":/pictures/banner.jpg"};
inline constexpr QLatin1StringView Earth{":/pictures/earth.jpg"};
inline constexpr QLatin1StringView Scene1{":/pictures/scene1.jpg"};
inline constexpr QLatin1StringView Scene2{":/pictures/scene2.jpg"};
inline constexpr QLatin1StringView Scene3{":/pictures/scene3.jpg"};
inline constexpr QLatin1StringView Scene4{":/pictures/scene4.jpg"};
inline constexpr QLatin1StringView Scene5{":/pictures/scene5.jpg"};
inline constexpr QLatin1StringView Scene6{":/pictures/scene6.jpg"};
inline constexpr QLatin1StringView Scene7{":/pictures/scene7.jpg"};

// The control panel and the About box.
inline constexpr QLatin1StringView WorldMap{":/pictures/worldmap.jpg"};
inline constexpr QLatin1StringView Screening{":/pictures/screening.jpg"};
inline constexpr QLatin1StringView About{":/pictures/about.jpg"};

// Button pictures, drawn on the dialog colour.
inline constexpr QLatin1StringView RestoreDefaults{":/pictures/restore-defaults.jpg"};
inline constexpr QLatin1StringView Restore{":/pictures/restore.jpg"};
inline constexpr QLatin1StringView Magnifier{":/pictures/magnifier.jpg"};
inline constexpr QLatin1StringView SaveDisk{":/pictures/save-disk.jpg"};
inline constexpr QLatin1StringView UploadHand{":/pictures/upload-hand.jpg"};
inline constexpr QLatin1StringView Abort{":/pictures/abort.jpg"};

// The frames of the web update's searching animation, in the order they are shown.
inline constexpr std::array<QLatin1StringView, 8> SearchFrames{{
    QLatin1StringView{":/pictures/search1.jpg"},
    QLatin1StringView{":/pictures/search2.jpg"},
    QLatin1StringView{":/pictures/search3.jpg"},
    QLatin1StringView{":/pictures/search4.jpg"},
    QLatin1StringView{":/pictures/search5.jpg"},
    QLatin1StringView{":/pictures/search6.jpg"},
    QLatin1StringView{":/pictures/search7.jpg"},
    QLatin1StringView{":/pictures/search8.jpg"},
}};

} // namespace pictures
