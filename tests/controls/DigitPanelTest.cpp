/*
 * Tests TDigitPanel, a widget that shows a caption right-aligned in numbered cells, with commas
 * between groups of three. Cells are numbered from the right, so cell 1 holds the last character,
 * and separator s sits between cells 3s+1 and 3s; the helper shown reads them back from left to
 * right. The free tests cover the layout of captions, the clamping of MaxLength, the size taken
 * from font metrics and the colour taken from the parent. The ShownDigitPanel fixture shows a real
 * panel and checks which cells are repainted, the pictures reported through slotChanged, and where
 * ink lands.
 */
#include "controls/DigitPanel.h"
#include "tests/support/ImageDifference.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using controls::TDigitPanel;

namespace {

// The fixture's text colour, which hasColour looks for exactly.
const QColor kAqua(0, 255, 255);

QFont serif(int pixelSize)
{
    QFont font(QStringLiteral("Liberation Serif"));
    // A pixel size rather than a point size keeps the metrics free of the screen's resolution.
    font.setPixelSize(pixelSize);
    return font;
}

// What the panel shows from left to right over the cells in use; an empty separator adds nothing.
QString shown(const TDigitPanel& panel)
{
    QString text;
    for (int k = panel.MaxLength(); k >= 1; --k) {
        // Separator k/3 stands left of cell k. For "7614" in ten cells this gives six blank cells,
        // empty separators 3 and 2, then 7, a comma and 614.
        if (k % 3 == 0)
            text += panel.separatorText(k / 3);
        text += panel.cellText(k);
    }
    return text;
}

QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

// Captions are set in order and only the display after the last one is expected, so the earlier
// captions show what state the panel carries over.
struct CaptionCase {
    const char* what;
    int maxLength;
    std::vector<QString> captions;
    QString expected;
};

TEST(DigitPanelCaption, ShowsOneCharacterPerCellWithSeparatorsInsideTheNumber)
{
    const QString eleven = QStringLiteral("12345678901");
    // Overflow puts # in every cell in use and keeps the separators only when the number before
    // had them. A leading minus takes a cell and a separator like a digit. A blank ends the run
    // that gets separators, so "12 4567" keeps only the comma inside 4567.
    const std::vector<CaptionCase> cases = {
        {"full number", 10, {QStringLiteral("6000000000")}, QStringLiteral("6,000,000,000")},
        {"short number", 10, {QStringLiteral("7614")}, blanks(6) + QStringLiteral("7,614")},
        {"three digits, no separator", 10, {QStringLiteral("614")}, blanks(7) + QStringLiteral("614")},
        {"empty caption", 10, {QString()}, blanks(10)},
        {"shrinking number drops separators",
         10,
         {QStringLiteral("6000000000"), QStringLiteral("7614")},
         blanks(6) + QStringLiteral("7,614")},
        {"overflow after a number keeps separators",
         10,
         {QStringLiteral("6000000000"), eleven},
         QStringLiteral("#,###,###,###")},
        {"overflow on a fresh panel", 10, {eleven}, QStringLiteral("##########")},
        {"back from overflow",
         10,
         {QStringLiteral("6000000000"), eleven, QStringLiteral("614")},
         blanks(7) + QStringLiteral("614")},
        {"leading minus takes a cell", 10, {QStringLiteral("-614")}, blanks(6) + QStringLiteral("-,614")},
        {"blank inside ends the number",
         10,
         {QStringLiteral("12 4567")},
         blanks(3) + QStringLiteral("12 4,567")},
        {"twenty cells, six separators",
         20,
         {QStringLiteral("12345678901234567890")},
         QStringLiteral("12,345,678,901,234,567,890")},
        {"three cells", 3, {QStringLiteral("614")}, QStringLiteral("614")},
        {"three cells overflow", 3, {QStringLiteral("6140")}, QStringLiteral("###")},
        {"one cell", 1, {QStringLiteral("7")}, QStringLiteral("7")},
        {"one cell overflow", 1, {QStringLiteral("77")}, QStringLiteral("#")},
    };
    for (const CaptionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh panel for each case, so no state leaks from one case to the next.
        TDigitPanel panel;
        panel.SetMaxLength(c.maxLength);
        for (const QString& caption : c.captions)
            panel.SetCaption(caption);
        EXPECT_EQ(shown(panel).toStdString(), c.expected.toStdString());
        // Caption gives back the last text as it was set, even while the cells show # for it.
        EXPECT_EQ(panel.Caption(), c.captions.back());
    }
}

TEST(DigitPanelCaption, CellsAboveMaxLengthAndUnusedSeparatorsStayEmpty)
{
    TDigitPanel panel;
    panel.SetCaption(QStringLiteral("7614"));
    // Cells above the default MaxLength of ten read as empty. Cell 5, inside the length but left
    // of the number, reads as a blank instead.
    for (int k = 11; k <= TDigitPanel::DigitCellCount; ++k)
        EXPECT_EQ(panel.cellText(k), QString()) << "cell " << k;
    EXPECT_EQ(panel.separatorText(4), QString());
    EXPECT_EQ(panel.cellText(1), QStringLiteral("4"));
    EXPECT_EQ(panel.cellText(4), QStringLiteral("7"));
    EXPECT_EQ(panel.cellText(5), QStringLiteral(" "));
}

TEST(DigitPanelMaxLength, LoweringEmptiesTheCellsAboveAndReappliesTheCaption)
{
    TDigitPanel panel;
    panel.SetCaption(QStringLiteral("6000000000"));

    // Seven cells cannot hold ten digits, so they show # with the two separators that lie inside
    // them. Cells 8 to 10 and separator 3 fall outside and go empty.
    panel.SetMaxLength(7);
    EXPECT_EQ(shown(panel), QStringLiteral("#,###,###"));
    for (int k = 8; k <= 10; ++k)
        EXPECT_EQ(panel.cellText(k), QString()) << "cell " << k;
    EXPECT_EQ(panel.separatorText(3), QString());
    // The caption is kept, so raising the length again shows the number in full.
    EXPECT_EQ(panel.Caption(), QStringLiteral("6000000000"));

    panel.SetMaxLength(10);
    EXPECT_EQ(shown(panel), QStringLiteral("6,000,000,000"));
}

TEST(DigitPanelMaxLength, ValuesOutsideOneToTwentyAreClamped)
{
    TDigitPanel panel;
    // Values are clamped into 1 to 20; the pairs for 20 and 1 show that the bounds themselves are
    // kept.
    for (const auto& [given, kept] : {std::pair{0, 1}, {-5, 1}, {21, 20}, {1000, 20}, {20, 20}, {1, 1}}) {
        panel.SetMaxLength(given);
        EXPECT_EQ(panel.MaxLength(), kept) << "given " << given;
    }
}

TEST(DigitPanelGeometry, SizeFollowsFontAndMaxLengthOnly)
{
    TDigitPanel panel;
    panel.SetFont(serif(77));
    const QFontMetrics metrics(serif(77), &panel);
    // These are asserted first because the expected sizes below are built from the two widths, and
    // the comma slots could not be told apart if the widths were equal.
    ASSERT_EQ(panel.digitWidth(), metrics.horizontalAdvance(QStringLiteral("9")));
    ASSERT_EQ(panel.commaWidth(), metrics.horizontalAdvance(QStringLiteral(",")));
    ASSERT_NE(panel.digitWidth(), panel.commaWidth());

    for (const int m : {1, 2, 3, 4, 9, 10, 20}) {
        SCOPED_TRACE(m);
        panel.SetMaxLength(m);
        // One comma-wide slot per started group of three: m = 10 gives 4 slots beside 10 digit
        // widths, and m = 3 gives 1.
        const int width = panel.commaWidth() * ((m - 1) / 3 + 1) + panel.digitWidth() * m;
        EXPECT_EQ(panel.size(), QSize(width, metrics.height()));
        // When m is not a multiple of three, the spare comma slot is a strip right of cell 1. When
        // it is, the spare slot is separator m/3 at the left edge, which pushes cell m in by one
        // comma width.
        const int unusedStrip = m % 3 == 0 ? 0 : panel.commaWidth();
        EXPECT_EQ(panel.cellRect(1).right() + 1, width - unusedStrip);
        EXPECT_EQ(panel.cellRect(m).left(), m % 3 == 0 ? panel.commaWidth() : 0);
        // Only separators with 3s below m lie between cells in use; each must sit flush between
        // its two neighbours.
        for (int s = 1; 3 * s < m; ++s) {
            EXPECT_EQ(panel.separatorRect(s).left(), panel.cellRect(3 * s + 1).right() + 1) << "s " << s;
            EXPECT_EQ(panel.separatorRect(s).right() + 1, panel.cellRect(3 * s).left()) << "s " << s;
        }
        if (m < TDigitPanel::DigitCellCount) {
            EXPECT_TRUE(panel.cellRect(m + 1).isEmpty());
        }

        // The caption never changes the width: an empty text, one digit and 21 overflowing
        // characters all keep it.
        for (const QString& caption :
             {QString(), QStringLiteral("7"), QStringLiteral("123456789012345678901")}) {
            panel.SetCaption(caption);
            EXPECT_EQ(panel.width(), width);
        }
    }
}

TEST(DigitPanelGeometry, MultipleOfThreeLeavesAnEmptySeparatorSlotAtTheLeft)
{
    TDigitPanel panel;
    panel.SetFont(serif(77));
    panel.SetMaxLength(3);
    panel.SetCaption(QStringLiteral("614"));
    // With three cells, the one separator slot is the left edge at full height, and it stays empty
    // because no cell lies left of it.
    EXPECT_EQ(panel.separatorRect(1), QRect(0, 0, panel.commaWidth(), panel.height()));
    EXPECT_EQ(panel.separatorText(1), QString());
    EXPECT_EQ(panel.cellRect(3).left(), panel.commaWidth());
}

TEST(DigitPanelGeometry, LargerFontResizesInPlaceAndKeepsTheTexts)
{
    QWidget parent;
    auto* panel = new TDigitPanel(&parent);
    panel->SetFont(serif(77));
    panel->move(167, 351);
    panel->SetCaption(QStringLiteral("6000017614"));
    const QSize before = panel->size();

    QFont larger = panel->Font();
    larger.setPixelSize(100);
    panel->SetFont(larger);

    const QFontMetrics metrics(larger, panel);
    EXPECT_EQ(panel->pos(), QPoint(167, 351));
    EXPECT_GT(panel->width(), before.width());
    EXPECT_GT(panel->height(), before.height());
    EXPECT_EQ(panel->height(), metrics.height());
    // Ten cells take four comma slots, by the same width rule as in
    // SizeFollowsFontAndMaxLengthOnly.
    EXPECT_EQ(panel->width(), 4 * metrics.horizontalAdvance(QStringLiteral(",")) +
                                  10 * metrics.horizontalAdvance(QStringLiteral("9")));
    EXPECT_EQ(shown(*panel), QStringLiteral("6,000,017,614"));
}

TEST(DigitPanelGeometry, WidgetFontSetFromOutsideActsAsTheFontProperty)
{
    QWidget parent;
    parent.setFont(serif(20));
    auto* panel = new TDigitPanel(&parent);
    panel->SetFont(serif(77));
    const QSize designed = panel->size();
    // A parent's font does not reach the panel's own font.
    parent.setFont(serif(30));
    EXPECT_EQ(panel->size(), designed);

    // A form that scales every control's font reaches the digits.
    QFont half = panel->font();
    half.setPixelSize(38);
    panel->setFont(half);
    // Setting the widget font feeds the Font property, so the height follows the new metrics, and
    // 38 px comes out narrower than 77 px.
    EXPECT_EQ(panel->Font().pixelSize(), 38);
    EXPECT_EQ(panel->height(), QFontMetrics(half, panel).height());
    EXPECT_LT(panel->width(), designed.width());
}

TEST(DigitPanelColor, FollowsTheParentUntilSet)
{
    QWidget parent;
    // Until SetColor is called, Color reads the parent's Window colour; after it, later changes to
    // the parent are ignored.
    QPalette colours = parent.palette();
    colours.setColor(QPalette::Window, Qt::darkRed);
    parent.setPalette(colours);
    auto* panel = new TDigitPanel(&parent);
    EXPECT_EQ(panel->Color(), QColor(Qt::darkRed));

    panel->SetColor(Qt::black);
    colours.setColor(QPalette::Window, Qt::darkBlue);
    parent.setPalette(colours);
    EXPECT_EQ(panel->Color(), QColor(Qt::black));
}

// A panel as the saver shows it: aqua serif digits on black, disabled like the moving panel it lies on.
class ShownDigitPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_panel.SetFont(serif(77));
        // The black set here is the background that hasInk treats as empty, while the WindowText
        // role draws the digits.
        m_panel.SetColor(Qt::black);
        QPalette colours = m_panel.palette();
        colours.setColor(QPalette::WindowText, kAqua);
        m_panel.setPalette(colours);
        m_panel.SetCaption(QStringLiteral("6000017614"));
        m_panel.setEnabled(false);
        m_panel.show();
        // Waits until the window is on screen, so that grabs and repaint counts come from real
        // paints.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_panel));
        QApplication::processEvents();
    }

    // True as soon as any pixel in the slot, edges included, equals the colour exactly.
    static bool hasColour(const QImage& image, const QRect& slot, const QColor& colour)
    {
        for (int y = slot.top(); y <= slot.bottom(); ++y)
            for (int x = slot.left(); x <= slot.right(); ++x)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    }

    // Any pixel that is not pure black counts as ink, antialiased edges included.
    static bool hasInk(const QImage& image, const QRect& slot)
    {
        for (int y = slot.top(); y <= slot.bottom(); ++y)
            for (int x = slot.left(); x <= slot.right(); ++x)
                if (image.pixelColor(x, y) != QColor(Qt::black))
                    return true;
        return false;
    }

    TDigitPanel m_panel;
};

