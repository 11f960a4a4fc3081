// Strings of the language resource library and the suffix rules that complete them.
#include "settings/resources/resource_libraries.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cwchar>

#include "kelm/model_ids.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/display_units.h"
#include "model/items/item_access.h"
#include "model/items/item_text.h"
#include "model/ui_services/custom_size_limits.h"
#include "platform/text.h"
#include "settings/stored_lists/custom_sizes.h"

namespace kelm {

namespace {

enum class Suffix : std::uint8_t {
    TrayName,       // ":" and the name the user gave the output tray
    CustomSize,     // the custom size's dimensions in the display unit
    UnitName,       // the text is the name of the display unit
    ExtensionText,  // the page extensions may name the value
    SizeRange,      // the format is filled with the custom size's minimum and maximum
};

struct SuffixRange {
    std::uint32_t first;
    std::uint32_t last;
    Suffix suffix;
};

// String ids of the length and width ranges of the custom-size dialogs: the length's two
// (13273, 13274), then the width's two.
constexpr std::uint32_t kLengthRangeFirst = 13273;
constexpr std::uint32_t kLengthRangeLast = 13274;
constexpr std::uint32_t kWidthRangeLast = 13276;

constexpr std::uint32_t kFirstStoredSizeString = 109;  // custom size n is 109 + n
constexpr std::uint32_t kLastStoredSizeString = 118;
static_assert(kLastStoredSizeString - kFirstStoredSizeString < kCustomSizeTableRows);
constexpr std::uint32_t kPaperCustomSizeString = 752;
constexpr std::uint32_t kPrintCustomSizeString = 753;
constexpr std::uint32_t kMillimetreString = 153;
constexpr std::uint32_t kInchString = 154;

constexpr std::array kSuffixRanges{
    SuffixRange{29, 37, Suffix::TrayName},        // output trays
    SuffixRange{813, 821, Suffix::TrayName},      // bins
    SuffixRange{50017, 50025, Suffix::TrayName},  // mailboxes
    SuffixRange{109, 118, Suffix::CustomSize},    // the stored custom sizes
    SuffixRange{kPaperCustomSizeString, kPrintCustomSizeString, Suffix::CustomSize},
    SuffixRange{kMillimetreString, kInchString, Suffix::UnitName},
    SuffixRange{565, 580, Suffix::ExtensionText},  // the stored colour profiles
    SuffixRange{kLengthRangeFirst, kWidthRangeLast, Suffix::SizeRange},
};

constexpr std::size_t kUnitNameChars = 16;
constexpr std::uint32_t kMaxStringId = 0xffff;
constexpr std::wstring_view kTrayNameSeparator = L":";
constexpr std::size_t kTrayNameChars = 64;

constexpr std::uint32_t kMetricDivisor = 10;  // tenths of a millimetre
constexpr std::uint32_t kInchDivisor = 100;   // hundredths of an inch

std::size_t TextLength(std::span<const wchar_t> buffer) { return wcsnlen(buffer.data(), buffer.size()); }

// Writes `text` after the first `at` characters of the buffer, cut to fit with the terminator.
void WriteAt(std::span<wchar_t> buffer, std::size_t at, std::wstring_view text) {
    if (at >= buffer.size())
        return;
    std::size_t count = WholeUnits(text, buffer.size() - 1 - at);
    std::copy_n(text.begin(), count, buffer.begin() + at);
    buffer[at + count] = L'\0';
}

void Append(std::span<wchar_t> buffer, std::wstring_view text) { WriteAt(buffer, TextLength(buffer), text); }

// Loads the string into a buffer of at least one character, always terminated.
std::size_t LoadFrom(HMODULE library, std::uint32_t id, std::span<wchar_t> buffer) {
    buffer[0] = L'\0';
    if (id > kMaxStringId)
        return 0;
    const int room = static_cast<int>(std::min<std::size_t>(buffer.size(), INT_MAX));
    const int length = LoadStringW(library, id, buffer.data(), room);
    buffer.back() = L'\0';
    return length > 0 ? static_cast<std::size_t>(length) : 0;
}

std::wstring UnitName(PrinterContext& context) {
    std::array<wchar_t, kUnitNameChars> name{};
    LoadResourceString(context, IsMetricUnit(context) ? kMillimetreString : kInchString, name, false);
    return name.data();
}

std::int32_t ToSigned(std::uint32_t value) {
    return static_cast<std::int32_t>(std::min<std::uint32_t>(value, INT_MAX));
}

// A length in 1/1200 inch as the display unit shows it: "148.0" in millimetres, "5.83" in inches.
std::wstring ShownLength(PrinterContext& context, std::uint32_t length) {
    const std::uint32_t divisor = IsMetricUnit(context) ? kMetricDivisor : kInchDivisor;
    return FormatScaledNumber(divisor, ToSigned(ItemToDisplayUnits(context, 0, ToSigned(length))));
}

void AppendDimensions(PrinterContext& context, std::span<wchar_t> buffer, std::uint32_t width,
                      std::uint32_t length) {
    Append(buffer, L"(" + ShownLength(context, width) + L" x " + ShownLength(context, length) + L" " +
                       UnitName(context) + L")");
}

std::uint32_t Clamp(std::uint32_t value, std::optional<ExtentLimits> limits) {
    if (!limits)
        return value;
    return std::max(limits->minimum, std::min(value, limits->maximum));
}

// A stored custom size shows its own name and its size within the limits of its tray.
void CompleteStoredSize(PrinterContext& context, std::uint32_t id, std::span<wchar_t> buffer) {
    EnsureFreeSizeTable(context);
    const CustomSizeRow& row = context.work.customSizes[id - kFirstStoredSizeString];
    WriteAt(buffer, 0, row.userName);
    AppendDimensions(context, buffer,
                     Clamp(row.width, FindFreeSizeLimits(context, row.tray, row.orientation, false)),
                     Clamp(row.length, FindFreeSizeLimits(context, row.tray, row.orientation, true)));
}

// The n-th string of a group of tray names takes the name of the n-th output tray.
void AppendTrayName(PrinterContext& context, std::uint32_t id, std::uint32_t firstOfGroup,
                    std::span<wchar_t> buffer) {
    const ItemId item = static_cast<ItemId>(Item::wdmPrintPostTray1Name + (id - firstOfGroup));
    std::array<wchar_t, kTrayNameChars> name{};
    GetRowString(context, FindItemRow(context, item), name);
    Append(buffer, kTrayNameSeparator);
    Append(buffer, name.data());
}

void CompleteCustomSize(PrinterContext& context, std::uint32_t id, std::span<wchar_t> buffer) {
    auto itemValue = [&](ItemId item) { return GetItemValueId(context, item); };
    if (id == kPaperCustomSizeString)
        AppendDimensions(context, buffer, itemValue(Item::kdmPaperFreeSizeWidth),
                         itemValue(Item::kdmPaperFreeSizeLength));
    else if (id == kPrintCustomSizeString)
        AppendDimensions(context, buffer, itemValue(Item::kdmPrintFreeSizeWidth),
                         itemValue(Item::kdmPrintFreeSizeLength));
    else
        CompleteStoredSize(context, id, buffer);
}

// A limit for the range texts; whole millimetres lose their ".0".
std::wstring RangeLimitText(PrinterContext& context, std::uint32_t limit) {
    std::wstring text = ShownLength(context, limit);
    if (IsMetricUnit(context) && text.size() >= 2 && text.back() == L'0')
        text.resize(text.size() - 2);
    return text;
}

// The format with its first two "%s" replaced by the texts and "%%" by "%"; other characters,
// other directives among them, stay as they are.
std::wstring FillTwoTexts(std::wstring_view format, std::wstring_view first, std::wstring_view second) {
    std::wstring result;
    int filled = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == L'%' && i + 1 < format.size()) {
            if (format[i + 1] == L'%') {
                result += L'%';
                ++i;
                continue;
            }
            if (format[i + 1] == L's' && filled < 2) {
                result += filled++ == 0 ? first : second;
                ++i;
                continue;
            }
        }
        result += format[i];
    }
    return result;
}

