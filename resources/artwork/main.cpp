// Draws every picture of the program and writes it as a JPEG file into the folder given on the command line
// (resources/pictures). The pictures are checked in; this program exists so that they can be redrawn.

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

bool writeJpeg(const QImage& image, const QString& path, int quality)
{
    QImageWriter writer(path, "jpeg");
    writer.setQuality(quality);
    writer.setOptimizedWrite(true);
    if (writer.write(image.convertToFormat(QImage::Format_RGB888))) {
        return true;
    }
    QTextStream(stderr) << path << ": " << writer.errorString() << '\n';
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Fonts and the JPEG plugin need a GUI application, but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: zorel-draw-artwork <pictures folder>\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists()) {
        QTextStream(stderr) << folder.path() << ": no such folder\n";
        return 1;
    }
    for (const Picture& picture : pictures) {
        if (!writeJpeg(picture.draw(), folder.filePath(QString::fromLatin1(picture.fileName)),
                       picture.quality)) {
            return 1;
        }
    }
    for (int frame = 0; frame < art::SearchFrameCount; ++frame) {
        if (!writeJpeg(art::drawSearchFrame(frame),
                       folder.filePath(QStringLiteral("search%1.jpg").arg(frame + 1)), flatSurroundQuality)) {
            return 1;
        }
    }
    return 0;
}