TEST_F(ShownDigitPanel, RepaintsOnlyTheCellsWhoseCharacterChanged)
{
    struct Step {
        QString caption;
        // The expected rise of both cellChanges and cellRepaints, with separators counted as
        // cells.
        std::uint64_t changed;
    };
    // From 6000017615 to 6000018000, cells 1 to 4 change (5, 1 and 6 to 0, 7 to 8), which is 4. To
    // 999, seven cells blank out, three become 9 and three separators empty, which is 13. To 1000,
    // cells 1 to 3 become 0, cell 4 gets the 1 and separator 1 its comma, which is 5.
    const std::vector<Step> steps = {
        {QStringLiteral("6000017615"), 1}, // last digit only
        {QStringLiteral("6000017615"), 0}, // same caption
        {QStringLiteral("6000018000"), 4}, // a carry over three cells
        {QStringLiteral("999"), 13},       // ten cells, and the three separators empty
        {QStringLiteral("1000"), 5},       // four cells and separator 1
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.caption.toStdString());
        const std::uint64_t repaintsBefore = m_panel.cellRepaints();
        const std::uint64_t changesBefore = m_panel.cellChanges();
        m_panel.SetCaption(step.caption);
        // Repaints happen only while events run, so the events are handled before the counters are
        // read.
        QApplication::processEvents();
        EXPECT_EQ(m_panel.cellChanges() - changesBefore, step.changed);
        EXPECT_EQ(m_panel.cellRepaints() - repaintsBefore, step.changed);
    }
}

