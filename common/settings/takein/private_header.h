// The private header of the driver's DEVMODE as the driver writes it (layout in
// model/devmode/devmode_layout.h): what tells a DEVMODE of this model, size and settings version
// from any other, and the names and the shared-settings area behind the mark.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/printer_context.h"

namespace kelm {

// The private-part mark, written with its terminator.
inline constexpr char kPrivateMark[] = "KELM";
// The shared-settings marker and its version, written where the library carries them.
inline constexpr wchar_t kSharedSettingsMarker[] = L"TCOMMON";
inline constexpr std::uint8_t kSharedSettingsVersion = 5;

// Writes the mark, job-binding mode 0, the model's signature, this system's private size, the
// model's settings version and the three area offsets into `devmode`, a DEVMODE with a 220-byte
// public part. Nothing is written past the span.
void WritePrivateHeader(std::span<std::uint8_t> devmode, const PrinterContext& context);

// Writes the header's texts into the context's current DEVMODE: the model's settings ini name
// and its two version texts, and the shared-settings marker and version where the library
// writes them (else empty and 0); the request and answer blocks are zeroed.
void WritePrivateHeaderStrings(PrinterContext& context);

}  // namespace kelm
