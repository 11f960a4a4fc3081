// Text rows read and write as wide text within both the field and the other side, and every
// text ends in a terminator at a character boundary.
#include <doctest/doctest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "context_fixture.h"
#include "kelm/model_ids.h"
#include "model/items/item_text.h"
#include "model/items/text_fields.h"
#include "test_library_traits.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

// Byte offset in the settings; the nine bytes include the terminator, so a written text keeps at
// most eight.
constexpr std::size_t kUserCodeField = 606;   // kdmUserCode, text[9]
// Filling this field shows whether a read of the user code runs on into it.
constexpr std::size_t kOwnerNameField = 615;  // kdmOwnerName, right behind it
// The 64 bytes of the field are 32 UTF-16 units, of which one is the terminator.
constexpr std::size_t kDeviceNameUnits = 32;  // dmDeviceName, wtext[64]
constexpr UINT kShiftJis = 932;

// The buffer is filled with # first, so a missing terminator or a text left over from an earlier
// read shows up in the result. A failed read ends the test, so reads that are expected to fail
// call GetRowString directly.
template <std::size_t Size>
std::wstring Read(const PrinterContext& context, ItemId item, std::array<wchar_t, Size>& buffer) {
    buffer.fill(L'#');
    REQUIRE(GetRowString(context, FindItemRow(context, item), buffer));
    return buffer.data();
}

// A number row still counts as a successful read, with a fixed text as its result. A buffer of
// three leaves two characters and the terminator. An empty buffer, a null row or a context without
// settings makes the read fail.
TEST_CASE("a row that holds no text reads as \"wrong\", cut to the buffer") {
    const PrinterContext context = MakeContext();
    std::array<wchar_t, 16> buffer{};
    CHECK(Read(context, Item::dmCopies, buffer) == L"wrong");
    std::array<wchar_t, 3> small{};
    CHECK(Read(context, Item::dmCopies, small) == L"wr");
    CHECK_FALSE(GetRowString(context, FindItemRow(context, Item::dmCopies), std::span<wchar_t>{}));
    CHECK_FALSE(GetRowString(context, nullptr, buffer));
    const PrinterContext withoutSettings = MakeContext(4);
    CHECK_FALSE(GetRowString(withoutSettings, FindItemRow(withoutSettings, Item::kdmUserCode), buffer));
}

TEST_CASE("an 8-bit text is written cut to its field and read without reaching past it") {
    PrinterContext context = MakeContext();
    const ItemRow* row = FindItemRow(context, Item::kdmUserCode);
    std::array<wchar_t, 32> buffer{};
    CHECK(SetRowString(context, row, L"ABC"));
    CHECK(IsMarked(context, Item::kdmUserCode));
    CHECK(Read(context, Item::kdmUserCode, buffer) == L"ABC");

    // Twelve characters are offered; eight are kept and the ninth byte stays 0.
    CHECK(SetRowString(context, row, L"123456789012"));
    CHECK(Read(context, Item::kdmUserCode, buffer) == L"12345678");
    CHECK(BytesAt<std::uint8_t>(*context.settings, kUserCodeField + 8) == 0);

    // A field filled to its end, as a foreign DEVMODE may bring it, reads as its nine bytes.
    std::memset(context.settings->bytes.data() + kUserCodeField, 'Z', 9);
    // With the next field filled as well, no terminator follows the nine Z, so a read that
    // searched for one would return Q characters too.
    std::memset(context.settings->bytes.data() + kOwnerNameField, 'Q', 17);
    CHECK(Read(context, Item::kdmUserCode, buffer) == L"ZZZZZZZZZ");
    std::array<wchar_t, 4> small{};
    CHECK(Read(context, Item::kdmUserCode, small) == L"ZZZ");
}

