// Acceptance of the public DEVMODE fields that a take-in merges into the settings. A field whose
// item the printer's description defines is valid when the description offers the value; a
// field it does not define falls back to the values the system itself gives the field.
//
// The 16-bit fields are compared as signed numbers. None of the validators writes a setting but
// the orientation one, which repairs dmOrientation where its option is no list.
#pragma once

#include <cstdint>
#include <string_view>

#include "kelm/printer_context.h"

namespace kelm {

bool IsValidDefaultSource(std::int16_t value, PrinterContext& context);
bool IsValidOrientation(std::int16_t value, PrinterContext& context);
bool IsValidPrintQuality(std::int16_t value, PrinterContext& context);
bool IsValidDuplex(std::int16_t value, PrinterContext& context);
bool IsValidColor(std::int16_t value, PrinterContext& context);
bool IsValidTTOption(std::int16_t value, PrinterContext& context);
bool IsValidICMMethod(std::uint32_t value, PrinterContext& context);
bool IsValidICMIntent(std::uint32_t value, PrinterContext& context);
bool IsValidMediaType(std::uint32_t value, PrinterContext& context);
bool IsValidDitherType(std::uint32_t value, PrinterContext& context);

// A dmPrintQuality of the DMRES_ keywords (draft to high).
bool IsResolutionKeyword(std::int16_t value, PrinterContext& context);

// Every form name is accepted; the paper code decides what is printed.
bool AcceptFormName(std::wstring_view formName, PrinterContext& context);

}  // namespace kelm
