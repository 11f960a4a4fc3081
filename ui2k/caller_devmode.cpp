#include "caller_devmode.h"

#include <cstddef>

#include "model/devmode/devmode_layout.h"
#include "model/devmode/public_fields.h"

namespace kelm::ui {

std::span<const std::uint8_t> CallerDevmode(const DEVMODEW* devmode) {
    if (devmode == nullptr)
        return {};
    const std::span<const std::uint8_t> sizeFields = DevmodeSizeFields(devmode);
    const std::size_t size =
        std::size_t{PublicField::Size.Get(sizeFields)} + PublicField::DriverExtra.Get(sizeFields);
    return {reinterpret_cast<const std::uint8_t*>(devmode), size};
}

std::span<std::uint8_t> CallerOutputDevmode(DEVMODEW* devmode) {
    if (devmode == nullptr)
        return {};
    return {reinterpret_cast<std::uint8_t*>(devmode), GetDevmodeSize()};
}

}  // namespace kelm::ui
