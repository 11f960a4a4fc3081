// The list builders and limit readers behind the capability answers: value lists are u32
// arrays, name lists fixed-width 8-bit texts in the system code page, one per value and in the
// same order. Every builder answers the entry count and writes nothing without a buffer, so a
// caller asks twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "api/api_context.h"
#include "kelm/model.h"

namespace kelm {

// The item's command values whose conditions hold now; the output tray (item 53) in its own
// form, a leading 0 before the trays. 0 when there are none, -1 out of memory.
std::int32_t ListItemValues(ApiContext& api, std::uint32_t* values, ItemId item);
// The external values of the item's list option that its rules do not hide; -1 when the option
// is missing, not a list, empty, or nothing remains.
std::int32_t ListEnabledValueIds(ApiContext& api, std::int32_t* values, ItemId item);

// A name for each command value of `item` (capabilities 3, 5, 7, 16), looked up by code in the
// codes and names of `source`; a value without a code is named unknown. -1, also without a
// buffer, when the item has no values or the source's codes and names do not pair up.
enum class NameSource : std::uint32_t {
    Bins,          // the paper sources' bin codes and names (item 13)
    Papers,        // the paper codes and names of the item; its option's values where it is no paper list
    OptionValues,  // the option's values and their resource strings
};
std::int32_t ListItemValueNames(ApiContext& api, char* names, ItemId item, std::uint32_t width,
                                NameSource source);
// The names of the enabled values through the item's value map: mode 0 through the name table,
// mode 1 the map code as the string id.
std::int32_t ListValueNamesByMap(ApiContext& api, char* names, ItemId item, std::uint32_t width,
                                 std::uint32_t mode);

// A list of 16-bit codes and one of wide names in slots of `charsPerName` characters, each
// answering its entry count (or -1) and writing nothing without a buffer.
using ShortCodeList = std::int32_t (*)(ApiContext& api, std::uint16_t* codes, ItemId item);
using WideNameList = std::int32_t (*)(ApiContext& api, wchar_t* names, std::size_t charsPerName, ItemId item);
// The codes widened to u32 entries.
std::int32_t CollectShortCodes(ApiContext& api, std::uint32_t* codes, ItemId item, ShortCodeList list);
// The names converted to 8-bit text of the system code page, in `width`-byte slots.
std::int32_t CollectWideNames(ApiContext& api, char* names, std::uint32_t width, ItemId item,
                              WideNameList list);
// The paper codes and names of a paper item, in the forms above.
std::int32_t ListPaperCodeList(ApiContext& api, std::uint16_t* codes, ItemId item);
std::int32_t ListPaperNameList(ApiContext& api, wchar_t* names, std::size_t charsPerName, ItemId item);

// The resolution codes of the offered resolutions.
std::int32_t ListResolutionCodes(ApiContext& api, std::uint32_t* codes);

// The item has an option node whose type word is not TypeUnknown alone.
bool ItemAvailable(ApiContext& api, ItemId item);

// The maximum of dmCopies' Numeric option, else the model's maximum copies.
std::int32_t GetMaxCopies(ApiContext& api);

// The Numeric option of an item with its value record; nothing for any other option.
struct NumericRange {
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
};
std::optional<NumericRange> GetNumericRange(ApiContext& api, ItemId item);

struct ShortPair {
    std::int16_t first = 0;   // horizontal, or width
    std::int16_t second = 0;  // vertical, or length
};
// The scale limits of items 89 and 90; false without both Numeric ranges.
bool GetScaleLimits(ApiContext& api, ShortPair* minima, ShortPair* maxima);

// The Numeric ranges of a pair of length items, in 1/1200 inch.
struct LengthLimits {
    std::int32_t firstMinimum = 0;
    std::int32_t firstMaximum = 0;
    std::int32_t secondMinimum = 0;
    std::int32_t secondMaximum = 0;
};
// Which pairs a limit reader looks at: a pair that is not asked for is not looked at.
enum class LimitPairs : std::uint32_t { First = 1, Second = 2, Both = 3 };
// Items 98 and 99 (binding margins) and 96 and 97 (image shift); nothing when an item asked for
// has no Numeric range.
std::optional<LengthLimits> GetBindingMarginLimits(ApiContext& api, LimitPairs pairs = LimitPairs::Both);
std::optional<LengthLimits> GetShiftMarginLimits(ApiContext& api, LimitPairs pairs = LimitPairs::Both);

}  // namespace kelm
