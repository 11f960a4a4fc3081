#include "settings/first_run/first_run_defaults.h"

#include <windows.h>

#include <array>
#include <string>

#include "kelm/model_ids.h"
#include "model/devmode/environment_bytes.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"
#include "settings/resources/display_language.h"
#include "settings/user_code/user_code.h"

namespace kelm {
namespace {

constexpr wchar_t kDoneKey[] = L"KelmInstDone";
constexpr wchar_t kLanguageKey[] = L"DispLang";
constexpr wchar_t kPaperKey[] = L"DefPaper";
constexpr wchar_t kUnitKey[] = L"DefUnit";
constexpr wchar_t kNotTaken[] = L"0";
constexpr wchar_t kTaken[] = L"1";
constexpr INT kDoneMissing = 0x7fff;
constexpr wchar_t kAbsent[] = L"\x1";  // a default no key can hold: tells a missing key from an empty one
constexpr std::size_t kPresenceChars = 2;
constexpr std::size_t kUserCodeChars = 9;  // eight characters and the terminator
constexpr std::size_t kCountryChars = 8;

constexpr std::uint16_t kMillimetres = 0;
constexpr std::uint16_t kInches = 1;
constexpr std::uint8_t kDomesticDriver = 0;
constexpr std::uint16_t kMetricClass = 0;
constexpr wchar_t kLetterClasses[] = L"125";  // first digits of the country codes of Letter and inches

std::wstring FirstRunIniPath(const PrinterContext& context) {
    return MakeMachineWorkFilePath(kUserCodeIniName, context);
}

void WriteNumber(PrinterContext& context, const wchar_t* key, std::uint32_t value) {
    WriteIniString(GetPrinterName(context), key, std::to_wstring(value).c_str(), FirstRunIniPath(context));
}

bool IsLetterClass(std::uint32_t localeClass) {
    return localeClass == 1 || localeClass == 2 || localeClass == 5;
}

std::uint16_t PaperOfClass(std::uint16_t localeClass) {
    return localeClass == kMetricClass ? DMPAPER_A4 : DMPAPER_LETTER;
}
std::uint16_t UnitOfClass(std::uint16_t localeClass) {
    return localeClass == kMetricClass ? kMillimetres : kInches;
}

void SetClassDefaults(FirstRunRecord& record, std::uint16_t localeClass) {
    record.localeClass = localeClass;
    record.paper = PaperOfClass(localeClass);
    record.unit = UnitOfClass(localeClass);
}

// The provisioned user code becomes the printer's.
void TakeProvisionedUserCode(PrinterContext& context) {
    const FirstRunRecord& record = context.work.firstRun;
    SetItemValue(context, Item::kdmLogCodeUse, record.userCodeOn ? 1 : 0);
    SetRowString(context, FindItemRow(context, Item::kdmLogCode), record.userCode);
    SetUserCodeFixedFlag(context,
                         record.userCodeFixed ? Value::KDMUSERCODEFIX_ON : Value::KDMUSERCODEFIX_OFF);
}

// The help file's language stands over the locale's; a help file of language 0 brings that
// language's A4 and millimetres with it.
void FollowHelpFileLanguage(PrinterContext& context) {
    FirstRunRecord& record = context.work.firstRun;
    const std::uint16_t helpLanguage = GetSpoolerHelpFileLanguageIndex(context);
    if (helpLanguage == record.language)
        return;
    record.language = helpLanguage;
    WriteNumber(context, kLanguageKey, record.language);
    if (helpLanguage != 0)
        return;
    record.paper = DMPAPER_A4;
    record.unit = kMillimetres;
    WriteNumber(context, kPaperKey, record.paper);
    WriteNumber(context, kUnitKey, record.unit);
}

}  // namespace

std::uint16_t GetUserCountryClass() {
    std::array<wchar_t, kCountryChars> country{};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, country.data(),
                       static_cast<int>(country.size())) == 0)
        return kMetricClass;
    const wchar_t first = country[0];
    if (first == 0 || std::wstring_view(kLetterClasses).find(first) == std::wstring_view::npos)
        return kMetricClass;
    return static_cast<std::uint16_t>(first - L'0');
}

