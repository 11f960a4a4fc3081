#include "model/derived/derived_items.h"

#include <algorithm>
#include <array>
#include <optional>

#include "kelm/model_ids.h"
#include "model/derived/finishing.h"
#include "model/derived/fold_rules.h"
#include "model/derived/page_size_limit.h"
#include "model/derived/paper_sources.h"
#include "model/items/item_access.h"
#include "model/items/paper_fit.h"

namespace kelm {
namespace {

constexpr std::uint16_t kItemIdMask = 0xffff;
// Values of the sheet-orientation flag.
constexpr std::uint32_t kTurnedSheet = 1;
constexpr std::uint32_t kUnturnedSheet = 0;

// The same-size items and the tray each asks about.
struct TrayItem {
    ItemId item;
    std::int16_t tray;
};
constexpr std::array<TrayItem, 11> kSameSizeItems{{
    {Item::KLX_SameSizeAuto, TrayCode::Auto},
    {Item::KLX_SameSizeTray1, TrayCode::Tray1},
    {Item::KLX_SameSizeTray2, TrayCode::Tray2},
    {Item::KLX_SameSizeTray3, TrayCode::Tray3},
    {Item::Derived725, TrayCode::MassTray4},
    {Item::Derived726, TrayCode::LargeCapacity},
    {Item::Derived727, TrayCode::Manual},
    {Item::KLX_SameSizeMassTray4, TrayCode::MassTray4},
    {Item::KLX_SameSizeMassTray5, TrayCode::MassTray5},
    {Item::KLX_SameSizeMassTray6, TrayCode::MassTray6},
    {Item::KLX_SameSizeTray7, TrayCode::Tray7},
}};

// The same-paper items and the item holding the tray each compares with the main source.
struct TraySettingItem {
    ItemId item;
    ItemId traySetting;
};
constexpr std::array<TraySettingItem, 5> kSamePaperItems{{
    {Item::KLX_SamePaperCoverSrcTray, Item::kdmCoverInputTray},
    {Item::KLX_SamePaperMarkSrcTray, Item::kdmMPInputTray},
    {Item::KLX_SamePaperBackCoverSrcTray, Item::kdmBackCoverInputTray},
    {Item::KLX_SamePaperChapterSrcTray, Item::wdmChapterTray},
    {Item::KLX_SamePaperReverseCoverSrcTray, Item::kdmReverseCoverInputTray},
}};

// Items whose ini key is probed for absence before the text is read.
constexpr std::array<ItemId, 1> kAbsentKeyProbeItems{Item::kdmCopyProtectChar};

std::int16_t EffectivePaper(const PrinterContext& context) {
    return static_cast<std::int16_t>(GetEffectiveOutputPaperSize(context));
}

bool SamePaperAsSource(const PrinterContext& context, ItemId traySetting) {
    const auto tray = static_cast<std::int16_t>(GetItemValue(context, traySetting));
    const std::optional<TrayPaper> loaded = GetTrayPaper(context, tray);
    if (!loaded)
        return false;
    return SelectedTrayHoldsPaper(context, static_cast<std::int16_t>(loaded->paper), loaded->orientation);
}

std::optional<std::uint32_t> EvaluateTrayItem(ItemId item, const PrinterContext& context) {
    for (const TrayItem& sameSize : kSameSizeItems) {
        if (sameSize.item == item)
            return TrayHasPaperSize(context, sameSize.tray, EffectivePaper(context));
    }
    for (const TraySettingItem& samePaper : kSamePaperItems) {
        if (samePaper.item == item)
            return SamePaperAsSource(context, samePaper.traySetting);
    }
    return std::nullopt;
}

std::optional<std::uint32_t> EvaluateSheetItem(ItemId item, const PrinterContext& context) {
    switch (item) {
        case Item::KLX_PrintPaperOrient:
            return GetPrintPaperOrient(context);
        case Item::KLX_ForceFeedPort:
            return GetForcedFeedDirection(context) == ForcedFeed::Portrait;
        case Item::KLX_ForceFeedLand:
            return GetForcedFeedDirection(context) == ForcedFeed::Landscape;
        case Item::KLX_ResolutionOverCheck:
            return CheckPageSizeLimit(context);
        case Item::Derived742:
            return UsesStandardPaperFit(context);
        case Item::KLX_FoldPaperTypeOneselfandNotDouble:
            return GetFoldClass(context, EffectivePaper(context)) == FoldClass::AloneNotDoubled;
        case Item::KLX_FoldPaperTypeOneselfandDouble:
            return GetFoldClass(context, EffectivePaper(context)) == FoldClass::AloneAndDoubled;
        case Item::KLX_FoldPaperTypeNotOneselfandDouble:
            return GetFoldClass(context, EffectivePaper(context)) == FoldClass::OnlyDoubled;
        case Item::KLX_FoldRightLeft:
            return EvaluateFoldItem(context, kTurnedSheet);
        case Item::KLX_FoldBottom:
            return EvaluateFoldItem(context, kUnturnedSheet);
    }
    return std::nullopt;
}

bool IsDerivedRange(ItemId item) { return item >= Item::Derived624 && item <= Item::Derived751; }

}  // namespace

std::uint32_t EvaluateDerivedItem(ItemId item, const PrinterContext& context) {
    const auto id = static_cast<ItemId>(item & kItemIdMask);
    if (!IsDerivedRange(id))
        return 0;
    if (std::optional<std::uint32_t> value = EvaluateSheetItem(id, context))
        return *value;
    if (std::optional<std::uint32_t> value = EvaluateTrayItem(id, context))
        return *value;
    return EvaluateFinishingItem(context, id).value_or(0);
}

std::uint32_t EvaluateJobTypeItem(const PrinterContext& context, ItemId item) {
    if (item != Item::wdmJudgeHookUcf90)
        return 0;
    const auto copies = static_cast<std::int16_t>(GetItemValue(context, Item::dmCopies));
    const auto cycle = static_cast<std::int16_t>(GetItemValue(context, Item::kdmSeparationSheetCycle));
    return copies < cycle ? 1 : 0;
}

void SetSeparationCycleFromCopies(PrinterContext& context) {
    const auto copies = static_cast<std::int16_t>(GetItemValue(context, Item::dmCopies));
    if (copies > 0)
        SetItemValue(context, Item::kdmSeparationSheetCycle, static_cast<std::uint32_t>(copies));
}

bool NeedsAbsentKeyProbe(ItemId item) {
    return item != 0 && std::ranges::find(kAbsentKeyProbeItems, item) != kAbsentKeyProbeItems.end();
}

}  // namespace kelm
