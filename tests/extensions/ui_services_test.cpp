// What the core does for the user interface: built-in action codes, the preset texts' places, the
// custom-size limits, the printer's stored DEVMODE and the preset list of the settings ini.
#include <doctest/doctest.h>
#include <windows.h>
#include <winspool.h>

#include <cstring>
#include <vector>

#include "kelm/model_ids.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "model/items/item_text.h"
#include "model/items/paper_fit.h"
#include "model/ui_services/custom_size_limits.h"
#include "model/ui_services/preset_values.h"
#include "model/ui_services/printer_default_devmode.h"
#include "option_db_builder.h"
#include "platform/ini.h"
#include "settings/environment/settings_paths.h"
#include "settings/ui_services/action_code.h"
#include "settings/ui_services/preset_list.h"
#include "test_library_traits.h"
#include "test_printer.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

constexpr std::uint16_t kExtensionCommand = 901;
constexpr std::uint32_t kFullScale = 100;

std::vector<std::uint16_t> commands;
bool RecordCommand(PrinterContext&, std::uint16_t command, void*) {
    commands.push_back(command);
    return false;
}
const PageExtensionRow kRecorder[] = {{.command = RecordCommand}};

TEST_CASE("action codes: the fit scale, the preset-save request, the rest to the page extensions") {
    LibraryTraits traits;
    traits.pageExtensions = kRecorder;
    ScopedLibraryTraits scope(traits);
    PrinterContext context = MakeContextWith(nullptr);
    LoadPageExtensions(context);
    commands.clear();

    SetItemValue(context, Item::kdmOutPaperSize, OutputPaper::SameAsInput);
    RunActionCode(&context, ActionCode::UpdateFitScale);
    CHECK(GetItemValueId(context, Item::kdmScaleH) == kFullScale);
    RunActionCode(&context, ActionCode::MarkPresetSave);
    CHECK(GetPageRequests(context) == kPresetSaveRequest);
    RunActionCode(&context, kExtensionCommand);
    RunActionCode(&context, 0);
    CHECK(commands == std::vector<std::uint16_t>{kExtensionCommand, 0});
    RunActionCode(nullptr, kExtensionCommand);
    CHECK(commands.size() == 2);
}

TEST_CASE("the preset name and comment are the fields of their items") {
    PrinterContext context = MakeContextWith(nullptr);
    std::span<std::uint8_t> name = GetPresetNameValue(context);
    std::span<std::uint8_t> comment = GetPresetCommentValue(context);
    CHECK(name.size() == 37);
    CHECK(comment.size() == 513);
    std::memcpy(name.data(), "Office", 7);
    wchar_t text[40] = {};
    REQUIRE(GetRowString(context, FindItemRow(context, Item::wdmPresetName), text));
    CHECK(std::wstring(text) == L"Office");

    PrinterContext noSettings;
    PrepareContextTables(noSettings, 4, OpenMode::PropertySheets);
    CHECK(GetPresetNameValue(noSettings).empty());
}

TEST_CASE("custom sizes are limited per tray and orientation") {
    std::span<const CustomSizeLimitRow> rows = GetCustomSizeLimitTable();
    REQUIRE(rows.size() == 6);
    const std::uint16_t trays[] = {3, 3, 2, 2, 263, 263};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        CAPTURE(i);
        CHECK(rows[i].kind == kCustomSizeLimitKind);
        CHECK(rows[i].tray == trays[i]);
        CHECK(rows[i].orientation == (i % 2 == 0 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT));
    }
    const CustomSizeLimitRow& landscape = rows[4];
    CHECK(landscape.millimetres.lengthMaximum == 14408);
    CHECK(landscape.inches.lengthMaximum == 14412);
    CHECK(landscape.inches.widthMaximum == 14412);
    const CustomSizeLimitRow& portrait = rows[5];
    CHECK(portrait.millimetres.lengthMaximum == 21636);
    CHECK(portrait.inches.lengthMaximum == 21636);
    CHECK(portrait.millimetres.widthMaximum == 14408);
    CHECK(portrait.inches.widthMinimum == 6600);
}

std::vector<std::uint8_t> GetPrinterInfo2(HANDLE printer) {
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    std::vector<std::uint8_t> block(needed);
    if (needed == 0 || !GetPrinterW(printer, 2, block.data(), needed, &needed))
        return {};
    return block;
}

