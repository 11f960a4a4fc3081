// The preset maintenance dialog: moving, renaming and deleting presets, which buttons it offers,
// the files it takes in, and the names it refuses.
#include <doctest/doctest.h>

#include <windows.h>

#include <array>
#include <string>

#include "dialog_driver.h"
#include "engine/page_refresh.h"
#include "engine/sheet_work.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "pages/presets/preset_list_entries.h"
#include "pages/presets/presets_module.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "preset_fixture.h"
#include "settings/environment/settings_paths.h"
#include "settings/stored_lists/presets.h"
#include "settings/ui_services/preset_list.h"

namespace kelm::test {
namespace {

namespace Control {
enum : std::uint16_t {
    List = 2139,
    Delete = 2140,
    Load = 2142,
    Up = 2143,
    Down = 2144,
    Name = 2145,
    Summary = 2148,
    Save = 2705,
    Close = 8,
};
}

constexpr std::uint32_t kDeleteQuestion = 10016;
constexpr std::uint32_t kNameMissing = 10031;
constexpr std::uint32_t kNameOfAnother = 10052;
constexpr std::uint32_t kListFull = 10049;
constexpr std::uint32_t kProtected = 10024;
constexpr std::uint32_t kFirstPresetFixed = 34901;

const std::vector<PresetSpec> kFourPresets{
    {L"Driver", 100}, {L"Alpha", 110}, {L"Beta", 120}, {L"Gamma", 130}};

std::vector<std::wstring> ListedNames(PrinterContext& context) {
    std::vector<std::wstring> names;
    for (int index = 0; index < GetPresetCount(context); ++index)
        names.push_back(PresetListKey(context, index, L"Name"));
    return names;
}

enum class Opened : bool { Later, Now };

// The dialog over a list of these presets, each in a file of the printer's folder. Opened later,
// the test first puts further files beside them.
struct MaintenanceDialog {
    PageHarness harness{L"preset maintenance", {.showsMessages = true}};
    std::vector<std::wstring> files;
    HWND dialog = nullptr;

