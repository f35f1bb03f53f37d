#include "PanelPresenter.h"

#include "platform/Service.h"
#include "platform/x11/DriftSurface.h"

#include <QEvent>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

PanelPresenter::PanelPresenter(QWidget& window, QWidget& panel)
    : QObject(&window)
    , m_window(window)
    , m_panel(panel)
    , m_sendTimer(new QTimer(this))
{
    m_sendTimer->setSingleShot(true);
    m_sendTimer->setInterval(0);
    connect(m_sendTimer, &QTimer::timeout, this, &PanelPresenter::sendPending);
}

PanelPresenter::~PanelPresenter() = default;

void PanelPresenter::windowShown()
{
    QWindow* window = m_window.windowHandle();
    if (m_surface || !window)
        return;
    m_surface = platform::service<platform::DriftSurfaces>().create(*window);
    if (!m_surface)
        return;
    m_panel.hide();
    m_pictureSize = QSize();
    window->installEventFilter(this);
    sendSoon();
}

void PanelPresenter::moveTo(QPoint position)
{
    m_panel.move(position);
    if (!m_surface)
        return;
    const bool shownBefore = m_shownAt.has_value();
    sendChanges();
    m_surface->showAt(position);
    m_shownAt = position;
    // Every step reaches the screen in its own tick.
    m_surface->flush();
    // The step took every change along. Only the first showing and an expose still go up after Qt's own
    // drawing in this pass.
    if (shownBefore && !m_exposed)
        m_sendTimer->stop();
}

void PanelPresenter::showPicture()
{
    m_surface->showAt(m_panel.pos());
    m_shownAt = m_panel.pos();
    emit pictureShown();
}

void PanelPresenter::changed(const QRect& area)
{
    if (!m_surface)
        return;
    m_changed += area;
    sendSoon();
}

void PanelPresenter::changedTo(const QWidget& control, const QRect& area, const QImage& picture)
{
    if (!m_surface)
        return;
    const QRect onPanel = area.translated(control.pos());
    if (picture.size() != area.size() || !showsAsDrawn(control, area)) {
        changed(onPanel);
        return;
    }
    m_pictures.append({onPanel, picture});
    sendSoon();
}

// Whether the panel shows `area` of `control` as the control draws it: all of the area lies inside the
// control and the panel, and no control stacked higher covers any of it.
bool PanelPresenter::showsAsDrawn(const QWidget& control, const QRect& area) const
{
    if (control.parentWidget() != &m_panel || !control.isVisibleTo(&m_panel) ||
        !control.rect().contains(area))
        return false;
    const QRect onPanel = area.translated(control.pos());
    if (!m_panel.rect().contains(onPanel))
        return false;
    const QObjectList& stack = m_panel.children();
    for (qsizetype i = stack.indexOf(&control) + 1; i < stack.size(); ++i) {
        const auto* above = qobject_cast<const QWidget*>(stack[i]);
        if (above && above->isVisibleTo(&m_panel) && above->geometry().intersects(onPanel))
            return false;
    }
    return true;
}

void PanelPresenter::changedAll()
{
    changed(m_panel.rect());
}

bool PanelPresenter::eventFilter(QObject*, QEvent* event)
{
    // Qt answers an expose by putting back its own black pixels; the picture goes over them afterwards.
    if (event->type() == QEvent::Expose) {
        m_exposed = true;
        sendSoon();
    }
    return false;
}

void PanelPresenter::sendSoon()
{
    // Changes made in one pass of the event loop go out together, after whatever Qt draws in that pass.
    if (!m_sendTimer->isActive())
        m_sendTimer->start();
}

void PanelPresenter::sendPending()
{
    const QSize before = m_pictureSize;
    sendChanges();
    // Between drift steps the picture goes up again only where the screen would be wrong without it.
    if (std::exchange(m_exposed, false) || m_pictureSize != before || m_panel.pos() != m_shownAt)
        showPicture();
    m_surface->flush();
}

void PanelPresenter::sendChanges()
{
    if (m_panel.size() != m_pictureSize) {
        m_pictureSize = m_panel.size();
        m_surface->resize(m_pictureSize);
        m_pictures.clear();
        m_changed = m_panel.rect();
    }
    // Pictures first: the areas drawn afterwards show the panel as it is now, whatever changed in between.
    for (const Picture& picture : std::exchange(m_pictures, {}))
        m_surface->drawKept(picture.image, picture.area.topLeft());
    for (const QRect& area : std::exchange(m_changed, QRegion()) & m_panel.rect()) {
        QImage image(area.size(), QImage::Format_RGB32);
        m_panel.render(&image, QPoint(), QRegion(area));
        m_surface->draw(image, area.topLeft());
    }
}
