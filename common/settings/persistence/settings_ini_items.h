// Single settings items as keys of an ini file, in the text the settings files use: numbers in
// decimal (signed types and one-bit items signed, the others unsigned), text items as their text.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "kelm/model.h"
#include "kelm/printer_context.h"
#include "platform/ini.h"
#include "settings/settings_files/settings_file_text.h"

namespace kelm {

// Where an item lies in an ini file.
struct IniItemPlace {
    const wchar_t* section = nullptr;  // null: the printer's section
    const wchar_t* key = nullptr;      // null: the item is not kept there
};

// The row's own place: its section and its value name.
inline IniItemPlace IniPlaceOf(const ItemRow& row) { return {row.section, row.valueName}; }

// Reads the item from its place in the ini at `iniPath` into the current settings. True without
// effect for a path without a drive or a place without a key. False, with the item unchanged, for
// a key that is missing or empty (kdmCopyProtectChar alone takes an empty value and is refused
// only when its key is missing). Numbers are read as decimal text up to the first character that
// is not a digit, and cut to the item's type.
bool ReadItemFromIni(PrinterContext& context, const ItemRow* row, IniItemPlace place,
                     std::wstring_view iniPath);

// The same from the reads of one piece of work, which ask for each section of the file once.
bool ReadItemFromIni(PrinterContext& context, const ItemRow* row, IniItemPlace place, IniFileReads& ini);

// Writes the item's current value to its place. True without effect for a path without a drive or
// a place without a key; false when the write fails.
bool WriteItemToIni(PrinterContext& context, const ItemRow* row, IniItemPlace place,
                    std::wstring_view iniPath);

// The same for a section of a settings file read into memory, the item under `key`. The search
// begins at the section's read position, so keys read in the order they were written are found
// in one pass. True without effect for an empty key.
bool ReadItemFromIni(PrinterContext& context, const ItemRow* row, std::wstring_view key,
                     SectionImage& section);

// Appends "key=value" for the item to a section being assembled. True without effect for an
// empty key; false when the line would not fit.
bool WriteItemToIni(PrinterContext& context, const ItemRow* row, std::wstring_view key, SectionText& section);

// The item's current value as the text of its key.
std::wstring FormatItemValue(const PrinterContext& context, const ItemRow& row);
// The same in the ANSI code page, as WideToAnsi of FormatItemValue gives it.
std::string FormatItemValueAnsi(const PrinterContext& context, const ItemRow& row);

// A key or value in the ANSI code page, up to its first zero, as WideToAnsi gives it. ASCII text,
// the same in every ANSI code page, is narrowed as it stands, without a conversion call or a
// heap buffer when it is short.
class IniText {
public:
    explicit IniText(std::wstring_view text);
    IniText(const IniText&) = delete;
    IniText& operator=(const IniText&) = delete;
    std::string_view view() const { return view_; }

private:
    static constexpr std::size_t kLocalBytes = 256;
    std::array<char, kLocalBytes> local_{};
    std::string converted_;
    std::string_view view_;
};

// The value of `key` in the section (ANSI text widened), at most `capacity` - 1 characters; the
// default when the key is absent.
std::wstring ReadIniImageString(SectionImage& section, std::wstring_view key, std::wstring_view defaultValue,
                                std::size_t capacity);

// True for the printer-configuration items that the printer-configuration files carry: ids
// 10001-10385 except the user-code and font-table items and the paper and media of trays 9-24.
bool IsPrinterConfigFileItem(const ItemRow& row);

}  // namespace kelm
