// What the text statuses share: 8-bit texts of fixed record fields and of settings items, read and
// written without ever passing a field's end, and the record-version test of a set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "api/api_context.h"
#include "kelm/model.h"
#include "status/status_table.h"

namespace kelm {

// The text of a record field: up to its first zero, or the whole field when a caller filled it
// to the end.
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
    return {field, ::strnlen(field, N)};
}

// Writes `text` into a field of `room` bytes, cut at a character boundary so that the terminator
// fits; the rest of the field is zero-filled. A zero-sized field is left alone.
void StoreFieldText(std::span<char> field, std::string_view text);
template <std::size_t N>
void StoreFieldText(char (&field)[N], std::string_view text) {
    StoreFieldText(std::span<char>(field, N), text);
}

// The 8-bit text of a text item, up to its first zero or its field's end; empty for an item that
// has no text field.
std::string_view ItemAnsiText(const PrinterContext& context, ItemId item);
// Stores `text` into a text item, cut to its field with the terminator at a character boundary.
void SetItemAnsiText(PrinterContext& context, ItemId item, std::string_view text);

// The record version that a set of a versioned identifier works with: a version newer than the
// row knows stands for the row's newest, and 0 stays 0 (served at every level, with none of the
// later versions' fields); nothing when the current interface level does not serve it.
std::optional<std::uint32_t> ServedSetVersion(const StatusSetCall& call);
// A get's level test: false, with last error 6, when the version is not served at this level.
bool IsGetVersionServed(const StatusGetCall& call);
// The record size of the identifier's version (the fixed size for unversioned identifiers).
std::int32_t RecordSizeOf(std::uint32_t id, std::uint32_t version, std::int32_t fixedSize);

}  // namespace kelm
