#include "model/derived/paper_sources.h"

#include <algorithm>
#include <array>
#include <span>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"

namespace kelm {
namespace {

constexpr std::int16_t kPortrait = 1;  // dmOrientation
constexpr std::uint32_t kNupTypeFirstGrid = 1;
constexpr std::uint32_t kNupTypeLastGrid = 18;
constexpr std::uint32_t kDuplexTypeLastUnturned = 16;

// The items that describe one tray; a lock of 0 means the tray has none.
struct TrayItems {
    ItemId paper;
    ItemId orientation;
    ItemId lock;
};

constexpr TrayItems kTray1{Item::kdmTray1Paper, Item::kdmTrayOrient0, Item::kdmTrayLock0};
constexpr TrayItems kTray2{Item::kdmTray2Paper, Item::kdmTrayOrient1, Item::kdmTrayLock1};
constexpr TrayItems kTray3{Item::kdmTray3Paper, Item::kdmTrayOrient2, Item::kdmTrayLock2};
constexpr TrayItems kMassTray4{Item::kdmTray4Paper, Item::kdmTrayOrient3, Item::kdmTrayLock3};
constexpr TrayItems kMassTray5{Item::kdmTray5Paper, Item::kdmTrayOrient4, Item::kdmTrayLock4};
constexpr TrayItems kMassTray6{Item::kdmTray6Paper, Item::kdmTrayOrient5, Item::kdmTrayLock5};
constexpr TrayItems kTray7{Item::kdmTray7Paper, Item::kdmTrayOrient6, Item::kdmTrayLock6};
constexpr TrayItems kLargeCapacity{Item::kdmTray26PaperLCT1, Item::kdmTrayOrient25, Item::kdmTrayLock25};
constexpr TrayItems kManualTray{Item::kdmTray28PaperManual, Item::kdmTrayOrient27, Item::kdmTrayLock27};
constexpr TrayItems kMultiTray{Item::kdmTray29PaperMulti, Item::kdmTrayOrient28, Item::kdmTrayLock28};
constexpr TrayItems kCoverFeeder{Item::kdmTray30PaperExt1, Item::kdmTrayOrient29, 0};

// Models whose mass tray 5 has items of its own; the others share the large-capacity tray's.
constexpr std::array<std::uint8_t, 4> kOwnMassTray5Models{140, 144, 150, 169};
// Models that always carry a manual tray.
constexpr std::array<std::uint8_t, 4> kManualTrayModels{143, 147, 149, 157};
constexpr std::array<std::uint8_t, 10> kAutoSourceModels{138, 142, 144, 146, 149, 150, 151, 157, 158, 169};
// Models that keep automatic selection only in their export form.
constexpr std::array<std::uint8_t, 2> kExportAutoSourceModels{145, 148};
constexpr std::uint8_t kExportDriver = 1;

bool Contains(std::span<const std::uint8_t> models, std::uint8_t model) {
    return std::ranges::find(models, model) != models.end();
}

bool IsOn(const PrinterContext& context, ItemId item) { return GetItemValue(context, item) != 0; }

std::int16_t ReadSigned16(const PrinterContext& context, ItemId item) {
    return static_cast<std::int16_t>(GetItemValue(context, item));
}

bool HasManualTray(const PrinterContext& context) {
    return Contains(kManualTrayModels, context.model.modelCode) ||
           IsOn(context, Item::kdmSourceOptionTypeManual);
}

const TrayItems& MassTray5(const PrinterContext& context) {
    return Contains(kOwnMassTray5Models, context.model.modelCode) ? kMassTray5 : kLargeCapacity;
}

// The tray behind a single tray code; for the manual code the manual tray or else the multi tray.
const TrayItems* FindTray(const PrinterContext& context, std::int16_t tray) {
    switch (tray) {
        case TrayCode::Tray1:
            return &kTray1;
        case TrayCode::Tray2:
            return &kTray2;
        case TrayCode::Tray3:
            return &kTray3;
        case TrayCode::MassTray4:
            return &kMassTray4;
        case TrayCode::MassTray5:
            return &MassTray5(context);
        case TrayCode::MassTray6:
            return &kMassTray6;
        case TrayCode::Tray7:
            return &kTray7;
        case TrayCode::LargeCapacity:
            return &kLargeCapacity;
        case TrayCode::Manual:
            if (HasManualTray(context))
                return &kManualTray;
            return IsOn(context, Item::kdmSourceOptionTypeMulti) ? &kMultiTray : nullptr;
    }
    return nullptr;
}

// The trays that automatic selection may choose, in its order.
struct AutoTrays {
    std::array<const TrayItems*, 10> trays{};
    std::size_t count = 0;
    std::span<const TrayItems* const> view() const { return std::span(trays).first(count); }
};

AutoTrays UsableAutoTrays(const PrinterContext& context) {
    AutoTrays result;
    auto add = [&](const TrayItems& tray) {
        if (!IsOn(context, tray.lock))
            result.trays[result.count++] = &tray;
    };
    for (const TrayItems* tray :
         {&kTray1, &kTray2, &kTray3, &kMassTray4, &MassTray5(context), &kMassTray6, &kTray7})
        add(*tray);
    if (IsOn(context, Item::kdmSourceOptionTypeLCT1))
        add(kLargeCapacity);
    if (IsOn(context, Item::kdmSourceOptionTypeMulti))
        add(kMultiTray);
    if (HasManualTray(context))
        add(kManualTray);
    return result;
}

bool HoldsPaper(const PrinterContext& context, const TrayItems& tray, std::int16_t paper) {
    return static_cast<std::uint16_t>(GetItemValue(context, tray.paper)) == paper;
}

std::uint32_t OrientationOf(const PrinterContext& context, const TrayItems& tray) {
    return IsOn(context, tray.orientation) ? 1 : 0;
}

bool HoldsPaperTurned(const PrinterContext& context, const TrayItems& tray, std::int16_t paper,
                      std::uint32_t orientation) {
    return HoldsPaper(context, tray, paper) && OrientationOf(context, tray) == orientation;
}

std::uint32_t FeedFlagOf(const PrinterContext& context, const TrayItems& tray, std::int16_t paper) {
    if (!HoldsPaper(context, tray, paper))
        return 0;
    return OrientationOf(context, tray) ? FeedFlag::OrientationOn : FeedFlag::OrientationOff;
}

}  // namespace

std::uint32_t GetPrintPaperOrient(const PrinterContext& context) {
    const bool portrait = ReadSigned16(context, Item::dmOrientation) == kPortrait;
    const std::uint32_t nupType = static_cast<std::uint16_t>(GetItemValue(context, Item::kdmNUPType));
    const bool gridNup = GetItemValue(context, Item::kdmFuncSelectNup) == 1 && nupType >= kNupTypeFirstGrid &&
                         nupType <= kNupTypeLastGrid;
    const bool turnedDuplex = GetItemValue(context, Item::kdmFuncSelectDuplex) == 1 &&
                              GetItemValue(context, Item::kdmDuplexType) > kDuplexTypeLastUnturned;
    if (gridNup || turnedDuplex)
        return portrait ? 1 : 0;
    return portrait ? 0 : 1;
}

bool TrayHoldsPaper(const PrinterContext& context, std::int16_t tray, std::int16_t paper,
                    std::uint32_t orientation) {
    if (tray == TrayCode::Auto) {
        return std::ranges::any_of(UsableAutoTrays(context).view(), [&](const TrayItems* candidate) {
            return HoldsPaperTurned(context, *candidate, paper, orientation);
        });
    }
    const TrayItems* items = FindTray(context, tray);
    return items && HoldsPaperTurned(context, *items, paper, orientation);
}

bool SourceHoldsPaper(const PrinterContext& context, std::int16_t paper, std::uint32_t orientation) {
    return TrayHoldsPaper(context, ReadSigned16(context, Item::dmDefaultSource), paper, orientation);
}

bool SelectedTrayHoldsPaper(const PrinterContext& context, std::int16_t paper, std::uint32_t orientation) {
    std::int16_t tray = ReadSigned16(context, Item::dmDefaultSource);
    if (tray == TrayCode::Auto && !ModelKeepsAutoSource(context))
        tray = TrayCode::Tray1;
    return TrayHoldsPaper(context, tray, paper, orientation);
}

bool ModelKeepsAutoSource(const PrinterContext& context) {
    const std::uint8_t model = context.model.modelCode;
    if (Contains(kAutoSourceModels, model))
        return true;
    return Contains(kExportAutoSourceModels, model) && context.model.driverType == kExportDriver;
}

std::uint32_t GetSourceFeedFlags(const PrinterContext& context, std::int16_t paper) {
    const std::int16_t tray = ReadSigned16(context, Item::dmDefaultSource);
    if (tray == TrayCode::Auto) {
        std::uint32_t flags = 0;
        for (const TrayItems* candidate : UsableAutoTrays(context).view())
            flags |= FeedFlagOf(context, *candidate, paper);
        return flags;
    }
    const TrayItems* items = FindTray(context, tray);
    return items ? FeedFlagOf(context, *items, paper) : 0;
}

bool TrayHasPaperSize(const PrinterContext& context, std::int16_t tray, std::int16_t paper) {
    if (tray == TrayCode::Auto) {
        return std::ranges::any_of(UsableAutoTrays(context).view(), [&](const TrayItems* candidate) {
            return HoldsPaper(context, *candidate, paper);
        });
    }
    const TrayItems* items = FindTray(context, tray);
    return items && HoldsPaper(context, *items, paper);
}

std::optional<TrayPaper> GetTrayPaper(const PrinterContext& context, std::int16_t tray) {
    const TrayItems* items = tray == TrayCode::CoverFeeder ? &kCoverFeeder : FindTray(context, tray);
    if (!items)
        return std::nullopt;
    return TrayPaper{static_cast<std::uint16_t>(GetItemValue(context, items->paper)),
                     OrientationOf(context, *items)};
}

}  // namespace kelm