void SetLocaleIdFromUserLocale(PrinterContext& context) {
    const std::uint16_t localeClass = GetUserCountryClass();
    SetClassDefaults(context.work.firstRun, localeClass);
    SetItemValue(context, Item::kdmLocaleID, localeClass);
}

void InitFirstRunDefaults(PrinterContext& context) {
    FirstRunRecord& record = context.work.firstRun;
    if (ReadProvisionedFirstRunValues(context)) {
        TakeProvisionedUserCode(context);
        record.localeClass = GetUserCountryClass();
    } else {
        ComputeFirstRunDefaults(context);
    }
    FollowHelpFileLanguage(context);
    if (context.model.driverType == kDomesticDriver) {
        record.paper = DMPAPER_A4;
        WriteNumber(context, kPaperKey, record.paper);
    }
    SetItemValue(context, Item::kdmLanguageID, record.language);
    SetItemValue(context, Item::kdmDspLanguageID, record.language);
    SetItemValue(context, Item::kdmLocaleID, record.localeClass);
    SetItemValue(context, Item::kdmDspUnit, record.unit);
    SetItemValue(context, Item::dmPaperSize, record.paper);
}

bool ReadProvisionedFirstRunValues(PrinterContext& context) {
    const std::wstring path = FirstRunIniPath(context);
    const std::wstring& section = GetPrinterName(context);
    if (!FileExists(path.c_str()) || ReadIniInt(section, kDoneKey, kDoneMissing, path) != 0 ||
        ReadIniString(section, kLanguageKey, kAbsent, kPresenceChars, path) == kAbsent)
        return false;
    FirstRunRecord& record = context.work.firstRun;
    record.userCodeOn = ReadIniInt(section, kUserCodeUseKey, 0, path) != 0;
    record.userCodeFixed = ReadIniInt(section, kUserCodeFixedKey, 0, path) != 0;
    record.userCode = ReadIniString(section, kUserCodeStringKey, L"", kUserCodeChars, path);
    record.language = static_cast<std::uint16_t>(ReadIniInt(section, kLanguageKey, 0, path));
    record.paper = static_cast<std::uint16_t>(ReadIniInt(section, kPaperKey, 0, path));
    record.unit = static_cast<std::uint16_t>(ReadIniInt(section, kUnitKey, 0, path));
    WriteIniString(section, kDoneKey, kTaken, path);
    return true;
}

void ComputeFirstRunDefaults(PrinterContext& context) {
    FirstRunRecord& record = context.work.firstRun;
    record.language = GetUserLanguageIndex();
    if (record.language == kUnknownLanguageIndex)
        record.language = GetSpoolerHelpFileLanguageIndex(context);
    SetClassDefaults(record, GetUserCountryClass());
    WriteNumber(context, kLanguageKey, record.language);
    WriteNumber(context, kPaperKey, record.paper);
    WriteNumber(context, kUnitKey, record.unit);
}

void WriteFirstRunDefaults(PrinterContext& context) {
    const std::wstring& printerName = GetPrinterName(context);
    WriteNumber(context, kLanguageKey, GetItemValue(context, Item::kdmLanguageID));
    const bool letter = IsLetterClass(GetItemValue(context, Item::kdmLocaleID));
    WriteNumber(context, kPaperKey, letter ? DMPAPER_LETTER : DMPAPER_A4);
    WriteNumber(context, kUnitKey, GetItemValue(context, Item::kdmDspUnit));
    WriteUserCodeIni(printerName, UserCodeIniForm::Reset, context);
    WriteIniString(printerName, kDoneKey, kNotTaken, FirstRunIniPath(context));
    ReadProvisionedFirstRunValues(context);
}

}  // namespace kelm
