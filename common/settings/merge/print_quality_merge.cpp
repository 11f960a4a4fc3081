// The print-quality step of the merge: the requested resolution, made one the destination
// resolution offers, within the page-size limit.
#include <windows.h>

#include <optional>

#include "kelm/model_ids.h"
#include "model/devmode/public_fields.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/extensions/settings_snapshots.h"
#include "model/items/item_access.h"
#include "model/options/option_access.h"
#include "settings/capabilities/resolution_codes.h"
#include "settings/merge/field_options.h"
#include "settings/merge/public_fields.h"
#include "settings/paper/page_size_check.h"
#include "settings/stored_lists/quality_sets.h"
#include "settings/validation/public_field_validators.h"
#include "settings/validation/value_validation.h"

namespace kelm {
namespace {

constexpr std::uint32_t kUserMacroOn = 1;  // kdmUseUserMacro

// Asks the page extensions for a usable value in place of `value`, refused for `row`'s item.
std::int32_t AskReplacement(PrinterContext& context, std::span<std::uint8_t> current, const ItemRow* row,
                            std::int32_t value) {
    ResolutionRequest request{current, row, value};
    BroadcastPageEvent(context, MergeEvent::ReplaceResolution, &request);
    return request.value;
}

// A row that carries an item, or null.
const ItemRow* ItemRowOf(const PrinterContext& context, ItemId item) {
    const ItemRow* row = FindItemRow(context, item);
    return row != nullptr && row->id != 0 ? row : nullptr;
}

void TakeRequestedQuality(PrinterContext& context, std::span<std::uint8_t> current,
                          std::span<const std::uint8_t> incoming) {
    const std::int16_t requested = PublicField::PrintQuality.Get(incoming);
    if (IsResolutionKeyword(requested, context)) {
        ResetPublicField(context, current, Item::dmPrintQuality, PublicField::PrintQuality,
                         context.model.defaultPrintQuality);
    } else if (IsValidPrintQuality(requested, context)) {
        PublicField::PrintQuality.Set(current, requested);
    } else if (const ItemRow* row = ItemRowOf(context, Item::kdmDstResolutionW)) {
        SetItemValue(context, Item::dmPrintQuality,
                     static_cast<std::uint32_t>(AskReplacement(context, current, row, requested)));
    } else {
        PublicField::PrintQuality.Set(current, context.model.defaultPrintQuality);
    }
}

// The resolution code of kdmDstResolutionBoth for the source resolution `dpi`: the current code
// while a user quality set holds it, else the first code of that x resolution the description
// offers, else `dpi` itself (which no code has).
std::uint32_t ResolutionCodeFor(PrinterContext& context, const ItemRow* codeRow, std::uint32_t dpi) {
    const std::uint32_t current = GetItemValue(context, Item::kdmDstResolutionBoth);
    if (GetItemValue(context, Item::kdmUseUserMacro) == kUserMacroOn) {
        const ResolutionRow* row = FindResolutionRow(current);
        if (row != nullptr && row->xDpi == dpi)
            return current;
    }
    std::uint32_t code = FindResolutionCodeByDpi(dpi);
    if (code == 0)
        return 0;
    for (; code != 0; code = FindNextResolutionCode(dpi, code)) {
        if (IsValueOffered(context, codeRow, Item::kdmDstResolutionBoth, code))
            return code;
    }
    return dpi;
}

// The source resolution must be one the destination resolution item offers; the page extensions
// may name another, which then becomes the source resolution.
void CheckDestinationResolution(PrinterContext& context, std::span<std::uint8_t> current) {
    const auto dpi = static_cast<std::uint32_t>(PublicField::PrintQuality.Get(current));
    const bool byCode = GetOptionType(context, Item::kdmDstResolutionW) == UiType::Numeric;
    const ItemId checked = byCode ? Item::kdmDstResolutionBoth : Item::kdmDstResolutionW;
    const ItemRow* row = ItemRowOf(context, checked);
    if (row == nullptr)
        return;
    const std::uint32_t value = byCode ? ResolutionCodeFor(context, row, dpi) : dpi;
    if (IsValueOffered(context, row, checked, value))
        return;
    const auto answer =
        static_cast<std::uint32_t>(AskReplacement(context, current, row, static_cast<std::int32_t>(value)));
    if (!byCode) {
        SetItemValue(context, Item::dmPrintQuality, answer);
    } else if (const ResolutionRow* resolution = FindResolutionRow(answer)) {
        SetItemValue(context, Item::dmPrintQuality, resolution->xDpi);
    }
}

// A user quality set selected in a prompting document-properties call brings its own
// resolution, which the set's file holds and the DEVMODE may not.
void TakeQualitySetResolution(PrinterContext& context, std::span<std::uint8_t> current) {
    constexpr std::uint32_t kPromptingProperties = TakeInFlag::DocumentProperties | TakeInFlag::Prompt;
    if ((context.work.takeInFlags & kPromptingProperties) != kPromptingProperties)
        return;
    const std::optional<int> entry = GetUserQualityEntry(context);
    if (!entry)
        return;
    const std::int16_t requested = PublicField::PrintQuality.Get(current);
    PushSettingsSnapshot(context);
    ApplyQualitySetByIndex(context, *entry);
    const auto resolution = static_cast<std::int16_t>(GetItemValue(context, Item::kdmDstResolutionW));
    PopSettingsSnapshot(context, true);
    if (resolution != requested)
        SetItemValue(context, Item::dmPrintQuality, static_cast<std::uint16_t>(resolution));
}

}  // namespace

void MergePrintQuality(std::span<std::uint8_t> current, std::span<const std::uint8_t> incoming,
                       PrinterContext& context) {
    TakeRequestedQuality(context, current, incoming);
    CheckDestinationResolution(context, current);
    TakeQualitySetResolution(context, current);
    // A page beyond the raster limit prints at the model's default resolution. Settings-file
    // fix-ups keep the file's resolution.
    if ((context.work.takeInFlags & TakeInFlag::SettingsFileFixUps) == 0 &&
        !CheckPageSizeLimit(context, current, PageSizeRecompute::FromSource))
        SetItemValue(context, Item::dmPrintQuality, context.model.defaultPrintQuality);
    SetDevmodeFieldBits(current, DM_PRINTQUALITY);
}

}  // namespace kelm