void FillSizeRange(PrinterContext& context, std::uint32_t id, std::span<wchar_t> buffer) {
    const std::wstring format(buffer.data(), TextLength(buffer));
    std::wstring minimum;
    std::wstring maximum;
    if (std::optional<FreeSizeTray> size = GetEditedFreeSizeTray(context)) {
        const bool length = id <= kLengthRangeLast;
        ExtentLimits limits =
            FindFreeSizeLimits(context, size->tray, size->orientation, length).value_or(ExtentLimits{0, 0});
        minimum = RangeLimitText(context, limits.minimum);
        maximum = RangeLimitText(context, limits.maximum);
    } else {
        minimum = maximum = IsMetricUnit(context) ? L"0" : L"0.00";
    }
    WriteAt(buffer, 0, FillTwoTexts(format, minimum, maximum));
}

void ApplySuffix(PrinterContext& context, std::uint32_t id, std::span<wchar_t> buffer) {
    auto range = std::find_if(kSuffixRanges.begin(), kSuffixRanges.end(),
                              [&](const SuffixRange& r) { return id >= r.first && id <= r.last; });
    if (range == kSuffixRanges.end())
        return;
    switch (range->suffix) {
        case Suffix::TrayName:
            AppendTrayName(context, id, range->first, buffer);
            break;
        case Suffix::CustomSize:
            CompleteCustomSize(context, id, buffer);
            break;
        case Suffix::UnitName:
            WriteAt(buffer, 0, UnitName(context));
            break;
        case Suffix::ExtensionText: {
            ValueTextRequest request{id, buffer};
            BroadcastPageEvent(context, kValueTextEvent, &request);
            buffer.back() = L'\0';
            break;
        }
        case Suffix::SizeRange:
            FillSizeRange(context, id, buffer);
            break;
    }
}

