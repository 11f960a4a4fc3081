// The language resource library of the package, as installed in the printer's driver folder: its
// name and loading, its strings with the suffix rules, and an English text for every string the
// driver shows.
#include <doctest/doctest.h>

#include <windows.h>

#include <algorithm>
#include <array>
#include <string>

#include "import_patch.h"
#include "kelm/model.h"
#include "kelm/model_ids.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/context_words.h"
#include "model/items/display_units.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "option_db_builder.h"
#include "platform/spooler.h"
#include "settings/resources/kept_libraries.h"
#include "settings/resources/resource_libraries.h"
#include "settings/stored_lists/custom_sizes.h"
#include "test_library_traits.h"
#include "test_printer.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

constexpr std::uint32_t kEnglish = 1;
constexpr std::uint32_t kJapanese = 0;
constexpr std::uint32_t kMillimetres = 0;  // kdmDspUnit
constexpr std::uint32_t kInches = 1;
constexpr std::size_t kTextChars = 1025;
constexpr std::uint16_t kTray2 = 3;  // dmDefaultSource codes
constexpr std::uint16_t kTray3 = 2;
constexpr std::uint16_t kTray7 = 263;
constexpr std::uint32_t kPortrait = 1;
constexpr std::uint32_t kLandscape = 2;
constexpr std::uint32_t kPaperSizeInput = 1;  // wdmInputFreeSizeType: the entry dialog edits the paper
constexpr std::uint32_t kOutputSizeInput = 0;

// A context on a test printer whose description names the English language library, which the
// test driver's installation put into the driver folder with the rest of the driver set.
struct LanguageFixture {
    TestPrinter printer{L"resources"};
    OptionDbBuilder builder;
    PrinterContext context;

    LanguageFixture() {
        REQUIRE(printer.ready());
        builder.database().resourceLibraryName = u"TK2EL1us.dll";
        context = MakeContextWith(&builder.database());
        context.printer = printer.handle();
        SetItemValue(context, Item::kdmLanguageID, kEnglish);
    }

    std::wstring Load(std::uint32_t id, bool withSuffix = true, std::size_t chars = kTextChars) {
        std::wstring text(chars, L'?');
        const std::size_t length = LoadResourceString(context, id, text, withSuffix);
        text.resize(wcsnlen(text.data(), text.size()));
        CHECK(length == text.size());
        return text;
    }

    void SetText(ItemId item, std::wstring_view text) {
        SetRowString(context, FindItemRow(context, item), text);
    }
};

TEST_CASE_FIXTURE(LanguageFixture,
                  "the libraries are named after the description and the settings' language") {
    const std::wstring folder = GetDriverDirectoryOrSpool(printer.handle());
    CHECK(GetLanguageResourcePath(context) == folder + L"TK2EL1us.dll");
    CHECK(GetBitmapLibraryPath(context) == folder + L"TK2EC1XX.dll");
    CHECK(GetHelpFilePath(context) == folder + L"TK2EL1us.hlp");
    CHECK_FALSE(IsJapaneseResourceLibrary(context));

    SetItemValue(context, Item::kdmLanguageID, kJapanese);
    CHECK(GetLanguageResourcePath(context) == folder + L"TK2EL1jp.dll");
    CHECK(IsJapaneseResourceLibrary(context));

    builder.database().resourceLibraryName = u"R.dll";  // no place for a language code
    CHECK(GetLanguageResourcePath(context).empty());
    CHECK(GetBitmapLibraryPath(context).empty());
    CHECK(GetLanguageResourceLibrary(context) == nullptr);
}

TEST_CASE_FIXTURE(LanguageFixture, "the language library is loaded once and freed with the context") {
    HMODULE library = GetLanguageResourceLibrary(context);
    REQUIRE(library != nullptr);
    CHECK(GetLanguageResourceLibrary(context) == library);
    CHECK(context.work.languageLibrary.get() == library);
    HMODULE bitmaps = LoadBitmapLibrary(context);
    CHECK(bitmaps != nullptr);
    CHECK(bitmaps != library);
    CHECK(LoadBitmapLibrary(context) == bitmaps);

    FreeResourceLibraries(context);
    CHECK_FALSE(context.work.languageLibrary);
    CHECK_FALSE(context.work.bitmapLibrary);

    // A library that cannot be loaded is tried again on the next call.
    SetItemValue(context, Item::kdmLanguageID, kJapanese);
    CHECK(GetLanguageResourceLibrary(context) == nullptr);
    CHECK(Load(153).empty());
    SetItemValue(context, Item::kdmLanguageID, kEnglish);
    CHECK(GetLanguageResourceLibrary(context) != nullptr);
}

// Counts the loads of libraries that the core asks for.
struct LibraryLoads {
    static inline ImportPatch* patch = nullptr;
    static inline int calls = 0;

    static HMODULE WINAPI Load(LPCWSTR path) {
        ++calls;
        return patch->original<decltype(LoadLibraryW)>()(path);
    }
};

