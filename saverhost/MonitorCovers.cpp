/*
 * Keeps a full-screen run on every monitor. start connects the application's screen signals and
 * each screen's geometry signal to arrange, and follow adds that signal for a new screen. arrange
 * drops the covers of removed screens and of the primary, gives each other screen a cover made
 * lazily by coverFor, and puts the form on the primary.
 */
#include "MonitorCovers.h"

#include "controls/FormParts.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace saverhost {

namespace {

void placeOn(QWidget& window, const QScreen& screen)
{
    // Geometry is set only when it differs; the full-screen state is requested on every call.
    if (window.geometry() != screen.geometry())
        window.setGeometry(screen.geometry());
    window.setWindowState(Qt::WindowFullScreen);
}

} // namespace

MonitorCovers::MonitorCovers(QWidget& form)
    : QObject(&form)
    , m_form(form)
{}

MonitorCovers::~MonitorCovers() = default;

void MonitorCovers::start()
{
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &MonitorCovers::follow);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &MonitorCovers::arrange);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &MonitorCovers::arrange);
    for (QScreen* screen : QGuiApplication::screens())
        connect(screen, &QScreen::geometryChanged, this, &MonitorCovers::arrange);
    arrange();
}

void MonitorCovers::follow(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &MonitorCovers::arrange);
    arrange();
}

void MonitorCovers::arrange()
{
    QScreen* primary = QGuiApplication::primaryScreen();
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Example: with A primary and B covered, making B primary deletes B's cover, creates one for A
    // and moves the form to B; the count goes from 0 to 1, so the form is raised.
    std::erase_if(m_covers, [&](const auto& cover) {
        return cover.first == primary || !screens.contains(cover.first);
    });
    const std::size_t before = m_covers.size();
    for (QScreen* screen : screens) {
        if (screen != primary)
            placeOn(coverFor(screen), *screen);
    }
    if (primary)
        placeOn(m_form, *primary);
    // Monitors may overlap, as a mirrored one does: the form stays above the covers that came later.
    if (m_covers.size() > before)
        m_form.raise();
}

QWidget& MonitorCovers::coverFor(QScreen* screen)
{
    // operator[] inserts an empty pointer for a new screen, which the branch below fills.
    std::unique_ptr<QWidget>& cover = m_covers[screen];
    if (!cover) {
        cover = std::make_unique<QWidget>(nullptr, kCoverWindowFlags);
        cover->setObjectName(QStringLiteral("MonitorCover"));
        // Closing the form alone ends the run.
        cover->setAttribute(Qt::WA_QuitOnClose, false);
        controls::fillBackground(*cover, Qt::black);
        placeOn(*cover, *screen);
        cover->show();
    }
    return *cover;
}

} // namespace saverhost
