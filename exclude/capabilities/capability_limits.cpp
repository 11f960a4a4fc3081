// The capability answers that are numeric limits.
#include <cstring>
#include <optional>

#include "api/item_services.h"
#include "capabilities/capability_handlers.h"
#include "capabilities/value_lists.h"
#include "kelm/model_ids.h"
#include "model/items/display_units.h"
#include "settings/capabilities/device_capabilities.h"

namespace kelm {
namespace {

// A range answer without a range: the low 16 bits of -1.
constexpr std::int32_t kNoRangeHalf = 0xffff;

// Two 16-bit halves as one answer: the second in the high half.
std::int32_t PackHalves(std::int16_t first, std::int16_t second) {
    // Each half passes through an unsigned 16-bit type first, since a negative first half would
    // otherwise be sign-extended over the second. First 25 and second 400 give 0x01900019.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(second)) << 16 |
                                     static_cast<std::uint16_t>(first));
}

// Copies bytes, so the caller's buffer needs no particular alignment, but Pair must be trivially
// copyable. A null buffer skips the write and the handler still gives its answer.
template <class Pair>
void WritePair(void* buffer, const Pair& pair) {
    if (buffer != nullptr)
        std::memcpy(buffer, &pair, sizeof pair);
}

// One end of a pair of length items, in tenths of a millimetre; -1 without its range.
std::int32_t AnswerPairLimit(const std::optional<LengthLimits>& limits, std::uint32_t which) {
    if (!limits)
        return kNoCapabilityList;
    std::int32_t value = 0;
    switch (which) {
        case PairLimit::FirstMaximum:
            value = limits->firstMaximum;
            break;
        case PairLimit::FirstMinimum:
            value = limits->firstMinimum;
            break;
        case PairLimit::SecondMaximum:
            value = limits->secondMaximum;
            break;
        default:
            // Takes SecondMinimum and any argument outside the four values, matching PairOf, which
            // sends those to the second pair.
            value = limits->secondMinimum;
            break;
    }
    return static_cast<std::int32_t>(DeviceToDisplayUnits(
        DisplayUnit::TenthsMillimetre, static_cast<std::uint32_t>(value), kInternalResolution));
}

LimitPairs PairOf(std::uint32_t which) {
    // Has to agree with the switch in AnswerPairLimit: argument 2 fetches the second pair here and
    // reads secondMaximum there.
    return which == PairLimit::FirstMaximum || which == PairLimit::FirstMinimum ? LimitPairs::First
                                                                                : LimitPairs::Second;
}

}  // namespace

std::int32_t AnswerPaperExtent(ApiContext& api, const CapabilityRow& row, void* buffer) {
    // Starts at zero, so the buffer receives defined values even if the lookup leaves the point
    // alone.
    PaperExtentPoint extent{};
    const std::uint32_t answer = row.argument == LimitEnd::Maximum
                                     ? GetMaxPaperExtent(api.context->model, &extent)
                                     : GetMinPaperExtent(api.context->model, &extent);
    WritePair(buffer, KELM_PAPER_EXTENT{extent.width, extent.length});
    return static_cast<std::int32_t>(answer);
}

std::int32_t AnswerMaxCopies(ApiContext& api, const CapabilityRow&, void*) { return GetMaxCopies(api); }

std::int32_t AnswerScaleLimit(ApiContext& api, const CapabilityRow& row, void* buffer) {
    ShortPair limit;
    // Only the wanted end gets a pointer, the other is null. The pair has no initial value of its
    // own here, so it is read only after the lookup has succeeded.
    const bool found = row.argument == LimitEnd::Maximum ? GetScaleLimits(api, nullptr, &limit)
                                                         : GetScaleLimits(api, &limit, nullptr);
    if (!found)
        return kNoCapabilityList;
    WritePair(buffer, KELM_SCALE_PAIR{limit.first, limit.second});
    return PackHalves(limit.first, limit.second);
}

std::int32_t AnswerBindingMargin(ApiContext& api, const CapabilityRow& row, void*) {
    return AnswerPairLimit(GetBindingMarginLimits(api, PairOf(row.argument)), row.argument);
}

std::int32_t AnswerShiftMargin(ApiContext& api, const CapabilityRow& row, void*) {
    return AnswerPairLimit(GetShiftMarginLimits(api, PairOf(row.argument)), row.argument);
}

// The longest separation cycle, when separation sheets can be chosen.
std::int32_t AnswerSeparationCycle(ApiContext& api, const CapabilityRow& row, void*) {
    // Checked before the range, so a device without selectable separation sheets answers 0 and
    // does not leave an error behind, as -1 would.
    if (!IsItemValueSelectable(api, Item::kdmExtOutput2SeparationSheet, 0, UsableTest::NotHidden))
        return 0;
    const std::optional<NumericRange> range = GetNumericRange(api, row.item);
    // The maximum is taken as a signed 16-bit number and widened, whereas AnswerRangeHalf answers
    // its end unsigned.
    return range ? static_cast<std::int16_t>(range->maximum) : kNoCapabilityList;
}

std::int32_t AnswerRangeHalf(ApiContext& api, const CapabilityRow& row, void*) {
    const std::optional<NumericRange> range = GetNumericRange(api, row.item);
    if (!range)
        return kNoRangeHalf;
    const std::int32_t end = row.argument == LimitEnd::Maximum ? range->maximum : range->minimum;
    // Keeps the low 16 bits without sign: an end of -5 answers 65531 (0xfffb), which a caller
    // reads back as a 16-bit signed number. The answer is therefore never negative and cannot be
    // taken for kNoCapabilityList.
    return static_cast<std::uint16_t>(end);
}

}  // namespace kelm