TEST_F(ShownDigitPanel, ReportsEachChangedSlotWithThePictureItDrawsThere)
{
    QList<std::pair<QRect, QImage>> reported;
    QObject::connect(&m_panel, &TDigitPanel::slotChanged, [&](const QRect& area, const QImage& picture) {
        reported.append({area, picture});
    });
    // Ten cells and the three separators that empty; then the last cell back and forth.
    for (const QString& caption : {QStringLiteral("999"), QStringLiteral("998"), QStringLiteral("999")})
        m_panel.SetCaption(caption);
    // Going from 6000017614 to 999 reports ten cells and three separators. Then 998 and 999 each
    // report cell 1 once, which makes 15.
    ASSERT_EQ(reported.size(), 15);
    // The grab follows all three captions. Only the first 13 pictures are compared, because the
    // final 999 put back what 998 replaced.
    const QImage drawn = m_panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (qsizetype i = 0; i < 13; ++i) {
        const auto& [area, picture] = reported[i];
        EXPECT_EQ(imageDifference(picture.convertToFormat(QImage::Format_RGB32), drawn.copy(area)), QString())
            << "slot at x " << area.x();
    }
    // A character drawn again at the same size comes as the same picture.
    EXPECT_EQ(reported[13].first, m_panel.cellRect(1));
    // The 8 gets a picture of its own. Putting the 9 back reuses the key of reported[0], so the
    // test expects the first reported slot to be a 9 drawn at cell size.
    EXPECT_NE(reported[13].second.cacheKey(), reported[0].second.cacheKey());
    EXPECT_EQ(reported[14].second.cacheKey(), reported[0].second.cacheKey());
}

