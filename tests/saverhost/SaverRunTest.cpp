/*
 * Exercises a running TCustomMMScreenSaver with its platform services faked. The tests cover which
 * input ends a run in each mode, the password check on the Windows 98 path, the cursor and system
 * settings a run changes and restores, and how a preview fits its parent window. start() sets the
 * run mode, makes a new owner and host, watches saverEnd and calls AfterLoad before showing the
 * owner. endsAfter then feeds freshly built events through HandleAppMessage. Destroying the owner
 * undoes the run's cursor and system-flag changes, and several tests rely on that.
 */
#include "platform/Service.h"
#include "platform/fakes/FakeRegistry.h"
#include "platform/fakes/FakeSystem.h"
#include "platform/system/SystemFlags.h"
#include "saverhost/CustomMMScreenSaver.h"
#include "saverhost/HostProcess.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace saverhost;
using platform::RegistryRoot;

namespace {

using EventFactory = std::function<std::unique_ptr<QEvent>()>;

// Each call of the returned factory makes a new key press, so a case list can be replayed and
// every HandleAppMessage call gets its own event.
EventFactory key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return [=] { return std::make_unique<QKeyEvent>(QEvent::KeyPress, code, modifiers); };
}

EventFactory keyUp(int code)
{
    return [=] { return std::make_unique<QKeyEvent>(QEvent::KeyRelease, code, Qt::NoModifier); };
}

EventFactory mouse(QEvent::Type type, Qt::MouseButton button, QPoint at = {5, 5})
{
    // A move carries no held button, while a press or release names its own button as the one
    // held.
    return [=] {
        return std::make_unique<QMouseEvent>(type, QPointF(at), QPointF(at), button,
                                             type == QEvent::MouseMove ? Qt::NoButton : button,
                                             Qt::NoModifier);
    };
}

EventFactory move(QPoint at)
{
    // Window and screen positions are equal here, as for a window at the screen's origin.
    return mouse(QEvent::MouseMove, Qt::NoButton, at);
}

