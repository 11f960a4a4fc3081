// The display languages: language indexes (the values of kdmLanguageID and kdmDspLanguageID),
// their two-letter codes and Windows language ids, and the language of the printer's help file.
//
// The code names the language resource library and the ini sections of language-level lists and
// settings files. Every lookup that finds nothing gives the default language, index 1 ("us"),
// except the Windows language-id lookups, which say that nothing matched.
#pragma once

#include <cstdint>
#include <string_view>

#include "kelm/printer_context.h"

namespace kelm {

inline constexpr std::uint16_t kDefaultLanguageIndex = 1;
inline constexpr std::wstring_view kDefaultLanguageCode = L"us";
// What LangIdToLanguageIndex answers when no row matches.
inline constexpr std::uint16_t kUnknownLanguageIndex = 0xffff;

// The code of the row with the index's low 16 bits; "us" when none.
std::wstring_view LanguageIndexToCode(std::uint32_t index);

// The index of the row whose code equals `code` without regard to case; 1 when none.
std::uint16_t CodeToLanguageIndex(std::wstring_view code);

// The table's own text of a code equal without regard to case; "us" when none.
std::wstring_view CanonicalLanguageCode(std::wstring_view code);

struct LanguageId {
    std::uint8_t primary = 0;
    std::uint16_t sub = 0;
};

// The Windows language id of the row with the index's low byte; {0, 0} when none.
LanguageId GetLanguageLangId(std::uint32_t index);

// The first row with the primary id: with a sub-language of 0 any row of it, else only a row with
// that same nonzero sub-language. kUnknownLanguageIndex when none (0x0409 is no row: English
// rows carry no sub-language).
std::uint16_t LangIdToLanguageIndex(std::uint16_t primary, std::uint16_t sub);
// LangIdToLanguageIndex of the locale's language id (primary bits 0-9, sub-language bits 10-15).
std::uint16_t LcidToLanguageIndex(std::uint32_t locale);
// LcidToLanguageIndex of the user's default locale.
std::uint16_t GetUserLanguageIndex();

// The language of a help file's name: the two characters in front of the dot of the extension of
// its file-name part, looked up as above. A name without an extension or with fewer than two
// characters in front of it has the default language.
std::uint16_t HelpFileNameToLanguageIndex(std::wstring_view fileName);
std::wstring_view HelpFileNameToCode(std::wstring_view fileName);

// The code of kdmLanguageID. A context without settings has the default language.
std::wstring_view GetItemLanguageCode(const PrinterContext& context);

// GetItemLanguageCode copied into the context's current language code; gives that field.
std::wstring_view GetLanguageCode(PrinterContext& context);
// The same, where the code names the ini section of language-level lists and settings files.
std::wstring_view GetLanguageSectionName(PrinterContext& context);

// The code of the help file: for a context of kind 1 the spooler's "Help File" value of the
// driver, else the printer data "HelpFileName"; "us" when it cannot be read. Copied into the
// context's current language code; gives that field.
std::wstring_view GetHelpFileLanguageCode(PrinterContext& context);

// The language index of the printer data "HelpFileName"; 1 when it cannot be read.
std::uint16_t GetHelpFileLanguageIndex(PrinterContext& context);
// The language index of the spooler's "Help File" value of the printer's driver; 1 when it cannot
// be read.
std::uint16_t GetSpoolerHelpFileLanguageIndex(PrinterContext& context);

// Sets the current language code of a new context: that of the help file, or, in a library whose
// traits say otherwise, that of kdmLanguageID.
void CacheContextLanguageCode(PrinterContext& context);

}  // namespace kelm
