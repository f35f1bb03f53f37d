#pragma once

#include "platform/system/NamedMutex.h"

#include <QStringList>

namespace platform {

// Every mutex it opens answers a wait with the same preset result; names and calls are recorded.
class FakeNamedMutexFactory final : public NamedMutexFactory {
public:
    std::unique_ptr<NamedMutex> open(const QString& name) override;

    NamedMutex::WaitResult result = NamedMutex::WaitResult::Acquired;
    QStringList opened;
    QList<int> waits;
    int releases = 0;
};

} // namespace platform
