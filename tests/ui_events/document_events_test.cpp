// The document events as GDI sends them in an application's process: the answers by event, and
// the document strings that the start of a document hands the rendering library with escape 122.
#include <windows.h>
#include <winspool.h>

#include <doctest/doctest.h>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "import_patch.h"
#include "platform/spooler.h"
#include "test_printer.h"
#include "ui_events_fixtures.h"
#include "ui_library.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

constexpr std::size_t kRowBytes = 526;
constexpr std::size_t kTableBytes = 4 * kRowBytes;
constexpr std::size_t kTextChars = 261;
constexpr int kStringsEscape = 122;

// What the library passed to ExtEscape, one record a call.
struct SentEscape {
    HDC dc;
    int code;
    std::vector<std::uint8_t> input;
    int outputSize;
};
std::vector<SentEscape> gSentEscapes;

int WINAPI RecordEscape(HDC dc, int code, int inputSize, LPCSTR input, int outputSize, LPSTR) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(input);
    gSentEscapes.push_back({dc, code, {bytes, bytes + (inputSize > 0 ? inputSize : 0)}, outputSize});
    return 1;
}

// The escapes of the library for the scope, recorded instead of reaching a device.
class EscapeRecorder {
public:
    EscapeRecorder() : patch_(UiLibrary(), "gdi32.dll", "ExtEscape", &RecordEscape) { gSentEscapes.clear(); }
    bool active() const { return patch_.active(); }
    const std::vector<SentEscape>& sent() const { return gSentEscapes; }

private:
    ImportPatch patch_;
};

struct TableRow {
    std::uint16_t key;
    std::uint16_t stringId;
    std::wstring text;
    bool terminated;  // the text field holds a NUL
};

TableRow ReadRow(const std::vector<std::uint8_t>& table, std::size_t index) {
    const std::uint8_t* row = table.data() + index * kRowBytes;
    TableRow read{};
    std::memcpy(&read.key, row, 2);
    std::memcpy(&read.stringId, row + 2, 2);
    std::array<wchar_t, kTextChars> text{};
    std::memcpy(text.data(), row + 4, sizeof text);
    const auto end = std::find(text.begin(), text.end(), L'\0');
    read.terminated = end != text.end();
    read.text.assign(text.begin(), end);
    return read;
}

int StartDocument(HANDLE printer, HDC dc) {
    auto* event = UiExport<DrvDocumentEventFunction>("DrvDocumentEvent");
    REQUIRE(static_cast<bool>(event));
    return event(printer, dc, kDocumentEventStartDoc, 0, nullptr, 0, nullptr);
}

// The one escape-122 table that a start of a document sent, checked for its frame.
std::vector<std::uint8_t> SentTable(const EscapeRecorder& recorder, HDC dc) {
    REQUIRE(recorder.sent().size() == 1);
    const SentEscape& sent = recorder.sent().front();
    CHECK(sent.dc == dc);
    CHECK(sent.code == kStringsEscape);
    CHECK(sent.outputSize == 0);
    REQUIRE(sent.input.size() == kTableBytes);
    const std::vector<std::uint8_t> endRow(sent.input.begin() + 3 * kRowBytes, sent.input.end());
    CHECK(std::all_of(endRow.begin(), endRow.end(), [](std::uint8_t byte) { return byte == 0; }));
    for (std::size_t row = 0; row < 3; ++row) {
        const TableRow read = ReadRow(sent.input, row);
        CHECK(read.key == kDocumentStringKeys[row]);
        CHECK(read.stringId == kDocumentStringIds[row]);
        CHECK(read.terminated);
    }
    return sent.input;
}

bool SetHelpFileName(const TestPrinter& printer, const std::wstring& value) {
    return SetPrinterText(printer.handle(), L"HelpFileName", value);
}

const HDC kDc = reinterpret_cast<HDC>(static_cast<std::uintptr_t>(0x4d2));

}  // namespace