// `magnitude` with `decimals` digits behind the point.
std::wstring ScaledText(std::uint64_t magnitude, unsigned decimals) {
    std::wstring digits = std::to_wstring(magnitude);
    if (decimals == 0)
        return digits;
    if (digits.size() <= decimals)
        digits.insert(0, decimals + 1 - digits.size(), L'0');
    digits.insert(digits.size() - decimals, 1, L'.');
    return digits;
}

constexpr unsigned kMaxDecimals = 4;
constexpr std::uint32_t kDecimalBase = 10;

}  // namespace

std::size_t LoadResourceString(PrinterContext& context, std::uint32_t id, std::span<wchar_t> buffer,
                               bool withSuffix) {
    if (buffer.empty())
        return 0;
    buffer[0] = L'\0';
    HMODULE library = GetLanguageResourceLibrary(context);
    if (library == nullptr)
        return 0;
    const std::size_t length = LoadFrom(library, id, buffer);
    if (!withSuffix)
        return length;
    ApplySuffix(context, id, buffer);
    return TextLength(buffer);
}

std::size_t LoadActionText(PrinterContext& context, std::uint32_t id, std::span<wchar_t> buffer) {
    return LoadResourceString(context, id, buffer, true);
}

std::wstring FormatScaledNumber(std::uint32_t divisor, std::int32_t value) {
    unsigned decimals = 0;
    for (std::uint32_t rest = divisor; rest > 1; rest /= kDecimalBase)
        ++decimals;
    if (decimals > kMaxDecimals)
        decimals = 0;
    const bool negative = value < 0;
    const std::uint64_t magnitude = negative ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(value))
                                             : static_cast<std::uint64_t>(value);
    std::wstring text = ScaledText(magnitude, decimals);
    return negative ? L"-" + text : text;
}

}  // namespace kelm
