// Settings items as text: the 8-bit and wide text rows read and written as wide strings, and
// the write that the description's actions use.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kelm/model.h"
#include "kelm/printer_context.h"

namespace kelm {

// Reads the row's text into `buffer`, widened from the ANSI code page for 8-bit rows; a row of
// another type reads as "wrong". False, with the buffer untouched, for a null row, an empty
// buffer or a row without storage.
bool GetRowString(const PrinterContext& context, const ItemRow* row, std::span<wchar_t> buffer);
// The same for the item of a control, searched on every page.
bool GetControlString(const PrinterContext& context, std::uint16_t controlId, std::span<wchar_t> buffer);
// The whole text that GetRowString reads, of a row, an item or a control's item; empty where it
// answers false.
std::wstring ReadRowText(const PrinterContext& context, const ItemRow* row);
std::wstring ReadItemText(const PrinterContext& context, ItemId id);
std::wstring ReadControlText(const PrinterContext& context, std::uint16_t controlId);

// Clears the row's field (marking it changed), then stores `text` in it, converted to the ANSI
// code page for 8-bit rows and cut to fit with its terminator; rows of other types stay
// cleared. False for a null row or a row without storage.
bool SetRowString(PrinterContext& context, const ItemRow* row, std::wstring_view text);
bool SetControlString(PrinterContext& context, std::uint16_t controlId, std::wstring_view text);

// The write of the description's actions: a number row takes `value` as a value id. A text row
// takes it as the id of a string of the language resource library.
void SetItemValueIdOrText(PrinterContext& context, ItemId id, std::uint32_t value);

}  // namespace kelm
