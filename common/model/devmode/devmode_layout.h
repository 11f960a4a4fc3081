// The DEVMODE of the driver: the public DEVMODEW (220 bytes), then the private part (1016 bytes).
// Inside a context it is the first part of the settings buffer, before the printer configuration
// area and the work store.
//
// Private header (byte offsets from the start of the DEVMODE):
//   220 "KELM"          private-part mark
//   224 u32             job-binding mode
//   228 text[16]        ini file name
//   244 text[16]        first version text
//   260 text[16]        second version text
//   276 text[8]         shared-settings marker "TCOMMON"
//   284 u8              shared-settings version
//   285 32 bytes        shared-settings request block
//   317 32 bytes        shared-settings answer block
//   349 4 bytes         model signature
//   353 u32             private size
//   357 u32             settings version (major x 100 + minor)
//   361 u16 x 3         area offsets inside the settings buffer (written for readers outside the
//                       driver; the driver itself uses the constant bases)
//   367 u8              reserved, zero
//   368 ...             the private settings items
// The environment bytes 1219-1235 close the private part.
//
// The accessors here address these fixed offsets of a DEVMODE laid out with a 220-byte public
// part. They check neither signature nor size fields: a caller that takes a DEVMODE in from
// outside checks those first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "kelm/printer_context.h"
#include "kelm/settings_buffer.h"

namespace kelm {

namespace DevmodeOffset {
enum : std::uint16_t {
    Size = 68,  // dmSize, u16
    PrivateMark = 220,
    JobBindingMode = 224,
    IniFileName = 228,
    FirstVersionText = 244,
    SecondVersionText = 260,
    SharedSettingsMarker = 276,
    SharedSettingsVersion = 284,
    SharedSettingsRequest = 285,
    SharedSettingsAnswer = 317,
    Signature = 349,
    PrivateSize = 353,
    PrivateVersion = 357,
    DocumentAreaOffset = 361,
    PrinterConfigOffset = 363,
    WorkStoreOffset = 365,
    MachineId = 368,
    QualityFlags = 576,  // u16 field of the quality one-bit items
    MachineType = 810,   // u8 field of the machine-type one-bit items
    DriverType = 811,
    FrontFunc = 852,
    Hidden2Flags = 896,  // u32 field of the second hidden-function one-bit items
    EnvironmentBytes = 1219,
};
}

// Sizes as the running system counts them; Windows 9x has a smaller public part and a larger
// private part. The settings buffer always has room for the larger layout.
std::size_t GetPublicDevmodeSize();   // 220, or 148 on Windows 9x
std::size_t GetPrivateDevmodeSize();  // 1016, or 1024 on Windows 9x
std::size_t GetDevmodeSize();         // 1236, or 1172 on Windows 9x
std::size_t GetPrinterConfigSize();   // 1020
// 6412, or 6348 on Windows 9x: the work store also holds the colour-profile texts
// (settings_buffer.h).
std::size_t GetSettingsBufferSize();

// The DEVMODE of the context's current settings; empty when the context has no settings buffer.
std::span<std::uint8_t> GetCurrentDevmode(PrinterContext& context);
std::span<const std::uint8_t> GetCurrentDevmode(const PrinterContext& context);

}  // namespace kelm