TEST_CASE("the document events answer by the low 16 bits of their code") {
    TestPrinter printer(L"event answers");
    REQUIRE(printer.ready());
    auto* event = UiExport<DrvDocumentEventFunction>("DrvDocumentEvent");
    REQUIRE(static_cast<bool>(event));
    EscapeRecorder recorder;
    REQUIRE(recorder.active());
    constexpr int kSpooled = 0x10000;  // a flag in the high bits
    struct Case {
        int code;
        int answer;
    };
    const Case cases[] = {
        {1, 1},
        {2, 1},
        {3, 0},
        {4, 0},
        {6, 1},
        {7, 0},
        {8, 0},
        {9, 0},
        {10, 0},
        {11, 0},
        {12, 0},
        {13, 0},
        {6 | kSpooled, 1},
        {1 | kSpooled, 1},
        {0, 0},
        {99, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.code);
        CHECK(event(printer.handle(), kDc, c.code, 0, nullptr, 0, nullptr) == c.answer);
    }
    CHECK(recorder.sent().empty());
    CHECK(event(printer.handle(), kDc, kDocumentEventStartDoc | kSpooled, 0, nullptr, 0, nullptr) == 1);
    CHECK(recorder.sent().size() == 1);
}

TEST_CASE("the start of a document sends three empty texts without a help-string library") {
    TestPrinter printer(L"no help library");
    REQUIRE(printer.ready());
    EscapeRecorder recorder;
    REQUIRE(recorder.active());
    SUBCASE("no help-file name") {}
    SUBCASE("a library that does not exist") { REQUIRE(SetHelpFileName(printer, L"KELMNONE.hlp")); }
    SUBCASE("an empty name") { REQUIRE(SetHelpFileName(printer, L"")); }
    CHECK(StartDocument(printer.handle(), kDc) == 1);
    const std::vector<std::uint8_t> table = SentTable(recorder, kDc);
    for (std::size_t row = 0; row < 3; ++row)
        CHECK(ReadRow(table, row).text.empty());
}

TEST_CASE("the start of a document sends the language library's document strings") {
    TestPrinter printer(L"language strings");
    REQUIRE(printer.ready());
    const std::optional<DriverSet> set = ReadPackageDriverSet();
    REQUIRE(set.has_value());
    REQUIRE(SetHelpFileName(printer, set->helpFile));
    const std::wstring library = GetDriverDirectoryOrSpool(printer.handle()) + LibraryNameOf(set->helpFile);
    const std::array<std::wstring, 3> expected = LoadLibraryStrings(library, kDocumentStringIds);
    EscapeRecorder recorder;
    REQUIRE(recorder.active());
    CHECK(StartDocument(printer.handle(), kDc) == 1);
    const std::vector<std::uint8_t> table = SentTable(recorder, kDc);
    for (std::size_t row = 0; row < 3; ++row)
        CHECK(ReadRow(table, row).text == expected[row]);
}

TEST_CASE("the help-string library is the driver folder's, and a long string is cut to 260 characters") {
    TestPrinter printer(L"long strings");
    REQUIRE(printer.ready());
    const DriverFolderFile fixture(printer.handle(), kLongStringsLibraryPath, kLongStringsLibraryName);
    REQUIRE(fixture.placed());
    // The folder part of the stored name is not where the library is looked for.
    REQUIRE(SetHelpFileName(printer, printer.folder().File(L"KELMLONG.hlp")));
    EscapeRecorder recorder;
    REQUIRE(recorder.active());
    CHECK(StartDocument(printer.handle(), kDc) == 1);
    const std::vector<std::uint8_t> table = SentTable(recorder, kDc);
    const TableRow longRow = ReadRow(table, 0);
    CHECK(longRow.text.size() == 260);
    CHECK(longRow.text == LongFixtureText().substr(0, 260));
    CHECK(ReadRow(table, 1).text == L"Second document string");
    CHECK(ReadRow(table, 2).text.empty());
}

}  // namespace kelm::test
