// Draws every picture of the program and writes it as a JPEG file into the pictures folder given on the
// command line (resources/pictures), and the program's icon at each of its sizes as a PNG file into the icons
// folder (resources/icons). Both are checked in; this program exists so that they can be redrawn.

#include "resources/artwork/Artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTextStream>

#include <functional>

namespace {

// Photographs are stored at quality 90. Pictures that must melt into a flat colour around them (the black
// saver panel, the dialog face) are stored at 100: Qt's JPEG writer always halves the colour resolution,
// and at 90 the ringing of the colour channels tints the flat surround by up to ten levels, which shows as a
// faint box around a button picture.
constexpr int photographQuality = 90;
constexpr int flatSurroundQuality = 100;

struct Picture {
    const char* fileName;
    std::function<QImage()> draw;
    int quality;
};

const Picture pictures[] = {
    {"banner.jpg", art::drawBanner, flatSurroundQuality},
    {"earth.jpg", art::drawEarth, flatSurroundQuality},
    {"scene1.jpg", art::drawVillageAtDusk, photographQuality},
    {"scene2.jpg", art::drawCrowdBeforeScreen, photographQuality},
    {"scene3.jpg", art::drawDesertRoad, photographQuality},
    {"scene4.jpg", art::drawBoatOnLake, photographQuality},
    {"scene5.jpg", art::drawMarket, photographQuality},
    {"scene6.jpg", art::drawMountainSunrise, photographQuality},
    {"scene7.jpg", art::drawNightOverTents, photographQuality},
    {"about.jpg", art::drawBaobabEvening, photographQuality},
    {"screening.jpg", art::drawOpenAirScreening, photographQuality},
    {"worldmap.jpg", art::drawWorldMap, flatSurroundQuality},
    {"restore-defaults.jpg", art::drawRestoreDefaults, flatSurroundQuality},
    {"restore.jpg", art::drawRestore, flatSurroundQuality},
    {"magnifier.jpg", art::drawMagnifier, flatSurroundQuality},
    {"save-disk.jpg", art::drawSaveDisk, flatSurroundQuality},
    {"upload-hand.jpg", art::drawUploadHand, flatSurroundQuality},
    {"abort.jpg", art::drawAbort, flatSurroundQuality},
};

bool write(QImageWriter& writer, const QImage& image)
{
    if (writer.write(image)) {
        return true;
    }
    QTextStream(stderr) << writer.fileName() << ": " << writer.errorString() << '\n';
    return false;
}

bool writeJpeg(const QImage& image, const QString& path, int quality)
{
    QImageWriter writer(path, "jpeg");
    writer.setQuality(quality);
    writer.setOptimizedWrite(true);
    return write(writer, image.convertToFormat(QImage::Format_RGB888));
}

bool writePng(const QImage& image, const QString& path)
{
    QImageWriter writer(path, "png");
    return write(writer, image);
}

bool drawPictures(const QDir& folder)
{
    for (const Picture& picture : pictures) {
        if (!writeJpeg(picture.draw(), folder.filePath(QString::fromLatin1(picture.fileName)),
                       picture.quality)) {
            return false;
        }
    }
    for (int frame = 0; frame < art::SearchFrameCount; ++frame) {
        if (!writeJpeg(art::drawSearchFrame(frame),
                       folder.filePath(QStringLiteral("search%1.jpg").arg(frame + 1)), flatSurroundQuality)) {
            return false;
        }
    }
    return true;
}

bool drawIcons(const QDir& folder)
{
    for (const int side : art::IconSides) {
        if (!writePng(art::drawIcon(side), folder.filePath(QStringLiteral("zorel-saver-%1.png").arg(side)))) {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Fonts and the JPEG plugin need a GUI application, but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        QTextStream(stderr) << "usage: zorel-draw-artwork <pictures folder> <icons folder>\n";
        return 2;
    }
    const QDir picturesFolder(QString::fromLocal8Bit(argv[1]));
    const QDir iconsFolder(QString::fromLocal8Bit(argv[2]));
    for (const QDir& folder : {picturesFolder, iconsFolder}) {
        if (!folder.exists()) {
            QTextStream(stderr) << folder.path() << ": no such folder\n";
            return 1;
        }
    }
    return drawPictures(picturesFolder) && drawIcons(iconsFolder) ? 0 : 1;
}
