// Binding the pages' controls to the loaded model, and the re-initialisation of fixed groups of
// controls.
#include <algorithm>
#include <array>
#include <string>

#include "engine/control_types.h"
#include "engine/item_marks.h"
#include "engine/page_refresh.h"
#include "engine/symbol_index.h"
#include "kelm/model_ids.h"
#include "model/extensions/settings_snapshots.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "model/items/item_text.h"
#include "model/options/option_access.h"
#include "platform/ini.h"
#include "settings/designated_pages/designated_pages.h"
#include "settings/environment/settings_paths.h"
#include "settings/extensions/extension_events.h"
#include "settings/resources/resource_libraries.h"
#include "settings/stored_lists/custom_sizes.h"
#include "settings/stored_lists/presets.h"
#include "settings/stored_lists/quality_sets.h"
#include "settings/stored_lists/stamps.h"

namespace kelm::ui {
namespace {

constexpr WORD kHandCursor = 8000;
constexpr WORD kPressedHandCursor = 8001;
constexpr COLORREF kWhite = RGB(255, 255, 255);

// kdmUserPrintMacro 32-39 select user quality sets 0-7.
constexpr std::uint32_t kFirstUserQualitySet = 32;
// kdmWmKind values of the stamps that are loaded again from their stored definition.
constexpr std::uint32_t kStoredStampKinds[] = {1, 2, 3};
constexpr std::uint16_t kStampCombo = 2089;
// The longer of wdmPresetName and wdmPresetComment; each row cuts the text to its field.
constexpr std::size_t kPresetTextChars = 513;

const OptionNode* OptionOfControl(PrinterContext& context, const SymbolIndex& symbols,
                                  const ControlState& control) {
    if (context.options == nullptr)
        return nullptr;
    if (const OptionNode* node = symbols.Option(control.symbol))
        return node;
    // A control named by one of its item's further symbols edits the option of that item.
    return control.itemRow != nullptr ? GetOptionNode(context, control.itemRow->id) : nullptr;
}

void BindControl(PrinterContext& context, const SymbolIndex& symbols, PageState& page,
                 ControlState& control) {
    if (control.itemRow == nullptr) {
        control.itemRow = symbols.Row(control.symbol);
        if (control.itemRow == nullptr)
            control.itemRow = FindItemRow(context, control.record->item);
    }
    control.option = OptionOfControl(context, symbols, control);
    if (control.type() == ControlType::SpinScrollBar && control.record->linkedControl != 0) {
        if (const ControlState* linked = FindControlState(page, control.record->linkedControl))
            control.option = OptionOfControl(context, symbols, *linked);
    }
    if (control.secondId == 0)
        control.secondId = control.id();
}

void PrepareEngineResources(PrinterContext& context) {
    EngineFields& engine = Sheet(context).engine;
    PostPageRequest(context, 0);
    EnsureFreeSizeTable(context);
    if (HMODULE library = GetLanguageResourceLibrary(context)) {
        engine.handCursor = LoadCursorW(library, MAKEINTRESOURCEW(kHandCursor));
        engine.pressedHandCursor = LoadCursorW(library, MAKEINTRESOURCEW(kPressedHandCursor));
    }
    engine.savedCursor = nullptr;
    engine.buttonFace = GetSysColor(COLOR_BTNFACE);
    if (engine.buttonFaceBrush == nullptr)
        engine.buttonFaceBrush = CreateSolidBrush(engine.buttonFace);
    if (engine.whiteBrush == nullptr)
        engine.whiteBrush = CreateSolidBrush(kWhite);
}

// The current preset's name and comment as the settings ini keeps them.
void ReadPresetNames(PrinterContext& context) {
    const std::int32_t index =
        static_cast<std::int32_t>(GetItemValueId(context, Item::kdmPresetNo)) - Value::IDS_PRESETLIST0;
    if (index < 0 || index >= kPresetSlots)
        return;
    const std::wstring& section = GetPrinterSectionName(context);
    const std::wstring& iniPath = GetSettingsIniPath(context);
    const std::wstring name = ReadIniString(section, FormatPresetKey(index, PresetKeyPart::Name).c_str(), L"",
                                            kPresetTextChars, iniPath);
    const std::wstring comment = ReadIniString(
        section, FormatPresetKey(index, PresetKeyPart::Comment).c_str(), L"", kPresetTextChars, iniPath);
    SetRowString(context, FindItemRow(context, Item::wdmPresetName), name);
    SetRowString(context, FindItemRow(context, Item::wdmPresetComment), comment);
}

// The designated-page entries are made once per context, and the modules load the device settings.
void PrepareDesignatedPages(PrinterContext& context) {
    if (!context.work.designatedPages.empty())
        return;
    GetDesignatedPages(context);
    AskModulesEnsureDeviceSettings(context);
}

bool IsBound(const PageState& page) {
    return std::ranges::any_of(page.controls,
                               [](const ControlState& control) { return control.option != nullptr; });
}

}  // namespace

void ReloadSelectedStamp(PrinterContext& context, UnknownStampKind unknownKind) {
    const std::uint32_t stamp = GetItemValue(context, Item::kdmWmID);
    const bool valid = GetItemValue(context, Item::kdmFuncSelectWaterMark) != 0 &&
                       stamp < static_cast<std::uint32_t>(std::max(0, GetStampCount(context)));
    const bool storedKind = std::ranges::find(kStoredStampKinds, GetItemValue(context, Item::kdmWmKind)) !=
                            std::end(kStoredStampKinds);
    if (!valid || (!storedKind && unknownKind == UnknownStampKind::SwitchOff)) {
        SetItemValue(context, Item::kdmFuncSelectWaterMark, 0);
        SetItemValue(context, Item::kdmWmID, 0);
        return;
    }
    if (storedKind)
        LoadStamp(context, static_cast<int>(stamp));
}

void BindPageControls(PrinterContext& context, PageState* page) {
    if (context.tables == nullptr)
        return;
    if (GetItemValue(context, Item::wdmUIStart) == 0) {
        SetItemValue(context, Item::wdmUIStart, 1);
        ClearRowChangeMarks(context, FindItemRow(context, Item::wdmUIStart));
    }
    PrepareDesignatedPages(context);
    SheetWork& work = Sheet(context);
    if (page == nullptr && !work.pages.empty())
        page = &work.pages.front();
    if (work.engine.bound || (page != nullptr && IsBound(*page)))
        return;

    const SymbolIndex symbols(context);
    ClassifyItemsAndControls(context, symbols);
    for (PageState& each : work.pages) {
        for (ControlState& control : each.controls)
            BindControl(context, symbols, each, control);
    }
    work.engine.bound = context.options != nullptr;

    PrepareEngineResources(context);
    ReadPresetNames(context);
    ReloadSelectedStamp(context, UnknownStampKind::Keep);
    if (GetItemValue(context, Item::kdmUseUserMacro) == 1)
        ApplyQualitySetByIndex(
            context, static_cast<int>(GetItemValue(context, Item::kdmUserPrintMacro) - kFirstUserQualitySet));
    context.work.settingsChanged = false;
    ClearItemChangeMarks(context);
    PushSettingsSnapshot(context);
}

void ReinitControlList(PrinterContext& context, std::span<const ControlAddress> controls) {
    for (const ControlAddress& address : controls) {
        if (address.page == 0)
            break;
        PageState* page = FindPageState(context, address.page);
        if (page == nullptr || page->window == nullptr)
            continue;
        ControlState* control = FindControlState(*page, address.control);
        if (control == nullptr)
            continue;
        if (control->window == nullptr)
            control->window = GetDlgItem(page->window, control->id());
        InitControl(context, *page, *control);
    }
}

void ReinitSourceTrayControls(PrinterContext& context) {
    static constexpr ControlAddress kControls[] = {{Dialog::KLX_IDD_PRESET, 2007},
                                                   {Dialog::KLX_IDD_BASIC, 2007}};
    ReinitControlList(context, kControls);
}

void ReinitPaperSizeControls(PrinterContext& context) {
    static constexpr ControlAddress kControls[] = {{Dialog::KLX_IDD_PRESET, 2017},
                                                   {Dialog::KLX_IDD_PRESET, 2023},
                                                   {Dialog::KLX_IDD_BASIC, 2017},
                                                   {Dialog::KLX_IDD_BASIC, 2053}};
    ReinitControlList(context, kControls);
}

void ReinitOutputTrayControls(PrinterContext& context) {
    static constexpr ControlAddress kControls[] = {{Dialog::KLX_IDD_PRESET, 2011},
                                                   {Dialog::KLX_IDD_BASIC, 2066}};
    ReinitControlList(context, kControls);
}

void ReinitLayoutTypeControls(PrinterContext& context) {
    static constexpr ControlAddress kControls[] = {{Dialog::KLX_IDD_EDIT, 2085},
                                                   {Dialog::KLX_IDD_EDIT, 2087}};
    ReinitControlList(context, kControls);
}

void ReinitPresetControls(PrinterContext& context) {
    // The two icon lists come first: their selection must name a preset that exists.
    static constexpr ControlAddress kControls[] = {
        {Dialog::KLX_IDD_MAINTENANCE, 2139}, {Dialog::KLX_IDD_PRESET, 2001},
        {Dialog::KLX_IDD_BASIC, 2036},       {Dialog::KLX_IDD_BASIC, 2388},
        {Dialog::KLX_IDD_EDIT, 2078},        {Dialog::KLX_IDD_EDIT, 2389},
        {Dialog::KLX_IDD_FINISH, 2095},      {Dialog::KLX_IDD_FINISH, 2390},
        {Dialog::KLX_IDD_MASTERPRINT, 2921}, {Dialog::KLX_IDD_MASTERPRINT, 2924},
        {Dialog::KLX_IDD_OTHERS, 2109},      {Dialog::KLX_IDD_OTHERS, 2391},
        {Dialog::KLX_IDD_CVRMARK, 2713},     {Dialog::KLX_IDD_CVRMARK, 2733}};
    const auto presetCount = static_cast<std::uint32_t>(std::max(0, GetPresetCount(context)));
    for (const ControlAddress& address : std::span(kControls).first(2)) {
        PageState* page = FindPageState(context, address.page);
        ControlState* list =
            page != nullptr && page->window != nullptr ? FindControlState(*page, address.control) : nullptr;
        if (list == nullptr)
            continue;
        const std::uint32_t selected = GetRowValueId(context, list->itemRow);
        if (selected >= Value::IDS_PRESETLIST0 && selected - Value::IDS_PRESETLIST0 >= presetCount)
            SetRowValueId(context, list->itemRow, Value::IDS_PRESETLIST0);
    }
    ReinitControlList(context, kControls);
}

void ReinitStampListControl(PrinterContext& context) {
    if (GetItemValue(context, Item::kdmFuncSelectWaterMark) == 0)
        return;
    PageState* page = FindPageState(context, Dialog::KLX_IDD_EDIT);
    if (page == nullptr || page->window == nullptr)
        return;
    ControlState* combo = FindControlState(*page, kStampCombo);
    if (combo == nullptr)
        return;
    if (combo->window == nullptr)
        combo->window = GetDlgItem(page->window, combo->id());
    if (combo->window == nullptr)
        return;
    SendMessageW(combo->window, CB_RESETCONTENT, 0, 0);
    InitControl(context, *page, *combo);
}

}  // namespace kelm::ui