    explicit MaintenanceDialog(const std::vector<PresetSpec>& presets = kFourPresets,
                               Opened opened = Opened::Now) {
        REQUIRE(harness.ready());
        files = WritePresets(harness, presets);
        if (opened == Opened::Now)
            Open();
    }
    void Open() {
        dialog = harness.OpenPage(Dialog::KLX_IDD_MAINTENANCE);
        REQUIRE(dialog != nullptr);
    }
    PrinterContext& context() { return harness.context(); }
    std::wstring folder() { return harness.printer().folder().path(); }
    ui::PageState& Page() {
        ui::PageState* page = ui::FindPageState(context(), Dialog::KLX_IDD_MAINTENANCE);
        REQUIRE(page != nullptr);
        return *page;
    }
    ui::ControlState& List() {
        ui::ControlState* list = ui::FindControlState(Page(), Control::List);
        REQUIRE(list != nullptr);
        return *list;
    }
    // Takes in files of the printer's folder as the file dialog hands several of them over.
    void AddFiles(std::initializer_list<const wchar_t*> names) {
        std::wstring selection = folder();
        for (const wchar_t* name : names)
            selection += std::wstring(L" ") + name;
        ui::AddPresetFiles(context(), Page(), List(), selection, folder().size() + 1);
    }
    void Select(int row) {
        SelectListRow(dialog, Control::List, row);
        harness.Pump();
    }
    int Selection() { return static_cast<int>(harness.Send(Control::List, LB_GETCURSEL)); }
    bool Enabled(std::uint16_t id) { return IsWindowEnabled(harness.control(id)) != FALSE; }
};

}  // namespace

TEST_CASE("the maintenance dialog lists the presets and applies the one chosen") {
    MaintenanceDialog maintenance;
    CHECK(maintenance.harness.Send(Control::List, LB_GETCOUNT) == 4);
    maintenance.Select(2);
    CHECK(GetItemValue(maintenance.context(), Item::kdmScaleH) == 120);
    std::array<wchar_t, 64> name{};
    GetDlgItemTextW(maintenance.dialog, Control::Name, name.data(), static_cast<int>(name.size()));
    CHECK(std::wstring(name.data()) == L"Beta");
}

TEST_CASE("the summary shows what the chosen preset prints with and follows each choice") {
    struct Kept {
        const wchar_t* name;
        std::uint32_t frontCover;     // kdmFuncSelectCover
        std::uint32_t pagesPerSheet;  // kdmFuncSelectNup
    };
    PageHarness harness(L"preset summary");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    ClearPresetList(context);
    for (const Kept& preset : {Kept{L"Driver", 0, 0}, Kept{L"Cover", 1, 0}, Kept{L"Two up", 0, 1}}) {
        SetRowString(context, FindItemRow(context, Item::wdmPresetName), preset.name);
        SetItemValue(context, Item::kdmFuncSelectCover, preset.frontCover);
        SetItemValue(context, Item::kdmFuncSelectNup, preset.pagesPerSheet);
        AppendPresetEntry(context, harness.printer().folder().File(std::wstring(preset.name) + L".kst"),
                          preset.name, L"");
        SavePresetByIndex(context, GetPresetCount(context) - 1);
    }
    HWND dialog = harness.OpenPage(Dialog::KLX_IDD_MAINTENANCE);
    REQUIRE(dialog != nullptr);
    auto summaryOfRow = [&](int row) {
        SelectListRow(dialog, Control::List, row);
        harness.Pump();
        HWND summary = harness.control(Control::Summary);
        RedrawWindow(summary, nullptr, nullptr, RDW_UPDATENOW);
        harness.Pump();
        std::array<wchar_t, 1024> text{};
        GetWindowTextW(summary, text.data(), static_cast<int>(text.size()));
        return std::wstring(text.data());
    };

    const std::wstring cover = summaryOfRow(1);
    INFO(std::string(cover.begin(), cover.end()));
    CHECK(cover.find(L"Front Cover: ") != std::wstring::npos);
    CHECK(cover.find(L"\r\nFront Cover Tray: ") != std::wstring::npos);
    CHECK(cover.find(L"Pages per Sheet: ") == std::wstring::npos);

    const std::wstring twoUp = summaryOfRow(2);
    INFO(std::string(twoUp.begin(), twoUp.end()));
    CHECK(twoUp.find(L"Pages per Sheet: ") != std::wstring::npos);
    CHECK(twoUp.find(L"Cover") == std::wstring::npos);

    const std::wstring driver = summaryOfRow(0);
    CHECK(driver.find(L"Cover") == std::wstring::npos);
    CHECK(driver.find(L"Pages per Sheet: ") == std::wstring::npos);
}

TEST_CASE("the first preset never moves, and nothing moves onto it or past the ends") {
    MaintenanceDialog maintenance;
    PrinterContext& context = maintenance.context();
    const std::vector<std::wstring> before = ListedNames(context);

    maintenance.Select(1);
    maintenance.harness.Command(Control::Up);
    CHECK(ListedNames(context) == before);
    maintenance.Select(3);
    maintenance.harness.Command(Control::Down);
    CHECK(ListedNames(context) == before);
    maintenance.Select(0);
    maintenance.harness.Command(Control::Down);
    CHECK(ListedNames(context) == before);

    maintenance.Select(1);
    maintenance.harness.Command(Control::Down);
    CHECK(ListedNames(context) == std::vector<std::wstring>{L"Driver", L"Beta", L"Alpha", L"Gamma"});
    CHECK(PresetListKey(context, 2) == maintenance.files[1]);
    CHECK(maintenance.Selection() == 2);
    maintenance.harness.Command(Control::Up);
    CHECK(ListedNames(context) == before);
    CHECK(maintenance.Selection() == 1);
}

TEST_CASE("the dialog's buttons are offered as the selected row allows") {
    MaintenanceDialog maintenance;
    struct Case {
        int row;
        bool up, down, remove, save;
    };
    for (const Case& each : {Case{0, false, false, false, true}, Case{1, false, true, true, true},
                             Case{2, true, true, true, true}, Case{3, true, false, true, true}}) {
        CAPTURE(each.row);
        maintenance.Select(each.row);
        CHECK(maintenance.Enabled(Control::Up) == each.up);
        CHECK(maintenance.Enabled(Control::Down) == each.down);
        CHECK(maintenance.Enabled(Control::Delete) == each.remove);
        CHECK(maintenance.Enabled(Control::Save) == each.save);
        CHECK(maintenance.Enabled(Control::Load));
    }
}

TEST_CASE("a delete asks first, and a confirmed one leaves the preset's file where it was") {
    MaintenanceDialog maintenance;
    PrinterContext& context = maintenance.context();
    maintenance.Select(1);
    {
        MessageBoxScript boxes({IDCANCEL});
        maintenance.harness.Command(Control::Delete);
        CHECK(MessageBoxScript::Texts() == std::vector<std::wstring>{MessageText(context, kDeleteQuestion)});
        CHECK(GetPresetCount(context) == 4);
    }
    {
        MessageBoxScript boxes({IDOK});
        maintenance.harness.Command(Control::Delete);
        CHECK(ListedNames(context) == std::vector<std::wstring>{L"Driver", L"Beta", L"Gamma"});
        CHECK(PresetListKey(context, 3).empty());
        CHECK(PresetListKey(context, 3, L"Name").empty());
        CHECK(FileExists(maintenance.files[1].c_str()));
        CHECK(maintenance.Selection() == 1);
        CHECK(GetItemValue(context, Item::kdmScaleH) == 120);
    }
    {
        // The last row gone, the row before it is chosen.
        MessageBoxScript boxes({IDOK});
        maintenance.Select(2);
        maintenance.harness.Command(Control::Delete);
        CHECK(ListedNames(context) == std::vector<std::wstring>{L"Driver", L"Beta"});
        CHECK(maintenance.Selection() == 1);
    }
}

TEST_CASE("leaving the name field renames the preset, but a protected preset's file stays as it is") {
    MaintenanceDialog maintenance;
    PrinterContext& context = maintenance.context();
    maintenance.Select(1);
    TypeAndLeave(maintenance.dialog, Control::Name, L"Renamed");
    maintenance.harness.Pump();
    CHECK(PresetListKey(context, 1, L"Name") == L"Renamed");
    CHECK(PresetFileKey(context, maintenance.files[1], L"wdmPresetName") == L"Renamed");

    WriteIniString(GetPrinterSectionName(context), L"Readonly", L"1", maintenance.files[2]);
    const std::wstring protectedName = PresetFileKey(context, maintenance.files[2], L"wdmPresetName");
    maintenance.Select(2);
    TypeAndLeave(maintenance.dialog, Control::Name, L"Mine");
    maintenance.harness.Pump();
    CHECK(PresetListKey(context, 2, L"Name") == L"Mine");
    CHECK(PresetFileKey(context, maintenance.files[2], L"wdmPresetName") == protectedName);
    CHECK(PresetFileKey(context, maintenance.files[2], L"Readonly") == L"1");

    MessageBoxScript boxes;
    maintenance.Select(3);
    TypeAndLeave(maintenance.dialog, Control::Name, L"");
    maintenance.harness.Pump();
    CHECK(MessageBoxScript::Texts() == std::vector<std::wstring>{MessageText(context, kNameMissing)});
    CHECK(PresetListKey(context, 3, L"Name") == L"Gamma");
}

TEST_CASE("two presets of one name keep the dialog open on the later one") {
    MaintenanceDialog maintenance({{L"Driver", 100}, {L"Same", 110}, {L"Other", 120}, {L"Same", 130}});
    PrinterContext& context = maintenance.context();
    CHECK(ui::FindDuplicatePresetName(context) == 3);
    MessageBoxScript boxes;
    maintenance.Select(1);
    maintenance.harness.Command(Control::Close);
    CHECK(IsWindowVisible(maintenance.dialog));
    CHECK(MessageBoxScript::Texts() == std::vector<std::wstring>{MessageText(context, kNameOfAnother)});
    CHECK(maintenance.Selection() == 3);
    CHECK(GetItemValue(context, Item::kdmScaleH) == 130);
}

TEST_CASE("Close, Escape and the title bar's close box end the dialog, unless two presets share a name") {
    struct Way {
        const char* name;
        UINT message;
        WPARAM wParam;
    };
    const Way ways[] = {
        {"Close", WM_COMMAND, MAKEWPARAM(Control::Close, BN_CLICKED)},
        {"Escape", WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED)},
        {"close box", WM_CLOSE, 0},
    };
    const std::vector<PresetSpec> twoOfOneName{{L"Driver", 100}, {L"Same", 110}, {L"Same", 120}};
    for (const Way& way : ways) {
        CAPTURE(way.name);
        for (const bool duplicate : {false, true}) {
            CAPTURE(duplicate);
            MaintenanceDialog maintenance(duplicate ? twoOfOneName : kFourPresets);
            MessageBoxScript boxes;
            maintenance.Select(1);
            SendMessageW(maintenance.dialog, way.message, way.wParam, 0);
            maintenance.harness.Pump();
            CHECK((IsWindowVisible(maintenance.dialog) != FALSE) == duplicate);
            CHECK(MessageBoxScript::Texts().size() == (duplicate ? 1u : 0u));
        }
    }
}

