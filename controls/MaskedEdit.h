#pragma once

#include <QLineEdit>
#include <QString>

#include <functional>

class QEvent;
class QKeyEvent;

namespace controls {

// A line edit with an edit mask written as "!0,000,000,000;1;_": an optional "!", then one character per
// position, "0" a digit that must be filled in and any other character a literal; after the first ";" a
// "1" (the literals belong to the text), after the second the character a blank position shows. Without a
// mask it is a plain line edit.
//
// The edit never alters a value it is given: until the user changes it, value() is that text itself, control
// characters included. A value the mask cannot show exactly as it is (no commas, dashes in a date, an empty
// text) is shown without the mask; once the user changes it, its digits are laid into the mask where they
// fit, and where there are more digits than positions it stays without the mask, every digit kept. Read and
// write the edit with value() and setValue(): QLineEdit's text() leaves blank positions out and its
// setText() reformats to the mask.
//
// Once changed, a masked edit should not be left while a digit position is blank, nor with a text outside
// the mask that fails its unmasked check: leaveRefusal() says so, for a FocusGuard to enforce, and Esc puts
// back the value it was given.
class MaskedEdit final : public QLineEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MaskedEdit)

public:
    // The reason a changed text outside the mask may not stand, or empty when it may.
    using TextCheck = std::function<QString(const QString& text)>;

    explicit MaskedEdit(QWidget* parent = nullptr);

    // Throws std::invalid_argument for a mask outside the notation above. The value is kept.
    void setEditMask(const QString& mask);
    const QString& editMask() const { return m_mask.notation; }
    void setUnmaskedCheck(TextCheck check) { m_unmaskedCheck = std::move(check); }

    void setValue(const QString& text);
    // The value given while the user has not changed it; after a change, the text edited, a blank position
    // as the mask's blank character.
    QString value() const;
    // What the edit shows: the value with control characters as blanks.
    QString displayedText() const { return displayText(); }

    // Empty while the edit may be left; otherwise the reason it may not.
    QString leaveRefusal() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Reading or writing past the mask would lose or reformat stored text unnoticed.
    using QLineEdit::setText;
    using QLineEdit::text;

    struct Mask {
        QString notation;
        QString positions;
        QString qtInputMask;
        qsizetype digitPositions = 0;
    };
    static Mask parse(const QString& editMask);
    bool hasMask() const { return !m_mask.qtInputMask.isEmpty(); }
    void shapeAfterFirstChange();
    void layTextIntoMask(const QString& digits, qsizetype digitsBeforeCursor);

    Mask m_mask;
    TextCheck m_unmaskedCheck;
    QString m_givenText;
    bool m_maskShown = false;
    bool m_changed = false;
    // Whether the shape of the changed text (in the mask or beside it) is settled.
    bool m_shaped = false;
};

} // namespace controls
