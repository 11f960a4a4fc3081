// The colour statuses: one adjustment for all objects or the one that the adjustment object
// names (colour mode, brightness, contrast, saturation, colour revision, rendering intent and
// colour-matching mode), the colour balance, and the colour-matching items that a capability
// offers.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "api/item_services.h"
#include "api/lookup_tables.h"
#include "capabilities/capability_dispatch.h"
#include "kelm/model_ids.h"
#include "kelmapi.h"
#include "model/items/item_access.h"
#include "status/status_handlers.h"

namespace kelm {
namespace {

// The get functions return this both for a null record and after filling one, so a caller can ask
// for the size first.
constexpr std::int32_t kRecordSize = 32;
// Needs more than the value test of its item: PassesAdjustRules also wants it listed by the
// capability and not aimed at text or graphics alone.
constexpr std::uint32_t kExtraColorMode = 255;
constexpr std::uint32_t kFirstColorProfileMode = 200;

// The capability that offers a status, for the statuses whose get and set need it.
struct OfferingCapability {
    std::uint32_t status;
    std::uint32_t capability;
};
// A row here gates both gets and SetColorMatchingItem at once. SetAdjustValue asks only in the
// cases of PassesAdjustRules, so another adjustment status added here needs a case there as well.
constexpr std::array<OfferingCapability, 5> kOfferingCapabilities{{
    {KELM_STATUS_COLOR_MATCHING, KELM_CAP_COLOR_MATCHING},
    {KELM_STATUS_ICM_TYPE, KELM_CAP_ICM_TYPES},
    {KELM_STATUS_ICM_INTENT, KELM_CAP_ICM_INTENTS},
    {KELM_STATUS_PRINTER_SIDE, KELM_CAP_PRINTER_SIDE},
    {KELM_STATUS_COLOR_MATCHING_MODE, KELM_CAP_COLOR_MATCHING_MODES},
}};

// True for a status without such a capability, else whether the capability is offered.
bool IsStatusOffered(ApiContext& api, std::uint32_t status) {
    const auto* found =
        std::find_if(kOfferingCapabilities.begin(), kOfferingCapabilities.end(),
                     [status](const OfferingCapability& row) { return row.status == status; });
    return found == kOfferingCapabilities.end() || IsCapabilityOffered(api, found->capability);
}

// The switch splits two statuses: the rendering intent can be set only while it is on, the
// colour-matching mode only while it is off.
bool IsColorMatchingOn(const PrinterContext& context) {
    return GetItemValue(context, Item::kdmColorMatching) != 0;
}

// Extends the sign, because items hold 32-bit unsigned values: -5 is stored as 0xFFFFFFFB, and
// Narrow turns that back into -5.
std::uint32_t Widen(std::int16_t value) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
}
// Keeps the low 16 bits, so an item value outside the range of a short wraps: 40000 reads as
// -25536.
std::int16_t Narrow(std::uint32_t value) {
    return static_cast<std::int16_t>(static_cast<std::int32_t>(value));
}

// Judges the value against the item as given, not against an object's variant of it.
bool Accepts(ApiContext& api, ItemId item, std::int16_t value) {
    return api::IsAccepted(api::CheckItemValue(api, item, Widen(value)));
}

// Colour-matching modes from 200 select a colour profile, which the option's own list does not
// hold: the option must exist, and the profile count judges the value.
bool AcceptsAdjustValue(ApiContext& api, const StatusRow& row, std::int16_t value) {
    // The check returns a reason, not just yes or no, so that NotOffered can be let through for
    // profile modes while other refusals still hold. Value 203 may pass here although the option
    // does not list it; PassesAdjustRules then requires at least four profiles.
    const api::ItemValueCheck check = api::CheckItemValue(api, row.mainItem, Widen(value));
    if (row.id == KELM_STATUS_COLOR_MATCHING_MODE &&
        value >= static_cast<std::int32_t>(kFirstColorProfileMode))
        return check == api::ItemValueCheck::NotOffered || api::IsAccepted(check);
    return api::IsAccepted(check);
}

// The colour modes that capability 61 lists now.
bool IsColorModeListed(ApiContext& api, std::uint32_t mode) {
    // Asks twice, first for the number of modes and then for the list. If the second answer
    // differs from the first, the list does not match the buffer's size and the mode counts as not
    // listed.
    const std::int32_t count = AskCapability(api, KELM_CAP_COLOR_MODES);
    if (count <= 0)
        return false;
    std::vector<std::uint32_t> modes(static_cast<std::size_t>(count));
    if (AskCapability(api, KELM_CAP_COLOR_MODES, modes.data()) != count)
        return false;
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

// The extra colour mode applies to all objects or to images only.
bool IsPerObjectForTextOrGraphics(const PrinterContext& context) {
    // Adjust mode 1 means that one object is adjusted on its own; in other modes the adjustment
    // object does not matter.
    return GetItemValue(context, Item::kdmAdjustMode) == 1 &&
           GetItemValue(context, Item::kdmAdjustObject) != static_cast<std::uint32_t>(AdjustObject::Image);
}

// The rules of one status beyond the value test of its item.
bool PassesAdjustRules(ApiContext& api, std::uint32_t status, std::int16_t value) {
    // Called after the value test and before anything is written. Statuses without a case have no
    // further rule.
    PrinterContext& context = *api.context;
    switch (status) {
        case KELM_STATUS_COLOR_MODE:
            return Widen(value) != kExtraColorMode ||
                   (IsColorModeListed(api, kExtraColorMode) && !IsPerObjectForTextOrGraphics(context));
        case KELM_STATUS_ICM_INTENT:
            return IsStatusOffered(api, status) && IsColorMatchingOn(context);
        case KELM_STATUS_COLOR_MATCHING_MODE:
            // The upper bound is exclusive: with three profiles the modes 200 to 202 pass and 203
            // is refused. Modes below 200 pass this bound and have been judged by the option's own
            // list.
            return IsStatusOffered(api, status) && !IsColorMatchingOn(context) &&
                   static_cast<std::int32_t>(value) <
                       static_cast<std::int32_t>(kFirstColorProfileMode) + CountColorProfiles(api);
        default:
            return true;
    }
}

std::int16_t ItemAsShort(const PrinterContext& context, ItemId item) {
    return Narrow(GetItemValue(context, item));
}

// The order is fixed: GetAdjustValue picks entries 0, 1 and 2 for its text, graphics and image
// fields, and GetColorBalance pairs them with its arrays by index.
constexpr std::array<std::uint32_t, 3> kObjects{static_cast<std::uint32_t>(AdjustObject::Text),
                                                static_cast<std::uint32_t>(AdjustObject::Graphics),
                                                static_cast<std::uint32_t>(AdjustObject::Image)};

// Red, green, blue, in the same order as the value arrays of the balance functions, which are
// matched to it by index.
constexpr std::array<ItemId, 3> kBalanceItems{Item::kdmColorBalanceR, Item::kdmColorBalanceG,
                                              Item::kdmColorBalanceB};

}  // namespace

// Both tests come before the write, so a refused value leaves the items untouched. The dispatcher
// takes 1 as done and anything else as refused.
std::int32_t SetAdjustValue(const StatusSetCall& call) {
    const auto& record = *static_cast<const KELM_ADJUST_VALUE_STATUS*>(call.record);
    const ItemId item = call.row.mainItem;
    if (!AcceptsAdjustValue(call.api, call.row, record.value) ||
        !PassesAdjustRules(call.api, call.row.id, record.value))
        return KELM_FAILED;
    PrinterContext& context = *call.api.context;
    // The value was checked against the row's main item but goes to the item that
    // ResolveAdjustItem picks, which depends on the context's current settings.
    SetItemValue(context, ResolveAdjustItem(context, item), Widen(record.value));
    return 1;
}

// Resolves the item in the same way as SetAdjustValue, so it compares the request with what the
// written item holds now and fails if that has moved.
std::int32_t CheckAdjustValue(const StatusSetCall& call) {
    const auto& record = *static_cast<const KELM_ADJUST_VALUE_STATUS*>(call.record);
    const PrinterContext& context = *call.api.context;
    return ItemAsShort(context, ResolveAdjustItem(context, call.row.mainItem)) == record.value ? 1
                                                                                               : KELM_FAILED;
}

std::int32_t GetAdjustValue(const StatusGetCall& call) {
    // Comes before the null test, so asking for the size of a status that is not offered fails
    // too.
    if (!IsStatusOffered(call.api, call.row.id))
        return KELM_FAILED;
    auto* record = static_cast<KELM_ADJUST_VALUE_STATUS*>(call.record);
    if (record == nullptr)
        return kRecordSize;
    const PrinterContext& context = *call.api.context;
    const ItemId item = call.row.mainItem;
    // Reports the item itself and its three object variants side by side, without resolving, so
    // the answer does not depend on which object is being adjusted.
    record->value = ItemAsShort(context, item);
    record->text = ItemAsShort(context, FindObjectVariantItem(context, item, kObjects[0]));
    record->graphics = ItemAsShort(context, FindObjectVariantItem(context, item, kObjects[1]));
    record->image = ItemAsShort(context, FindObjectVariantItem(context, item, kObjects[2]));
    return kRecordSize;
}

std::int32_t SetColorBalance(const StatusSetCall& call) {
    const auto& record = *static_cast<const KELM_COLOR_BALANCE_STATUS*>(call.record);
    const std::array<std::int16_t, 3> values{record.red, record.green, record.blue};
    // All three colours are checked before the first is written. If blue is refused, red and green
    // are not stored either.
    for (std::size_t i = 0; i < kBalanceItems.size(); ++i) {
        if (!Accepts(call.api, kBalanceItems[i], values[i]))
            return KELM_FAILED;
    }
    PrinterContext& context = *call.api.context;
    for (std::size_t i = 0; i < kBalanceItems.size(); ++i)
        SetItemValue(context, ResolveAdjustItem(context, kBalanceItems[i]), Widen(values[i]));
    return 1;
}

std::int32_t CheckColorBalance(const StatusSetCall& call) {
    const auto& record = *static_cast<const KELM_COLOR_BALANCE_STATUS*>(call.record);
    const std::array<std::int16_t, 3> values{record.red, record.green, record.blue};
    const PrinterContext& context = *call.api.context;
    // One colour that differs from the request is enough to fail the whole balance.
    for (std::size_t i = 0; i < kBalanceItems.size(); ++i) {
        if (ItemAsShort(context, ResolveAdjustItem(context, kBalanceItems[i])) != values[i])
            return KELM_FAILED;
    }
    return 1;
}

std::int32_t GetColorBalance(const StatusGetCall& call) {
    auto* record = static_cast<KELM_COLOR_BALANCE_STATUS*>(call.record);
    if (record == nullptr)
        return kRecordSize;
    const PrinterContext& context = *call.api.context;
    // Pointers into the caller's record let one loop fill it: the first array takes the values for
    // all objects, the second the per-object arrays, indexed by colour. For green (1) and graphics
    // (1) the loop writes record->graphics[1].
    const std::array<std::int16_t*, 3> allObjects{&record->red, &record->green, &record->blue};
    const std::array<std::int16_t*, 3> objects{record->text, record->graphics, record->image};
    for (std::size_t colour = 0; colour < kBalanceItems.size(); ++colour) {
        const ItemId item = kBalanceItems[colour];
        *allObjects[colour] = ItemAsShort(context, item);
        for (std::size_t object = 0; object < kObjects.size(); ++object)
            objects[object][colour] =
                ItemAsShort(context, FindObjectVariantItem(context, item, kObjects[object]));
    }
    return kRecordSize;
}

// Unlike the adjustments, these values are unsigned and belong to one item for all objects, so
// they are neither widened nor resolved to a variant.
std::int32_t SetColorMatchingItem(const StatusSetCall& call) {
    const KELM_STATUS_VALUE& record = *static_cast<const KELM_STATUS_VALUE*>(call.record);
    PrinterContext& context = *call.api.context;
    if (!IsStatusOffered(call.api, call.row.id))
        return KELM_FAILED;
    // The ICM type can be set only while colour matching is on; the other statuses served here do
    // not depend on the switch.
    if (call.row.id == KELM_STATUS_ICM_TYPE && !IsColorMatchingOn(context))
        return KELM_FAILED;
    if (!api::IsAccepted(api::CheckItemValue(call.api, call.row.mainItem, record.value)))
        return KELM_FAILED;
    SetItemValue(context, call.row.mainItem, record.value);
    return 1;
}

// Compares the item as it stands now with the request, so a value that the rules replaced fails.
std::int32_t CheckColorMatchingItem(const StatusSetCall& call) {
    const KELM_STATUS_VALUE& record = *static_cast<const KELM_STATUS_VALUE*>(call.record);
    return GetItemValue(*call.api.context, call.row.mainItem) == record.value ? 1 : KELM_FAILED;
}

std::int32_t GetColorMatchingItem(const StatusGetCall& call) {
    // As in GetAdjustValue, a status that is not offered fails before the size is given, and the
    // record is not touched.
    if (!IsStatusOffered(call.api, call.row.id))
        return KELM_FAILED;
    auto* record = static_cast<KELM_STATUS_VALUE*>(call.record);
    if (record == nullptr)
        return kRecordSize;
    record->value = GetItemValue(*call.api.context, call.row.mainItem);
    return kRecordSize;
}

}  // namespace kelm
