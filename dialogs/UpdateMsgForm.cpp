/*
 * Builds the post-update announcement dialog from its generated form, fits it to the screen, and
 * lets OK accept it once the caller has set the message and link.
 */
#include "UpdateMsgForm.h"

#include "controls/FormParts.h"
#include "ui_UpdateMsgForm.h"

namespace dialogs {

TUpdateMsgForm::TUpdateMsgForm(QWidget* parent)
    : QDialog(parent, controls::kToolDialogFlags)
    , m_ui(std::make_unique<Ui::TUpdateMsgForm>())
{
    m_ui->setupUi(this);
    controls::applyFontPixelSizes(*this);
    connect(m_ui->OKButton, &QPushButton::clicked, this, &QDialog::accept);
    controls::centreOnScreen(*this);
}

TUpdateMsgForm::~TUpdateMsgForm() = default;

void TUpdateMsgForm::setAnnouncement(const QString& message, const QString& link)
{
    m_ui->UpdateMsgLbl->setText(message);
    m_ui->UrlLabel->setText(link);
    // The link text goes both to the label's display and, separately, to SetWebLink.
    m_ui->UrlLabel->SetWebLink(link);
}

} // namespace dialogs
