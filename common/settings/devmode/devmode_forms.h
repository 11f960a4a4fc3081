// Copies between the forms a DEVMODE comes in: this platform's own, the shorter public parts of
// older system versions, and DEVMODEs of other drivers or builds whose private part differs.
//
// Every DEVMODE is passed as a span of the bytes that really lie behind it. Its own size fields
// (dmSize, dmDriverExtra) may claim more: the public part is the first dmSize bytes and the
// private part the dmDriverExtra bytes behind them, each cut at the end of the span. A copy takes
// the common prefix of the two public parts and, where the private parts are compatible, of the
// two private parts, so neither DEVMODE is read or written beyond its fields or its span, and the
// destination always keeps its own size and version fields. Source and destination may be one
// buffer.
//
// A DEVMODE counts as absent when its span or its dmSize cannot hold the size fields themselves
// (the first 72 bytes): an empty span stands for a null DEVMODE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "model/devmode/public_fields.h"

namespace kelm {

// Offsets of the public DEVMODEW fields that the conversions read and write, all u16.
namespace DevmodeHeader {
enum : std::uint16_t {
    SpecVersion = PublicField::SpecVersion.offset,      // 64
    DriverVersion = PublicField::DriverVersion.offset,  // 66
    Size = PublicField::Size.offset,                    // 68
    DriverExtra = PublicField::DriverExtra.offset,      // 70
    FieldsEnd = kDevmodeSizeFieldsEnd,                  // 72: the smallest public part that holds them
};
}

// The public sizes and dmSpecVersion values of the known DEVMODEW forms.
inline constexpr std::uint16_t kPublicSize351 = 188;  // the 3.51 form
inline constexpr std::uint16_t kPublicSize400 = 212;
inline constexpr std::uint16_t kPublicSize401 = 220;
inline constexpr std::uint16_t kSpecVersion351 = 0x320;
inline constexpr std::uint16_t kSpecVersion400 = 0x400;
inline constexpr std::uint16_t kSpecVersion401 = 0x401;
// dmDriverVersion of the 3.51 form this driver writes.
inline constexpr std::uint16_t kDriverVersion351 = 0x350;

// The result of a copy that was refused, or whose private part was not taken.
inline constexpr int kDevmodeCopyRefused = -1;

// Whether the span holds a DEVMODE whose size fields can be read and whose dmSize covers them.
bool IsReadableDevmode(std::span<const std::uint8_t> devmode);

// The public part and the private part of a DEVMODE, each cut at the end of the span; both
// empty for a DEVMODE that is not readable.
std::span<const std::uint8_t> GetPublicPart(std::span<const std::uint8_t> devmode);
std::span<std::uint8_t> GetPublicPart(std::span<std::uint8_t> devmode);
std::span<const std::uint8_t> GetPrivatePart(std::span<const std::uint8_t> devmode);
std::span<std::uint8_t> GetPrivatePart(std::span<std::uint8_t> devmode);

// The dmSpecVersion that the public size stands for (188: 0x320, 212: 0x400, 220:
// 0x401), else the DEVMODE's own dmSpecVersion; 0 for an absent DEVMODE.
std::uint16_t GetDevmodeSpecVersion(std::span<const std::uint8_t> devmode);

// Writes the three area offsets of the settings buffer (0, GetDevmodeSize, GetDevmodeSize +
// GetPrinterConfigSize) into the private header of the DEVMODE, which begins at its dmSize, so a
// shorter public form has them at its own place. Nothing is written when the private part is too
// short to hold them.
void RefreshPrivateSizes(std::span<std::uint8_t> devmode);

// Copies a DEVMODE of this platform's public size into a destination of any form. Gives the
// bytes copied (public plus private), or kDevmodeCopyRefused when either DEVMODE is absent or of
// dmSpecVersion 0, or the source's dmSize is not GetPublicDevmodeSize. When a whole
// private part of this driver's size was copied, the destination's area offsets are refreshed.
int CopyDevmodeForm(std::span<const std::uint8_t> source, std::span<std::uint8_t> destination);

// Copies a DEVMODE of any form into one of this driver's form. A 3.51 source goes through
// CopyDevmodeForm, which refuses it. Otherwise the public prefix is always copied; the private
// part only when the source's dmDriverExtra is GetPrivateDevmodeSize, all of it lies in the span
// and its dmDriverVersion is the destination's. Gives the bytes copied, or kDevmodeCopyRefused
// when either DEVMODE is absent or the private part was not taken (the public part then is).
int CopyDevmodeIn(std::span<const std::uint8_t> source, std::span<std::uint8_t> destination);

// Results of CopyDevmodeOut.
enum class HandBack : int { NoOutput = -1, NothingCopied = 0, Copied = 1 };

// Writes the DEVMODE handed back to a caller. Without a readable caller's DEVMODE the context's
// DEVMODE goes out whole. Otherwise the output takes the smaller public form of the two
// (dmSpecVersion and dmSize) and the smaller private form (dmDriverVersion and dmDriverExtra),
// the context's on a tie, and is filled from the context's DEVMODE. NoOutput when the output is
// empty or shorter than the form it is to hold; nothing is written then. `caller` and `output`
// may be one buffer.
HandBack CopyDevmodeOut(std::span<const std::uint8_t> contextDevmode, std::span<const std::uint8_t> caller,
                        std::span<std::uint8_t> output);

}  // namespace kelm