TEST_CASE_FIXTURE(LanguageFixture,
                  "contexts share a library loaded once until the library leaves the process") {
    FreeKeptLibraries();
    ImportPatch patch(GetModuleHandleW(nullptr), "kernel32.dll", "LoadLibraryW", &LibraryLoads::Load);
    REQUIRE(patch.active());
    LibraryLoads::patch = &patch;
    LibraryLoads::calls = 0;
    const std::wstring path = GetLanguageResourcePath(context);

    HMODULE library = GetLanguageResourceLibrary(context);
    REQUIRE(library != nullptr);
    FreeResourceLibraries(context);
    CHECK(GetModuleHandleW(path.c_str()) == library);  // the process keeps it
    PrinterContext other = MakeContextWith(&builder.database());
    other.printer = printer.handle();
    SetItemValue(other, Item::kdmLanguageID, kEnglish);
    CHECK(GetLanguageResourceLibrary(other) == library);
    CHECK(GetLanguageResourceLibrary(context) == library);
    CHECK(LibraryLoads::calls == 1);
    CHECK(Load(153, false) == L"mm");

    // A library that cannot be loaded is not kept: each context that asks tries again.
    SetItemValue(other, Item::kdmLanguageID, kJapanese);
    FreeResourceLibraries(other);
    CHECK(GetLanguageResourceLibrary(other) == nullptr);
    CHECK(GetLanguageResourceLibrary(other) == nullptr);
    CHECK(LibraryLoads::calls == 3);

    FreeResourceLibraries(context);
    FreeKeptLibraries();
    CHECK(GetModuleHandleW(path.c_str()) == nullptr);
    CHECK(GetLanguageResourceLibrary(context) != nullptr);
    CHECK(LibraryLoads::calls == 4);
}

TEST_CASE_FIXTURE(LanguageFixture, "plain strings are loaded as they stand and cut to the buffer") {
    CHECK(Load(153, false) == L"mm");
    CHECK(Load(752, false) == L"Custom Size");
    CHECK(Load(752, false, 4) == L"Cus");
    CHECK(Load(60000, false).empty());  // no such string
    std::wstring empty;
    CHECK(LoadResourceString(context, 153, empty, true) == 0);
}

TEST_CASE_FIXTURE(LanguageFixture, "tray names gain the name that the user gave the tray") {
    SetText(Item::wdmPrintPostTray1Name, L"Left");
    SetText(Item::wdmPrintPostTray9Name, L"Top");
    CHECK(Load(29) == L"Output Tray 1:Left");
    CHECK(Load(821) == L"Bin 9:Top");
    CHECK(Load(50017) == L"Mailbox 1:Left");
    CHECK(Load(50018) == L"Mailbox 2:");
    CHECK(Load(29, false) == L"Output Tray 1");
    CHECK(Load(29, true, 16) == L"Output Tray 1:L");
}

TEST_CASE_FIXTURE(LanguageFixture, "custom sizes gain their dimensions in the display unit") {
    SetItemValue(context, Item::kdmPaperFreeSizeWidth, 6000);  // 5 by 7 inches
    SetItemValue(context, Item::kdmPaperFreeSizeLength, 8400);
    SetItemValue(context, Item::kdmPrintFreeSizeWidth, 1200);
    SetItemValue(context, Item::kdmPrintFreeSizeLength, 2400);
    SetItemValue(context, Item::kdmDspUnit, kMillimetres);
    CHECK(Load(752) == L"Custom Size(127.0 x 177.8 mm)");
    CHECK(Load(753) == L"Custom Output Size(25.4 x 50.8 mm)");
    CHECK(Load(752, true, 20) == L"Custom Size(127.0 x");
    SetItemValue(context, Item::kdmDspUnit, kInches);
    CHECK(Load(752) == L"Custom Size(5.00 x 7.00 inch)");
}

TEST_CASE_FIXTURE(LanguageFixture,
                  "a stored custom size shows its name and its size within its tray's limits") {
    SetItemValue(context, Item::kdmDspUnit, kMillimetres);
    auto millimetres = [](std::uint32_t tenths) {
        return DisplayToDeviceUnits(DisplayUnit::TenthsMillimetre, tenths, kInternalResolution);
    };
    context.work.customSizes[0] = {
        .userName = L"Card", .width = millimetres(1000), .length = millimetres(1500)};
    PostPageRequest(context, kFreeSizeTableLoaded);  // the table stands as set here
    CHECK(Load(109) == L"Card(100.0 x 150.0 mm)");
    CHECK(Load(109, false) == L"Custom Size 1");

    // Tray 2 takes 139.7 to 304.9 mm across and up to 458 mm along a portrait sheet.
    context.work.customSizes[9] = {.userName = L"Banner",
                                   .width = millimetres(1000),
                                   .length = millimetres(6000),
                                   .tray = kTray2,
                                   .orientation = kPortrait};
    CHECK(Load(118) == L"Banner(139.7 x 458.0 mm)");
    SetItemValue(context, Item::kdmDspUnit, kInches);
    CHECK(Load(118) == L"Banner(5.50 x 18.03 inch)");
}

