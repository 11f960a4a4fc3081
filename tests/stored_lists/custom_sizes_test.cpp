// The stored custom sizes: their rows and paper codes, the unit conversions and limits of the
// custom-size dialogs, the install list's defaults, and the table loaded once per context from
// the settings ini.
#include <doctest/doctest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "kelm/model_ids.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "settings/paper/custom_size_table.h"
#include "settings/stored_lists/custom_sizes.h"
#include "stamp_size_printer.h"
#include "test_library_traits.h"

namespace kelm::test {
namespace {

// The codes repeat the numbers the install list stores as text: "3" in wdmFreeSizeTray must come
// back as kTray2.
constexpr std::uint16_t kTray2 = 3;  // dmDefaultSource codes
constexpr std::uint16_t kTray4 = 4;
constexpr std::uint16_t kPortrait = 1;
constexpr std::uint16_t kLandscape = 2;
constexpr std::uint32_t kMillimetres = 0;  // kdmDspUnit
constexpr std::uint32_t kInches = 1;
constexpr std::uint32_t kPaperSizeInput = 1;  // wdmInputFreeSizeType
// Sizes in the table and in the items count 1200 to the inch: 9921 / 1200 * 25.4 is 210.0 mm and
// 14031 gives 297.0 mm, the A4 sheet expected wherever the install list names no size.
constexpr std::uint32_t kA4Width = 9921;      // 1/1200 inch
constexpr std::uint32_t kA4Length = 14031;
constexpr std::uint32_t kLargest = std::numeric_limits<std::uint32_t>::max();

TEST_CASE("hundredths of an inch and tenths of a millimetre convert both ways") {
    struct Case {
        std::uint32_t inchHundredths;
        std::uint32_t mmTenths;
    };
    // Inches to millimetres rounds up to a value that converts back to at least the inches.
    for (const Case& c : {Case{0, 0}, Case{1, 3}, Case{100, 254}, Case{827, 2101}, Case{1169, 2970}})
        CHECK(InchHundredthsToMmTenths(c.inchHundredths) == c.mmTenths);
    // The way back rounds down, which is why the other direction must round up. 827 hundredths are
    // 2100.58 tenths, stored as 2101, and 2101 / 2.54 = 827.2 returns to 827. Cut to 2100 it would
    // return as 826, the first case here.
    for (const Case& c : {Case{826, 2100}, Case{0, 2}, Case{1, 3}, Case{100, 254}, Case{1169, 2970}})
        CHECK(MmTenthsToInchHundredths(c.mmTenths) == c.inchHundredths);
    // Multiplying by 2.54 leaves the 32-bit range, so the result stops at the largest value
    // instead of wrapping to a small one.
    CHECK(InchHundredthsToMmTenths(kLargest) == kLargest);
    // 4294967295 / 2.54 is 1690932005.1, which fits. A 32-bit product with 100 on the way would
    // have wrapped, so the exact quotient shows that the intermediate is wide enough.
    CHECK(MmTenthsToInchHundredths(kLargest) == 1690932005);
}

TEST_CASE("the twelve rows pair with their paper codes") {
    struct Case {
        std::uint32_t code;
        std::optional<std::size_t> row;
    };
    // Codes 384 to 393 give rows 0 to 9 by subtraction, while 256 and 448 are single codes for
    // rows 10 and 11. The neighbours 383 and 394 pin both ends of the run, and 0x10000 + 448 shows
    // that the upper half of the code is dropped before the lookup.
    for (const Case& c :
         {Case{384, 0}, Case{393, 9}, Case{256, 10}, Case{448, 11}, Case{383, std::nullopt},
          Case{394, std::nullopt}, Case{500, std::nullopt}, Case{0, std::nullopt}, Case{0x10000 + 448, 11}})
        CHECK(GetFreeSizeRowOfPaper(c.code) == c.row);

    CHECK(IsStoredFreeSizePaper(384));
    CHECK(IsStoredFreeSizePaper(0x10000 + 393));  // only the low 16 bits count
    // 256 has a row in the table, row 10, but it is not one of the ten stored sizes. Having a row
    // and being stored are therefore separate questions.
    CHECK_FALSE(IsStoredFreeSizePaper(256));
    CHECK(GetFreeSizeCount() == 10);
}

TEST_CASE_FIXTURE(StampSizePrinter, "custom paper is told apart by the display unit") {
    // Code 256 stands for custom paper in both units, so the display unit alone decides which of
    // the two checks holds.
    SetItemValue(context, Item::dmPaperSize, 256);
    SetItemValue(context, Item::kdmDspUnit, kInches);
    CHECK(IsInchCustomPaper(context));
    CHECK_FALSE(IsMetricCustomPaper(context));
    SetItemValue(context, Item::kdmDspUnit, kMillimetres);
    CHECK(IsMetricCustomPaper(context));
    SetItemValue(context, Item::dmPaperSize, 9);
    CHECK_FALSE(IsMetricCustomPaper(context));
    CHECK_FALSE(IsInchCustomPaper(context));
}

TEST_CASE_FIXTURE(StampSizePrinter, "a size control is limited by the tray and orientation its page edits") {
    struct Case {
        std::uint16_t page;
        std::uint16_t control;
        std::optional<std::uint32_t> minimum;
        std::optional<std::uint32_t> maximum;
    };
    SetItemValue(context, Item::kdmDspUnit, kMillimetres);
    // The two pages read separate tray and orientation items. Both trays are the same here and the
    // orientations differ, so a page that read the other's items would answer with the wrong
    // maximum for its length.
    SetItemValue(context, Item::wdmFreeSizeTray, kTray2);
    SetItemValue(context, Item::wdmFreeSizeOrient, kPortrait);
    SetItemValue(context, Item::kdmPaperFreeSizeTray, kTray2);
    SetItemValue(context, Item::kdmPaperFreeSizeOrient, kLandscape);
    SetItemValue(context, Item::wdmInputFreeSizeType, kPaperSizeInput);
    // Landscape swaps the two maxima: length control 2220 may reach 21636 in portrait, while
    // length control 2687 on the input page stops at 14408, the portrait width limit. The minimum
    // of 6600, 5.5 inches or 139.7 mm, is the same for both sides.
    const Case cases[] = {
        {Dialog::KLX_IDD_DIALOG_FREESIZE, 2220, 6600, 21636},        // length, portrait
        {Dialog::KLX_IDD_DIALOG_FREESIZE, 2401, 6600, 21636},        // the third length spin
        {Dialog::KLX_IDD_DIALOG_FREESIZE, 2225, 6600, 14408},        // width
        {Dialog::KLX_IDD_DIALOG_FREESIZE_INPUT, 2687, 6600, 14408},  // length, landscape
        {Dialog::KLX_IDD_DIALOG_FREESIZE_INPUT, 2689, 6600, 14408},
        {Dialog::KLX_IDD_DIALOG_FREESIZE, 2222, std::nullopt, std::nullopt},  // not a size control
        {0, 2220, std::nullopt, std::nullopt},                                // no custom-size page
    };
    for (const Case& c : cases) {
        CAPTURE(c.control);
        // The same control number means something only together with the page: 2220 has limits on
        // the custom-size page and none on page 0.
        context.currentPage = c.page;
        const std::optional<ExtentLimits> limits = GetFreeSizeControlLimits(context, c.control);
        // Presence is compared first and ends the test on a mismatch, so the expected values below
        // are read only when the case has them.
        REQUIRE(limits.has_value() == c.minimum.has_value());
        if (limits) {
            CHECK(limits->minimum == *c.minimum);
            CHECK(limits->maximum == *c.maximum);
        }
    }
    // Inch display reads its own columns; a tray without limits keeps the model's own.
    SetItemValue(context, Item::kdmDspUnit, kInches);
    context.currentPage = Dialog::KLX_IDD_DIALOG_FREESIZE;
    // 14412 / 1200 is 12.01 inches, slightly more than the 14408 used with millimetres, so the two
    // columns are not conversions of each other.
    CHECK(GetFreeSizeControlLimits(context, 2224)->maximum == 14412);
    SetItemValue(context, Item::wdmFreeSizeTray, kTray4);
    CHECK_FALSE(GetFreeSizeControlLimits(context, 2224).has_value());
}

TEST_CASE_FIXTURE(StampSizePrinter, "the install list's defaults fill the ten stored rows") {
    SetItemValue(context, Item::kdmDspUnit, kMillimetres);
    // The digit in the section name is the row index counted from 0, so FreeSize3 fills the row
    // whose default name is "Custom Size 4".
    SetKey(L"FreeSize3us", L"wdmFreeSizeWidth", L"6000", installPath);
    SetKey(L"FreeSize3us", L"wdmFreeSizeTray", L"3", installPath);
    SetKey(L"FreeSize3jp", L"wdmFreeSizeLength", L"8000", installPath);  // another language's
    LoadDefaultFreeSizeTable(context);

    for (std::size_t index = 0; index < 10; ++index) {
        CAPTURE(index);
        const CustomSizeRow& row = context.work.customSizes[index];
        const std::wstring name = L"Custom Size " + std::to_wstring(index + 1);
        CHECK(row.userName == name);
        CHECK(row.displayName == name);
        // The row keeps the 6000 from the install list although tray 2 begins at 6600. The limit
        // shows up in the text of the suffixed name, not in the stored number.
        CHECK(row.width == (index == 3 ? 6000 : kA4Width));
        // Row 3 also keeps the A4 length: the 8000 stands in a section ending in "jp", and a key
        // that its own section lacks falls back to the default.
        CHECK(row.length == kA4Length);
        CHECK(row.tray == (index == 3 ? kTray2 : kTray4));
        CHECK(row.orientation == kPortrait);
    }
    CHECK(context.work.customSizes[0].suffixedName == L"Custom Size 1(210.0 x 297.0 mm)");
    // Tray 2 holds the width to its minimum of 139.7 mm.
    CHECK(context.work.customSizes[3].suffixedName == L"Custom Size 4(139.7 x 297.0 mm)");
    // The defaults are the table now: nothing loads it over them.
    CHECK(RefreshFreeSizeRow(context, 384)->width == kA4Width);
}

struct SizePrinter : StampSizePrinter {
    // Fills the current size items only. Nothing reaches the ini or the table until a test saves
    // or stores them, and the orientation is portrait each time.
    void SetSize(std::wstring_view name, std::uint32_t width, std::uint32_t length, std::uint16_t tray) {
        SetText(Item::wdmFreeSizeName, name);
        SetItemValueId(context, Item::wdmFreeSizeWidth, width);
        SetItemValueId(context, Item::wdmFreeSizeLength, length);
        SetItemValue(context, Item::wdmFreeSizeTray, tray);
        SetItemValue(context, Item::wdmFreeSizeOrient, kPortrait);
    }
    // Reads the settings ini directly, past the table and the items, so a test sees what was
    // really written.
    std::wstring Stored(int index, const wchar_t* key) const {
        return Key(L"FreeSize" + std::to_wstring(index) + L"us", key, iniPath);
    }
};

TEST_CASE_FIXTURE(SizePrinter,
                  "the stored sizes are loaded into the table once, the settings left as they were") {
    SetItemValue(context, Item::kdmDspUnit, kMillimetres);
    CHECK(FormatFreeSizeSection(context, 7) == L"FreeSize7us");
    SetSize(L"Invoice", 7000, 10001, kTray2);
    SaveFreeSize(context, 2);
    CHECK(Stored(2, L"wdmFreeSizeName") == L"Invoice");
    // A different size goes into the items after the save, so that a load which left its own
    // values behind would be noticed.
    SetSize(L"Mine", 8000, 9000, kTray4);
    // Set beforehand because the load must keep the flag as it finds it; a load that reset it
    // would lose the record of a pending change.
    context.work.settingsChanged = true;

    // Paper code 386 is row 2 (386 - 384), the index saved above.
    const CustomSizeRow* row = RefreshFreeSizeRow(context, 386);
    REQUIRE(row != nullptr);
    CHECK((GetPageRequests(context) & kFreeSizeTableLoaded) != 0);
    CHECK(row->userName == L"Invoice");
    CHECK(row->width == 7000);
    CHECK(row->length == 10001);
    CHECK(row->tray == kTray2);
    CHECK(row->orientation == kPortrait);
    // 7000 * 25.4 / 1200 = 148.17 and 10001 * 25.4 / 1200 = 211.69, each rounded to one decimal.
    CHECK(row->displayName == L"Invoice(148.2 x 211.7 mm)");
    CHECK(row->suffixedName == row->displayName);
    CHECK(context.work.customSizes[0].userName.empty());  // a size never stored
    CHECK(context.work.customSizes[0].width == 0);
    CHECK(Text(Item::wdmFreeSizeName) == L"Mine");
    CHECK(GetItemValueId(context, Item::wdmFreeSizeWidth) == 8000);
    CHECK(context.work.settingsChanged);

    // Loaded once: a change in the ini shows only once the page requests are cleared.
    SetKey(L"FreeSize2us", L"wdmFreeSizeWidth", L"7500", iniPath);
    CHECK(RefreshFreeSizeRow(context, 386)->width == 7000);
    // Posting 0 drops kFreeSizeTableLoaded, so the next refresh reads the ini again and finds the
    // 7500.
    PostPageRequest(context, 0);
    CHECK(RefreshFreeSizeRow(context, 386)->width == 7500);
}

TEST_CASE_FIXTURE(SizePrinter, "a stored row takes the items, named from the resources or by its own name") {
    SetItemValue(context, Item::kdmDspUnit, kMillimetres);
    SetSize(L"Poster", 7000, 10001, kTray2);
    StoreFreeSizeRow(context, 4);
    // A reference into the table, so the checks after the second store see the new contents
    // without fetching the row again.
    const CustomSizeRow& row = context.work.customSizes[4];
    CHECK(row.userName == L"Poster");
    CHECK(row.width == 7000);
    CHECK(row.displayName == L"Poster(148.2 x 211.7 mm)");
    CHECK(row.suffixedName == row.displayName);

    LibraryTraits rendering{};
    // With this trait off, the display and suffixed names are the user's name alone, without the
    // dimensions in brackets.
    rendering.freeSizeRowNamesFromResources = false;
    ScopedLibraryTraits scope(rendering);
    SetText(Item::wdmFreeSizeName, L"Flyer");
    StoreFreeSizeRow(context, 4);
    CHECK(row.userName == L"Flyer");
    CHECK(row.displayName == L"Flyer");
    CHECK(row.suffixedName == L"Flyer");

    // The source size has its own set of items. wdmFreeSizeName still holds "Flyer", so reading
    // the wrong set would show in row 5.
    SetText(Item::wdmSrcFreeSizeName, L"Source");
    SetItemValueId(context, Item::wdmSrcFreeSizeWidth, 6600);
    StoreSrcFreeSizeRow(context, 5);
    CHECK(context.work.customSizes[5].userName == L"Source");
    CHECK(context.work.customSizes[5].width == 6600);
}

TEST_CASE_FIXTURE(SizePrinter, "a load clears the size first, so that nothing of the one before stays") {
    SetSize(L"First", 7000, 10001, kTray2);
    SaveFreeSize(context, 0);
    // An empty name is the telling case: a loader that skipped empty values would leave "First" in
    // the item when size 1 is loaded after size 0.
    SetSize(L"", 6600, 6600, kTray2);
    SaveFreeSize(context, 1);
    LoadFreeSize(context, 0);
    CHECK(Text(Item::wdmFreeSizeName) == L"First");
    LoadFreeSize(context, 1);
    CHECK(Text(Item::wdmFreeSizeName).empty());
    CHECK(GetItemValueId(context, Item::wdmFreeSizeWidth) == 6600);
    LoadFreeSize(context, 8);  // never stored
    CHECK(GetItemValueId(context, Item::wdmFreeSizeWidth) == 0);
    CHECK(GetItemValue(context, Item::wdmFreeSizeTray) == 0);
}

TEST_CASE_FIXTURE(SizePrinter, "the table is saved and refreshed inside a snapshot") {
    // Marks the table as loaded before it is filled by hand; otherwise a load from the still empty
    // ini could replace these rows.
    PostPageRequest(context, kFreeSizeTableLoaded);
    for (std::size_t index = 0; index < 10; ++index)
        context.work.customSizes[index] = {.userName = L"Size " + std::to_wstring(index),
                                           .width = 7000 + static_cast<std::uint32_t>(index),
                                           .length = 10001,
                                           .tray = kTray2,
                                           .orientation = kPortrait};
    SetSize(L"Mine", 8000, 9000, kTray4);
    SaveFreeSizeTable(context);
    // The last row is checked, with its width of 7000 + 9, to show that the save runs to the end
    // of the table.
    CHECK(Stored(9, L"wdmFreeSizeName") == L"Size 9");
    CHECK(Stored(9, L"wdmFreeSizeWidth") == L"7009");
    CHECK(Text(Item::wdmFreeSizeName) == L"Mine");

    // The table still says "Size 3" for this row. The refresh must keep the text from the ini, so
    // it may not simply write the table back over it.
    SetKey(L"FreeSize3us", L"wdmFreeSizeName", L"Hand", iniPath);
    RefreshFreeSizes(context);
    CHECK(Stored(3, L"wdmFreeSizeName") == L"Hand");
    CHECK(Stored(3, L"wdmFreeSizeWidth") == L"7003");
    CHECK(Text(Item::wdmFreeSizeName) == L"Mine");
}

TEST_CASE_FIXTURE(SizePrinter, "the install list's sizes count only as a full set") {
    // Only exactly 10 is accepted; one fewer or one more counts as no list at all.
    for (const auto& [stored, count] : {std::pair{L"10", 10}, std::pair{L"9", 0}, std::pair{L"11", 0}}) {
        SetKey(L"us", L"FreeSizeCount", stored, installPath);
        CHECK(GetInstallFreeSizeCount(context) == count);
    }
    SetFreeSizeCount(context, 10);
    CHECK(Key(L"us", L"FreeSizeCount", iniPath) == L"10");

    SetSize(L"Mine", 8000, 9000, kTray2);
    SetSize(L"Theirs", 7000, 10001, kTray4);
    SaveFreeSize(context, 6);
    // The settings ini becomes the install list. The copy brings size 6 and also the count of 10,
    // replacing the 11 that the loop left in the install file.
    CopyFileW(iniPath.c_str(), installPath.c_str(), FALSE);
    // Puts other values into the items again, so that the checks below can pass only if the load
    // fetched size 6.
    SetSize(L"Mine", 8000, 9000, kTray2);
    CHECK(LoadInstallFreeSize(context, 6));
    CHECK(Text(Item::wdmFreeSizeName) == L"Theirs");
    CHECK(GetItemValueId(context, Item::wdmFreeSizeWidth) == 7000);
    CHECK(GetItemValue(context, Item::wdmFreeSizeTray) == kTray4);
}

}  // namespace
}  // namespace kelm::test
