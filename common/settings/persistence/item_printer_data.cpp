#include "settings/persistence/item_printer_data.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/devmode/byte_fields.h"
#include "model/items/item_access.h"
#include "model/items/text_fields.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/persistence/printer_data_values.h"

namespace kelm {
namespace {

// A one-bit item is stored as a 32-bit 0 or 1.
constexpr std::size_t kBitValueBytes = sizeof(std::uint32_t);

std::size_t NumberBytes(std::uint8_t type) {
    switch (type) {
        case ValueType::Int8:
        case ValueType::UInt8:
            return sizeof(std::uint8_t);
        case ValueType::Int16:
        case ValueType::UInt16:
            return sizeof(std::uint16_t);
    }
    return sizeof(std::uint32_t);
}

DWORD RegistryTypeOf(const ItemRow& row) {
    const PrinterDataValue* value = FindItemPrinterDataValue(row.id);
    return value != nullptr ? value->registryType : REG_BINARY;
}

std::span<std::byte> Bytes(std::vector<std::uint8_t>& data) {
    return std::as_writable_bytes(std::span(data));
}

DWORD ReadValue(PrinterHandle printer, const wchar_t* name, std::vector<std::uint8_t>& buffer,
                const PrinterDataImage* image) {
    DWORD read = 0;
    return image != nullptr ? image->Get(name, Bytes(buffer), read)
                            : ReadPrinterDataBytes(printer, name, Bytes(buffer), read);
}

// Ends a text that came from outside inside its field.
void TerminateText(std::span<std::uint8_t> field, std::uint8_t type) {
    if (IsAnsiTextType(type))
        TerminateAnsiField(field);
    else if (IsWideTextType(type))
        TerminateWideField(field);
}

bool ReadIntoField(PrinterHandle printer, PrinterContext& context, const ItemRow& row, const wchar_t* name,
                   const PrinterDataImage* image) {
    const std::span<std::uint8_t> field = GetRowValueAddress(context, &row);
    if (field.empty())
        return false;
    const bool widened = row.type == ValueType::PrinterDataWidenedText;
    std::vector<std::uint8_t> buffer(field.size() * (widened ? sizeof(wchar_t) : 1));
    if (ReadValue(printer, name, buffer, image) != ERROR_SUCCESS)
        return false;
    if (widened) {
        std::wstring text(buffer.size() / sizeof(wchar_t), L'\0');
        std::memcpy(text.data(), buffer.data(), text.size() * sizeof(wchar_t));
        WriteAnsiField(field, text.c_str());
        return true;
    }
    std::ranges::copy(buffer, field.begin());
    TerminateText(field, row.type);
    return true;
}

// The bytes of the item as printer data keeps them, and their registry type; empty when the
// context holds no value for it.
std::vector<std::uint8_t> EncodeItem(const PrinterContext& context, const ItemRow& row, DWORD& type) {
    const std::span<const std::uint8_t> field = GetRowValueAddress(context, &row);
    if (field.empty())
        return {};
    type = REG_BINARY;
    if (IsFieldType(row.type))
        return {field.begin(), field.end()};
    if (IsPrinterDataTextType(row.type)) {
        type = REG_SZ;
        std::vector<wchar_t> text(field.size() + 1);
        const std::size_t length = row.type == ValueType::PrinterDataWidenedText ? ReadAnsiField(text, field)
                                                                                 : ReadWideField(text, field);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
        return {bytes, bytes + (length + 1) * sizeof(wchar_t)};
    }
    std::vector<std::uint8_t> bytes(IsBitType(row.type) ? kBitValueBytes : NumberBytes(row.type));
    const std::uint32_t value = GetRowValue(context, &row);
    for (std::size_t at = 0; at < bytes.size(); ++at)
        bytes[at] = static_cast<std::uint8_t>(value >> (8 * at));
    type = RegistryTypeOf(row);
    return bytes;
}

bool WriteItemValue(PrinterHandle printer, const PrinterContext& context, const ItemRow& row,
                    const wchar_t* name) {
    DWORD type = REG_BINARY;
    const std::vector<std::uint8_t> bytes = EncodeItem(context, row, type);
    return !bytes.empty() && SetPrinterDataValue(printer, std::as_bytes(std::span(bytes)), type, name);
}

}  // namespace

const wchar_t* PrinterDataNameOf(const ItemRow& row) {
    if (row.valueName == nullptr)
        return nullptr;
    const PrinterDataValue* value = FindItemPrinterDataValue(row.id);
    return value != nullptr ? value->name : row.valueName;
}

bool ReadItemValue(PrinterHandle printer, PrinterContext& context, const ItemRow& row, const wchar_t* name,
                   const PrinterDataImage* image) {
    if (IsBitType(row.type)) {
        std::vector<std::uint8_t> buffer(kBitValueBytes);
        if (GetRowValueAddress(context, &row).empty() ||
            ReadValue(printer, name, buffer, image) != ERROR_SUCCESS)
            return false;
        SetRowValue(context, &row, LoadLittleEndian<std::uint32_t>(buffer, 0));
        return true;
    }
    if (row.size == 0)
        return false;
    return ReadIntoField(printer, context, row, name, image);
}

bool ReadItemFromPrinterData(PrinterHandle printer, PrinterContext& context, const ItemRow* row) {
    if (row == nullptr)
        return false;
    if (row->valueName == nullptr)
        return true;
    return ReadItemValue(printer, context, *row, PrinterDataNameOf(*row), nullptr);
}

bool WriteItemToPrinterData(PrinterHandle printer, const PrinterContext& context, const ItemRow* row) {
    if (row == nullptr)
        return false;
    if (row->valueName == nullptr)
        return true;
    return WriteItemValue(printer, context, *row, PrinterDataNameOf(*row));
}

bool ReadItemFromPrinterDataByKey(PrinterHandle printer, PrinterContext& context, const ItemRow* row) {
    if (row == nullptr || row->keyName == nullptr)
        return false;
    return ReadItemValue(printer, context, *row, row->keyName, nullptr);
}

bool WriteItemToPrinterDataByKey(PrinterHandle printer, const PrinterContext& context, const ItemRow* row) {
    if (row == nullptr || row->keyName == nullptr)
        return false;
    return WriteItemValue(printer, context, *row, row->keyName);
}

}  // namespace kelm
