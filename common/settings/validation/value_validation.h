// Whether a stored item value is one that the printer's option database offers under its rules,
// and the repair of values that are not: the description's default, a clamped zoom, or the preset
// number's own rule. The N-up kind is kept consistent with the N-up layout on the way.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/model.h"
#include "kelm/option_database.h"
#include "kelm/printer_context.h"

namespace kelm {

// Answers of CheckItemValue. Only NotOffered and Hidden lead to a repair.
enum class ValueCheck : std::uint8_t {
    NotOffered = 0,
    Offered = 1,   // also: a value that cannot be checked
    Hidden = 4,    // offered, but hidden by its rule
    Disabled = 5,  // offered, but disabled by its rule; kept
};

// Answers of ValidateItemValue, CheckItemValueOffered and ValidateMappedItemValue.
enum class ValidationResult : std::uint8_t {
    NotOffered = 0,    // the checks that write nothing only
    Accepted = 1,      // offered, or (validation) repaired where it was not
    NotDescribed = 2,  // no row, or a row without a description symbol
    NoOption = 3,      // the loaded database has no option for the item
};

// The N-up kinds, as kdmNUPPOSTKind stores them; None for a layout of no kind.
enum class NupKind : std::uint8_t {
    None = 0,
    TwoInOne = 1,
    FourInOne = 2,
    NineInOne = 3,
    SixteenInOne = 4,
    Poster = 9,
};

// The kind of a kdmNUPType layout. `pages` receives 2 for the two-page layout 3, else 1.
NupKind ClassifyNupValue(std::uint32_t nupType, std::uint32_t* pages = nullptr);

// Whether a list holds the value id; ids compare as 16-bit numbers.
bool IsValueInList(std::span<const ListValue> values, std::uint32_t valueId);
// 0 or 1.
bool IsBooleanValue(std::uint32_t value);
// minimum <= value <= maximum, as signed numbers.
bool IsInNumericRange(const NumericValue& range, std::int32_t value);

// The full test of a stored value of the row against the option `node` (null: not checkable) and
// its rules. For kdmNUPType it also rewrites the N-up kind, and a one-page layout, when N-up is on.
ValueCheck CheckItemValue(PrinterContext& context, const ItemRow* row, ItemId item, std::uint32_t value,
                          const OptionNode* node);

// The plain form: the item's own option offers the value and its rule does not hide it.
bool IsValueOffered(PrinterContext& context, const ItemRow* row, ItemId item, std::uint32_t value);

// Writes the description's default for the row's item.
void ResetItemToDefault(PrinterContext& context, const ItemRow* row);

// Brings a rejected kdmScaleH or kdmScaleV into its numeric range; any other item is reset.
void ClampOrResetItemValue(PrinterContext& context, const ItemRow* row, ItemId item, std::uint32_t value);

// Checks the value against the database and repairs the item in the context when it is not
// acceptable; never answers NotOffered.
ValidationResult ValidateItemValue(PrinterContext& context, ItemId item, std::uint32_t value);

// Whether the database offers the value, without writing anything.
ValidationResult CheckItemValueOffered(PrinterContext& context, ItemId item, std::uint32_t value);

// For dmOrientation: a value the row's value map knows is accepted even when its rule hides it;
// a list option refuses one the map does not know, and any other option repairs the item.
ValidationResult ValidateMappedItemValue(PrinterContext& context, ItemId item, std::uint32_t value);

}  // namespace kelm
