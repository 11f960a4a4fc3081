/*
 * Looks up the option record behind an edit and works out the range the edit allows in display
 * units. The record lookups answer null for a missing option, missing values or another kind of
 * record, and the limits build on that by answering an empty range.
 */
#include "controls/edit_records.h"

#include <algorithm>
#include <optional>

#include "model/items/display_units.h"
#include "model/options/option_access.h"
#include "settings/stored_lists/custom_sizes.h"

namespace kelm::ui {
namespace {

constexpr std::uint32_t kMillimetreScale = 10;
constexpr std::uint32_t kInchScale = 100;

template <typename Record>
const Record* RecordOf(const PrinterContext& context, const ControlState& control) {
    if (control.option == nullptr)
        return nullptr;
    const ValueData* values = GetOptionValues(context, control.option->item);
    return values != nullptr ? std::get_if<Record>(values) : nullptr;
}

}  // namespace

const NumericValue* NumericRecordOf(const PrinterContext& context, const ControlState& control) {
    return RecordOf<NumericValue>(context, control);
}

const StringValue* StringRecordOf(const PrinterContext& context, const ControlState& control) {
    return RecordOf<StringValue>(context, control);
}

std::uint32_t DisplayScale(const PrinterContext& context) {
    return IsMetricUnit(context) ? kMillimetreScale : kInchScale;
}

ExtentLimits GetNumericControlLimits(const PrinterContext& context, const ControlState& control) {
    const NumericValue* record = NumericRecordOf(context, control);
    if (record == nullptr)
        return {};
    // The limits are unsigned, so a negative bound is raised to 0 first; a plain cast would turn
    // -1 into 4294967295.
    const auto inside = [](std::int32_t value) { return static_cast<std::uint32_t>(std::max(value, 0)); };
    ExtentLimits limits = ToDisplayLimits(context, {inside(record->minimum), inside(record->maximum)});
    if (const std::optional<ExtentLimits> dialog = GetFreeSizeControlLimits(context, control.id())) {
        const ExtentLimits shown = ToDisplayLimits(context, *dialog);
        // Keeps the overlap of both ranges once both are in display units: 100 to 500 narrowed by
        // 200 to 900 leaves 200 to 500.
        limits.maximum = std::min(limits.maximum, shown.maximum);
        limits.minimum = std::max(limits.minimum, shown.minimum);
    }
    return limits;
}

}  // namespace kelm::ui