TEST_CASE("a wide text is cut to its field and to the buffer, never between a surrogate pair") {
    PrinterContext context = MakeContext();
    const ItemRow* row = FindItemRow(context, Item::dmDeviceName);
    std::array<wchar_t, 64> buffer{};
    CHECK(SetRowString(context, row, std::wstring(40, L'n')));
    CHECK(Read(context, Item::dmDeviceName, buffer) == std::wstring(kDeviceNameUnits - 1, L'n'));

    // The text has 32 units and the field has room for 31. The first half of the pair would still
    // fit as the 31st, so the whole pair is dropped and 30 units remain.
    const std::wstring pairAtCut = std::wstring(kDeviceNameUnits - 2, L'a') + L"\U0001F600";
    CHECK(SetRowString(context, row, pairAtCut));
    CHECK(Read(context, Item::dmDeviceName, buffer) == std::wstring(kDeviceNameUnits - 2, L'a'));

    CHECK(SetRowString(context, row, L"ab\U0001F600c"));
    // Room for three units would hold a, b and half the pair, so the read stops at ab. The buffer
    // of five below has room for four, and the pair fits.
    std::array<wchar_t, 4> small{};
    CHECK(Read(context, Item::dmDeviceName, small) == L"ab");
    std::array<wchar_t, 5> fits{};
    CHECK(Read(context, Item::dmDeviceName, fits) == L"ab\U0001F600");
}

TEST_CASE("a string written to a number row leaves it cleared and marked") {
    PrinterContext context = MakeContext();
    SetItemValue(context, Item::dmCopies, 5);
    // Setting the copies marked the row, so the states are reset; the mark checked below then
    // comes from the string write.
    context.itemStates.assign(context.itemStates.size(), ItemState{});
    // The digits are not parsed: the call succeeds, but the number becomes 0 and not 12.
    CHECK(SetRowString(context, FindItemRow(context, Item::dmCopies), L"12"));
    CHECK(GetItemValue(context, Item::dmCopies) == 0);
    CHECK(IsMarked(context, Item::dmCopies));
    CHECK_FALSE(SetRowString(context, nullptr, L"12"));
}

TEST_CASE("8-bit fields are cut between double-byte characters, never inside one") {
    // The byte patterns below depend on this code page being installed.
    REQUIRE(IsValidCodePage(kShiftJis));
    // Full-width A to E: two bytes each in Shift JIS.
    const std::wstring_view wide = L"\xff21\xff22\xff23\xff24\xff25";
    std::array<std::uint8_t, 8> field{};
    // Seven bytes are free beside the terminator. Three characters take six, and the fourth would
    // need eight, so it is left out whole.
    WriteAnsiField(field, wide, kShiftJis);
    CHECK(field == std::array<std::uint8_t, 8>{0x82, 0x60, 0x82, 0x61, 0x82, 0x62, 0, 0});

    // A field without terminator whose last byte opens a character.
    const std::array<std::uint8_t, 7> cutField = {0x82, 0x60, 0x82, 0x61, 0x82, 0x62, 0x82};
    std::array<wchar_t, 16> buffer{};
    // The lone lead byte 0x82 at the end is dropped instead of being read as a character.
    CHECK(ReadAnsiField(buffer, cutField, kShiftJis) == 3);
    CHECK(std::wstring_view(buffer.data()) == wide.substr(0, 3));

    std::array<std::uint8_t, 8> full = {0x82, 0x60, 0x82, 0x61, 0x82, 0x62, 0x82, 0x63};
    // A terminator put in the last byte would leave 0x82 without its second byte, so both bytes of
    // the last character are cleared. The single-byte text below loses just its last byte.
    TerminateAnsiField(full, kShiftJis);
    CHECK(full == std::array<std::uint8_t, 8>{0x82, 0x60, 0x82, 0x61, 0x82, 0x62, 0, 0});
    std::array<std::uint8_t, 4> single = {'a', 'b', 'c', 'd'};
    TerminateAnsiField(single, 1252);
    CHECK(single == std::array<std::uint8_t, 4>{'a', 'b', 'c', 0});
    // A three-byte UTF-8 character that the terminator would cut goes whole.
    std::array<std::uint8_t, 4> utf8 = {'a', 0xe6, 0x97, 0xa5};
    TerminateAnsiField(utf8, CP_UTF8);
    CHECK(utf8 == std::array<std::uint8_t, 4>{'a', 0, 0, 0});
}