// A move seen by a window that does not start at the screen's origin, such as the one on a second monitor.
EventFactory moveIn(QPoint inWindow, QPoint onScreen)
{
    return [=] {
        return std::make_unique<QMouseEvent>(QEvent::MouseMove, QPointF(inWindow), QPointF(onScreen),
                                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    };
}

EventFactory wheel()
{
    return [] {
        // A single vertical notch: 120 eighths of a degree.
        return std::make_unique<QWheelEvent>(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120),
                                             Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    };
}

class SaverRunTest : public ::testing::Test {
protected:
    void SetUp() override { hostState() = HostState{}; }

    TCustomMMScreenSaver& start(SaverMode mode)
    {
        hostState().setRun(mode);
        // Replacing owner destroys the previous run's owner, which puts back the cursor and system
        // flags of that run before the next one starts.
        owner = std::make_unique<QWidget>();
        host = new TCustomMMScreenSaver(owner.get());
        ended = false;
        QObject::connect(host, &TCustomMMScreenSaver::saverEnd, [this] { ended = true; });
        host->AfterLoad();
        owner->show();
        return *host;
    }

    // Feeds the events in turn; true when the run has ended (the last event was then swallowed).
    bool endsAfter(const QList<EventFactory>& events)
    {
        for (const EventFactory& make : events)
            lastSwallowed = host->HandleAppMessage(*make());
        return ended;
    }

    // Turns on the Windows 98 path and writes the registry switch the password check reads; the
    // tests pass '1', '0' or 'none'.
    void usePasswordSwitch(const QString& value)
    {
        system.flags.isWin98 = true;
        hostState().setVersionFlags(false, true);
        registry.set(RegistryRoot::CurrentUser, QStringLiteral("Control Panel\\Desktop"),
                     QStringLiteral("ScreenSaveUsePassword"), value);
    }

    platform::FakeSystemInfo system;
    platform::FakeRegistry registry;
    platform::FakeCursor cursor;
    platform::FakePasswordLibrary passwords;
    platform::RecordedSystemFlags flags;
    platform::FakeForeignWindows windows;
    platform::FakeApplication application;
    platform::ScopedService<platform::SystemInfo> useSystem{system};
    platform::ScopedService<platform::Registry> useRegistry{registry};
    platform::ScopedService<platform::Cursor> useCursor{cursor};
    platform::ScopedService<platform::PasswordLibrary> usePasswords{passwords};
    platform::ScopedService<platform::SystemFlags> useFlags{flags};
    platform::ScopedService<platform::ForeignWindows> useWindows{windows};
    platform::ScopedService<platform::Application> useApplication{application};
    std::unique_ptr<QWidget> owner;
    TCustomMMScreenSaver* host = nullptr;
    bool ended = false; // the host has sent saverEnd
    // Whether HandleAppMessage swallowed the last event that endsAfter fed.
    bool lastSwallowed = false;
};

TEST_F(SaverRunTest, inputRulesByMode)
{
    struct Case {
        SaverMode mode;
        const char* what;
        QList<EventFactory> events;
        bool ends;
    };
    const auto press = [](Qt::MouseButton b) { return mouse(QEvent::MouseButtonPress, b); };
    // Saver mode ends on any key press, lone modifiers included, and on left, right or middle
    // presses, but not on releases, the back button or the wheel. A move ends it only when it lies
    // two or more screen pixels from the reference move on either axis, and (0, 0) is never taken
    // as the reference. So after (50, 50), a move to (51, 51) stays and (52, 50) ends. Window mode
    // ends only on Esc, Alt+X or Alt+F4, and a preview never ends on input.
    const QList<Case> cases = {
        {SaverMode::Saver, "a letter", {key(Qt::Key_A)}, true},
        {SaverMode::Saver, "a lone Shift", {key(Qt::Key_Shift, Qt::ShiftModifier)}, true},
        {SaverMode::Saver, "a lone Alt", {key(Qt::Key_Alt, Qt::AltModifier)}, true},
        {SaverMode::Saver, "left button", {press(Qt::LeftButton)}, true},
        {SaverMode::Saver, "right button", {press(Qt::RightButton)}, true},
        {SaverMode::Saver, "middle button", {press(Qt::MiddleButton)}, true},
        {SaverMode::Saver, "back button", {press(Qt::BackButton)}, false},
        {SaverMode::Saver, "button release", {mouse(QEvent::MouseButtonRelease, Qt::LeftButton)}, false},
        {SaverMode::Saver, "key release", {keyUp(Qt::Key_A)}, false},
        {SaverMode::Saver, "wheel", {wheel()}, false},
        {SaverMode::Saver, "first move", {move({300, 200})}, false},
        {SaverMode::Saver,
         "moves within a pixel",
         {move({300, 200}), move({301, 199}), move({299, 201})},
         false},
        {SaverMode::Saver, "two pixels on x", {move({300, 200}), move({301, 200}), move({302, 200})}, true},
        {SaverMode::Saver, "two pixels on y", {move({300, 200}), move({300, 198})}, true},
        {SaverMode::Saver, "(0, 0) is no reference", {move({0, 0}), move({50, 50}), move({51, 51})}, false},
        {SaverMode::Saver, "after (0, 0)", {move({0, 0}), move({50, 50}), move({52, 50})}, true},
        {SaverMode::Saver,
         "one pixel across to the next monitor",
         {moveIn({1279, 500}, {1279, 500}), moveIn({0, 500}, {1280, 500})},
         false},
        {SaverMode::Saver,
         "the same place in the next monitor's window",
         {moveIn({100, 100}, {100, 100}), moveIn({100, 100}, {1380, 100})},
         true},
        {SaverMode::Window, "Esc", {key(Qt::Key_Escape)}, true},
        {SaverMode::Window, "Alt+Esc", {key(Qt::Key_Escape, Qt::AltModifier)}, false},
        {SaverMode::Window, "Alt+X", {key(Qt::Key_X, Qt::AltModifier)}, true},
        {SaverMode::Window, "X", {key(Qt::Key_X)}, false},
        {SaverMode::Window, "Alt+F4", {key(Qt::Key_F4, Qt::AltModifier)}, true},
        {SaverMode::Window, "F4", {key(Qt::Key_F4)}, false},
        {SaverMode::Window, "a letter", {key(Qt::Key_A)}, false},
        {SaverMode::Window, "left button", {press(Qt::LeftButton)}, false},
        {SaverMode::Window, "a long move", {move({10, 10}), move({400, 400})}, false},
        {SaverMode::Preview, "a letter", {key(Qt::Key_A)}, false},
        {SaverMode::Preview, "Esc", {key(Qt::Key_Escape)}, false},
        {SaverMode::Preview, "left button", {press(Qt::LeftButton)}, false},
        {SaverMode::Preview, "a long move", {move({10, 10}), move({400, 400})}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.mode);
        EXPECT_EQ(endsAfter(c.events), c.ends);
        // The ending event is swallowed; events that do not end the run pass on.
        EXPECT_EQ(lastSwallowed, c.ends);
        EXPECT_EQ(owner->isVisible(), !c.ends);
    }
}

TEST_F(SaverRunTest, onlyInputAtAWindowIsJudged)
{
    start(SaverMode::Saver);
    QLabel child(owner.get());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    // A key sent to a child widget is not judged; the same key sent to the owner's QWindow ends
    // the run.
    QCoreApplication::sendEvent(&child, &press);
    EXPECT_FALSE(ended);
    ASSERT_TRUE(owner->windowHandle());
    QCoreApplication::sendEvent(owner->windowHandle(), &press);
    EXPECT_TRUE(ended);
}

TEST_F(SaverRunTest, afterTheEndFurtherInputIsSwallowedButStartsNothing)
{
    start(SaverMode::Saver);
    int ends = 0;
    QObject::connect(host, &TCustomMMScreenSaver::saverEnd, [&](QObject* sender) {
        ++ends;
        EXPECT_EQ(sender, qApp);
    });
    // Input after the end is still swallowed, but saverEnd is sent only once, with qApp as sender.
    EXPECT_TRUE(host->HandleAppMessage(*key(Qt::Key_A)()));
    EXPECT_TRUE(host->HandleAppMessage(*key(Qt::Key_B)()));
    EXPECT_EQ(ends, 1);
}

TEST_F(SaverRunTest, wrongPasswordHidesTheCursorAgainAndGoesOn)
{
    usePasswordSwitch(QStringLiteral("1"));
    passwords.passwordRight = false;
    start(SaverMode::Saver);
    QStringList events;
    QObject::connect(host, &TCustomMMScreenSaver::passwordSuspend, [&](QObject* sender) {
        events << QStringLiteral("suspend");
        EXPECT_EQ(sender, host);
    });
    QObject::connect(host, &TCustomMMScreenSaver::passwordResume,
                     [&] { events << QStringLiteral("resume"); });
    passwords.onVerify = [&] {
        events << QStringLiteral("verify");
        EXPECT_GE(cursor.count, 0) << "the cursor shows while the password is asked";
    };
    // A 10-pixel move asks for the password. The wrong answer leaves the run going and the move
    // swallowed, with passwordSuspend, sent by the host, before the check and passwordResume after
    // it.
    EXPECT_FALSE(endsAfter({move({100, 100}), move({110, 100})}));
    EXPECT_TRUE(lastSwallowed);
    EXPECT_EQ(events,
              (QStringList{QStringLiteral("suspend"), QStringLiteral("verify"), QStringLiteral("resume")}));
    EXPECT_EQ(passwords.verifyCalls.size(), 1);
    // A negative count means hidden: the cursor shown for the dialog is hidden again.
    EXPECT_LT(cursor.count, 0);
    EXPECT_TRUE(owner->isVisible());
    // The mouse rule starts again: a move far from the last position only takes the new one as reference.
    EXPECT_FALSE(endsAfter({move({300, 300})}));
    EXPECT_EQ(passwords.verifyCalls.size(), 1);

    // And the run can still end.
    passwords.passwordRight = true;
    EXPECT_TRUE(endsAfter({key(Qt::Key_Space)}));
    EXPECT_FALSE(owner->isVisible());
}

TEST_F(SaverRunTest, passwordSwitchOffOrAbsentEndsWithoutAsking)
{
    for (const QString& value : {QStringLiteral("0"), QStringLiteral("none")}) {
        usePasswordSwitch(value);
        start(SaverMode::Saver);
        EXPECT_TRUE(endsAfter({key(Qt::Key_A)}));
    }
    registry = platform::FakeRegistry();
    start(SaverMode::Saver);
    // A fresh registry has no switch at all, and this also ends without asking; none of the three
    // runs made a verify call.
    EXPECT_TRUE(endsAfter({key(Qt::Key_A)}));
    EXPECT_TRUE(passwords.verifyCalls.isEmpty());
}

TEST_F(SaverRunTest, passwordIsNotAskedOnNewerSystemsOrWithoutTheLibrary)
{
    usePasswordSwitch(QStringLiteral("1"));
    // The switch alone is not enough: with these version flags no password is asked.
    hostState().setVersionFlags(false, false);
    start(SaverMode::Saver);
    EXPECT_TRUE(endsAfter({key(Qt::Key_A)}));
    EXPECT_TRUE(passwords.verifyCalls.isEmpty());

    hostState().setVersionFlags(false, true);
    passwords.libraryPresent = false;
    passwords.passwordRight = false;
    start(SaverMode::Saver);
    // Without the library the run ends even though the fake would reject the password.
    EXPECT_TRUE(endsAfter({key(Qt::Key_A)}));
}

TEST_F(SaverRunTest, errorInThePasswordDialogRestoresWindowsFocusAndState)
{
    usePasswordSwitch(QStringLiteral("1"));
    start(SaverMode::Saver);
    QWidget onTop(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    auto* edit = new QLineEdit(&onTop);
    onTop.show();
    QApplication::setActiveWindow(&onTop);
    edit->setFocus();
    int resumes = 0;
    QObject::connect(host, &TCustomMMScreenSaver::passwordResume, [&] { ++resumes; });
    passwords.onVerify = [&] {
        // During the check, the other window's stays-on-top flag is removed.
        EXPECT_FALSE(onTop.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
        edit->clearFocus();
        throw std::runtime_error("the dialog failed");
    };
    // The dialog's exception leaves TryEndSaver, yet passwordResume is still sent once, the run
    // stays on, and that window's flag and the focused field are both restored.
    EXPECT_THROW(host->TryEndSaver(), std::runtime_error);
    EXPECT_EQ(resumes, 1);
    EXPECT_FALSE(ended);
    EXPECT_TRUE(onTop.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(edit->hasFocus());

    // The failed attempt is over: the next one asks again and ends the run.
    passwords.onVerify = nullptr;
    host->TryEndSaver();
    EXPECT_EQ(passwords.verifyCalls.size(), 2);
    EXPECT_TRUE(ended);
}

TEST_F(SaverRunTest, cursorIsShownAsOftenAsItWasHiddenAndPutBack)
{
    cursor.count = 2;
    cursor.pos = QPoint(640, 400);
    start(SaverMode::Saver);
    // Hiding repeats until the count goes negative: from 2 this takes three hides, going 2, 1, 0,
    // -1.
    EXPECT_EQ(cursor.hides, 3);
    EXPECT_LT(cursor.count, 0);
    cursor.pos = QPoint(5, 5);
    owner.reset();
    EXPECT_EQ(cursor.shows, 3);
    EXPECT_EQ(cursor.count, 2);
    // Destroying the owner shows the cursor as many times as it was hidden, giving 2 again. It
    // also moves the cursor back to where it was at start, although it moved since.
    EXPECT_EQ(cursor.pos, QPoint(640, 400));
}

TEST_F(SaverRunTest, systemFlagsAreSetForFullScreenRunsAndResetAtTheEnd)
{
    using Call = platform::RecordedSystemFlags::Call;
    // Three settings are written at start and written back with the opposite value, in the same
    // order, at the end.
    const QList<Call> setAndReset = {{17, 1}, {97, 1}, {36, 0}, {17, 0}, {97, 0}, {36, 1}};
    for (SaverMode mode : {SaverMode::Saver, SaverMode::Window}) {
        platform::RecordedSystemFlags recorded;
        // This recorder stands in for the fixture's while the round lasts, so each mode's calls
        // are checked on their own.
        platform::ScopedService<platform::SystemFlags> use(recorded);
        start(mode);
        EXPECT_EQ(recorded.calls(), setAndReset.first(3));
        owner.reset();
        EXPECT_EQ(recorded.calls(), setAndReset);
    }
    cursor.hides = 0;
    start(SaverMode::Preview);
    owner.reset();
    // A preview changes no system settings and never hides the cursor.
    EXPECT_TRUE(flags.calls().isEmpty());
    EXPECT_EQ(cursor.hides, 0);
}

TEST_F(SaverRunTest, previewIsFittedOnceToTheParentsClientArea)
{
    // Foreign window 77 has a 320 by 240 client area.
    windows.sizes[77] = QSize(320, 240);
    hostState().setRun(SaverMode::Preview, 77);
    owner = std::make_unique<QWidget>();
    owner->resize(640, 480);
    auto* label = new QLabel(QStringLiteral("text"), owner.get());
    QFont font = label->font();
    font.setPointSize(20);
    label->setFont(font);
    label->setGeometry(100, 50, 200, 20);
    host = new TCustomMMScreenSaver(owner.get());
    host->AfterLoad();

    owner->show();
    EXPECT_EQ(owner->size(), QSize(320, 240));
    // Fitting 640 by 480 into 320 by 240 halves everything: the label at (100, 50, 200, 20)
    // becomes (50, 25, 100, 10), and its 20-point font becomes 10 points.
    EXPECT_EQ(label->geometry(), QRect(50, 25, 100, 10));
    EXPECT_EQ(label->font().pointSize(), 10);

    owner->hide();
    windows.sizes[77] = QSize(160, 120);
    owner->show();
    // A later show does not fit again, and the parent's new size of 160 by 120 is ignored.
    EXPECT_EQ(owner->size(), QSize(320, 240));
}

} // namespace
