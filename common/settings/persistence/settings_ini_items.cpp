/*
 * Carries single settings items between the printer context and the text of ini keys, in both
 * directions. On the way in, each ReadItemFromIni overload wraps its source in a KeyReader and
 * hands it to ReadItemValue, which chooses by the row's type between field text, printer-data text
 * and a number, and stores the result. On the way out, the value is formatted as wide text for an
 * ini file or as ANSI text for a section in memory. The two formats have to agree, and the parser
 * has to accept what they produce, or a saved item would not read back unchanged.
 */
#include "settings/persistence/settings_ini_items.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/derived/derived_items.h"
#include "model/items/item_access.h"
#include "model/items/item_text.h"
#include "model/items/text_fields.h"
#include "model/lists/item_lists.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "settings/environment/names.h"

namespace kelm {
namespace {

constexpr ItemId kFirstPrinterConfigItem = 10001;
constexpr ItemId kLastPrinterConfigItem = 10385;
// A number key is read as at most this many characters.
constexpr std::size_t kNumberChars = 16;
// The default that tells a missing key from an empty one: this many more asterisks than the
// item holds characters, read with one character more.
constexpr std::size_t kProbeExtraChars = 9;
constexpr wchar_t kProbeFill = L'*';
// Texts up to this many characters are formatted and narrowed without a heap buffer.
constexpr std::size_t kLocalChars = 256;
constexpr wchar_t kFirstNonAscii = 0x80;
// The digits of a 32-bit number with its sign.
constexpr std::size_t kNumberDigits = 12;

// "X:..." is the only form of path taken.
bool HasDrive(std::wstring_view path) { return path.size() >= 2 && path[1] == L':'; }

// The result is a view and owns nothing, so the place's section text or the printer name behind it
// has to outlive its use.
std::wstring_view SectionOf(PrinterContext& context, IniItemPlace place) {
    return place.section != nullptr ? std::wstring_view(place.section) : GetPrinterName(context);
}

// Decimal text with an optional sign, up to the first character that is not a digit; wraps
// modulo 2^32 as the 32-bit field would.
std::uint32_t ParseNumber(std::wstring_view text) {
    // Nothing is skipped ahead of the sign, and text without a leading digit yields 0: "12x" gives
    // 12, "x12" gives 0.
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == L'-' || text[at] == L'+'))
        negative = text[at++] == L'-';
    std::uint32_t number = 0;
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at)
        number = number * 10 + static_cast<std::uint32_t>(text[at] - L'0');
    // Unsigned subtraction keeps the wrap well defined: "-5" becomes 0xFFFFFFFB, the same bits as
    // a signed -5.
    return negative ? 0u - number : number;
}

// The parsed number cut to the row's type, or to its size for the other types.
std::uint32_t CutToRow(const ItemRow& row, std::uint32_t number) {
    // Sign-extends the narrowed value to 32 bits: 200 read for an Int8 row is cut to -56 and
    // returned as 0xFFFFFFC8.
    auto extend = [](auto cut) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(cut)); };
    switch (row.type) {
        case ValueType::Int8:
            return extend(static_cast<std::int8_t>(number));
        case ValueType::Int16:
            return extend(static_cast<std::int16_t>(number));
        case ValueType::Int32:
        case ValueType::UInt32:
            return number;
        case ValueType::UInt8:
            return static_cast<std::uint8_t>(number);
        case ValueType::UInt16:
            return static_cast<std::uint16_t>(number);
    }
    // Types without a case above are cut by their width alone and not sign-extended, so 300 in a
    // one-byte row becomes 44.
    switch (row.size) {
        case sizeof(std::uint8_t):
            return static_cast<std::uint8_t>(number);
        case sizeof(std::uint16_t):
            return static_cast<std::uint16_t>(number);
        case sizeof(std::uint32_t):
            return number;
    }
    // Any other width gives 0, which ReadItemValue stores like a parsed number.
    return 0;
}

// Gives the value of the item's key, at most `capacity` - 1 characters, or the default when the
// key is absent.
using KeyReader = std::function<std::wstring(const wchar_t* defaultValue, std::size_t capacity)>;

// A text of the settings buffer's text types. Only an item that must tell a missing key from an
// empty one takes an empty value.
bool ReadFieldText(PrinterContext& context, const ItemRow& row, const KeyReader& readKey) {
    // With an empty default, a missing key and an empty one look the same here, and both leave the
    // item as it was. The extra character of capacity is for the terminating zero, so a value of
    // full row.size length still fits.
    if (!NeedsAbsentKeyProbe(row.id)) {
        const std::wstring text = readKey(L"", std::size_t{row.size} + 1);
        return !text.empty() && SetRowString(context, &row, text);
    }
    // For a row of 16 characters the probe is 25 asterisks and the capacity 27, so up to 26
    // characters can come back. The probe therefore returns uncut when the key is missing, and it
    // is longer than any text the item can hold.
    const std::size_t probeChars = std::size_t{row.size} + kProbeExtraChars;
    const std::wstring probe(probeChars, kProbeFill);
    const std::wstring text = readKey(probe.c_str(), probeChars + 2);
    // Only the probe's length is compared; a shorter value, even one made of asterisks, does not
    // match and counts as present.
    if (!text.empty() && text.compare(0, probeChars, probe) == 0)
        return false;
    // The read allowed more characters than the item holds, so the text is cut back to row.size.
    // An empty value passes through and is stored.
    return SetRowString(context, &row, std::wstring_view(text).substr(0, row.size));
}

