#pragma once

#include "platform/desktop/Cursor.h"
#include "platform/system/Application.h"
#include "platform/system/PasswordLibrary.h"
#include "platform/system/SystemInfo.h"
#include "platform/x11/DisplayServer.h"
#include "platform/x11/ForeignWindow.h"

#include <QList>
#include <QMap>
#include <QPoint>
#include <QSet>
#include <QSize>
#include <QString>

#include <functional>

namespace platform {

class FakeSystemInfo final : public SystemInfo {
public:
    WindowsVersionFlags versionFlags() override { return flags; }
    TimeZoneBiases timeZoneBiases() override { return biases; }
    QString executablePath() override { return executable; }

    WindowsVersionFlags flags;
    TimeZoneBiases biases;
    // Default path returned until a test replaces it.
    QString executable = QStringLiteral("/usr/lib/saver/Zorel.Film.scr");
};

// Plays a system that has the password library; records every call.
class FakePasswordLibrary final : public PasswordLibrary {
public:
    bool changePassword(const char* provider, std::int32_t ownerWindow) override
    {
        // The call is recorded whether or not the library is present.
        changeCalls.append({QString::fromLatin1(provider), ownerWindow});
        return libraryPresent;
    }

    std::optional<bool> verifyPassword(std::int32_t ownerWindow) override
    {
        verifyCalls.append(ownerWindow);
        // Runs after the call is recorded and before the answer is picked, so a test can change
        // libraryPresent or passwordRight from inside it.
        if (onVerify)
            onVerify();
        // With no library, the answer is nothing whatever passwordRight says.
        if (!libraryPresent)
            return std::nullopt;
        return passwordRight;
    }

    struct ChangeCall {
        QString provider;
        std::int32_t ownerWindow;
    };
    bool libraryPresent = true;
    bool passwordRight = true;
    std::function<void()> onVerify;
    QList<ChangeCall> changeCalls;
    QList<std::int32_t> verifyCalls;
};

// Keeps a display counter like the system's; records the positions it is given.
class FakeCursor final : public Cursor {
public:
    int showCursor(bool show) override
    {
        // Shows and hides are counted apart, while count keeps their difference: a hide from 0
        // returns -1 and a following show returns 0.
        ++(show ? shows : hides);
        count += show ? 1 : -1;
        return count;
    }
    QPoint position() override { return pos; }
    void setPosition(const QPoint& position) override { pos = position; }

    int count = 0;
    int shows = 0;
    int hides = 0;
    QPoint pos;
};

class FakeForeignWindows final : public ForeignWindows {
public:
    std::optional<QSize> clientSize(std::uint32_t window) override
    {
        // A window missing from sizes gives nothing rather than an empty size.
        return sizes.contains(window) ? std::optional<QSize>(sizes.value(window)) : std::nullopt;
    }
    std::uint32_t rootWindow() override { return root; }

    QMap<std::uint32_t, QSize> sizes;
    // Default id returned until a test sets another.
    std::uint32_t root = 1;
};

// A display that is there unless a reason is set, with the other programs' windows a test names.
class FakeDisplayServer final : public DisplayServer {
public:
    std::optional<QString> unavailableReason() override { return reason; }
    // Only windows a test put in the set count as parent windows.
    bool isParentWindow(std::uint32_t window) override { return windows.contains(window); }

    std::optional<QString> reason;
    QSet<std::uint32_t> windows;
};

class FakeApplication final : public Application {
public:
    QString title() const override { return m_title; }
    void setTitle(const QString& title) override { m_title = title; }
    // Each call is appended in order, so repeated and unchanged values show too.
    void setTaskbarWindowVisible(bool visible) override { taskbarVisibility.append(visible); }

    QList<bool> taskbarVisibility;

private:
    QString m_title;
};

} // namespace platform
