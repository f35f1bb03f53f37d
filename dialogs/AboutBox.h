#pragma once

#include "dialogs/CreditCodes.h"

#include <QDialog>

#include <memory>

class QTimer;

namespace Ui {
class TAboutBox;
}

namespace dialogs {

// The About box: the film still, the product name and version, and a link to the project's web site. A
// credits panel lies hidden below the visible area; typing one of the credit codes while the box is open
// brings it up, and its four credit lines slide in from the four sides. A click on the panel puts it away.
// The form AboutBox.ui lays it out, the credits where they rest once they have come in.
class TAboutBox final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAboutBox)

public:
    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recordHomes();
    void codeTyped(const QString& text);
    void revealCredits();
    void slideStep();
    void hideCredits();

    std::unique_ptr<Ui::TAboutBox> m_ui;
    QTimer* SlideTimer;

    CreditCodes m_typedCodes;
    int m_slideStep = 0;
    int m_developerLblLeft = 0;
    int m_designerLblLeft = 0;
    int m_developerWebLinkTop = 0;
    int m_designerWebLinkTop = 0;
    // Below the visible area of the panel that holds it.
    int m_hiddenCreditsTop = 0;
    bool m_panelPressed = false;
};

} // namespace dialogs