// Views the string's characters as bytes, without the terminating zero. The span is valid only
// while the string lives; a temporary passed in a call lasts until that call returns.
template <class Char>
std::span<const std::uint8_t> BytesOf(const std::basic_string<Char>& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size() * sizeof(Char)};
}

// Texts kept as wide text in printer data; the 8-bit one is narrowed into its field.
bool ReadPrinterDataText(PrinterContext& context, const ItemRow& row, const KeyReader& readKey) {
    // The capacity is row.size itself, one less than for field text, so at most row.size - 1
    // characters are taken.
    const std::wstring text = readKey(L"", row.size);
    if (text.empty())
        return false;
    if (row.type == ValueType::PrinterDataWidenedText)
        SetRowValue(context, &row, BytesOf(WideToAnsi(text)));
    else
        SetRowValue(context, &row, BytesOf(text));
    return true;
}

bool ReadItemValue(PrinterContext& context, const ItemRow& row, const KeyReader& readKey) {
    if (IsFieldType(row.type))
        return ReadFieldText(context, row, readKey);
    if (IsPrinterDataTextType(row.type))
        return ReadPrinterDataText(context, row, readKey);
    // Only an empty text is refused. A key holding text with no leading digits still sets the
    // item, to 0.
    const std::wstring text = readKey(L"", kNumberChars + 1);
    if (text.empty())
        return false;
    SetRowValue(context, &row, CutToRow(row, ParseNumber(text)));
    return true;
}

// Decides how the same 32 bits are printed: 0xFFFFFFFF is "-1" for an Int8 row and "4294967295"
// for a UInt32 row. ParseNumber turns both back into the same bits.
bool IsSignedText(const ItemRow& row) {
    return row.type == ValueType::Int8 || row.type == ValueType::Int16 || row.type == ValueType::Int32 ||
           IsBitType(row.type);
}

std::wstring FormatNumber(const PrinterContext& context, const ItemRow& row) {
    const std::uint32_t value = GetRowValue(context, &row);
    return IsSignedText(row) ? std::to_wstring(static_cast<std::int32_t>(value)) : std::to_wstring(value);
}

std::string FormatNumberAnsi(const PrinterContext& context, const ItemRow& row) {
    const std::uint32_t value = GetRowValue(context, &row);
    // The longest result, "-2147483648", has 11 characters, so the conversion cannot run out of
    // room and its error code need not be looked at.
    std::array<char, kNumberDigits> digits{};
    const std::to_chars_result end =
        IsSignedText(row)
            ? std::to_chars(digits.data(), digits.data() + digits.size(), static_cast<std::int32_t>(value))
            : std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return std::string(digits.data(), end.ptr);
}

// A buffer of `size` characters, on the stack when it is small.
class TextBuffer {
public:
    explicit TextBuffer(std::size_t size) {
        // The heap buffer gets its final size before the span is taken, since a later resize could
        // move it. A size of 256 still uses the local array; 257 goes to the heap.
        if (size > local_.size())
            heap_.resize(size);
        chars_ = size > local_.size() ? std::span<wchar_t>(heap_) : std::span<wchar_t>(local_).first(size);
    }
    std::span<wchar_t> chars() const { return chars_; }

private:
    std::array<wchar_t, kLocalChars> local_{};
    std::vector<wchar_t> heap_;
    std::span<wchar_t> chars_;
};

// The item's text up to its first zero.
template <typename Use>
auto WithItemText(const PrinterContext& context, const ItemRow& row, Use use) {
    // One character beyond row.size leaves room for a terminating zero after a text of full
    // length.
    TextBuffer buffer(std::size_t{row.size} + 1);
    if (IsFieldType(row.type)) {
        GetRowString(context, &row, buffer.chars());
    } else {
        const std::span<const std::uint8_t> field = GetRowValueAddress(context, &row);
        if (row.type == ValueType::PrinterDataWidenedText)
            ReadAnsiField(buffer.chars(), field);
        else
            ReadWideField(buffer.chars(), field);
    }
    // Building the view from a bare pointer is what ends it at the first zero. It points into the
    // local buffer, so `use` must return a copy and never the view itself.
    return use(std::wstring_view(buffer.chars().data()));
}

