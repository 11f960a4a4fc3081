#include "settings/resources/display_language.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/tables/model_tables.h"
#include "settings/resources/help_file.h"

namespace kelm {

namespace {

constexpr std::uint32_t kIndexMask = 0xffff;
constexpr std::uint32_t kLangIdIndexMask = 0xff;
constexpr std::uint32_t kLocaleLanguageMask = 0xffff;
constexpr std::uint32_t kPrimaryLanguageMask = 0x3ff;
constexpr unsigned kSubLanguageShift = 10;
constexpr std::size_t kCodeChars = 2;
constexpr wchar_t kExtensionDot = L'.';

// The context kind whose help file is the spooler's value of the driver.
constexpr std::uint16_t kSpoolerHelpFileKind = 1;

bool EqualIgnoringCase(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(x) == std::towlower(y);
           });
}

const LanguageRow* FindRowByIndex(std::uint32_t index) {
    auto rows = GetLanguageTable();
    auto row = std::find_if(rows.begin(), rows.end(), [&](const LanguageRow& r) { return r.index == index; });
    return row == rows.end() ? nullptr : &*row;
}

const LanguageRow* FindRowByCode(std::wstring_view code) {
    auto rows = GetLanguageTable();
    auto row = std::find_if(rows.begin(), rows.end(), [&](const LanguageRow& r) {
        return r.code != nullptr && EqualIgnoringCase(r.code, code);
    });
    return row == rows.end() ? nullptr : &*row;
}

// The two characters in front of the extension's dot of the file-name part; empty when there
// are none.
std::wstring_view CodeOfFileName(std::wstring_view fileName) {
    std::wstring_view name = HelpFileNamePart(fileName);
    std::size_t dot = name.rfind(kExtensionDot);
    if (dot == std::wstring_view::npos || dot < kCodeChars)
        return {};
    return name.substr(dot - kCodeChars, kCodeChars);
}

std::wstring_view StoreLanguageCode(PrinterContext& context, std::wstring_view code) {
    context.work.languageCode.assign(code);
    return context.work.languageCode;
}

}  // namespace

std::wstring_view LanguageIndexToCode(std::uint32_t index) {
    const LanguageRow* row = FindRowByIndex(index & kIndexMask);
    return row != nullptr && row->code != nullptr ? std::wstring_view(row->code) : kDefaultLanguageCode;
}

std::uint16_t CodeToLanguageIndex(std::wstring_view code) {
    const LanguageRow* row = code.empty() ? nullptr : FindRowByCode(code);
    return row != nullptr ? row->index : kDefaultLanguageIndex;
}

std::wstring_view CanonicalLanguageCode(std::wstring_view code) {
    const LanguageRow* row = code.empty() ? nullptr : FindRowByCode(code);
    return row != nullptr ? std::wstring_view(row->code) : kDefaultLanguageCode;
}

LanguageId GetLanguageLangId(std::uint32_t index) {
    const LanguageRow* row = FindRowByIndex(index & kLangIdIndexMask);
    if (row == nullptr)
        return {};
    return {static_cast<std::uint8_t>(row->primaryLanguage), row->subLanguage};
}

std::uint16_t LangIdToLanguageIndex(std::uint16_t primary, std::uint16_t sub) {
    for (const LanguageRow& row : GetLanguageTable()) {
        if (row.primaryLanguage != primary)
            continue;
        if (sub == 0 || (row.subLanguage != 0 && row.subLanguage == sub))
            return row.index;
    }
    return kUnknownLanguageIndex;
}

std::uint16_t LcidToLanguageIndex(std::uint32_t locale) {
    const std::uint32_t language = locale & kLocaleLanguageMask;
    return LangIdToLanguageIndex(static_cast<std::uint16_t>(language & kPrimaryLanguageMask),
                                 static_cast<std::uint16_t>(language >> kSubLanguageShift));
}

std::uint16_t GetUserLanguageIndex() { return LcidToLanguageIndex(GetUserDefaultLCID()); }

std::uint16_t HelpFileNameToLanguageIndex(std::wstring_view fileName) {
    return CodeToLanguageIndex(CodeOfFileName(fileName));
}

std::wstring_view HelpFileNameToCode(std::wstring_view fileName) {
    return CanonicalLanguageCode(CodeOfFileName(fileName));
}

std::wstring_view GetItemLanguageCode(const PrinterContext& context) {
    if (!context.settings)
        return kDefaultLanguageCode;
    return LanguageIndexToCode(GetItemValue(context, Item::kdmLanguageID));
}

std::wstring_view GetLanguageCode(PrinterContext& context) {
    return StoreLanguageCode(context, GetItemLanguageCode(context));
}

std::wstring_view GetLanguageSectionName(PrinterContext& context) { return GetLanguageCode(context); }

std::wstring_view GetHelpFileLanguageCode(PrinterContext& context) {
    std::optional<std::wstring> name = context.work.kind == kSpoolerHelpFileKind
                                           ? ReadSpoolerHelpFileName(context)
                                           : ReadPrinterHelpFileName(context);
    return StoreLanguageCode(context, name ? HelpFileNameToCode(*name) : kDefaultLanguageCode);
}

std::uint16_t GetHelpFileLanguageIndex(PrinterContext& context) {
    std::optional<std::wstring> name = ReadPrinterHelpFileName(context);
    return name ? HelpFileNameToLanguageIndex(*name) : kDefaultLanguageIndex;
}

std::uint16_t GetSpoolerHelpFileLanguageIndex(PrinterContext& context) {
    std::optional<std::wstring> name = ReadSpoolerHelpFileName(context);
    return name ? HelpFileNameToLanguageIndex(*name) : kDefaultLanguageIndex;
}

void CacheContextLanguageCode(PrinterContext& context) {
    if (GetLibraryTraits().languageFromHelpFile)
        GetHelpFileLanguageCode(context);
    else
        GetLanguageCode(context);
}

}  // namespace kelm
