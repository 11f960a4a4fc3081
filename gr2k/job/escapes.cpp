#include "job/escapes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "device/device_record.h"
#include "job/escape122_table.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"

namespace kelm::rendering {
namespace {

enum class EscapeKind : std::uint8_t {
    QuerySupport,    // u16 escape number in; 999 for SETCOPYCOUNT, else whether it is supported
    CopyCount,       // u32 count in; the count kept is written back as u32
    PassThrough,     // u16 count, then that many bytes, raw into the stream
    AnswerText,      // a fixed 8-bit text with its terminator out
    DeviceUnits,     // four 32-bit floats out
    ItemText,        // 8-bit text in, into the item
    ItemNumberText,  // 8-bit decimal text in, its value into the item
    ItemWord,        // the item's value out as u16
    SettingsPath,    // wide text in, into the context's path
    DocumentStrings  // escape-122 rows in
};

struct EscapeRow {
    std::uint32_t escape;
    EscapeKind kind;
    ItemId item = 0;
    std::string_view answer = {};  // with its terminator
};

using namespace std::string_view_literals;

constexpr EscapeRow kEscapes[] = {
    {Escape::QueryEscSupport, EscapeKind::QuerySupport},
    {Escape::SetCopyCount, EscapeKind::CopyCount, Item::dmCopies},
    {Escape::PassThrough, EscapeKind::PassThrough},
    {Escape::GetTechnology, EscapeKind::AnswerText, 0, "KELM\0"sv},
    {Escape::GetDeviceUnits, EscapeKind::DeviceUnits},
    {Escape::UserCode, EscapeKind::ItemText, Item::kdmUserCode},
    {Escape::OwnerName, EscapeKind::ItemText, Item::kdmOwnerName},
    {Escape::JobPassword, EscapeKind::ItemText, Item::kdmJOBPassword},
    {Escape::UserId, EscapeKind::ItemText, Item::kdmUserID},
    {Escape::DocumentName, EscapeKind::ItemText, Item::kdmDocumentName},
    {Escape::TelephoneNumber, EscapeKind::ItemText, Item::kdmTelNo},
    {Escape::TelephoneLine, EscapeKind::ItemNumberText, Item::kdmTelLine},
    {Escape::StoredPassword, EscapeKind::ItemText, Item::kdmStoredPassword},
    {Escape::GetPaperSource, EscapeKind::ItemWord, Item::dmDefaultSource},
    {Escape::GetPrintMethod, EscapeKind::ItemWord, Item::kdmPrnMethod},
    {Escape::SettingsIniPath, EscapeKind::SettingsPath},
    {Escape::DocumentStrings, EscapeKind::DocumentStrings},
    {Escape::AuthenticationUserName, EscapeKind::ItemText, Item::wdmAuthenticationUserName},
    {Escape::AuthenticationNetworkKey, EscapeKind::ItemText, Item::wdmAuthenticationNetworkKey},
    {Escape::AuthenticationPassword, EscapeKind::ItemText, Item::wdmAuthenticationPassword},
    {Escape::GetLibraryVersion, EscapeKind::AnswerText, 0, "VORMEX.LIB MASTER 1.20i\0"sv},
};

constexpr std::size_t kDeviceUnitValues = 4;
constexpr std::size_t kPassThroughCountBytes = sizeof(std::uint16_t);

const EscapeRow* FindEscape(std::uint32_t escape) {
    for (const EscapeRow& row : kEscapes) {
        if (row.escape == escape)
            return &row;
    }
    return nullptr;
}

template <class Value>
bool ReadValue(std::span<const std::uint8_t> input, Value& value) {
    if (input.size() < sizeof value)
        return false;
    std::memcpy(&value, input.data(), sizeof value);
    return true;
}

template <class Value>
void WriteValue(std::span<std::uint8_t> output, const Value& value) {
    if (output.size() >= sizeof value)
        std::memcpy(output.data(), &value, sizeof value);
}

// An 8-bit text up to its terminator or the end of the input.
std::string_view InputText(std::span<const std::uint8_t> input) {
    const auto* text = reinterpret_cast<const char*>(input.data());
    return {text, static_cast<std::size_t>(std::find(input.begin(), input.end(), 0) - input.begin())};
}

std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

ULONG QuerySupport(const DeviceRecord& device, std::span<const std::uint8_t> input) {
    std::uint16_t escape = 0;
    if (!ReadValue(input, escape))
        return 0;
    if (escape == Escape::SetCopyCount)
        return kMostCopies;
    return IsEscapeSupported(device, escape) ? 1 : 0;
}

ULONG SetCopyCount(DeviceRecord& device, std::span<const std::uint8_t> input,
                   std::span<std::uint8_t> output) {
    std::uint32_t count = 0;
    if (!ReadValue(input, count))
        return kEscapeFailed;
    const std::uint32_t copies = std::max<std::uint32_t>(std::min(count, kMostCopies), 1);
    device.copies = static_cast<std::int16_t>(copies);
    device.copiesSetByEscape = true;
    SetItemValue(*device.context, Item::dmCopies, copies);
    WriteValue(output, copies);
    return 1;
}

// A count beyond the bytes that came with it is refused whole: part of a printer command is no
// better than none.
ULONG PassThrough(DeviceRecord& device, std::span<const std::uint8_t> input) {
    std::uint16_t count = 0;
    if (!ReadValue(input, count) || count > input.size() - kPassThroughCountBytes) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return kEscapeFailed;
    }
    if (!WritePassThrough(device.output, input.subspan(kPassThroughCountBytes, count)))
        return kEscapeFailed;
    return count;
}

ULONG AnswerText(std::string_view answer, std::span<std::uint8_t> output) {
    if (output.size() < answer.size())
        return 0;
    std::memcpy(output.data(), answer.data(), answer.size());
    return 1;
}

ULONG DeviceUnits(const DeviceRecord& device, std::span<std::uint8_t> output) {
    const bool pageOpen = (device.state & DeviceState::PageOpen) != 0;
    const float units[kDeviceUnitValues] = {static_cast<float>(device.paper.printableWidth),
                                            static_cast<float>(device.paper.printableLength),
                                            pageOpen ? static_cast<float>(device.paper.xOffset) : 0.0f,
                                            pageOpen ? static_cast<float>(device.paper.yOffset) : 0.0f};
    if (output.size() < sizeof units)
        return 0;
    std::memcpy(output.data(), units, sizeof units);
    return 1;
}

void SetNumberFromText(PrinterContext& context, ItemId item, std::span<const std::uint8_t> input) {
    const std::string text(InputText(input));
    SetItemValue(context, item, static_cast<std::uint32_t>(std::atoi(text.c_str())));
}

// The wide text is copied unit by unit: the input may lie at an odd address.
void SetSettingsPath(PrinterContext& context, std::span<const std::uint8_t> input) {
    std::wstring path;
    for (std::size_t offset = 0; offset + sizeof(wchar_t) <= input.size() && path.size() + 1 < kPathChars;
         offset += sizeof(wchar_t)) {
        wchar_t character;
        std::memcpy(&character, input.data() + offset, sizeof character);
        if (character == L'\0')
            break;
        path += character;
    }
    context.work.settingsIniPath = std::move(path);
}

ULONG RunEscapeRow(DeviceRecord& device, const EscapeRow& row, std::span<const std::uint8_t> input,
                   std::span<std::uint8_t> output) {
    PrinterContext& context = *device.context;
    switch (row.kind) {
        case EscapeKind::QuerySupport:
            return QuerySupport(device, input);
        case EscapeKind::CopyCount:
            return SetCopyCount(device, input, output);
        case EscapeKind::PassThrough:
            return PassThrough(device, input);
        case EscapeKind::AnswerText:
            return AnswerText(row.answer, output);
        case EscapeKind::DeviceUnits:
            return DeviceUnits(device, output);
        case EscapeKind::ItemText:
            SetRowValue(context, FindItemRow(context, row.item), AsBytes(InputText(input)));
            return 1;
        case EscapeKind::ItemNumberText:
            SetNumberFromText(context, row.item, input);
            return 1;
        case EscapeKind::ItemWord:
            WriteValue(output, static_cast<std::uint16_t>(GetItemValue(context, row.item)));
            return 1;
        case EscapeKind::SettingsPath:
            SetSettingsPath(context, input);
            return 1;
        case EscapeKind::DocumentStrings:
            CopyEscape122Texts(GetEscape122Table(), input);
            return 1;
    }
    return 0;
}

}  // namespace

bool IsEscapeSupported(const DeviceRecord& device, std::uint32_t escape) {
    const EscapeRow* row = FindEscape(escape);
    if (row == nullptr)
        return false;
    return row->kind != EscapeKind::PassThrough || device.passThrough != 0;
}

ULONG RunEscape(DeviceRecord& device, std::uint32_t escape, std::span<const std::uint8_t> input,
                std::span<std::uint8_t> output) {
    if (!IsEscapeSupported(device, escape))
        return 0;
    return RunEscapeRow(device, *FindEscape(escape), input, output);
}

}  // namespace kelm::rendering
