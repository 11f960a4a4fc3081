#include "settings/validation/public_field_validators.h"

#include <windows.h>

#include "kelm/model_ids.h"
#include "model/lists/item_lists.h"
#include "settings/validation/value_validation.h"

namespace kelm {
namespace {

// The range of values the system defines for a field, inclusive.
struct FieldRange {
    std::int32_t first;
    std::int32_t last;
};

bool IsInRange(std::int32_t value, FieldRange range) { return value >= range.first && value <= range.last; }

// The answer of the description, or of `fallback` when the description does not define the item.
template <class Fallback>
bool AskDescription(ValidationResult answer, Fallback fallback) {
    switch (answer) {
        case ValidationResult::Accepted:
            return true;
        case ValidationResult::NotOffered:
            return false;
        default:
            return fallback();
    }
}

// The values the system defines plus the item's built-in values.
bool IsSystemOrBuiltIn(PrinterContext& context, ItemId item, std::int32_t value, FieldRange system,
                       bool withBuiltIns) {
    return AskDescription(CheckItemValueOffered(context, item, static_cast<std::uint32_t>(value)), [&] {
        return IsInRange(value, system) || (withBuiltIns && IsBuiltInValue(item, value));
    });
}

constexpr FieldRange kNoSystemValues{1, 0};  // an empty range
constexpr FieldRange kSystemSources{DMBIN_UPPER, DMBIN_FORMSOURCE};
constexpr FieldRange kOrientations{DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE};
constexpr FieldRange kDuplexModes{DMDUP_SIMPLEX, DMDUP_HORIZONTAL};
constexpr FieldRange kColorModes{DMCOLOR_MONOCHROME, DMCOLOR_COLOR};
constexpr FieldRange kTrueTypeOptions{DMTT_BITMAP, DMTT_DOWNLOAD_OUTLINE};
constexpr FieldRange kIcmMethods{DMICMMETHOD_NONE, DMICMMETHOD_DEVICE};
constexpr FieldRange kIcmIntents{DMICM_SATURATE, DMICM_CONTRAST};
constexpr FieldRange kMediaTypes{DMMEDIA_STANDARD, DMMEDIA_GLOSSY};
constexpr FieldRange kDitherTypes{DMDITHER_NONE, DMDITHER_LINEART};
constexpr FieldRange kResolutionKeywords{DMRES_HIGH, DMRES_DRAFT};

}  // namespace

bool IsValidDefaultSource(std::int16_t value, PrinterContext& context) {
    return IsSystemOrBuiltIn(context, Item::dmDefaultSource, value, kSystemSources, true);
}

bool IsValidOrientation(std::int16_t value, PrinterContext& context) {
    const auto answer =
        ValidateMappedItemValue(context, Item::dmOrientation, static_cast<std::uint32_t>(value));
    return AskDescription(answer, [&] { return IsInRange(value, kOrientations); });
}

bool IsValidPrintQuality(std::int16_t value, PrinterContext& context) {
    return IsSystemOrBuiltIn(context, Item::dmPrintQuality, value, kNoSystemValues, true);
}

bool IsValidDuplex(std::int16_t value, PrinterContext& context) {
    return IsSystemOrBuiltIn(context, Item::dmDuplex, value, kDuplexModes, false);
}

bool IsValidColor(std::int16_t value, PrinterContext& context) {
    return IsSystemOrBuiltIn(context, Item::dmColor, value, kColorModes, false);
}

bool IsValidTTOption(std::int16_t value, PrinterContext& context) {
    return IsSystemOrBuiltIn(context, Item::dmTTOption, value, kTrueTypeOptions, false);
}

bool IsValidICMMethod(std::uint32_t value, PrinterContext& context) {
    return IsSystemOrBuiltIn(context, Item::dmICMMethod, static_cast<std::int32_t>(value), kIcmMethods, true);
}

bool IsValidICMIntent(std::uint32_t value, PrinterContext& context) {
    return IsSystemOrBuiltIn(context, Item::dmICMIntent, static_cast<std::int32_t>(value), kIcmIntents, true);
}

bool IsValidMediaType(std::uint32_t value, PrinterContext& context) {
    return IsSystemOrBuiltIn(context, Item::dmMediaType, static_cast<std::int32_t>(value), kMediaTypes, true);
}

bool IsValidDitherType(std::uint32_t value, PrinterContext& context) {
    const auto number = static_cast<std::int32_t>(value);
    return AskDescription(CheckItemValueOffered(context, Item::dmDitherType, value), [&] {
        return IsInRange(number, kDitherTypes) || number == DMDITHER_GRAYSCALE ||
               IsBuiltInValue(Item::dmDitherType, number);
    });
}

bool IsResolutionKeyword(std::int16_t value, PrinterContext&) {
    return IsInRange(value, kResolutionKeywords);
}

bool AcceptFormName(std::wstring_view, PrinterContext&) { return true; }

}  // namespace kelm
