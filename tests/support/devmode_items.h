// Driver items in the bytes of one of this driver's DEVMODEs, written and read where and as the
// settings store them (the item table's offset, width and bit), without a printer or a take-in.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "kelm/model.h"

namespace kelm::test {

// Sets the item in `devmode`. False, with nothing written, when the item is not kept in the DEVMODE
// or lies beyond the bytes given.
bool SetDevmodeItem(std::span<std::uint8_t> devmode, ItemId item, std::uint32_t value);

// The item's value in `devmode`; none when it is not kept in the DEVMODE or lies beyond the bytes.
std::optional<std::uint32_t> DevmodeItem(std::span<const std::uint8_t> devmode, ItemId item);

}  // namespace kelm::test
