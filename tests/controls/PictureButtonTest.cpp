#include "controls/PictureButton.h"

#include <QIcon>
#include <QPixmap>

#include <gtest/gtest.h>

#include <vector>

using controls::PictureButton;

namespace {

QIcon pictureOf(QSize size)
{
    QPixmap picture(size);
    picture.fill(Qt::darkCyan);
    return QIcon(picture);
}

struct FitCase {
    const char* what;
    QSize picture;
    QSize button;
    // Empty for a button without one.
    QString caption;
    QSize shown;
};

// The room is the button less a bevel of two pixels on each side, and less the caption's line and four
// pixels under the picture where there is a caption.
TEST(PictureButton, showsItsPictureAtItsOwnSizeOrShrunkWithItsProportionsToTheRoomItHas)
{
    const std::vector<FitCase> cases = {
        {"room enough", {20, 20}, {25, 25}, {}, {20, 20}},
        {"exactly the room", {21, 21}, {25, 25}, {}, {21, 21}},
        {"too high", {49, 113}, {49, 94}, {}, {39, 90}},
        {"too wide and too high", {49, 113}, {49, 113}, {}, {45, 103}},
        {"caption under it", {32, 32}, {145, 44}, QStringLiteral("Restore Default Value"), {22, 22}},
        {"caption and room enough", {32, 32}, {114, 56}, QStringLiteral("Save"), {32, 32}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        PictureButton button;
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(12);
        button.setFont(font);
        button.resize(c.button);
        if (!c.caption.isEmpty()) {
            button.setText(c.caption);
            button.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        }
        button.setIcon(pictureOf(c.picture));
        button.ensurePolished();
        EXPECT_EQ(button.iconSize(), c.shown);
    }
}

TEST(PictureButton, fitsItsPictureAgainWhenItIsResized)
{
    PictureButton button;
    button.resize(49, 113);
    button.setIcon(pictureOf({49, 113}));
    button.show();
    ASSERT_EQ(button.iconSize(), QSize(45, 103));
    button.resize(49, 94);
    EXPECT_EQ(button.iconSize(), QSize(39, 90));
}

} // namespace