std::wstring FormatText(const PrinterContext& context, const ItemRow& row) {
    return WithItemText(context, row, [](std::wstring_view text) { return std::wstring(text); });
}

bool IsTextItem(const ItemRow& row) { return IsFieldType(row.type) || IsPrinterDataTextType(row.type); }

}  // namespace

bool ReadItemFromIni(PrinterContext& context, const ItemRow* row, IniItemPlace place,
                     std::wstring_view iniPath) {
    if (row == nullptr || !HasDrive(iniPath) || place.key == nullptr)
        return true;
    const std::wstring_view section = SectionOf(context, place);
    // The lambda captures by reference, which holds because ReadItemValue calls it only before
    // returning.
    return ReadItemValue(context, *row, [&](const wchar_t* defaultValue, std::size_t capacity) {
        return ReadIniString(section, place.key, defaultValue, capacity, iniPath);
    });
}

bool ReadItemFromIni(PrinterContext& context, const ItemRow* row, IniItemPlace place, IniFileReads& ini) {
    if (row == nullptr || !HasDrive(ini.path()) || place.key == nullptr)
        return true;
    const std::wstring_view section = SectionOf(context, place);
    return ReadItemValue(context, *row, [&](const wchar_t* defaultValue, std::size_t capacity) {
        return ini.ReadString(section, place.key, defaultValue, capacity);
    });
}

bool ReadItemFromIni(PrinterContext& context, const ItemRow* row, std::wstring_view key,
                     SectionImage& section) {
    if (row == nullptr || key.empty())
        return true;
    return ReadItemValue(context, *row, [&](const wchar_t* defaultValue, std::size_t capacity) {
        return ReadIniImageString(section, key, defaultValue, capacity);
    });
}

std::wstring FormatItemValue(const PrinterContext& context, const ItemRow& row) {
    return IsTextItem(row) ? FormatText(context, row) : FormatNumber(context, row);
}

std::string FormatItemValueAnsi(const PrinterContext& context, const ItemRow& row) {
    if (!IsTextItem(row))
        return FormatNumberAnsi(context, row);
    // The string copies the characters out before the temporary IniText, which may hold them in
    // its own array, is destroyed.
    return WithItemText(context, row,
                        [](std::wstring_view text) { return std::string(IniText(text).view()); });
}

IniText::IniText(std::wstring_view text) {
    // Without a zero, find gives npos and the minimum falls back to the whole length.
    text = text.substr(0, std::min(text.find(L'\0'), text.size()));
    const bool ascii = std::all_of(text.begin(), text.end(), [](wchar_t c) { return c < kFirstNonAscii; });
    if (ascii && text.size() <= local_.size()) {
        std::transform(text.begin(), text.end(), local_.begin(),
                       [](wchar_t c) { return static_cast<char>(c); });
        view_ = std::string_view(local_.data(), text.size());
    } else {
        // The view is set from the member, not from the call's result, so it stays valid as long
        // as this object. Long ASCII text takes this path as well.
        converted_ = WideToAnsi(text);
        view_ = converted_;
    }
}

bool WriteItemToIni(PrinterContext& context, const ItemRow* row, IniItemPlace place,
                    std::wstring_view iniPath) {
    if (row == nullptr || !HasDrive(iniPath) || place.key == nullptr)
        return true;
    // A row with no storage behind it fails before anything is written, so an existing key keeps
    // its value.
    if (GetRowValueAddress(context, row).empty())
        return false;
    const std::wstring value = FormatItemValue(context, *row);
    return WriteIniString(SectionOf(context, place), place.key, value.c_str(), iniPath);
}

bool WriteItemToIni(PrinterContext& context, const ItemRow* row, std::wstring_view key,
                    SectionText& section) {
    if (row == nullptr || key.empty())
        return true;
    if (GetRowValueAddress(context, row).empty())
        return false;
    return section.AppendKeyLine(IniText(key).view(), FormatItemValueAnsi(context, *row));
}

std::wstring ReadIniImageString(SectionImage& section, std::wstring_view key, std::wstring_view defaultValue,
                                std::size_t capacity) {
    // Keeps capacity - 1 below from wrapping to a huge length.
    if (capacity == 0)
        return {};
    const std::optional<std::string_view> value = section.ReadString(WideToAnsi(key));
    // A key that is present but empty gives empty text, not the default; ReadFieldText needs that
    // difference for its probe.
    std::wstring text = value ? AnsiToWide(*value) : std::wstring(defaultValue);
    // The limit applies to the default as well as to a found value.
    text.resize(WholeUnits(text, capacity - 1));
    return text;
}

// Both ends of the id range are included, and the group then takes out single ids within it.
bool IsPrinterConfigFileItem(const ItemRow& row) {
    return row.id >= kFirstPrinterConfigItem && row.id <= kLastPrinterConfigItem &&
           !IsItemInGroup(ItemGroupIndex::NotInPrinterFile, row.id);
}

}  // namespace kelm
