// What the edits and scroll controls read of their option: its numeric or string record, and the
// limits of a numeric control in the display unit.
#pragma once

#include "engine/sheet_work.h"
#include "kelm/option_database.h"

namespace kelm::ui {

// The numeric record of the control's option; null for other options and without one.
const NumericValue* NumericRecordOf(const PrinterContext& context, const ControlState& control);
const StringValue* StringRecordOf(const PrinterContext& context, const ControlState& control);

// The numeric record's scale (0 or 1 whole numbers, 10 one decimal ... 10000 four) and step.
inline std::uint32_t ScaleOf(const NumericValue& record) { return record.extra1; }
inline std::uint32_t StepOf(const NumericValue& record) { return record.extra2; }

// The display scale of lengths: tenths of a millimetre or hundredths of an inch.
std::uint32_t DisplayScale(const PrinterContext& context);

// Whether the control shows a length in the display unit.
inline bool ShowsLength(const ControlState& control) {
    return (control.flags & ControlFlag::DisplayUnits) != 0;
}

// The minimum and maximum of the control's numeric record as display values, rounded inward, and
// narrowed by the limits that the custom-size dialogs give the control; 0 to 0 without a record.
ExtentLimits GetNumericControlLimits(const PrinterContext& context, const ControlState& control);

}  // namespace kelm::ui
