#include "pages/designated/tray_choices.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "controls/combo_controls.h"
#include "controls/control_values.h"
#include "kelm/model_ids.h"
#include "model/devmode/environment_bytes.h"
#include "model/items/item_access.h"
#include "pages/tray_index.h"

namespace kelm::ui {
namespace {

// A default tray that the list marks: the tray whose code the item holds, while its bit of the
// bidirectional functions is set, and every tray of the mask item's tray indexes.
struct DefaultTray {
    ItemId tray;
    std::uint8_t functionBit;
    ItemId mask;  // 0: none
};

struct TrayList {
    std::uint16_t controlId;
    std::uint16_t markText;
    std::span<const DefaultTray> defaults;
};

constexpr std::array<DefaultTray, 3> kChapterDefaults{{
    {Item::kdmChapterDefTray1, 0x04, Item::kdmTrayChapterSep1},
    {Item::kdmChapterDefTray2, 0x08, Item::kdmTrayChapterSep2},
    {Item::kdmChapterDefTray3, 0x10, Item::kdmTrayChapterSep3},
}};
constexpr std::array<DefaultTray, 1> kCoverDefault{{{Item::kdmCoverDefTray, 0x01, 0}}};
constexpr std::array<DefaultTray, 1> kSeparatorDefault{{{Item::kdmMPDefTray, 0x02, 0}}};
constexpr std::array<DefaultTray, 1> kInsideCoverDefault{{{Item::kdmReverseCoverDefTray, 0x40, 0}}};

// The marks: "(Default chapter tray)", "(Default cover tray)", "(Default insert tray)" and
// "(Default inside cover tray)".
constexpr std::array<TrayList, 5> kTrayLists{{
    {2771, 921, kChapterDefaults},     // KLX_IDC_CHAPTER_CHOICE_TRAY
    {2440, 916, kCoverDefault},        // KLX_IDC_COVER_CHOICE_TRAY
    {2752, 916, kCoverDefault},        // KLX_IDC_BACKCOVER_CHOICE_TRAY
    {2443, 911, kSeparatorDefault},    // KLX_IDC_MARK_CHOICE_TRAY
    {2846, 919, kInsideCoverDefault},  // KLX_IDC_REVERSECOVER_CHOICE_TRAY
}};
constexpr std::uint16_t kChapterTrayList = 2771;
constexpr wchar_t kMarkGap[] = L"   ";

// The labels under the tray choices, each with its painter: the tray with its paper and media,
// with its paper only, or alone.
using TrayLabelPainter = bool (*)(PrinterContext&, PageState&, ControlState&, UINT, std::uint32_t);
struct TrayLabel {
    std::uint16_t controlId;
    TrayLabelPainter paint;
};
constexpr std::array<TrayLabel, 12> kTrayLabels{{
    {2458, &TrayStatusWithMedia},
    {2459, &TrayStatusPaperOnly},  // front cover
    {2462, &TrayStatusWithMedia},
    {2463, &TrayStatusLabelOnly},  // paper source
    {2518, &TrayStatusWithMedia},
    {2519, &TrayStatusPaperOnly},  // separator sheets
    {2754, &TrayStatusWithMedia},
    {2760, &TrayStatusPaperOnly},  // back cover
    {2772, &TrayStatusWithMedia},
    {2782, &TrayStatusPaperOnly},  // designated pages
    {2847, &TrayStatusWithMedia},
    {2848, &TrayStatusPaperOnly},  // inside cover
}};

bool IsSpecialTrayPage(std::uint16_t dialogId) {
    switch (dialogId) {
        case Dialog::KLX_IDD_DIALOG_CHAPTER:
        case Dialog::KLX_IDD_DIALOG_COVER:
        case Dialog::KLX_IDD_DIALOG_MARK:
        case Dialog::KLX_IDD_DIALOG_BACKCOVER:
        case Dialog::KLX_IDD_DIALOG_REVERSECOVER:
            return true;
        default:
            return false;
    }
}

// The designated pages offer as many default trays as they may use trays.
std::size_t OfferedDefaults(const PrinterContext& context, const TrayList& list) {
    if (list.controlId != kChapterTrayList)
        return list.defaults.size();
    return std::min<std::size_t>(list.defaults.size(), GetItemValue(context, Item::wdmChapterTrayMax));
}

bool IsMarkedTray(PrinterContext& context, const TrayList& list, const ControlState& control,
                  std::uint32_t valueId) {
    const std::uint32_t code = MapValueIdToValue(context, control.itemRow, valueId);
    const std::uint32_t functions = GetBidiFunctions(context);
    const std::uint32_t trayBit = 1u << GetTrayIndex(valueId);
    const std::size_t offered = OfferedDefaults(context, list);
    for (std::size_t n = 0; n < list.defaults.size(); ++n) {
        const DefaultTray& tray = list.defaults[n];
        if (n < offered && (functions & tray.functionBit) != 0 && GetItemValue(context, tray.tray) == code)
            return true;
        if (tray.mask != 0 && (GetItemValue(context, tray.mask) & trayBit) != 0)
            return true;
    }
    return false;
}

}  // namespace

std::optional<INT_PTR> InitSpecialTrayList(PrinterContext& context, PageState& page, ControlState& control) {
    const auto list = std::ranges::find(kTrayLists, control.id(), &TrayList::controlId);
    if (!IsSpecialTrayPage(page.id()) || list == kTrayLists.end())
        return std::nullopt;
    HWND window = ControlWindow(page, control);
    if (window == nullptr || control.itemRow == nullptr)
        return TRUE;
    SendMessageW(window, CB_RESETCONTENT, 0, 0);
    const std::wstring mark = kMarkGap + LoadControlString(context, list->markText);
    ForEachShownValue(context, control.option, [&](std::uint32_t valueId) {
        std::wstring text = LoadControlString(context, valueId);
        if (IsMarkedTray(context, *list, control, valueId))
            text += mark;
        const LRESULT entry = SendMessageW(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (entry >= 0)
            SendMessageW(window, CB_SETITEMDATA, static_cast<WPARAM>(entry), valueId);
        return true;
    });
    SelectComboCurrentValue(context, page, control);
    return TRUE;
}

std::optional<INT_PTR> PaintSpecialTrayLabel(PrinterContext& context, PageState& page, ControlState& control,
                                             UINT message) {
    if (!IsSpecialTrayPage(page.id()))
        return std::nullopt;
    const auto label = std::ranges::find(kTrayLabels, control.id(), &TrayLabel::controlId);
    if (label == kTrayLabels.end()) {
        // The labels of the other trays show only while their own tray is chosen, so the tray
        // they were made for is the chosen one.
        if (TrayStatusLabelHook(context, &page, &control, message) != 0)
            return 1;
        return std::nullopt;
    }
    const std::uint32_t tray = GetTrayIndex(GetControlValueId(context, control.record));
    return label->paint(context, page, control, message, tray) ? 1 : 0;
}

}  // namespace kelm::ui
