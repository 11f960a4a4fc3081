/*
 * Moves 8-bit texts between fixed record fields and text items, and answers the version and size
 * questions that versioned statuses share. Both writers end the text at its first zero. A missing
 * or non-text row reads as an empty text and makes a write do nothing. The version test of a get
 * sets the last error, while that of a set only answers nothing.
 */
#include "status/status_texts.h"

#include <algorithm>

#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "platform/text.h"
#include "status/status_record_fields.h"

namespace kelm {

void StoreFieldText(std::span<char> field, std::string_view text) {
    if (field.empty())
        return;
    text = text.substr(0, std::min(text.find('\0'), text.size()));
    const std::size_t room = field.size() - 1;
    // One byte is kept for the terminator: a 20-byte field takes a 19-byte text whole, and a
    // longer one is cut to the whole characters within its first 19 bytes.
    const std::size_t length = text.size() <= room ? text.size() : WholeCharacterBytes(text.substr(0, room));
    std::copy_n(text.data(), length, field.data());
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(length), field.end(), '\0');
}

std::string_view ItemAnsiText(const PrinterContext& context, ItemId item) {
    const ItemRow* row = FindItemRow(context, item);
    if (row == nullptr || !IsAnsiTextType(row->type))
        return {};
    std::span<const std::uint8_t> field = GetRowValueAddress(context, row);
    const auto* text = reinterpret_cast<const char*>(field.data());
    return {text, ::strnlen(text, field.size())};
}

void SetItemAnsiText(PrinterContext& context, ItemId item, std::string_view text) {
    const ItemRow* row = FindItemRow(context, item);
    if (row == nullptr || !IsAnsiTextType(row->type))
        return;
    text = text.substr(0, std::min(text.find('\0'), text.size()));
    SetRowValue(
        context, row,
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::uint32_t> ServedSetVersion(const StatusSetCall& call) {
    const std::uint32_t asked = *static_cast<const std::uint32_t*>(call.record);
    const std::uint32_t version = record_fields::EffectiveVersion(call.row, asked);
    if (!IsRecordVersionServed(call.row.id, version))
        return std::nullopt;
    return version;
}

bool IsGetVersionServed(const StatusGetCall& call) {
    if (IsRecordVersionServed(call.row.id, call.version))
        return true;
    SetApiError(call.api, KELM_ERROR_VERSION);
    return false;
}

std::int32_t RecordSizeOf(std::uint32_t id, std::uint32_t version, std::int32_t fixedSize) {
    const StatusRecordVersion* entry = FindStatusRecordVersion(id, version);
    // A version without an entry and one whose size is 0, such as version 0, both give the fixed
    // size.
    return entry != nullptr && entry->size != 0 ? static_cast<std::int32_t>(entry->size) : fixedSize;
}

}  // namespace kelm
