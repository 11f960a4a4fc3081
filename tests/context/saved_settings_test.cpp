// The saved copy of the settings and of their font tables.
#include <doctest/doctest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "kelm/model_ids.h"
#include "kelm/printer_context.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/item_access.h"
#include "settings/context/saved_settings.h"
#include "test_library_traits.h"

namespace kelm {
namespace {

// The open flags decide whether the context gets settings at all: every test but the last takes
// the default of 0, and the last passes a value that leaves the settings null.
PrinterContext MakeContext(std::uint16_t openFlags = 0) {
    PrinterContext context;
    PrepareContextTables(context, openFlags, OpenMode::PropertySheets);
    return context;
}

TEST_CASE("the saved copy takes the settings and as many font rows as the counts say and there are") {
    struct Case {
        std::uint32_t count;
        std::size_t rows;
        std::size_t saved;
    };
    // The expected number saved is the smaller of count and rows. Count 3 with 1 row gives 1,
    // count 1 with 3 rows gives 1, and 0xffff with 2 rows gives 2, where a signed 16-bit reading
    // would be -1.
    const std::array cases{
        Case{2, 2, 2},      Case{3, 1, 1},  // a count beyond the rows keeps the rows there are
        Case{1, 3, 1},                      // rows beyond the count are not part of the table
        Case{0, 3, 0},                      // no count, no table
        Case{2, 0, 0},                      // no rows, no table
        Case{0xffff, 2, 2},                 // counts are unsigned
    };
    for (const Case& test : cases) {
        CAPTURE(test.count);
        CAPTURE(test.rows);
        PrinterContext context = MakeContext();
        SetItemValue(context, Item::dmCopies, 5);
        context.fonts.substitution.resize(test.rows);
        context.fonts.deviceFonts.resize(test.rows);
        context.fonts.optionFonts.resize(test.rows);
        // Every row gets its own value, and the two id tables start at 1 and 100, so a table saved
        // from the wrong source or in another order fails the comparison.
        for (std::size_t i = 0; i < test.rows; ++i) {
            context.fonts.substitution[i].faceName[0] = static_cast<wchar_t>(L'a' + i);
            context.fonts.deviceFonts[i].fontId = static_cast<std::uint32_t>(i + 1);
            context.fonts.optionFonts[i].fontId = static_cast<std::uint32_t>(i + 100);
        }
        for (ItemId countItem : {Item::kdmFontTableNum, Item::kdmDeviceFontNum, Item::kdmOptionFontNum})
            SetItemValue(context, countItem, test.count);
        // A value other than zero goes into the row items so that the zero expected in the saved
        // copy has to come from the save.
        for (ItemId rowsItem : {Item::kdmFontTable, Item::kdmDeviceFont, Item::kdmOptionFont})
            SetItemValue(context, rowsItem, 0x12345678);

        REQUIRE(SaveSettingsCopy(context));
        CHECK(GetSavedItemValue(context, Item::dmCopies) == 5);
        // The end iterator stays in range because the expected number is never above the row
        // count. The parentheses matter: braces would deduce a vector of two iterators instead of
        // copying the rows.
        const auto prefix = [&](const auto& rows) {
            return std::vector(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(test.saved));
        };
        CHECK(context.savedFonts.substitution == prefix(context.fonts.substitution));
        CHECK(context.savedFonts.deviceFonts == prefix(context.fonts.deviceFonts));
        CHECK(context.savedFonts.optionFonts == prefix(context.fonts.optionFonts));
        // The saved count must match the saved rows, not the count that was asked for: 0xffff with
        // two rows is saved as 2.
        for (ItemId countItem : {Item::kdmFontTableNum, Item::kdmDeviceFontNum, Item::kdmOptionFontNum})
            CHECK(GetSavedItemValue(context, countItem) == test.saved);
        for (ItemId rowsItem : {Item::kdmFontTable, Item::kdmDeviceFont, Item::kdmOptionFont})
            CHECK(GetSavedItemValue(context, rowsItem) == 0);
    }
}

TEST_CASE("the saved copy is its own: later changes of the current settings leave it") {
    PrinterContext context = MakeContext();
    context.fonts.deviceFonts.resize(1);
    SetItemValue(context, Item::kdmDeviceFontNum, 1);
    REQUIRE(SaveSettingsCopy(context));
    // Both changes come after the save, so the copy must still show the zeros it was made from: a
    // row fresh from resize and a copy count not yet set.
    context.fonts.deviceFonts[0].fontId = 42;
    SetItemValue(context, Item::dmCopies, 3);
    CHECK(context.savedFonts.deviceFonts[0].fontId == 0);
    CHECK(GetSavedItemValue(context, Item::dmCopies) == 0);

    // Freeing empties the font tables only. The count in the saved settings stays 1, so from here
    // on it no longer tells how many rows the saved tables hold.
    REQUIRE(FreeSavedFontLists(context));
    CHECK(context.savedFonts == FontTables{});
    CHECK(GetSavedItemValue(context, Item::kdmDeviceFontNum) == 1);
}

TEST_CASE("a reset gives the page extensions fresh private data") {
    constexpr std::uint32_t kPrivateSize = 4;
    static constexpr PageExtensionRow kRows[] = {{.privateDataSize = kPrivateSize}};
    static constexpr LibraryTraits kTraits{.pageExtensions = kRows};
    const test::ScopedLibraryTraits traits(kTraits);
    PrinterContext context = MakeContext();
    LoadPageExtensions(context);
    REQUIRE(context.work.pageExtensions.size() == 1);
    // The mark makes the final comparison mean something: without it, private data simply kept
    // over the reset could also be all zeros.
    context.work.pageExtensions[0].privateData[0] = 0x5a;
    ResetToSavedSettings(context);
    REQUIRE(context.work.pageExtensions.size() == 1);
    CHECK(context.work.pageExtensions[0].privateData == std::vector<std::uint8_t>(kPrivateSize, 0));
}

TEST_CASE("a context without settings has no saved copy") {
    constexpr std::uint16_t kKindWithoutSettings = 4;
    PrinterContext context = MakeContext(kKindWithoutSettings);
    CHECK_FALSE(SaveSettingsCopy(context));
    CHECK_FALSE(FreeSavedFontLists(context));
    // A page other than 0 shows that the reset still does its work on the page number when there
    // are no settings to bring back.
    context.currentPage = 1;
    ResetToSavedSettings(context);
    CHECK(context.currentPage == 0);
    CHECK(context.settings == nullptr);
}

}  // namespace
}  // namespace kelm
