// Printer escapes: which are supported, what each takes and answers, and that none reads or
// writes past the buffers it is given.
#include <doctest/doctest.h>

#include <cstring>
#include <string>

#include "job/escape122_table.h"
#include "job/escapes.h"
#include "kelm/model_ids.h"
#include "last_error.h"
#include "model/items/item_access.h"
#include "stream_fixture.h"

using namespace kelm;
using namespace kelm::rendering;

namespace {

// A device whose context has the model's tables and zero-filled settings.
struct EscapeDevice : test::RecordedDevice {
    EscapeDevice() {
        device.context = std::make_unique<PrinterContext>();
        PrepareContextTables(*device.context, 0, OpenMode::RenderingStored);
    }
    ULONG escape(std::uint32_t number, std::span<const std::uint8_t> input = {},
                 std::span<std::uint8_t> output = {}) {
        return RunEscape(device, number, input, output);
    }
    std::string text(ItemId item) const {
        const auto field = GetRowValueAddress(*device.context, FindItemRow(*device.context, item));
        const auto* bytes = reinterpret_cast<const char*>(field.data());
        return std::string(bytes, strnlen(bytes, field.size()));
    }
};

template <class Value>
std::vector<std::uint8_t> BytesOf(const Value& value) {
    std::vector<std::uint8_t> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

std::vector<std::uint8_t> TextBytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

TEST_CASE("QUERYESCSUPPORT answers 999 for SETCOPYCOUNT and whether every other escape is supported") {
    struct Case {
        std::uint16_t escape;
        bool passThrough;
        ULONG answer;
    };
    const Case cases[] = {
        {Escape::SetCopyCount, false, kMostCopies},
        {Escape::QueryEscSupport, false, 1},
        {Escape::PassThrough, false, 0},
        {Escape::PassThrough, true, 1},
        {Escape::GetTechnology, false, 1},
        {Escape::GetDeviceUnits, false, 1},
        {21, false, 0},
        {110, false, 0},
        {Escape::UserCode, false, 1},
        {Escape::AuthenticationPassword, false, 1},
        {126, false, 0},
        {Escape::GetLibraryVersion, false, 1},
        {141, false, 0},
    };
    for (const Case& item : cases) {
        CAPTURE(item.escape);
        EscapeDevice device;
        device.device.passThrough = item.passThrough;
        CHECK(device.escape(Escape::QueryEscSupport, BytesOf(item.escape)) == item.answer);
        CHECK(IsEscapeSupported(device.device, item.escape) == (item.answer != 0));
    }
    EscapeDevice device;
    // The escape number is a u16: a DWORD argument answers the same, one byte is no question.
    CHECK(device.escape(Escape::QueryEscSupport, BytesOf(DWORD{Escape::SetCopyCount})) == kMostCopies);
    CHECK(device.escape(Escape::QueryEscSupport, std::vector<std::uint8_t>{Escape::SetCopyCount}) == 0);
    CHECK(device.escape(21, BytesOf(DWORD{1})) == 0);
}

TEST_CASE("SETCOPYCOUNT keeps 1 to 999 copies in the device and in dmCopies, and answers them when asked") {
    struct Case {
        std::uint32_t asked;
        std::uint32_t kept;
    };
    const Case cases[] = {{0, 1}, {1, 1}, {998, 998}, {999, 999}, {5000, 999}, {0xFFFFFFFF, 999}};
    for (const Case& item : cases) {
        CAPTURE(item.asked);
        EscapeDevice device;
        std::uint32_t answer = 0;
        std::span<std::uint8_t> output(reinterpret_cast<std::uint8_t*>(&answer), sizeof answer);
        CHECK(device.escape(Escape::SetCopyCount, BytesOf(item.asked), output) == 1);
        CHECK(answer == item.kept);
        CHECK(device.device.copies == static_cast<std::int16_t>(item.kept));
        CHECK(device.device.copiesSetByEscape);
        CHECK(GetItemValue(*device.device.context, Item::dmCopies) == item.kept);
    }
    EscapeDevice device;
    std::uint8_t tooSmall[3] = {0xEE, 0xEE, 0xEE};
    CHECK(device.escape(Escape::SetCopyCount, BytesOf(std::uint32_t{7}), tooSmall) == 1);
    CHECK(tooSmall[0] == 0xEE);
    CHECK(device.escape(Escape::SetCopyCount) == kEscapeFailed);
    CHECK(device.escape(Escape::SetCopyCount, std::vector<std::uint8_t>{7, 0}) == kEscapeFailed);
    CHECK(device.device.copies == 7);
}

TEST_CASE("The job-identification escapes set their texts, cut to the item and ended there") {
    const std::pair<std::uint32_t, ItemId> escapes[] = {
        {Escape::UserCode, Item::kdmUserCode},
        {Escape::OwnerName, Item::kdmOwnerName},
        {Escape::JobPassword, Item::kdmJOBPassword},
        {Escape::UserId, Item::kdmUserID},
        {Escape::DocumentName, Item::kdmDocumentName},
        {Escape::TelephoneNumber, Item::kdmTelNo},
        {Escape::StoredPassword, Item::kdmStoredPassword},
        {Escape::AuthenticationUserName, Item::wdmAuthenticationUserName},
        {Escape::AuthenticationNetworkKey, Item::wdmAuthenticationNetworkKey},
        {Escape::AuthenticationPassword, Item::wdmAuthenticationPassword},
    };
    for (const auto& [escape, item] : escapes) {
        CAPTURE(escape);
        EscapeDevice device;
        const std::size_t field = FindItemRow(*device.device.context, item)->size;
        CHECK(device.escape(escape, TextBytes(std::string_view("1234\0", 5))) == 1);
        CHECK(device.text(item) == "1234");
        // Without a terminator the input's size ends the text; a long text keeps the field's last byte.
        CHECK(device.escape(escape, TextBytes("12")) == 1);
        CHECK(device.text(item) == "12");
        CHECK(device.escape(escape, TextBytes(std::string(field + 10, 'x'))) == 1);
        CHECK(device.text(item) == std::string(field - 1, 'x'));
        CHECK(device.escape(escape) == 1);
        CHECK(device.text(item).empty());
    }
}

TEST_CASE("Escape 117 sets the fax line to the value of its decimal text") {
    const std::pair<std::string_view, std::uint32_t> cases[] = {
        {std::string_view("2\0", 2), 2}, {"x", 0}, {std::string_view("12\0", 3).substr(0, 1), 1}, {"", 0}};
    for (const auto& [text, value] : cases) {
        CAPTURE(text);
        EscapeDevice device;
        SetItemValue(*device.device.context, Item::kdmTelLine, 99);
        CHECK(device.escape(Escape::TelephoneLine, TextBytes(text)) == 1);
        CHECK(GetItemValue(*device.device.context, Item::kdmTelLine) == value);
    }
}

TEST_CASE("Escapes 119 and 120 answer the paper source and the print method as u16 when there is room") {
    EscapeDevice device;
    SetItemValue(*device.device.context, Item::dmDefaultSource, 7);
    SetItemValue(*device.device.context, Item::kdmPrnMethod, 3);
    std::uint8_t answer[3] = {0xEE, 0xEE, 0xEE};
    CHECK(device.escape(Escape::GetPaperSource, {}, answer) == 1);
    CHECK(answer[0] == 7);
    CHECK(answer[1] == 0);
    CHECK(answer[2] == 0xEE);
    CHECK(device.escape(Escape::GetPrintMethod, {}, answer) == 1);
    CHECK(answer[0] == 3);
    CHECK(device.escape(Escape::GetPrintMethod, {}, std::span(answer, 1)) == 1);
    CHECK(device.escape(Escape::GetPrintMethod) == 1);
}

TEST_CASE("GETTECHNOLOGY and escape 140 answer their texts with the terminator, or 0 when it does not fit") {
    const std::pair<std::uint32_t, std::string_view> cases[] = {
        {Escape::GetTechnology, std::string_view("KELM\0", 5)},
        {Escape::GetLibraryVersion, std::string_view("VORMEX.LIB MASTER 1.20i\0", 24)}};
    for (const auto& [escape, text] : cases) {
        CAPTURE(escape);
        EscapeDevice device;
        std::vector<std::uint8_t> output(text.size() + 1, 0xEE);
        CHECK(device.escape(escape, {}, output) == 1);
        CHECK(std::string_view(reinterpret_cast<const char*>(output.data()), text.size()) == text);
        CHECK(output.back() == 0xEE);
        std::vector<std::uint8_t> short_(text.size() - 1, 0xEE);
        CHECK(device.escape(escape, {}, short_) == 0);
        CHECK(short_[0] == 0xEE);
        CHECK(device.escape(escape) == 0);
    }
}

TEST_CASE("GETDEVICEUNITS answers the printable area, and its offsets only while a page is open") {
    EscapeDevice device;
    device.device.paper.printableWidth = 4760;
    device.device.paper.printableLength = 6814;
    device.device.paper.xOffset = 100;
    device.device.paper.yOffset = 120;
    float units[4] = {-1, -1, -1, -1};
    std::span<std::uint8_t> output(reinterpret_cast<std::uint8_t*>(units), sizeof units);
    CHECK(device.escape(Escape::GetDeviceUnits, {}, output) == 1);
    CHECK(units[0] == 4760.0f);
    CHECK(units[1] == 6814.0f);
    CHECK(units[2] == 0.0f);
    CHECK(units[3] == 0.0f);
    device.device.state |= DeviceState::PageOpen;
    CHECK(device.escape(Escape::GetDeviceUnits, {}, output) == 1);
    CHECK(units[2] == 100.0f);
    CHECK(units[3] == 120.0f);
    CHECK(device.escape(Escape::GetDeviceUnits, {}, output.first(sizeof units - 1)) == 0);
}

TEST_CASE("Escape 121 takes a wide path into the context, cut to 259 characters, from any address") {
    EscapeDevice device;
    std::vector<std::uint8_t> input(1 + 300 * sizeof(wchar_t));
    for (std::size_t index = 0; index < 300; ++index) {
        const wchar_t character = L'a' + static_cast<wchar_t>(index % 26);
        std::memcpy(input.data() + 1 + index * sizeof(wchar_t), &character, sizeof character);
    }
    CHECK(device.escape(Escape::SettingsIniPath, std::span(input).subspan(1)) == 1);
    CHECK(device.device.context->work.settingsIniPath.size() == kPathChars - 1);
    CHECK(device.device.context->work.settingsIniPath.substr(0, 3) == L"abc");
    CHECK(device.escape(Escape::SettingsIniPath, std::span(input).subspan(1, 5)) == 1);
    CHECK(device.device.context->work.settingsIniPath == L"ab");
}

TEST_CASE("Escape 122 replaces the table's texts by position and keeps its keys and string ids") {
    // The escape's rows: a 16-bit key and string id, then 261 wide characters.
    constexpr std::size_t kRowBytes = 526;
    constexpr std::size_t kTextChars = 261;
    EscapeDevice device;
    std::vector<std::uint8_t> rows(4 * kRowBytes);
    auto putText = [&](std::size_t row, std::wstring_view text) {
        std::memcpy(rows.data() + row * kRowBytes + 4, text.data(), text.size() * sizeof(wchar_t));
    };
    const std::uint16_t foreignKey = 999;
    std::memcpy(rows.data(), &foreignKey, sizeof foreignKey);
    putText(0, L"first");
    putText(1, std::wstring(kTextChars, L'x'));  // no terminator in the row
    putText(2, L"third");
    CHECK(device.escape(Escape::DocumentStrings, rows) == 1);
    const Escape122Table& table = GetEscape122Table();
    CHECK(table.rows[0].key == 731);
    CHECK(table.rows[0].stringId == 15000);
    CHECK(std::wstring(table.rows[0].text) == L"first");
    CHECK(std::wstring(table.rows[1].text) == std::wstring(kTextChars - 1, L'x'));
    CHECK(std::wstring(table.rows[2].text) == L"third");
    REQUIRE(FindEscape122Row(table, 735) == &table.rows[2]);
    CHECK(FindEscape122Row(table, 732) == nullptr);

    // Rows the input does not reach become empty; no input changes nothing.
    CHECK(device.escape(Escape::DocumentStrings, std::span(rows).first(kRowBytes + 10)) == 1);
    CHECK(std::wstring(table.rows[0].text) == L"first");
    CHECK(table.rows[1].text[0] == L'\0');
    CHECK(table.rows[2].text[0] == L'\0');
    CHECK(device.escape(Escape::DocumentStrings) == 1);
    CHECK(std::wstring(table.rows[0].text) == L"first");
}

TEST_CASE(
    "PASSTHROUGH writes its bytes raw behind the flushed display list, and only the bytes it came with") {
    EscapeDevice device;
    device.device.passThrough = 1;
    device.device.pageNumber = 2;
    REQUIRE(AllocDisplayListRecord(device.device.output, 4) != nullptr);
    const std::vector<std::uint8_t> input = {3, 0, 'a', 'b', 'c', 'd'};
    CHECK(device.escape(Escape::PassThrough, input) == 3);
    auto bytes = device.recording.bytes();
    REQUIRE(bytes.size() == 8 + 4 + 3);
    CHECK(bytes[0] == StreamRecordType::DisplayList);
    CHECK(std::string(bytes.end() - 3, bytes.end()) == "abc");

    const std::vector<std::uint8_t> overlong = {5, 0, 'a', 'b', 'c'};
    CHECK(device.escape(Escape::PassThrough, overlong) == kEscapeFailed);
    CHECK(device.escape(Escape::PassThrough, std::vector<std::uint8_t>{1}) == kEscapeFailed);
    CHECK(device.recording.bytes().size() == bytes.size());
    CHECK(device.escape(Escape::PassThrough, std::vector<std::uint8_t>{0, 0}) == 0);

    device.recording.limitWrites(static_cast<DWORD>(bytes.size() + 1));
    CHECK(device.escape(Escape::PassThrough, input) == kEscapeFailed);
    CHECK((device.device.state & DeviceState::OutputError) != 0);

    EscapeDevice unsupported;
    CHECK(unsupported.escape(Escape::PassThrough, input) == 0);
    CHECK(unsupported.recording.bytes().empty());
}
TEST_CASE("DrvEscape refuses a surface without a device record of this library") {
    SURFOBJ surface{};
    test::PoisonLastError();
    CHECK(DrvEscape(&surface, Escape::QueryEscSupport, 0, nullptr, 0, nullptr) == 0);
    CHECK(GetLastError() == ERROR_INVALID_PARAMETER);
    EscapeDevice device;
    device.device.trailingSignature = 0;
    surface.dhpdev = reinterpret_cast<DHPDEV>(&device.device);
    std::uint16_t escape = Escape::SetCopyCount;
    CHECK(DrvEscape(&surface, Escape::QueryEscSupport, sizeof escape, &escape, 0, nullptr) == 0);
    device.device.trailingSignature = kDeviceSignature;
    CHECK(DrvEscape(&surface, Escape::QueryEscSupport, sizeof escape, &escape, 0, nullptr) == kMostCopies);
}
