#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// The system's screen-saver password services, loaded at run time where they exist.
class PasswordLibrary {
public:
    virtual ~PasswordLibrary() = default;
    // Shows the system's password-change dialog for the provider; false when the library or entry is missing.
    virtual bool changePassword(const char* provider, std::int32_t ownerWindow) = 0;
    // Asks the user for the screen-saver password; empty when the library or entry is missing, otherwise
    // whether the password was right.
    virtual std::optional<bool> verifyPassword(std::int32_t ownerWindow) = 0;
};

// Linux has no such library: every call reports it missing.
class MissingPasswordLibrary final : public PasswordLibrary {
public:
    bool changePassword(const char*, std::int32_t) override { return false; }
    std::optional<bool> verifyPassword(std::int32_t) override { return std::nullopt; }
};

} // namespace platform
