#include "caller_devmode.h"

#include <cstddef>

#include "model/devmode/byte_fields.h"
#include "model/devmode/devmode_layout.h"

namespace kelm::ui {
namespace {

constexpr std::size_t kSizeOffset = offsetof(DEVMODEW, dmSize);
constexpr std::size_t kDriverExtraOffset = offsetof(DEVMODEW, dmDriverExtra);
constexpr std::size_t kSizeFieldsEnd = kDriverExtraOffset + sizeof(WORD);

}  // namespace

std::span<const std::uint8_t> CallerDevmode(const DEVMODEW* devmode) {
    if (devmode == nullptr)
        return {};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(devmode);
    const std::span<const std::uint8_t> sizeFields(bytes, kSizeFieldsEnd);
    const std::size_t size = std::size_t{LoadLittleEndian<std::uint16_t>(sizeFields, kSizeOffset)} +
                             LoadLittleEndian<std::uint16_t>(sizeFields, kDriverExtraOffset);
    return {bytes, size};
}

std::span<std::uint8_t> CallerOutputDevmode(DEVMODEW* devmode) {
    if (devmode == nullptr)
        return {};
    return {reinterpret_cast<std::uint8_t*>(devmode), GetDevmodeSize()};
}

}  // namespace kelm::ui