// Stores a DEVMODE of this driver's public size with the given private size and a marked
// private part as the printer's default.
bool StoreDevmode(HANDLE printer, WORD driverExtra, std::uint8_t mark) {
    std::vector<std::uint8_t> block(sizeof(DEVMODEW) + driverExtra, mark);
    auto* devmode = reinterpret_cast<DEVMODEW*>(block.data());
    std::memset(devmode, 0, sizeof(DEVMODEW));
    lstrcpynW(devmode->dmDeviceName, L"KELM", CCHDEVICENAME);
    devmode->dmSpecVersion = DM_SPECVERSION;
    devmode->dmSize = sizeof(DEVMODEW);
    devmode->dmDriverExtra = driverExtra;
    devmode->dmFields = DM_ORIENTATION | DM_COPIES;
    devmode->dmOrientation = DMORIENT_LANDSCAPE;
    devmode->dmCopies = 3;
    auto info = GetPrinterInfo2(printer);
    if (info.empty())
        return false;
    auto* printerInfo = reinterpret_cast<PRINTER_INFO_2W*>(info.data());
    printerInfo->pDevMode = devmode;
    printerInfo->pSecurityDescriptor = nullptr;
    return SetPrinterW(printer, 2, info.data(), 0) != FALSE;
}

TEST_CASE("the printer's stored DEVMODE becomes the settings only with this driver's sizes") {
    TestPrinter printer;
    REQUIRE(printer.ready());
    PrinterContext context = MakeContextWith(nullptr);
    context.printer = printer.handle();
    constexpr std::uint8_t kMark = 0x5a;

    REQUIRE(StoreDevmode(printer.handle(), 16, kMark));
    CHECK(CopyPrinterDefaultDevmode(context) == StoredDevmodeCopy::NotTaken);
    CHECK(GetItemValue(context, Item::dmCopies) == 0);

    REQUIRE(StoreDevmode(printer.handle(), kPrivateDevmodeSize, kMark));
    REQUIRE(CopyPrinterDefaultDevmode(context) == StoredDevmodeCopy::Copied);
    CHECK(GetItemValue(context, Item::dmCopies) == 3);
    CHECK(GetItemValue(context, Item::dmOrientation) == DMORIENT_LANDSCAPE);
    const auto& bytes = context.settings->bytes;
    CHECK(bytes[kPublicDevmodeSize] == kMark);
    CHECK(bytes[kDevmodeSize - 1] == kMark);
    CHECK(bytes[kDevmodeSize] == 0);

    PrinterContext noPrinter = MakeContextWith(nullptr);
    // Without a printer the spooler cannot be asked: that is no printer without a DEVMODE.
    CHECK(CopyPrinterDefaultDevmode(noPrinter) == StoredDevmodeCopy::Unreadable);
}

TEST_CASE("presets are appended to the printer's section, and clearing leaves their keys") {
    TestPrinter printer;
    REQUIRE(printer.ready());
    // An absolute settings ini name is used as it stands.
    const std::wstring iniName = printer.folder().File(L"settings.ini");
    PrinterContext context = MakeContextWith(nullptr);
    context.printer = printer.handle();
    context.model.settingsIniName = iniName.c_str();
    const std::wstring ini = GetSettingsIniPath(context);
    REQUIRE(ini == iniName);
    auto read = [&](const wchar_t* key) { return ReadIniString(printer.name(), key, L"-", 300, ini); };

    AppendPresetEntry(context, L"C:\\presets\\a.ksr", L"Draft", L"quick prints");
    AppendPresetEntry(context, L"C:\\presets\\b.ksr", L"Final", L"");
    CHECK(read(L"Count") == L"2");
    CHECK(read(L"PresetList0") == L"C:\\presets\\a.ksr");
    CHECK(read(L"PresetList0Name") == L"Draft");
    CHECK(read(L"PresetList0Comment") == L"quick prints");
    CHECK(read(L"PresetList1Name") == L"Final");

    ClearPresetList(context);
    CHECK(read(L"Count") == L"0");
    CHECK(read(L"PresetList1") == L"C:\\presets\\b.ksr");
    AppendPresetEntry(context, L"C:\\presets\\c.ksr", L"New", L"");
    CHECK(read(L"PresetList0Name") == L"New");
    CHECK(read(L"Count") == L"1");

    // A damaged negative count is an empty list, which the entry then starts.
    REQUIRE(WriteIniString(printer.name(), L"Count", L"-1", ini));
    AppendPresetEntry(context, L"C:\\presets\\d.ksr", L"Odd", L"");
    CHECK(read(L"PresetList0Name") == L"Odd");
    CHECK(read(L"PresetList-1Name") == L"-");
    CHECK(read(L"Count") == L"1");
}

}  // namespace
}  // namespace kelm::test
