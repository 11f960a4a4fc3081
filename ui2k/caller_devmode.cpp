/*
 * A caller's input DEVMODE is as long as it claims itself; an output one counts as
 * GetDevmodeSize() bytes, whatever its fields say.
 */
#include "caller_devmode.h"

#include "model/devmode/devmode_layout.h"
#include "model/devmode/public_fields.h"

namespace kelm::ui {

std::span<const std::uint8_t> CallerDevmode(const DEVMODEW* devmode) { return ClaimedDevmodeBytes(devmode); }

std::span<std::uint8_t> CallerOutputDevmode(DEVMODEW* devmode) {
    if (devmode == nullptr)
        return {};
    return {reinterpret_cast<std::uint8_t*>(devmode), GetDevmodeSize()};
}

}  // namespace kelm::ui
