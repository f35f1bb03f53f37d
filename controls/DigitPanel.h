#pragma once

#include <QChar>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

class QPainter;
class QRegion;

namespace controls {

// A whole number of up to 20 digits in large type, one character per fixed slot, with "," between groups
// of three counted from the right. The panel draws its slots itself instead of carrying a label per
// character: its counters change 50 times a second while its parent drifts, and one widget that repaints
// only the slots whose character changed is far cheaper than 26 child widgets.
//
// The characters are drawn in the palette's WindowText colour; `Color` is the palette's Window colour.
class TDigitPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDigitPanel)

public:
    static constexpr int DigitCellCount = 20;
    static constexpr int SeparatorCellCount = 6;

    explicit TDigitPanel(QWidget* parent = nullptr);

    const QFont& Font() const { return m_font; }
    // Copies the font and re-arranges the slots; the caption is not re-applied.
    void SetFont(const QFont& value);

    const QString& Caption() const { return m_caption; }
    void SetCaption(const QString& value);

    int MaxLength() const { return m_maxLength; }
    // Values outside 1..20 are clamped into that range.
    void SetMaxLength(int value);

    // The parent's colour while never set.
    QColor Color() const;
    void SetColor(const QColor& value);

    // Read-only view of the slots: digit cell k counts from 1 at the right, separator s stands between
    // digit cells 3s + 1 and 3s. An empty text is an emptied slot, " " a blank one; a slot not in use has
    // an empty rectangle.
    QString cellText(int k) const;
    QString separatorText(int s) const;
    QRect cellRect(int k) const;
    QRect separatorRect(int s) const;
    int digitWidth() const { return m_digitWidth; }
    int commaWidth() const { return m_commaWidth; }

    // Slots drawn by paint events, beside slots whose character changed.
    std::uint64_t cellRepaints() const { return m_cellRepaints; }
    std::uint64_t cellChanges() const { return m_cellChanges; }

signals:
    // An area whose drawing changed, in the panel's coordinates, other than a slot that shows another
    // character (slotChanged() tells of those); sent whether or not the panel is on screen, for whoever keeps
    // a picture of it. After the panel shrank, the area takes in what it covered before.
    void contentChanged(const QRect& area);
    // A slot that now shows another character, with the slot's whole picture as the panel draws it there.
    // The picture keeps its cacheKey() while the panel draws that character at that size, so that whoever
    // keeps a picture of the panel can keep each character once.
    void slotChanged(const QRect& area, const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Slot {
        QRect rect;
        QChar text;
    };

    void ArrangeCells();
    void showCaption();
    void redraw(const QRect& area);
    int separatorsInUse() const { return (m_maxLength - 1) / 3; }
    void setText(Slot& slot, QChar text);
    void paintSlot(QPainter& painter, const QRegion& region, const Slot& slot);
    const QPixmap& glyph(QChar text, QSize size);

    QFont m_font;
    QString m_caption;
    int m_maxLength = 10;
    int m_digitWidth = 0;
    int m_commaWidth = 0;
    int m_ascent = 0;
    std::array<Slot, DigitCellCount> m_digits;
    std::array<Slot, SeparatorCellCount> m_separators;
    // Qt caches no glyphs this large, so each character is drawn once into a pixmap of its slot's size.
    QHash<quint64, QPixmap> m_glyphs;
    std::uint64_t m_cellRepaints = 0;
    std::uint64_t m_cellChanges = 0;
};

} // namespace controls
