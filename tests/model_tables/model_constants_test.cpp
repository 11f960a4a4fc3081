// The model record, pages, messages, resolutions, languages, built-in lists and control sizes.
#include <doctest/doctest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string_view>

#include "kelm/model.h"
#include "kelm/model_ids.h"
#include "model/tables/model_tables.h"
#include "wide_text.h"

namespace kelm {
namespace {

const ModelDescriptor& Model() { return GetModelDescriptor(); }

// Looks a page up by dialog id, which the page table test proves unique. REQUIRE ends the test
// before a missing page could be dereferenced.
const PageRecord& PageOf(std::uint16_t dialogId) {
    const auto pages = Model().pages;
    const auto found = std::find_if(pages.begin(), pages.end(),
                                    [dialogId](const PageRecord& page) { return page.dialogId == dialogId; });
    REQUIRE(found != pages.end());
    return *found;
}

// Searches by symbol, not by string id, because a string id can occur twice: 12004 belongs to two
// messages.
const MessageRow& MessageOf(SymbolId symbol) {
    const auto messages = Model().messages;
    const auto found = std::find_if(messages.begin(), messages.end(),
                                    [symbol](const MessageRow& message) { return message.symbol == symbol; });
    REQUIRE(found != messages.end());
    return *found;
}

// A null text becomes a visible placeholder, so a missing string fails its comparison and shows up
// in the report instead of causing undefined behaviour in the string view.
std::wstring_view Text(const wchar_t* text) { return text == nullptr ? L"(null)" : text; }

TEST_CASE("the model record") {
    const ModelRecord& model = *Model().model;
    CHECK(model.specVersion == 0x0401);
    CHECK(model.driverVersion == 0x0400);
    CHECK(Text(model.settingsIniName) == L"TK2ET170.ini");
    CHECK(Text(model.outputLibraryName) == L"TK2EC123.DLL");
    // The same mask that the repair of a zero-filled DEVMODE is expected to produce; a change here
    // affects that test too.
    CHECK(model.defaultFields == 0x7f03);
    CHECK(model.maxCopies == 999);
    CHECK(model.landscapeRotation == 90);
    CHECK(model.defaultResolution == 600);
    const std::int16_t defaults[] = {
        model.defaultOrientation, model.defaultPaperSize, model.defaultPaperLength, model.defaultPaperWidth,
        model.defaultScale,       model.defaultCopies,    model.defaultSource,      model.defaultPrintQuality,
        model.defaultColor,       model.defaultDuplex,    model.defaultYResolution, model.defaultTTOption,
        model.defaultCollate};
    // In the order of the array above: portrait, A4 (9), no length or width, scale 100, one copy,
    // automatic source (7), 600 dpi, monochrome, simplex, y resolution 600, DMTT_SUBDEV (3) and no
    // collation. The two arrays are matched by position, so they must be extended together.
    const std::int16_t expected[] = {1, 9, 0, 0, 100, 1, 7, 600, 1, 1, 600, 3, 0};
    // The form with four iterators compares the lengths as well, so a value added to one array
    // alone fails.
    CHECK(std::equal(std::begin(defaults), std::end(defaults), std::begin(expected), std::end(expected)));
    CHECK(Text(model.defaultFormName) == L"A4");
    // The repair test's refused values lie one past these maxima: a scale of 1001 and 1000 copies.
    CHECK(model.scale.minimum == 1);
    CHECK(model.scale.maximum == 1000);
    CHECK(model.copies.maximum == 999);
    CHECK(std::memcmp(model.signature, "priv", sizeof model.signature) == 0);
    CHECK(model.settingsVersion == 310);
    CHECK(model.modelCode == 169);
    CHECK(model.driverType == 1);
    CHECK(model.defaultDstResolutionW == 600);
    CHECK(model.defaultKelmVersion == 16);
    CHECK(model.modelConstant3 == 32);
    CHECK(Text(model.versionText2) == L"01.00");
    CHECK(Text(model.defaultDriverName) == L"US");
    CHECK(Text(model.interfaceLibraryName) == L"TK2EE140.DLL");
    CHECK(model.reservedPointer == nullptr);
    CHECK(Text(model.dataLibraryName) == L"Vox90dat.dll");
    CHECK(Text(model.descriptionVersion) == L"4.88");
    CHECK(model.settingsFileVersion == 310);
    CHECK(model.customWidth.minimum == 6600);
    CHECK(model.customWidth.maximum == 14412);
    CHECK(model.customLength.maximum == 21636);
    CHECK(Text(model.installerIniName) == L"TKINST.INI");
}

TEST_CASE("the page table") {
    const auto pages = Model().pages;
    REQUIRE(pages.size() == 63);
    std::set<std::uint16_t> dialogs;
    for (std::size_t row = 0; row < pages.size(); ++row) {
        CAPTURE(row);
        // A page's row can be computed from its symbol: row 0 is 355, row 62 is 417. A page
        // inserted in the middle would renumber those behind it.
        CHECK(pages[row].symbol == Symbol::KLX_IDD_PRESET + row);  // pages hold the symbols 355-417 in order
        // insert reports false for a dialog id already in the set, which would make PageOf stop at
        // the first of two pages.
        CHECK(dialogs.insert(pages[row].dialogId).second);
        // The count is stored beside the list of controls, and the two have to agree.
        CHECK(pages[row].controls.size() == pages[row].controlCount);
    }
    const PageRecord& basic = PageOf(Dialog::KLX_IDD_BASIC);
    CHECK(basic.dialogId == Dialog::KLX_IDD_BASIC);
    CHECK(std::string_view(basic.name) == "KLX_IDD_BASIC");
    // The kind is a set of flags: the sheet a page belongs to combined with the way it is shown.
    // The comparison is exact, so an extra flag fails.
    CHECK(basic.kind == (PageKind::DocumentSheet | PageKind::TabView));
    CHECK(basic.helpId == 22001);
    CHECK(PageOf(Dialog::KLX_IDD_DIALOG_OPTION).kind == (PageKind::DeviceSheet | PageKind::SubDialog));
    CHECK(PageOf(Dialog::KLX_IDD_DIALOG_CREATE_MIDFILES).kind == PageKind::IntermediateFiles);
    CHECK(PageOf(Dialog::KLX_IDD_DIALOG_STATUS).helpId == 0);
    CHECK(pages.back().dialogId == Dialog::KLX_IDD_DIALOG_ORIENTATION);
    CHECK(Dialog::KLX_IDD_DIALOG_USER_TTF == 4004);
}

TEST_CASE("the message table") {
    const auto messages = Model().messages;
    REQUIRE(messages.size() == 42);
    for (std::size_t row = 0; row < messages.size(); ++row) {
        // The 42 messages end at symbol 354 and the pages begin at 355, so there is no free number
        // between the two tables for a further message.
        CHECK(messages[row].symbol == Symbol::KLX_ScaleIllegalMessage + row);  // symbols 313-354 in order
    }
    CHECK(std::string_view(messages.front().name) == "KLX_ScaleIllegalMessage");
    CHECK(messages.front().stringId == 235);
    CHECK(MessageOf(Symbol::KLX_CopiesIllegalMessage).stringId == 239);
    // Two messages share a text.
    CHECK(MessageOf(Symbol::KLX_MediaTypeManualOnlyMessage).stringId == 12004);
    CHECK(std::string_view(messages.back().name) == "KLX_FoldNotSupportMediaTypeMessage");
    CHECK(messages.back().stringId == 12004);
}

TEST_CASE("resolutions and display languages") {
    const auto resolutions = GetResolutionTable();
    REQUIRE(resolutions.size() == 14);
    // The rows are not ordered by code: the first has code 6 and row 9 has code 33. A resolution
    // code must be searched for and cannot serve as an index.
    CHECK(resolutions.front().code == 6);
    CHECK(resolutions.front().xDpi == 200);
    CHECK(resolutions[9].code == 33);
    CHECK(resolutions[9].yDpi == 150);
    CHECK(resolutions.back().xDpi == 1200);
    const auto languages = GetLanguageTable();
    REQUIRE(languages.size() == 19);
    CHECK(languages.front().primaryLanguage == 0x11);
    CHECK(Text(languages.front().code) == L"jp");
    CHECK(languages[15].subLanguage == 2);
    CHECK(Text(languages[15].code) == L"cs");
    // The last of 19 rows carries index 15, so a row's position is not its language index either.
    CHECK(languages.back().index == 15);
    CHECK(languages.back().codePageGroup == 9);
    CHECK(Text(languages.back().code) == L"ru");
    std::set<std::uint16_t> indexes;
    for (const LanguageRow& row : languages) {
        indexes.insert(row.index);
    }
    // 19 different unsigned values whose largest is 18 can only be 0 to 18 without a gap, whatever
    // their order. The built-in list of kdmLanguageID below has the same 19 values, from 0 to 18.
    CHECK(indexes.size() == 19);
    CHECK(*indexes.rbegin() == 18);
}

// Returns null for an item without a list, which one check below relies on. The first match wins,
// so a second list for the same item would stay unseen; the test therefore demands unique items.
const BuiltInValueList* FindList(ItemId item) {
    for (const BuiltInValueList& list : GetBuiltInValueLists()) {
        if (list.item == item) {
            return &list;
        }
    }
    return nullptr;
}

TEST_CASE("built-in value lists") {
    std::set<ItemId> items;
    for (const BuiltInValueList& list : GetBuiltInValueLists()) {
        CAPTURE(list.item);
        CHECK(items.insert(list.item).second);
        // An empty list would make front() and back() undefined in the checks that follow.
        CHECK(!list.values.empty());
    }
    // Count and both ends pin a list without repeating it. The papers and the sources start at
    // 256, which is DMPAPER_USER and DMBIN_USER, where the driver's own numbers begin.
    const struct {
        ItemId item;
        std::size_t count;
        std::int32_t first;
        std::int32_t last;
    } cases[] = {
        {Item::dmPaperSize, 18, 256, 524},    {Item::dmDefaultSource, 23, 256, 286},
        {Item::dmPrintQuality, 7, 150, 2400}, {Item::kdmDstResolutionH, 7, 150, 2400},
        {Item::kdmLanguageID, 19, 0, 18},     {Item::kdmDspUnit, 2, 0, 1},
        {Item::wdmBuiltInFunc, 44, 1, 901},   {Item::kdmColorMatchingMode, 34, 0, 215},
        {Item::wdmWmPosi, 14, 0, 96},
    };
    for (const auto& test : cases) {
        CAPTURE(test.item);
        const BuiltInValueList* list = FindList(test.item);
        REQUIRE(list != nullptr);
        CHECK(list->values.size() == test.count);
        CHECK(list->values.front() == test.first);
        CHECK(list->values.back() == test.last);
    }
    // Dereferenced without a check because the loop above has already required this list.
    const auto qualities = FindList(Item::dmPrintQuality)->values;
    CHECK(std::find(qualities.begin(), qualities.end(), 600) != qualities.end());
    // 500 lies between the ends 150 and 2400 but is not offered: the list holds single values and
    // is not a range.
    CHECK(std::find(qualities.begin(), qualities.end(), 500) == qualities.end());
    CHECK(FindList(Item::kdmColorMatching) == nullptr);  // a built-in family without values
}

TEST_CASE("control sizes") {
    const auto sizes = GetControlSizeTable();
    REQUIRE(!sizes.empty());
    CHECK(sizes.front().controlId == 2001);
    CHECK(sizes.front().width == 108);
    CHECK(sizes.front().height == 107);
    for (const std::uint16_t dropDownPicture : {2007, 2009, 2011}) {
        CAPTURE(dropDownPicture);
        const auto row = std::find_if(sizes.begin(), sizes.end(), [&](const ControlSizeRow& size) {
            return size.controlId == dropDownPicture;
        });
        // A missing row must end the test before the iterator is dereferenced.
        REQUIRE(row != sizes.end());
        CHECK(row->width == 16);
        CHECK(row->height == 14);
    }
}

}  // namespace
}  // namespace kelm
