#include "model/derived/fold_rules.h"

#include <algorithm>
#include <array>
#include <span>

#include "kelm/model_ids.h"
#include "model/derived/paper_sources.h"
#include "model/items/item_access.h"
#include "model/items/paper_fit.h"

namespace kelm {
namespace {

struct FoldClassRow {
    std::int16_t paper;
    std::uint8_t foldClass;
};

constexpr std::uint8_t kAloneNotDoubled = FoldClass::AloneNotDoubled;
constexpr std::uint8_t kAloneAndDoubled = FoldClass::AloneAndDoubled;
constexpr std::uint8_t kOnlyDoubled = FoldClass::OnlyDoubled;
constexpr std::uint8_t kNotFolded = FoldClass::NotFolded;

constexpr auto kFoldClasses = [] {
    std::array<FoldClassRow, 35> rows{{
        {PaperCode::A3, kAloneNotDoubled},
        {PaperCode::B4, kAloneNotDoubled},
        {PaperCode::Dlt, kAloneNotDoubled},
        {PaperCode::Legal, kAloneNotDoubled},
        {PaperCode::A4, kAloneAndDoubled},
        {PaperCode::Letter, kAloneAndDoubled},
        {PaperCode::Hlt, kOnlyDoubled},
        {PaperCode::A5, kOnlyDoubled},
        {PaperCode::B5, kOnlyDoubled},
        {PaperCode::A6, kOnlyDoubled},
        {PaperCode::B6, kOnlyDoubled},
        {PaperCode::Postcard, kOnlyDoubled},
        {PaperCode::DoublePostcard, kOnlyDoubled},
        {PaperCode::Executive, kOnlyDoubled},
        {PaperCode::F, kOnlyDoubled},
        {PaperCode::Foolscap, kOnlyDoubled},
        {PaperCode::Folio, kOnlyDoubled},
        {PaperCode::K8, kOnlyDoubled},
        {PaperCode::K16, kOnlyDoubled},
        {PaperCode::CustomEntered, kOnlyDoubled},
        {PaperCode::CustomOutput, kOnlyDoubled},
    }};
    std::size_t next = 21;
    for (std::int16_t custom = PaperCode::StoredCustom1; custom <= PaperCode::StoredCustom10; ++custom)
        rows[next++] = {custom, kOnlyDoubled};
    return rows;
}();

// kdmMachineID of the models with a folding unit.
constexpr std::uint32_t kFoldModelA = 144;
constexpr std::uint32_t kFoldModelB = 158;
constexpr std::uint32_t kFoldModelC = 169;

constexpr std::array<std::int16_t, 7> kFoldTraysAC{
    TrayCode::Tray1,     TrayCode::Tray2,     TrayCode::Tray3, TrayCode::MassTray4,
    TrayCode::MassTray5, TrayCode::MassTray6, TrayCode::Tray7};
constexpr std::array<std::int16_t, 5> kFoldTraysB{TrayCode::Tray1, TrayCode::Tray2, TrayCode::Tray3,
                                                  TrayCode::MassTray4, TrayCode::LargeCapacity};

std::uint32_t MachineId(const PrinterContext& context) { return GetItemValue(context, Item::kdmMachineID); }

bool HasFoldTables(const PrinterContext& context) {
    const std::uint32_t model = MachineId(context);
    return model == kFoldModelA || model == kFoldModelB || model == kFoldModelC;
}

std::span<const std::int16_t> FoldTrays(const PrinterContext& context) {
    const std::uint32_t model = MachineId(context);
    if (model == kFoldModelA || model == kFoldModelC)
        return kFoldTraysAC;
    if (model == kFoldModelB)
        return kFoldTraysB;
    return {};
}

std::int16_t ReadSigned16(const PrinterContext& context, ItemId item) {
    return static_cast<std::int16_t>(GetItemValue(context, item));
}

bool IsOne(const PrinterContext& context, ItemId item) { return GetItemValue(context, item) == 1; }

// A tray that feeds the job from the manual tray while its function is on.
struct FedTray {
    ItemId tray;
    ItemId function;
};
constexpr std::array<FedTray, 4> kFunctionTrays{{
    {Item::kdmCoverInputTray, Item::kdmFuncSelectCover},
    {Item::kdmMPInputTray, Item::kdmFuncSelectMark},
    {Item::kdmBackCoverInputTray, Item::kdmFuncSelectBack},
    {Item::kdmReverseCoverInputTray, Item::kdmFuncSelectReverseCover},
}};
constexpr std::array<ItemId, 8> kChapterTrays{
    Item::wdmChapterTray,     Item::wdmChapterUseTray1, Item::wdmChapterUseTray2, Item::wdmChapterUseTray3,
    Item::wdmChapterUseTray4, Item::wdmChapterUseTray5, Item::wdmChapterUseTray6, Item::wdmChapterUseTray7};

}  // namespace

std::uint8_t GetFoldClass(const PrinterContext& context, std::int16_t paper) {
    if (!HasFoldTables(context))
        return kNotFolded;
    const auto row = std::ranges::find(kFoldClasses, paper, &FoldClassRow::paper);
    return row == kFoldClasses.end() ? kNotFolded : row->foldClass;
}

bool FoldTrayHoldsPaper(const PrinterContext& context, std::int16_t paper, std::uint32_t orientation) {
    return std::ranges::any_of(FoldTrays(context), [&](std::int16_t tray) {
        const std::optional<TrayPaper> loaded = GetTrayPaper(context, tray);
        return loaded && loaded->paper == static_cast<std::uint16_t>(paper) &&
               loaded->orientation == orientation;
    });
}

bool FoldTrayHoldsClass(const PrinterContext& context, std::uint8_t foldClass, std::uint32_t orientation) {
    return std::ranges::any_of(FoldTrays(context), [&](std::int16_t tray) {
        const std::optional<TrayPaper> loaded = GetTrayPaper(context, tray);
        return loaded && GetFoldClass(context, static_cast<std::int16_t>(loaded->paper)) == foldClass &&
               loaded->orientation == orientation;
    });
}

bool IsFoldFeedPossible(const PrinterContext& context) {
    if (ReadSigned16(context, Item::dmDefaultSource) == TrayCode::Manual)
        return false;
    for (const FedTray& fed : kFunctionTrays) {
        if (ReadSigned16(context, fed.tray) == TrayCode::Manual && IsOne(context, fed.function))
            return false;
    }
    if (!IsOne(context, Item::kdmFuncSelectChapter))
        return true;
    return std::ranges::none_of(kChapterTrays,
                                [&](ItemId tray) { return ReadSigned16(context, tray) == TrayCode::Manual; });
}

bool EvaluateFoldItem(const PrinterContext& context, std::uint32_t orientation) {
    if (!IsFoldFeedPossible(context))
        return false;
    const auto paper = static_cast<std::int16_t>(GetEffectiveOutputPaperSize(context));
    const bool sheetMatches = GetPrintPaperOrient(context) == orientation;
    switch (GetFoldClass(context, paper)) {
        case kAloneNotDoubled:
            return sheetMatches && FoldTrayHoldsPaper(context, paper, 0);
        case kAloneAndDoubled:
            return sheetMatches ? FoldTrayHoldsPaper(context, paper, 0)
                                : FoldTrayHoldsClass(context, kAloneNotDoubled, 0);
        case kOnlyDoubled:
            return FoldTrayHoldsClass(context, kAloneNotDoubled, 0) ||
                   FoldTrayHoldsClass(context, kAloneAndDoubled, 0);
    }
    return false;
}

}  // namespace kelm