TEST_CASE("a wide field without terminator is ended without leaving half a surrogate pair") {
    // The units are a, b, 0xd83d and 0xde00, low byte first. The terminator replaces the last one,
    // and the high surrogate it would leave alone is cleared too.
    std::array<std::uint8_t, 8> field = {'a', 0, 'b', 0, 0x3d, 0xd8, 0x00, 0xde};
    TerminateWideField(field);
    CHECK(field == std::array<std::uint8_t, 8>{'a', 0, 'b', 0, 0, 0, 0, 0});
    // A field that already has a terminator is left as it is, even the c behind it.
    std::array<std::uint8_t, 6> ended = {'a', 0, 0, 0, 'c', 0};
    TerminateWideField(ended);
    CHECK(ended == std::array<std::uint8_t, 6>{'a', 0, 0, 0, 'c', 0});
}

constexpr std::uint32_t kActionStringId = 4711;

// Stands in for the language library: string kActionStringId is "Action text 12".
std::size_t LoadTestActionText(PrinterContext&, std::uint32_t id, std::span<wchar_t> buffer) {
    // Any other id gives an empty text, which stands for a string the library lacks. One place is
    // kept for the terminator, so the buffer must hold at least one character. The returned length
    // is that of the whole text, even if the copy was cut.
    const std::wstring_view text = id == kActionStringId ? L"Action text 12" : L"";
    std::fill(std::copy_n(text.begin(), std::min(text.size(), buffer.size() - 1), buffer.begin()),
              buffer.end(), L'\0');
    return text.size();
}

TEST_CASE("the write of description actions takes a value id for a number row") {
    PrinterContext context = MakeContext();
    SetItemValueIdOrText(context, Item::dmCopies, 5);
    CHECK(GetItemValue(context, Item::dmCopies) == 5);
    // An unknown id has no row to write to; the call just has to return.
    SetItemValueIdOrText(context, 10386, 5);
}

TEST_CASE("the write of description actions sets a text row to the string its value names") {
    PrinterContext context = MakeContext();
    std::array<wchar_t, 64> buffer{};
    REQUIRE(SetRowString(context, FindItemRow(context, Item::kdmUserCode), L"OLD"));

    // Without a language library to load from, the text stays.
    SetItemValueIdOrText(context, Item::kdmUserCode, kActionStringId);
    CHECK(Read(context, Item::kdmUserCode, buffer) == L"OLD");

    LibraryTraits traits;
    traits.actionTexts = LoadTestActionText;
    // The traits are in force from here to the end of the test, so the same call now finds the
    // string.
    ScopedLibraryTraits scope(traits);
    SetItemValueIdOrText(context, Item::kdmUserCode, kActionStringId);
    // The loaded text has fourteen characters and passes through the same cut as any string: eight
    // stay in the nine-byte field.
    CHECK(Read(context, Item::kdmUserCode, buffer) == L"Action t");
    CHECK(BytesAt<std::uint8_t>(*context.settings, kUserCodeField + 8) == 0);
    // Makes sure the mark checked below comes from this write.
    REQUIRE_FALSE(IsMarked(context, Item::dmDeviceName));
    SetItemValueIdOrText(context, Item::dmDeviceName, kActionStringId);
    CHECK(Read(context, Item::dmDeviceName, buffer) == L"Action text 12");
    CHECK(IsMarked(context, Item::dmDeviceName));
    // A string the library lacks empties the text.
    SetItemValueIdOrText(context, Item::dmDeviceName, kActionStringId + 1);
    // A missing string is not the same as a missing library: here the text is emptied, while above
    // it stayed.
    CHECK(Read(context, Item::dmDeviceName, buffer).empty());
}

}  // namespace
}  // namespace kelm::test
