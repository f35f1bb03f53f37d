#pragma once

#include "app/MainForm.h"
#include "saverhost/HostProcess.h"
#include "stats/SettingsStore.h"
#include "tests/support/FindControl.h"

#include <QImage>
#include <QPainter>
#include <QTimer>

#include <memory>

// Built-in settings, for a form made next in `mode`.
inline void resetSaverDisplay(saverhost::SaverMode mode)
{
    stats::SettingsStore::instance().reset();
    saverhost::hostState().setRun(mode);
}

inline QWidget* panelOf(const TMainForm& form)
{
    return control<QWidget>(form, QStringLiteral("MoveablePanel"));
}

// A started form whose display timers are stopped, for tests that step the handlers themselves.
inline std::unique_ptr<TMainForm> steppedForm()
{
    auto form = std::make_unique<TMainForm>();
    form->start();
    for (const QString& name :
         {QStringLiteral("MoveTimer"), QStringLiteral("CountTimer"), QStringLiteral("SceneTimer")})
        control<QTimer>(*form, name)->stop();
    return form;
}

// What the form's window must show: black, and the panel as it draws itself, at its place.
inline QImage windowWithPanel(const TMainForm& form)
{
    QImage pixels(form.size(), QImage::Format_RGB32);
    pixels.fill(Qt::black);
    QPainter painter(&pixels);
    painter.drawImage(panelOf(form)->pos(), panelOf(form)->grab().toImage());
    return pixels;
}
