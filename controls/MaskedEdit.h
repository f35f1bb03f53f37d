#pragma once

#include <QLineEdit>
#include <QString>

class QEvent;
class QKeyEvent;

namespace controls {

// A line edit with an edit mask written as "!0,000,000,000;1;_": an optional "!", then one character per
// position, "0" a digit that must be filled in and any other character a literal; after the first ";" a
// "1" (the literals belong to the text), after the second the character a blank position shows. Without a
// mask it is a plain line edit.
//
// The edit never alters a text it is given. A text the mask cannot show exactly as it is (too many digits,
// no commas, dashes in a date, an empty text) is shown without the mask until the user edits it; then its
// digits are laid into the mask. Read and write the edit with displayedText() and setDisplayedText():
// QLineEdit's text() leaves blank positions out and its setText() reformats to the mask.
//
// Once changed, a masked edit should not be left while a digit position is blank: leaveRefusal() says so,
// for a FocusGuard to enforce, and Esc puts back the text it was given.
class MaskedEdit final : public QLineEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MaskedEdit)

public:
    explicit MaskedEdit(QWidget* parent = nullptr);

    // Throws std::invalid_argument for a mask outside the notation above. The text shown is kept.
    void setEditMask(const QString& mask);
    const QString& editMask() const { return m_mask.notation; }

    void setDisplayedText(const QString& text);
    // What the edit shows, a blank position as the mask's blank character.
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
    };
    static Mask parse(const QString& editMask);
    void layTextIntoMask();

    Mask m_mask;
    QString m_givenText;
    bool m_maskShown = false;
    bool m_changed = false;
};

} // namespace controls
