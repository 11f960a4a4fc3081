// The resource libraries of the driver set, in the printer's driver folder: one language
// resource library per display language (texts, dialog templates, icons) and one
// language-neutral bitmap library. Both are named after the description's resource library name
// and taken for a context on first use; the context lets them go when it is destroyed, and the
// process keeps them loaded for the next context (kept_libraries.h).
//
// Also here: the strings of the language library with the driver's suffix rules, scaled decimal
// numbers, and the path of the printer's help file.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kelm/printer_context.h"

namespace kelm {

// Sent to the page extensions with a ValueTextRequest for the strings 565-580 (the stored colour
// profiles): an extension may write the text of the value.
inline constexpr std::uint32_t kValueTextEvent = 16;

struct ValueTextRequest {
    std::uint32_t stringId;
    std::span<wchar_t> text;  // the loaded text, terminated; an extension may replace it in place
};

// driver folder + the resource library name with the two characters in front of the extension's
// dot replaced by the code of kdmLanguageID. Empty when the description names no library or
// the name is too short.
std::wstring GetLanguageResourcePath(PrinterContext& context);

// driver folder + the resource library name with its 8th character from the end made "C" and its
// 6th and 5th "X" (TK2EL1us.dll gives TK2EC1XX.dll). Empty as above.
std::wstring GetBitmapLibraryPath(PrinterContext& context);

// Whether the 6th and 5th characters from the end of the language resource path are "jp" in
// either case.
bool IsJapaneseResourceLibrary(const PrinterContext& context);

// The language resource library, taken on the first call that finds none in the context and kept
// there; null when it cannot be loaded (the next call tries again).
HMODULE GetLanguageResourceLibrary(PrinterContext& context);
// The same for the bitmap library.
HMODULE LoadBitmapLibrary(PrinterContext& context);
// Clears both library handles of the context.
void FreeResourceLibraries(PrinterContext& context);

// driver folder + the file-name part of the printer data "HelpFileName"; when that cannot be
// read, the language resource path with its last three characters made "hlp".
std::wstring GetHelpFilePath(PrinterContext& context);

// Loads string `id` of the language resource library into `buffer`, which is emptied first and
// always ends in a zero. Gives the length of the text in the buffer: 0 without the library or the
// string. With `withSuffix` the driver's suffix rules complete the text within the buffer: output
// tray names gain ":" and the name the user gave the tray, custom sizes their name and dimensions
// in the display unit, the unit strings and the custom-size ranges are filled in, and the stored
// colour profiles are named by the page extensions.
std::size_t LoadResourceString(PrinterContext& context, std::uint32_t id, std::span<wchar_t> buffer,
                               bool withSuffix);

// The text that a description action sets a text item to: string `id` with its suffix rules.
// Every library's traits hand it to the core.
std::size_t LoadActionText(PrinterContext& context, std::uint32_t id, std::span<wchar_t> buffer);

// `value` divided by `divisor` as a decimal text with as many decimals as the divisor can be
// divided by 10 while it is above 1 (10 one, 100 two, 1000 three, 10000 four); without decimals
// for a divisor of 1 or less or past four decimals. Negative values keep their sign (-15 in
// tenths is -1.5).
std::wstring FormatScaledNumber(std::uint32_t divisor, std::int32_t value);

}  // namespace kelm
