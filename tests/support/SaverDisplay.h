#pragma once

#include "app/MainForm.h"
#include "saverhost/HostProcess.h"
#include "stats/SettingsStore.h"

#include <QImage>
#include <QPainter>
#include <QTimer>

#include <memory>

// Built-in settings and the drift and scene state of a fresh process, for a form made next in `mode`.
inline void resetSaverDisplay(saverhost::SaverMode mode)
{
    stats::SettingsStore::instance().reset();
    TMainForm::CurrentScene = 7;
    TMainForm::MoveStepX = 1;
    TMainForm::MoveStepY = 1;
    saverhost::hostState().saverMode = mode;
}

// A form whose timers are stopped, for tests that step the handlers themselves.
inline std::unique_ptr<TMainForm> steppedForm()
{
    auto form = std::make_unique<TMainForm>();
    for (QTimer* timer : {form->MoveTimer, form->CountTimer, form->SceneTimer})
        timer->stop();
    return form;
}

// What the form's window must show: black, and the panel as it draws itself, at its place.
inline QImage windowWithPanel(const TMainForm& form)
{
    QImage pixels(form.size(), QImage::Format_RGB32);
    pixels.fill(Qt::black);
    QPainter painter(&pixels);
    painter.drawImage(form.MoveablePanel->pos(), form.MoveablePanel->grab().toImage());
    return pixels;
}
