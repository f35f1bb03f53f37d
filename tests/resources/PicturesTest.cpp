/*
 * Checks the JPEG pictures embedded under the :/pictures resource folder against one hand-kept
 * list. Every listed picture must decode through Qt's JPEG plugin alone at its stated size. Every
 * picture shown on a plain surround must have corners close to that surround's colour. The folder
 * must hold exactly the listed files, and every picture path a dialog's .ui form names must be on
 * the list; everyPicture is built once and feeds all four checks.
 */
#include "resources/Pictures.h"
#include "tests/support/TestEnvironment.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// What lies around a picture where it is shown. The saver's pictures sit on its black panel, the dialogs'
// pictures on the dialog face; their edges must match it or they show as boxes. A photograph fills its frame.
enum class Surround { Frame, SaverBlack, DialogFace };

// One list entry: the resource path, the pixel size the picture must decode to, and the colour it
// is shown on.
struct Picture {
    QLatin1StringView path;
    int width;
    int height;
    Surround surround;
};

std::vector<Picture> listPictures()
{
    // The fixed pictures come first and the search frames are appended below, so a frame added to
    // pictures::SearchFrames joins every check without editing this table.
    std::vector<Picture> list = {
        {pictures::Banner, 634, 182, Surround::SaverBlack},
        {pictures::Earth, 154, 146, Surround::SaverBlack},
        {pictures::Scene1, 160, 116, Surround::Frame},
        {pictures::Scene2, 160, 120, Surround::Frame},
        {pictures::Scene3, 160, 120, Surround::Frame},
        {pictures::Scene4, 160, 120, Surround::Frame},
        {pictures::Scene5, 160, 120, Surround::Frame},
        {pictures::Scene6, 160, 120, Surround::Frame},
        {pictures::Scene7, 160, 120, Surround::Frame},
        {pictures::WorldMap, 245, 124, Surround::DialogFace},
        {pictures::Screening, 200, 161, Surround::Frame},
        {pictures::About, 160, 120, Surround::Frame},
        {pictures::RestoreDefaults, 49, 113, Surround::DialogFace},
        {pictures::Restore, 32, 32, Surround::DialogFace},
        {pictures::Magnifier, 20, 20, Surround::DialogFace},
        {pictures::SaveDisk, 32, 32, Surround::DialogFace},
        {pictures::UploadHand, 28, 20, Surround::DialogFace},
        {pictures::Abort, 16, 16, Surround::DialogFace},
    };
    for (const QLatin1StringView frame : pictures::SearchFrames)
        list.push_back({frame, 48, 45, Surround::DialogFace});
    return list;
}

const std::vector<Picture> everyPicture = listPictures();

void PrintTo(const Picture& picture, std::ostream* out)
{
    *out << picture.path.data();
}

// Drops Frame pictures, whose corners belong to the photograph, leaving only SaverBlack and
// DialogFace ones for the corner test.
std::vector<Picture> picturesWithSurround()
{
    std::vector<Picture> result;
    for (const Picture& picture : everyPicture) {
        if (picture.surround != Surround::Frame) {
            result.push_back(picture);
        }
    }
    return result;
}

// googletest accepts only letters, digits and underscores in parameter names, and they must differ
// within a suite; the base name stops at the first dot, so a path ':/pictures/search-01.jpg' would
// give 'search_01'.
std::string testName(const testing::TestParamInfo<Picture>& info)
{
    return QFileInfo(info.param.path).baseName().replace(u'-', u'_').toStdString();
}

// Decodes with Qt's JPEG plugin only: a picture stored in another format must fail here.
QImage readJpeg(const QString& path, QString* error)
{
    QImageReader reader(path, "jpeg");
    // Without this the reader would sniff the content and could decode a PNG or another format
    // stored under a .jpg name, hiding a wrongly stored file.
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    *error = reader.errorString();
    return image;
}

class EmbeddedPicture : public testing::TestWithParam<Picture> {};

TEST_P(EmbeddedPicture, decodesAsJpegAtItsStatedSize)
{
    const Picture& picture = GetParam();
    QString error;
    const QImage image = readJpeg(picture.path, &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    EXPECT_EQ(image.width(), picture.width);
    EXPECT_EQ(image.height(), picture.height);
}

INSTANTIATE_TEST_SUITE_P(Pictures, EmbeddedPicture, testing::ValuesIn(everyPicture), testName);

class PictureCorners : public testing::TestWithParam<Picture> {};

TEST_P(PictureCorners, matchWhatSurroundsThePicture)
{
    const Picture& picture = GetParam();
    // picturesWithSurround leaves only two surrounds, so anything that is not SaverBlack here is
    // the dialog face, taken as grey 240.
    const QColor expected =
        picture.surround == Surround::SaverBlack ? QColor(0, 0, 0) : QColor(240, 240, 240);
    // JPEG coding moves flat colours by a few steps.
    constexpr int tolerance = 8;
    QString error;
    const QImage image = readJpeg(picture.path, &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    const QPoint last(image.width() - 1, image.height() - 1);
    // Checks all four corners; for a 160 by 120 picture these are (0,0), (159,0), (0,119) and
    // (159,119).
    for (const QPoint corner : {QPoint(0, 0), QPoint(last.x(), 0), QPoint(0, last.y()), last}) {
        const QColor actual = image.pixelColor(corner);
        // Each channel may differ by up to 8: against the dialog face, a red of 247 passes and 249
        // fails.
        EXPECT_NEAR(actual.red(), expected.red(), tolerance) << "at " << corner.x() << "," << corner.y();
        EXPECT_NEAR(actual.green(), expected.green(), tolerance) << "at " << corner.x() << "," << corner.y();
        EXPECT_NEAR(actual.blue(), expected.blue(), tolerance) << "at " << corner.x() << "," << corner.y();
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureCorners, testing::ValuesIn(picturesWithSurround()), testName);

TEST(EmbeddedPictures, areExactlyTheListedOnes)
{
    QStringList listed;
    for (const Picture& picture : everyPicture) {
        listed << QFileInfo(picture.path).fileName();
    }
    listed.sort();
    // Comparing two sorted lists catches both a resource that nobody lists and a listed picture
    // missing from the resources; a name listed twice also fails, since the folder yields it only
    // once.
    EXPECT_EQ(QDir(QStringLiteral(":/pictures")).entryList(QDir::Files, QDir::Name), listed);
}

// A form names a picture by its path, which nothing checks when the program is built.
TEST(EmbeddedPictures, includeEveryOneTheDialogsFormsName)
{
    QStringList listed;
    for (const Picture& picture : everyPicture) {
        listed << QString(picture.path);
    }
    const QFileInfoList forms =
        QDir(sourceDir() + QStringLiteral("/dialogs")).entryInfoList({QStringLiteral("*.ui")}, QDir::Files);
    // Without this, a moved forms folder would yield no matches and the test would pass without
    // checking anything.
    ASSERT_FALSE(forms.isEmpty());
    // A path runs from ':/pictures/' up to the next '<' or double quote, which close an XML
    // element's text or an attribute; in '<normaloff>:/pictures/x.jpg</normaloff>' the match is
    // ':/pictures/x.jpg'.
    const QRegularExpression named(QStringLiteral(":/pictures/[^<\"]+"));
    for (const QFileInfo& form : forms) {
        QFile file(form.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << form.fileName().toStdString();
        for (const QRegularExpressionMatch& match : named.globalMatch(QString::fromUtf8(file.readAll()))) {
            EXPECT_TRUE(listed.contains(match.captured()))
                << form.fileName().toStdString() << " names " << match.captured().toStdString();
        }
    }
}

} // namespace
