// The numeric limits and availability tests behind the capability answers.
#include <variant>

#include "capabilities/value_lists.h"
#include "kelm/model_ids.h"
#include "kelm/option_database.h"
#include "model/options/option_access.h"
#include "settings/capabilities/device_capabilities.h"

namespace kelm {
namespace {

// The pairs are bit flags, so one request can ask for either pair or for both at once.
bool Wants(LimitPairs asked, LimitPairs pair) {
    return (static_cast<std::uint32_t>(asked) & static_cast<std::uint32_t>(pair)) != 0;
}

// The ranges of a pair of length items; a pair not asked for is not looked at.
std::optional<LengthLimits> ReadLengthLimits(ApiContext& api, LimitPairs pairs, ItemId first, ItemId second) {
    // Fields of a pair that was not asked for are not filled in below, so a caller may use only
    // the pair it named.
    LengthLimits limits;
    if (Wants(pairs, LimitPairs::First)) {
        const std::optional<NumericRange> range = GetNumericRange(api, first);
        // One missing range fails the whole request, even when the other pair could be read.
        if (!range)
            return std::nullopt;
        limits.firstMinimum = range->minimum;
        limits.firstMaximum = range->maximum;
    }
    if (Wants(pairs, LimitPairs::Second)) {
        const std::optional<NumericRange> range = GetNumericRange(api, second);
        if (!range)
            return std::nullopt;
        limits.secondMinimum = range->minimum;
        limits.secondMaximum = range->maximum;
    }
    return limits;
}

}  // namespace

// Empty unless the item has an option, the option's base type is numeric and its data really holds
// a NumericValue. The type alone is not enough, since the data may be absent or of another kind.
std::optional<NumericRange> GetNumericRange(ApiContext& api, ItemId item) {
    const PrinterContext& context = *api.context;
    if (GetOptionNode(context, item) == nullptr || BaseType(GetOptionType(context, item)) != UiType::Numeric)
        return std::nullopt;
    const ValueData* data = GetOptionValues(context, item);
    const NumericValue* numeric = data != nullptr ? std::get_if<NumericValue>(data) : nullptr;
    if (numeric == nullptr)
        return std::nullopt;
    return NumericRange{numeric->minimum, numeric->maximum};
}

bool ItemAvailable(ApiContext& api, ItemId item) {
    const PrinterContext& context = *api.context;
    // An option of a known type that carries the unknown flag beside it is still offered.
    return GetOptionNode(context, item) != nullptr && GetOptionTypeWord(context, item) != UiType::TypeUnknown;
}

std::int32_t GetMaxCopies(ApiContext& api) {
    // The option's own range takes precedence; the model's figure, read as a signed 16-bit number,
    // serves only when there is no such range.
    if (const std::optional<NumericRange> range = GetNumericRange(api, Item::dmCopies))
        return range->maximum;
    return static_cast<std::int16_t>(api.context->model.maxCopies);
}

// Either pointer may be null when that end is not wanted, but not both.
bool GetScaleLimits(ApiContext& api, ShortPair* minima, ShortPair* maxima) {
    if (minima == nullptr && maxima == nullptr)
        return false;
    const std::optional<NumericRange> horizontal = GetNumericRange(api, Item::kdmScaleH);
    const std::optional<NumericRange> vertical = GetNumericRange(api, Item::kdmScaleV);
    // Both directions are needed before anything is written, so the caller's pairs stay untouched
    // when the answer is false.
    if (!horizontal || !vertical)
        return false;
    if (maxima != nullptr)
        *maxima = {static_cast<std::int16_t>(horizontal->maximum),
                   static_cast<std::int16_t>(vertical->maximum)};
    if (minima != nullptr)
        *minima = {static_cast<std::int16_t>(horizontal->minimum),
                   static_cast<std::int16_t>(vertical->minimum)};
    return true;
}

// The first pair is the odd margin and the second the even one, the order in which the PairLimit
// arguments of the capability rows count them.
std::optional<LengthLimits> GetBindingMarginLimits(ApiContext& api, LimitPairs pairs) {
    return ReadLengthLimits(api, pairs, Item::kdmMarginOdd, Item::kdmMarginEven);
}

// Here the first pair is the X shift and the second the Y shift.
std::optional<LengthLimits> GetShiftMarginLimits(ApiContext& api, LimitPairs pairs) {
    return ReadLengthLimits(api, pairs, Item::kdmShiftMarginX, Item::kdmShiftMarginY);
}

std::int32_t ListResolutionCodes(ApiContext& api, std::uint32_t* codes) {
    return ListResolutionValues(*api.context, codes, ResolutionForm::Codes);
}

}  // namespace kelm
