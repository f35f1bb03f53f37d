#pragma once

#include "tests/support/FormFile.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

// Every control of the form is in the live dialog under its parent, where the form places it, in the font
// height the form gives or else in its parent's font; the dialog itself has the form's size (it is placed
// on the screen by code).
// `movedByCode` names controls that code places after the form, for the caller to check.
inline void expectLaidOutAsTheFormSays(const QWidget& dialog, const FormFile& form,
                                       const QStringList& movedByCode = {})
{
    for (const FormControl& placed : form.controls()) {
        SCOPED_TRACE(placed.objectName.toStdString());
        const QWidget* live =
            placed.parentObjectName.isEmpty() ? &dialog : dialog.findChild<const QWidget*>(placed.objectName);
        ASSERT_NE(live, nullptr) << "no such control";
        if (placed.fontPixelSize) {
            EXPECT_EQ(live->font().pixelSize(), *placed.fontPixelSize);
        } else if (live != &dialog) {
            EXPECT_EQ(live->font().toString(), live->parentWidget()->font().toString());
        }
        if (!placed.geometry || movedByCode.contains(placed.objectName))
            continue;
        if (live == &dialog) {
            EXPECT_EQ(live->size(), placed.geometry->size());
            continue;
        }
        EXPECT_EQ(live->parentWidget()->objectName(), placed.parentObjectName);
        EXPECT_EQ(live->geometry(), *placed.geometry);
    }
}

// No label of the dialog cuts its text: a line is as wide as its text, a wrapped text as high as its lines.
inline void expectLabelsShowTheirWholeText(const QWidget& dialog)
{
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;
        SCOPED_TRACE(label->text().toStdString());
        if (label->wordWrap()) {
            EXPECT_LE(label->heightForWidth(label->width()), label->height());
        } else {
            EXPECT_LE(label->sizeHint().width(), label->width());
        }
    }
}
