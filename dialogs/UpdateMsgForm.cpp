#include "UpdateMsgForm.h"

#include "controls/FormParts.h"
#include "controls/QenHotLabel.h"

#include <QLabel>
#include <QPushButton>

namespace dialogs {

namespace {

QLabel* centredLabel(QWidget* parent, const QString& objectName, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(geometry);
    return label;
}

} // namespace

TUpdateMsgForm::TUpdateMsgForm(QWidget* parent)
    : QDialog(parent, controls::kToolDialogFlags)
{
    setObjectName(QStringLiteral("UpdateMsgForm"));
    controls::setUpDialog(*this, QStringLiteral("Announcement from The ZOREL Film Project..."), {370, 209});

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("Button1"));
    OKButton->setGeometry(147, 176, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    // Its address comes with the announcement.
    UrlLabel = controls::webLink(this, QStringLiteral("UrlLabel"), QString(), {13, 146, 345, 13});
    UrlLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    UpdateMsgLbl = centredLabel(this, QStringLiteral("UpdateMsgLbl"), {13, 42, 345, 81});
    UpdateMsgLbl->setWordWrap(true);

    StatusLbl = centredLabel(this, QStringLiteral("StatusLbl"), {13, 10, 345, 13});
    QFont bold = controls::sansFont(11);
    bold.setBold(true);
    StatusLbl->setFont(bold);
    StatusLbl->setText(QStringLiteral("Your configuration has been updated successfully!"));

    controls::centreOnScreen(*this);
}

void TUpdateMsgForm::setAnnouncement(const QString& message, const QString& link)
{
    UpdateMsgLbl->setText(message);
    UrlLabel->setText(link);
    UrlLabel->SetWebLink(link);
}

} // namespace dialogs
