/*
 * Hands out mutexes that share the factory's recorded state: each open logs its name, each wait
 * logs its timeout and returns the factory's current result, and each release adds one to a count.
 */
#include "FakeNamedMutex.h"

namespace platform {

namespace {
class FakeNamedMutex final : public NamedMutex {
public:
    explicit FakeNamedMutex(FakeNamedMutexFactory& factory)
        : m_factory(factory)
    {}
    WaitResult wait(int timeoutMs) override
    {
        m_factory.waits.append(timeoutMs);
        return m_factory.result;
    }
    void release() override { ++m_factory.releases; }

private:
    // The factory must outlive every mutex it opens.
    FakeNamedMutexFactory& m_factory;
};
} // namespace

std::unique_ptr<NamedMutex> FakeNamedMutexFactory::open(const QString& name)
{
    opened.append(name);
    return std::make_unique<FakeNamedMutex>(*this);
}

} // namespace platform
