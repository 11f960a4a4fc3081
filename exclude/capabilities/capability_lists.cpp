// The capability answers that are lists of values or names.
#include <algorithm>
#include <array>
#include <vector>

#include "api/item_services.h"
#include "capabilities/capability_dispatch.h"
#include "capabilities/capability_handlers.h"
#include "capabilities/value_lists.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/options/option_access.h"
#include "model/rules/rule_queries.h"
#include "settings/capabilities/device_capabilities.h"
#include "settings/capabilities/option_value_walk.h"
#include "settings/environment/registry_settings.h"
#include "settings/takein/environment_setters.h"

namespace kelm {
namespace {

using capabilities::StoreEntry;

// Modes of ListValueNamesByMap.
constexpr std::uint32_t kCodeIsString = 1;
// kdmDriverType of the export build, which has no choice of emulation.
constexpr std::uint8_t kExportDriver = 1;
// The scale types that scale the page: by percent, to a paper, or to a size.
constexpr std::array<std::int32_t, 3> kScalingTypes{1, 2, 3};
// Inserted-sheet kinds listed when the kind has no option of its own: printed, then the end mark.
constexpr std::array<std::uint32_t, 2> kDefaultSheetKinds{1, 0};
constexpr std::uint32_t kSheetKindsEnd = 0;
// Fold types: none alone, or none and the three folds of the folding unit.
constexpr std::array<std::uint32_t, 4> kFoldTypes{0, 1, 2, 3};
// The toner-save places of capability 274 and the dialog each stands for.
constexpr std::int32_t kTonerSaveOnQualityPage = 1;

std::uint16_t NameWidth(NameSource source) {
    return source == NameSource::Bins ? KELM_NAME_SHORT : KELM_NAME_LONG;
}

template <std::size_t N>
std::int32_t WriteFixedList(void* buffer, const std::array<std::uint32_t, N>& entries, std::size_t count) {
    if (buffer != nullptr) {
        for (std::size_t index = 0; index < count; ++index)
            StoreEntry(buffer, index, entries[index]);
    }
    return static_cast<std::int32_t>(count);
}

}  // namespace

std::int32_t AnswerCommandValues(ApiContext& api, const CapabilityRow& row, void* buffer) {
    return ListItemValues(api, ValueBuffer(buffer), row.item);
}

std::int32_t AnswerCommandValueNames(ApiContext& api, const CapabilityRow& row, void* buffer) {
    const auto source = static_cast<NameSource>(row.argument);
    return ListItemValueNames(api, NameBuffer(buffer), row.item, NameWidth(source), source);
}

std::int32_t AnswerEnabledValues(ApiContext& api, const CapabilityRow& row, void* buffer) {
    return ListEnabledValueIds(api, SignedValueBuffer(buffer), row.item);
}

std::int32_t AnswerNamesByMap(ApiContext& api, const CapabilityRow& row, void* buffer) {
    return ListValueNamesByMap(api, NameBuffer(buffer), row.item, KELM_NAME_LONG, row.argument);
}

std::int32_t AnswerChoicesBehind(ApiContext& api, const CapabilityRow& row, void* buffer) {
    if (AskCapability(api, row.argument) == 0)
        return 0;
    return std::max(ListEnabledValueIds(api, SignedValueBuffer(buffer), row.item), 0);
}

std::int32_t AnswerPaperCodes(ApiContext& api, const CapabilityRow& row, void* buffer) {
    return CollectShortCodes(api, ValueBuffer(buffer), row.item, ListPaperCodeList);
}

std::int32_t AnswerPaperNames(ApiContext& api, const CapabilityRow& row, void* buffer) {
    return CollectWideNames(api, NameBuffer(buffer), KELM_NAME_LONG, row.item, ListPaperNameList);
}

std::int32_t AnswerPaperSizes(ApiContext& api, const CapabilityRow& row, void* buffer) {
    return ListPaperSizes(*api.context, static_cast<PaperSizePoint*>(buffer), row.item);
}

// The job types depend on whether the job-merge application is installed; the environment byte
// that says so stays refreshed.
std::int32_t AnswerJobTypes(ApiContext& api, const CapabilityRow& row, void* buffer) {
    if (IsCompanionAppInstalled(static_cast<int>(CompanionApp::JobBinding)))
        SetDrenkollInstalledOn(*api.context);
    else
        SetDrenkollInstalledOff(*api.context);
    return ListEnabledValueIds(api, SignedValueBuffer(buffer), row.item);
}

std::int32_t AnswerScaleOffered(ApiContext& api, const CapabilityRow& row, void*) {
    const std::int32_t count = ListEnabledValueIds(api, nullptr, row.item);
    if (count <= 0)
        return 0;
    std::vector<std::int32_t> types(static_cast<std::size_t>(count));
    const std::int32_t taken = std::clamp(ListEnabledValueIds(api, types.data(), row.item), 0, count);
    const auto end = types.begin() + taken;
    return std::find_first_of(types.begin(), end, kScalingTypes.begin(), kScalingTypes.end()) != end ? 1 : 0;
}

std::int32_t AnswerEmulations(ApiContext& api, const CapabilityRow& row, void* buffer) {
    if (api.context->model.driverType == kExportDriver) {
        SetApiError(api, KELM_ERROR_NOT_AVAILABLE);
        return kNoCapabilityList;
    }
    return ListEnabledValueIds(api, SignedValueBuffer(buffer), row.item);
}

std::int32_t AnswerResolutions(ApiContext& api, const CapabilityRow&, void* buffer) {
    return ListResolutionCodes(api, ValueBuffer(buffer));
}

// The kinds of inserted sheet, ended by a 0 entry.
std::int32_t AnswerInsertedSheetKinds(ApiContext& api, const CapabilityRow& row, void* buffer) {
    if (AskCapability(api, KELM_CAP_INSERTED_SHEET) == 0)
        return 0;
    PrinterContext& context = *api.context;
    const OptionNode* node = GetOptionNode(context, row.item);
    if (node == nullptr || IsValueHidden(context, node, 0))
        return WriteFixedList(buffer, kDefaultSheetKinds, kDefaultSheetKinds.size());
    const std::int32_t count = ListEnabledValueIds(api, SignedValueBuffer(buffer), row.item);
    if (count < 0)
        return kNoCapabilityList;
    if (buffer != nullptr)
        StoreEntry(buffer, static_cast<std::size_t>(count), kSheetKindsEnd);
    return count + 1;
}

std::int32_t AnswerFoldTypes(ApiContext& api, const CapabilityRow& row, void* buffer) {
    const bool foldingUnit = GetItemValue(*api.context, row.item) != 0;
    return WriteFixedList(buffer, kFoldTypes, foldingUnit ? kFoldTypes.size() : 1);
}

// The toner-save levels of the dialog that offers toner save: its choices when the level is on
// the same dialog, else the one level that stands.
std::int32_t AnswerTonerSaveLevels(ApiContext& api, const CapabilityRow& row, void* buffer) {
    const std::int32_t place = AskCapability(api, KELM_CAP_TONER_SAVE_PLACE);
    if (place <= 0)
        return 0;
    const std::uint16_t dialog =
        place == kTonerSaveOnQualityPage ? Dialog::KLX_IDD_PRINTQUALITY : Dialog::KLX_IDD_DIALOG_USER_OTHERS;
    if (IsItemOnDialog(api, row.item, dialog))
        return ListEnabledValueIds(api, SignedValueBuffer(buffer), row.item);
    if (buffer != nullptr)
        StoreEntry(buffer, 0, GetItemValue(*api.context, row.item));
    return 1;
}

std::int32_t AnswerIntentNames(ApiContext& api, const CapabilityRow& row, void* buffer) {
    if (AskCapability(api, KELM_CAP_COLOR_MATCHING) == 0)
        return 0;
    return ListValueNamesByMap(api, NameBuffer(buffer), row.item, KELM_NAME_LONG, kCodeIsString);
}

}  // namespace kelm
