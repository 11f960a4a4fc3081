// The description's fonts in the rows of the settings: device fonts, cartridge fonts and the
// first font table.
#include <doctest/doctest.h>

#include <string>

#include "model/options/font_lists.h"
#include "option_db_builder.h"

namespace kelm::test {
namespace {

// Both options of the first database in the font table test carry this symbol and item, so only
// the type word can tell them apart.
constexpr SymbolId kFontTableSymbol = 601;
constexpr ItemId kFontTableItem = 10010;

// The row fields are fixed arrays. Building the string from data() stops at the first terminator,
// so the padding behind a name does not take part in the comparison. The field must hold a
// terminator.
std::wstring NameOf(const std::array<wchar_t, kFontNameChars>& field) { return std::wstring(field.data()); }

TEST_CASE("device and cartridge fonts become rows in declaration order, names cut to 31 characters") {
    OptionDbBuilder builder;
    OptionDatabase& database = builder.database();
    // Of these 40 characters 31 are kept, and the array's last element must still be the
    // terminator.
    const std::string longName(40, 'x');
    database.deviceFonts = {{1, "Courier"}, {2, "LetterGothic"}, {7, longName}};
    database.cartridgeFonts = {{20, "Cart A"}, {21, "Cart B"}};
    PrinterContext context = MakeContextWith(&database);

    std::vector<DeviceFontRow> devices = BuildDeviceFontList(context);
    REQUIRE(devices.size() == 3);
    CHECK(devices[0].fontId == 1);
    CHECK(NameOf(devices[0].name) == L"Courier");
    CHECK(devices[2].fontId == 7);
    CHECK(NameOf(devices[2].name) == std::wstring(31, L'x'));
    CHECK(devices[2].name.back() == L'\0');

    std::vector<DeviceFontRow> cartridges = BuildOptionFontList(context);
    REQUIRE(cartridges.size() == 2);
    CHECK(cartridges[1].fontId == 21);
    CHECK(NameOf(cartridges[1].name) == L"Cart B");

    // A context without a database gives an empty list, not an error.
    CHECK(BuildDeviceFontList(MakeContextWith(nullptr)).empty());
}

TEST_CASE("the font table comes from the first value with pairs of the first FontTbl option") {
    OptionDbBuilder builder;
    // A flagged FontTbl type word is not the font table.
    std::vector<ListValue> flagged(1);
    // If the type were compared with its flag masked off, this option would win as the first one,
    // giving a single row instead of two.
    flagged[0].fontPairs = {{"Flagged", "Dev"}};
    builder.AddOption(
        {.symbol = kFontTableSymbol, .item = kFontTableItem, .type = UiType::FontTbl | UiType::Identity},
        ValueData(flagged), false);
    // Value 0 has no pairs and is passed over, value 1 supplies both rows, and value 2 shows that
    // the pairs of later values are not appended.
    std::vector<ListValue> values(3);
    values[1].fontPairs = {{"Arial", "Helvetica"}, {"Times New Roman", "Times"}};
    values[2].fontPairs = {{"Later", "Unused"}};
    builder.AddOption({.symbol = kFontTableSymbol, .item = kFontTableItem, .type = UiType::FontTbl},
                      ValueData(values), false);
    PrinterContext context = MakeContextWith(&builder.database());

    std::vector<FontSubstitutionRow> rows = BuildFontTable(context);
    REQUIRE(rows.size() == 2);
    CHECK(NameOf(rows[0].faceName) == L"Arial");
    CHECK(NameOf(rows[0].deviceFont) == L"Helvetica");
    CHECK(NameOf(rows[1].faceName) == L"Times New Roman");

    // Here the option is found, but neither of its two values has pairs, so the table stays empty.
    OptionDbBuilder empty;
    empty.AddOption({.item = kFontTableItem, .type = UiType::FontTbl}, ValueData(std::vector<ListValue>(2)));
    CHECK(BuildFontTable(MakeContextWith(&empty.database())).empty());
}

}  // namespace
}  // namespace kelm::test
