#include "MaskedEdit.h"

#include <QKeyEvent>
#include <QStringList>

#include <limits>
#include <stdexcept>

namespace controls {

namespace {

constexpr QChar kDigitPosition = QLatin1Char('0');
// Qt's input-mask notation: "9" is a required digit, and these characters must be escaped to stand for
// themselves.
constexpr QChar kQtDigit = QLatin1Char('9');
const QString kQtMetaCharacters = QStringLiteral("AaNnXx90DdHhBb#><!{}[]\\");

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString digitsOf(QStringView text)
{
    QString digits;
    for (const QChar c : text) {
        if (isAsciiDigit(c))
            digits += c;
    }
    return digits;
}

} // namespace

MaskedEdit::Mask MaskedEdit::parse(const QString& editMask)
{
    if (editMask.isEmpty())
        return {};
    const QStringList fields = editMask.split(QLatin1Char(';'));
    if (fields.size() != 3 || fields[1] != QStringLiteral("1") || fields[2].size() != 1)
        throw std::invalid_argument("Edit mask must read \"positions;1;blank character\": " +
                                    editMask.toStdString());
    Mask mask{editMask, fields[0], {}};
    if (mask.positions.startsWith(QLatin1Char('!')))
        mask.positions.remove(0, 1);
    for (const QChar c : std::as_const(mask.positions)) {
        if (c == kDigitPosition) {
            mask.qtInputMask += kQtDigit;
            ++mask.digitPositions;
            continue;
        }
        if (kQtMetaCharacters.contains(c))
            mask.qtInputMask += QLatin1Char('\\');
        mask.qtInputMask += c;
    }
    mask.qtInputMask += QLatin1Char(';') + fields[2];
    return mask;
}

MaskedEdit::MaskedEdit(QWidget* parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] { m_changed = true; });
}

void MaskedEdit::setEditMask(const QString& mask)
{
    const QString kept = value();
    m_mask = parse(mask);
    setValue(kept);
}

void MaskedEdit::setValue(const QString& text)
{
    m_givenText = text;
    m_changed = false;
    m_maskShown = false;
    if (hasMask()) {
        setInputMask(m_mask.qtInputMask);
        setText(text);
        m_maskShown = displayText() == text;
    }
    if (!m_maskShown) {
        setInputMask(QString());
        // Without a mask there is no length limit: QLineEdit would cut a longer text at 32767 characters.
        setMaxLength(std::numeric_limits<int>::max());
        setText(text);
    }
    m_shaped = m_maskShown || !hasMask();
    // A long text shows from its start, as a text given to an edit does.
    setCursorPosition(0);
}

QString MaskedEdit::value() const
{
    if (!m_changed)
        return m_givenText;
    return m_maskShown ? displayText() : text();
}

QString MaskedEdit::leaveRefusal() const
{
    if (!m_changed || !hasMask())
        return {};
    if (!m_maskShown)
        return m_unmaskedCheck ? m_unmaskedCheck(text()) : QString();
    if (hasAcceptableInput())
        return {};
    return tr("Every digit of this value must be filled in. Type the missing digits, or press Esc to "
              "restore the value as it was.");
}

bool MaskedEdit::event(QEvent* event)
{
    const bool handled = QLineEdit::event(event);
    // The mask goes on only once the event that changed the text is handled: setting it from inside the
    // line edit's own change notification would replace the text under the code that is changing it.
    if (m_changed && !m_shaped)
        shapeAfterFirstChange();
    return handled;
}

void MaskedEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_changed && hasMask()) {
        setValue(m_givenText);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// Digits that fit go into the mask; more digits than it has positions stay as they are, so none is lost.
void MaskedEdit::shapeAfterFirstChange()
{
    // Settled first: changing the mask and the text sends events of its own (the input method asks about the
    // edit) that come back through event().
    m_shaped = true;
    const QString edited = text();
    const QString digits = digitsOf(edited);
    if (digits.size() <= m_mask.digitPositions)
        layTextIntoMask(digits, digitsOf(QStringView(edited).left(cursorPosition())).size());
}

// Only digits can fill a position, so the text's digits are laid in order and the cursor follows the
// digits it stood after.
void MaskedEdit::layTextIntoMask(const QString& digits, qsizetype digitsBeforeCursor)
{
    m_maskShown = true;
    setInputMask(m_mask.qtInputMask);
    setText(digits);
    int cursor = 0;
    while (digitsBeforeCursor > 0 && cursor < m_mask.positions.size()) {
        if (m_mask.positions[cursor] == kDigitPosition)
            --digitsBeforeCursor;
        ++cursor;
    }
    setCursorPosition(cursor);
}

} // namespace controls