TEST_CASE("files taken in are named by their settings, or by their file name without extension") {
    MaintenanceDialog maintenance({{L"Driver", 100}, {L"Named", 140}}, Opened::Later);
    PrinterContext& context = maintenance.context();
    const std::wstring unnamed = maintenance.folder() + L"\\PLAIN.KST";
    REQUIRE(CopyFileW(maintenance.files[1].c_str(), unnamed.c_str(), FALSE));
    WriteIniString(GetPrinterSectionName(context), L"wdmPresetName", nullptr, unnamed);
    WritePresets(maintenance.harness, {{L"Driver", 100}});
    maintenance.Open();

    MessageBoxScript boxes;
    maintenance.AddFiles({L"NAMED.KST", L"PLAIN.KST"});
    CHECK(MessageBoxScript::Texts().empty());
    CHECK(ListedNames(context) == std::vector<std::wstring>{L"Driver", L"Named", L"PLAIN"});
    CHECK(PresetListKey(context, 2) == unnamed);
    CHECK(maintenance.harness.Send(Control::List, LB_GETCOUNT) == 3);
    CHECK(GetItemValue(context, Item::kdmScaleH) == 140);
}

TEST_CASE("the save button writes the current settings into the chosen preset, but never the first") {
    MaintenanceDialog maintenance;
    PrinterContext& context = maintenance.context();
    WriteIniString(GetPrinterSectionName(context), L"Readonly", L"1", maintenance.files[3]);
    struct Case {
        int row;
        std::uint32_t message;  // 0: saved
    };
    for (const Case& each : {Case{2, 0}, Case{0, kFirstPresetFixed}, Case{3, kProtected}}) {
        CAPTURE(each.row);
        maintenance.Select(each.row);
        const std::uint32_t stored = GetItemValue(context, Item::kdmScaleH);
        SetItemValue(context, Item::kdmScaleH, 175);
        MessageBoxScript boxes;
        maintenance.harness.Command(Control::Save);
        std::vector<std::wstring> expected;
        if (each.message != 0)
            expected.push_back(MessageText(context, each.message));
        CHECK(MessageBoxScript::Texts() == expected);
        CHECK(GetPresetCount(context) == 4);
        maintenance.Select(1);
        maintenance.Select(each.row);
        CHECK(GetItemValue(context, Item::kdmScaleH) == (each.message == 0 ? 175 : stored));
    }
}