TEST_F(ShownDigitPanel, DrawsEachCharacterInItsOwnSlotOverTheColour)
{
    // Both a full number and one broken by a blank.
    for (const QString& caption : {QStringLiteral("6000017614"), QStringLiteral("12 4567")}) {
        SCOPED_TRACE(caption.toStdString());
        m_panel.SetCaption(caption);
        const QImage image = m_panel.grab().toImage();
        for (int k = 1; k <= m_panel.MaxLength(); ++k)
            EXPECT_EQ(hasInk(image, m_panel.cellRect(k)), m_panel.cellText(k) != QStringLiteral(" "))
                << "cell " << k;
        for (int s = 1; s <= 3; ++s)
            EXPECT_EQ(hasInk(image, m_panel.separatorRect(s)), !m_panel.separatorText(s).isEmpty())
                << "separator " << s;
        // The spare comma-wide strip right of cell 1, which exists because ten is not a multiple
        // of three.
        const QRect strip(m_panel.cellRect(1).right() + 1, 0, m_panel.commaWidth(), m_panel.height());
        EXPECT_FALSE(hasInk(image, strip));
        // setColor without a colour group sets every group, so the disabled panel still draws in
        // exact aqua.
        EXPECT_TRUE(hasColour(image, m_panel.cellRect(1), kAqua));
    }
}

} // namespace
