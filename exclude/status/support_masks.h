// The status and capability identifiers that this driver supports, as the interface's bitmaps
// code them: identifier n is bit 0x80 >> ((n - 1) % 8) of byte (n - 1) / 8.
#pragma once

#include <array>
#include <cstdint>

namespace kelm {

inline constexpr std::size_t kSupportMaskBytes = 64;
using SupportMask = std::array<std::uint8_t, kSupportMaskBytes>;

enum class SupportMaskKind : std::uint32_t { Capabilities = 0, Status = 1 };

// Kind 0 gives the capability set, any other kind the status set. The interface levels
// intersect it with the identifiers whose records exist and are marked supported.
const SupportMask& BuiltInSupportMasks(std::uint32_t kind);

}  // namespace kelm