TEST_CASE("files taken in stop at the sixteenth preset, the last one taken made current") {
    std::vector<PresetSpec> fourteen;
    for (int index = 0; index < 14; ++index)
        fourteen.push_back({L"P" + std::to_wstring(index), static_cast<std::uint32_t>(100 + index)});
    MaintenanceDialog maintenance(fourteen, Opened::Later);
    PrinterContext& context = maintenance.context();
    for (const wchar_t* name : {L"A.KST", L"B.KST", L"C.KST", L"D.KST"})
        REQUIRE(
            CopyFileW(maintenance.files[13].c_str(), (maintenance.folder() + L"\\" + name).c_str(), FALSE));
    maintenance.Open();

    MessageBoxScript boxes;
    maintenance.AddFiles({L"A.KST", L"B.KST", L"C.KST", L"D.KST"});
    CHECK(MessageBoxScript::Texts() == std::vector<std::wstring>{MessageText(context, kListFull)});
    CHECK(ReadIniString(GetPrinterSectionName(context), L"Count", L"", 8, GetSettingsIniPath(context)) ==
          L"16");
    CHECK(PresetListKey(context, 15) == maintenance.folder() + L"\\B.KST");
    CHECK(GetRowValueId(context, maintenance.List().itemRow) == Value::IDS_PRESETLIST15);
}

}  // namespace kelm::test
