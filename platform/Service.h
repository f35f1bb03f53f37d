#pragma once

#include <atomic>

namespace platform {

// The real implementation of a service interface, defined next to that implementation.
template <class Interface>
Interface& realService();

template <class Interface>
struct ServiceSlot {
    static inline std::atomic<Interface*> installed{nullptr};
};

// The implementation in force: a test double while one is installed, the real one otherwise.
template <class Interface>
Interface& service()
{
    if (Interface* fake = ServiceSlot<Interface>::installed.load())
        return *fake;
    return realService<Interface>();
}

// Installs a test double for the lifetime of this object.
template <class Interface>
class ScopedService final {
public:
    explicit ScopedService(Interface& fake)
        : m_previous(ServiceSlot<Interface>::installed.exchange(&fake))
    {}
    ~ScopedService() { ServiceSlot<Interface>::installed.store(m_previous); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    Interface* m_previous;
};

} // namespace platform
