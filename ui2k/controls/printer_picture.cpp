// The printer picture's tray regions, and the control that a click on a picture changes.
#include <windows.h>

#include <prsht.h>

#include <array>
#include <span>

#include "controls/control_window.h"
#include "controls/control_window_parts.h"
#include "engine/control_types.h"
#include "model/items/item_access.h"

namespace kelm::ui {
namespace {

constexpr std::uint16_t kSourceTrayComboId = 2007;  // KLX_IDC paper source
constexpr std::uint16_t kOutputTrayComboId = 2066;  // KLX_IDC output tray

bool IsItemOn(const PrinterContext& context, ItemId item) { return GetItemValue(context, item) == 1; }

bool IsRegionActive(const PrinterContext& context, const PictureRegion& region) {
    if (region.conditionItem != 0 && !IsItemOn(context, region.conditionItem))
        return false;
    return region.secondItem == 0 || GetItemValue(context, region.secondItem) == region.secondValue;
}

// The combo on the page that takes a region's value, when it may be changed now.
ControlState* FindEnabledCombo(PageState& page, std::uint16_t comboId) {
    ControlState* combo = FindControlState(page, comboId);
    if (combo == nullptr || combo->window == nullptr || combo->hidden() || combo->disabled() ||
        !IsWindowEnabled(combo->window))
        return nullptr;
    return combo;
}

bool IsChoosable(const ControlState& control) { return !control.hidden() && !control.disabled(); }

// On a page that holds the currently chosen control of the symbol (its value is its own id): the
// next choice after it, else the first other choice, or null. Nothing when the page has no choice.
std::optional<ControlState*> FindNextChoice(PrinterContext& context, PageState& page, SymbolId symbol) {
    auto chosen = page.controls.end();
    for (auto it = page.controls.begin(); it != page.controls.end(); ++it) {
        if (it->symbol == symbol && GetControlValueId(context, it->record) == it->id()) {
            chosen = it;
            break;
        }
    }
    if (chosen == page.controls.end())
        return std::nullopt;
    for (auto it = chosen + 1; it != page.controls.end(); ++it) {
        if (it->symbol == symbol && IsChoosable(*it))
            return &*it;
    }
    for (auto it = page.controls.begin(); it != chosen; ++it) {
        if (it->symbol == symbol && IsChoosable(*it))
            return &*it;
    }
    return static_cast<ControlState*>(nullptr);
}

// The picture's regions of each tray, by the combo that chooses the tray.
struct TrayRegions {
    std::uint16_t comboId;
    std::span<const PictureRegion> regions;
};

std::array<TrayRegions, 2> TrayPictureRegions() {
    return {{{kSourceTrayComboId, GetSourceTrayPictureRegions()},
             {kOutputTrayComboId, GetOutputTrayPictureRegions()}}};
}

}  // namespace

const PictureRegion* FindPictureRegionAt(PrinterContext& context, RECT& rectangle, POINT point,
                                         std::span<const PictureRegion> regions) {
    for (const PictureRegion& region : regions) {
        if (region.value == 0)
            break;
        if (!IsRegionActive(context, region))
            continue;
        RECT shifted = region.rectangle;
        for (const PictureShift& shift : region.shifts) {
            if (shift.item == 0)
                break;
            if (IsItemOn(context, shift.item))
                OffsetRect(&shifted, shift.dx, shift.dy);
        }
        if (PtInRect(&shifted, point)) {
            rectangle = shifted;
            return &region;
        }
    }
    return nullptr;
}

std::optional<PrinterPictureHit> HitPrinterPicture(PrinterContext& context, PageState& page, POINT point) {
    for (const TrayRegions& tray : TrayPictureRegions()) {
        if (FindEnabledCombo(page, tray.comboId) == nullptr)
            continue;
        PrinterPictureHit hit;
        hit.region = FindPictureRegionAt(context, hit.rectangle, point, tray.regions);
        if (hit.region != nullptr) {
            hit.comboId = tray.comboId;
            return hit;
        }
    }
    return std::nullopt;
}

void ClickPrinterPicture(PrinterContext& context, PageState& page, POINT point) {
    for (const TrayRegions& tray : TrayPictureRegions()) {
        // A greyed tray combo is not changed behind the user's back by a click on the picture.
        if (FindEnabledCombo(page, tray.comboId) == nullptr)
            continue;
        RECT rectangle{};
        const PictureRegion* region = FindPictureRegionAt(context, rectangle, point, tray.regions);
        if (region == nullptr)
            continue;
        SelectComboEntryByValue(context, page, tray.comboId, region->value);
        PostMessageW(page.window, WM_PAINT, 0, 0);
        PostMessageW(GetParent(page.window), PSM_CHANGED, reinterpret_cast<WPARAM>(page.window), 0);
    }
}

ControlState* FindClickTarget(PrinterContext& context, PageState& page, ControlState& control,
                              PageState*& targetPage) {
    targetPage = &page;
    const std::uint16_t linked = control.record->linkedControl;
    if (linked == 0)
        return &control;
    if (ControlState* target = FindControlState(page, linked))
        return target;
    if (auto [other, target] = FindControlOnAnyPage(context, linked); target != nullptr) {
        targetPage = other;
        return target;
    }
    // No control has the id: it names a symbol, and the click moves on to its next choice.
    for (PageState& other : Sheet(context).pages) {
        if (std::optional<ControlState*> target = FindNextChoice(context, other, linked)) {
            targetPage = &other;
            return *target;
        }
    }
    return nullptr;
}

}  // namespace kelm::ui
