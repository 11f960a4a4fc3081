// The settings buffer of a context: the DEVMODE (public part, then the private part), then the
// printer configuration area, then the work store. Only the DEVMODE leaves the driver.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kelm {

inline constexpr std::size_t kPublicDevmodeSize = 220;    // dmSize on the NT family
inline constexpr std::size_t kPrivateDevmodeSize = 1016;  // dmDriverExtra on the NT family
inline constexpr std::size_t kDevmodeSize = kPublicDevmodeSize + kPrivateDevmodeSize;  // 1236
inline constexpr std::size_t kPrinterConfigSize = 1020;
// The work store holds the model's 3116 bytes of scratch and derived items and, behind them,
// the two wide texts of the colour profile being edited (items 1177 and 1178, 520 bytes each).
inline constexpr std::size_t kWorkStoreSize = 3116 + 2 * 520;

// The same parts as Windows 9x sizes them.
inline constexpr std::size_t kPublicDevmodeSize9x = 148;
inline constexpr std::size_t kPrivateDevmodeSize9x = 1024;
inline constexpr std::size_t kDevmodeSize9x = kPublicDevmodeSize9x + kPrivateDevmodeSize9x;  // 1172

// Area bases inside the buffer. They are constants: the copies written into the private header
// (DEVMODE bytes 361-366) are for readers outside the driver and never trusted when read back.
inline constexpr std::uint16_t kDocumentAreaBase = 0;
inline constexpr std::uint16_t kPrinterConfigBase = kDevmodeSize;                         // 1236
inline constexpr std::uint16_t kWorkStoreBase = kPrinterConfigBase + kPrinterConfigSize;  // 2256

// The buffer always has the NT size, the larger one.
inline constexpr std::size_t kSettingsBufferSize = kWorkStoreBase + kWorkStoreSize;  // 6412
inline constexpr std::size_t kSettingsBufferSize9x = kDevmodeSize9x + kPrinterConfigSize + kWorkStoreSize;

struct SettingsBuffer {
    alignas(8) std::array<std::uint8_t, kSettingsBufferSize> bytes{};
};

}  // namespace kelm
