#pragma once

#include "platform/Application.h"
#include "platform/PasswordLibrary.h"
#include "platform/SystemInfo.h"

#include <QList>
#include <QString>

namespace platform {

class FakeSystemInfo final : public SystemInfo {
public:
    WindowsVersionFlags versionFlags() override { return flags; }
    TimeZoneBiases timeZoneBiases() override { return biases; }
    QString executablePath() override { return executable; }

    WindowsVersionFlags flags;
    TimeZoneBiases biases;
    QString executable = QStringLiteral("/usr/lib/saver/Zorel.Film.scr");
};

// Plays a system that has the password library; records every call.
class FakePasswordLibrary final : public PasswordLibrary {
public:
    bool changePassword(const char* provider, std::int32_t ownerWindow) override
    {
        changeCalls.append({QString::fromLatin1(provider), ownerWindow});
        return libraryPresent;
    }

    struct ChangeCall {
        QString provider;
        std::int32_t ownerWindow;
    };
    bool libraryPresent = true;
    QList<ChangeCall> changeCalls;
};

class FakeApplication final : public Application {
public:
    QString title() const override { return m_title; }
    void setTitle(const QString& title) override { m_title = title; }
    void setTaskbarWindowVisible(bool visible) override { taskbarVisibility.append(visible); }

    QList<bool> taskbarVisibility;

private:
    QString m_title;
};

} // namespace platform
