// Reading and writing settings items of a context by their rows.
//
// A row says where its value lies (area and offset) and how it is typed. Values come in two
// forms: the stored value, as it lies in the DEVMODE or the other areas (dmPaperSize 9), and the
// value id of the description language (41 for A4), translated by the row's value map.
//
// Number and one-bit rows are read and written as 32-bit numbers; signed types are
// sign-extended. Text and block rows have no number: they read as 0 and are written as bytes
// (here) or as text (item_text.h). A null row, a row without storage and a context without that
// settings buffer make reads give 0 and writes do nothing.
//
// Every write to the current settings marks the row changed and the context's settings changed;
// writes to the saved copy mark nothing.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/model.h"
#include "kelm/printer_context.h"
#include "model/items/item_lookup.h"

namespace kelm {

// The field of the row's value in the current settings or in the saved copy; empty when the row
// has none.
std::span<std::uint8_t> GetRowValueAddress(PrinterContext& context, const ItemRow* row);
std::span<const std::uint8_t> GetRowValueAddress(const PrinterContext& context, const ItemRow* row);
std::span<std::uint8_t> GetSavedRowValueAddress(PrinterContext& context, const ItemRow* row);
std::span<const std::uint8_t> GetSavedRowValueAddress(const PrinterContext& context, const ItemRow* row);

// The stored value. The item forms look the row up first and hand it out through `foundRow`.
std::uint32_t GetRowValue(const PrinterContext& context, const ItemRow* row);
std::uint32_t GetSavedRowValue(const PrinterContext& context, const ItemRow* row);
std::uint32_t GetItemValue(const PrinterContext& context, ItemId id, const ItemRow** foundRow = nullptr);
std::uint32_t GetSavedItemValue(const PrinterContext& context, ItemId id, const ItemRow** foundRow = nullptr);
// The same over another copy of a settings buffer, laid out as the context's.
std::span<const std::uint8_t> GetBufferRowValueAddress(const SettingsBuffer& buffer, const ItemRow* row);
std::uint32_t GetBufferRowValue(const SettingsBuffer& buffer, const ItemRow* row);

// Translation through the row's value map; without a map a value is its own id. A stored value
// the map refuses keeps its number as id. The maps of the N-up and duplex types read their
// landscape list when the document is landscape.
std::uint32_t MapValueToValueId(const PrinterContext& context, const ItemRow* row, std::uint32_t value);
std::uint32_t MapValueIdToValue(const PrinterContext& context, const ItemRow* row, std::uint32_t valueId);
// Whether the row's map gives the stored value a supported id.
bool IsValueMapped(const PrinterContext& context, const ItemRow* row, std::uint32_t value);

// The value id of the current value.
std::uint32_t GetRowValueId(const PrinterContext& context, const ItemRow* row);
std::uint32_t GetItemValueId(const PrinterContext& context, ItemId id, const ItemRow** foundRow = nullptr);
std::uint32_t GetSymbolValueId(const PrinterContext& context, SymbolId symbol,
                               const ItemRow** foundRow = nullptr);
std::uint32_t GetControlValueId(const PrinterContext& context, const ControlRecord* control);

// Writes a number or one-bit value (types of 8 and 16 bits keep the low bits; a one-bit row is
// set by any nonzero value). A text or block row takes only 0, which clears its field. After the
// write: a horizontal scale also becomes the vertical one while the scale type couples them, and
// the row's page-request flags are posted.
void SetRowValue(PrinterContext& context, const ItemRow* row, std::uint32_t value);
// Copies bytes into a text or block field, at most the field's size; the rest of the field is
// zero-filled, and a text keeps its terminator at a character boundary. Other rows are left.
void SetRowValue(PrinterContext& context, const ItemRow* row, std::span<const std::uint8_t> bytes);
void SetSavedRowValue(PrinterContext& context, const ItemRow* row, std::uint32_t value);
void SetItemValue(PrinterContext& context, ItemId id, std::uint32_t value);
void SetSavedItemValue(PrinterContext& context, ItemId id, std::uint32_t value);

// Writes the stored value of a value id.
void SetRowValueId(PrinterContext& context, const ItemRow* row, std::uint32_t valueId);
void SetItemValueId(PrinterContext& context, ItemId id, std::uint32_t valueId);
void SetControlValueId(PrinterContext& context, const ControlRecord* control, std::uint32_t valueId);

}  // namespace kelm