TEST_CASE_FIXTURE(LanguageFixture, "the unit strings name the display unit") {
    SetItemValue(context, Item::kdmDspUnit, kInches);
    CHECK(Load(153) == L"inch");
    CHECK(Load(153, false) == L"mm");
    SetItemValue(context, Item::kdmDspUnit, kMillimetres);
    CHECK(Load(154) == L"mm");
}

bool NameProfile(PrinterContext&, std::uint32_t event, void* argument, void*) {
    if (event != kValueTextEvent)
        return false;
    auto* request = static_cast<ValueTextRequest*>(argument);
    if (request->stringId != static_cast<std::uint32_t>(Value::IDS_COLORPROFILE2))
        return false;
    // The name with its terminator where it fits, else as much as the buffer holds.
    std::wstring_view name{L"Office Proofing Profile", 24};
    std::copy_n(name.begin(), std::min(name.size(), request->text.size()), request->text.begin());
    return true;
}

TEST_CASE_FIXTURE(LanguageFixture, "the page extensions may name the stored colour profiles") {
    constexpr PageExtensionRow kRows[] = {{.event = NameProfile}};
    LibraryTraits traits;
    traits.pageExtensions = kRows;
    ScopedLibraryTraits scoped(traits);
    LoadPageExtensions(context);
    CHECK(Load(Value::IDS_COLORPROFILE1) == L"Color Profile 1");
    CHECK(Load(Value::IDS_COLORPROFILE2) == L"Office Proofing Profile");
    CHECK(Load(Value::IDS_COLORPROFILE2, true, 7) == L"Office");  // terminated whatever it wrote
    CHECK(Load(Value::IDS_COLORPROFILE2, false) == L"Color Profile 2");
}

TEST_CASE_FIXTURE(LanguageFixture,
                  "the custom-size ranges are those of the tray and orientation being edited") {
    SetItemValue(context, Item::kdmDspUnit, kMillimetres);
    context.currentPage = Dialog::KLX_IDD_DIALOG_FREESIZE;
    SetItemValue(context, Item::wdmFreeSizeTray, kTray3);
    SetItemValue(context, Item::wdmFreeSizeOrient, kPortrait);
    // Whole millimetres lose their ".0".
    CHECK(Load(13273) == L"Length: 139.7 to 458");
    CHECK(Load(13276) == L"(139.7 - 305)");
    SetItemValue(context, Item::kdmDspUnit, kInches);
    CHECK(Load(13274) == L"(5.50 - 18.03)");
    CHECK(Load(13275) == L"Width: 5.50 to 12.01");

    // The entry dialog edits the paper's custom size or the output's.
    context.currentPage = Dialog::KLX_IDD_DIALOG_FREESIZE_INPUT;
    SetItemValue(context, Item::kdmDspUnit, kMillimetres);
    SetItemValue(context, Item::wdmInputFreeSizeType, kPaperSizeInput);
    SetItemValue(context, Item::kdmPaperFreeSizeTray, kTray7);
    SetItemValue(context, Item::kdmPaperFreeSizeOrient, kLandscape);
    CHECK(Load(13273) == L"Length: 139.7 to 305");
    SetItemValue(context, Item::wdmInputFreeSizeType, kOutputSizeInput);  // its tray, 0, has no limits
    CHECK(Load(13273) == L"Length: 0 to 0");

    context.currentPage = Dialog::KLX_IDD_PRESET;
    CHECK(Load(13275) == L"Width: 0 to 0");
    SetItemValue(context, Item::kdmDspUnit, kInches);
    CHECK(Load(13275) == L"Width: 0.00 to 0.00");
    CHECK(Load(13275, true, 10) == L"Width: 0.");
}

TEST_CASE_FIXTURE(LanguageFixture, "every string that the driver shows has an English text") {
    const ModelDescriptor& model = GetModelDescriptor();
    for (const MessageRow& message : model.messages) {
        CAPTURE(message.stringId);
        CHECK_FALSE(Load(message.stringId, false).empty());
    }
    // The values of the environment bytes and the built-in functions are never shown.
    for (const ValueNameRow& value : model.valueNames) {
        if (value.item == Item::wdmBuiltInFunc ||
            (value.item >= Item::KLX_kdmDrenkoll && value.item <= Item::KLX_kdmAdmin))
            continue;
        CAPTURE(value.keyword);
        CHECK_FALSE(Load(static_cast<std::uint32_t>(value.valueId), false).empty());
    }
    // Strings that the code completes: tray names, custom sizes, units and ranges.
    constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 7> kCodeStrings{
        {{29, 37}, {813, 821}, {50017, 50025}, {109, 118}, {752, 753}, {153, 154}, {13273, 13276}}};
    for (auto [first, last] : kCodeStrings) {
        for (std::uint32_t id = first; id <= last; ++id) {
            CAPTURE(id);
            CHECK_FALSE(Load(id, false).empty());
        }
    }
}

}  // namespace
}  // namespace kelm::test
