/*
 * The five modes a saver process can be started in.
 */
#pragma once

#include <cstdint>

namespace saverhost {

enum class SaverMode : std::uint8_t {
    Saver = 0,
    Preview = 1,
    Window = 2,
    Config = 3,
    ChangePassword = 4,
};

} // namespace saverhost
