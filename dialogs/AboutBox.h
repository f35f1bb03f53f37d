#pragma once

#include "dialogs/CreditCodes.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace controls {
class TQenHotLabel;
}

namespace dialogs {

// The About box: the film still, the product name and version, and a link to the project's web site. A
// credits panel lies hidden below the visible area; typing one of the credit codes while the box is open
// brings it up, and its four credit lines slide in from the four sides. A click on the panel puts it away.
class TAboutBox final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAboutBox)

public:
    explicit TAboutBox(QWidget* parent = nullptr);

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPanel();
    void buildCredits();
    void recordHomes();
    void codeTyped(const QString& text);
    void revealCredits();
    void slideStep();
    void hideCredits();

    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* DistributionNote;
    QLabel* DesignCredit;
    controls::TQenHotLabel* WebSiteLink;
    QFrame* SpecialPanel;
    QLabel* DeveloperLbl;
    controls::TQenHotLabel* DeveloperWebLink;
    QLabel* DesignerLbl;
    controls::TQenHotLabel* DesignerWebLink;
    QPushButton* OKButton;
    QTimer* SlideTimer;

    CreditCodes m_typedCodes;
    int m_slideStep = 0;
    int m_developerLblLeft = 0;
    int m_designerLblLeft = 0;
    int m_developerWebLinkTop = 0;
    int m_designerWebLinkTop = 0;
    bool m_panelPressed = false;
};

} // namespace dialogs
