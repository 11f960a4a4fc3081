#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <algorithm>
#include <cstdio>

#include "header/option_lookup.h"
#include "header/template_output.h"
#include "header/value_emitters.h"
#include "kelm/model_ids.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"

namespace kelm::rendering {
namespace {

// Values of kdmShiftDir that move the image against the direction of the axis.
constexpr std::uint32_t kShiftLeftDown = 2;
constexpr std::uint32_t kShiftRightUp = 3;
constexpr std::uint32_t kShiftLeftUp = 4;

constexpr std::string_view kLibraryExtension = "DLL";

void AppendWithOptionAffixes(PrinterContext& context, const OptionValue& item, std::string_view text,
                             std::string& output) {
    if (!text.empty())
        AppendWithAffixes(GetOptionAffixes(context, *item.option), text, output);
}

ENG_TIME_FIELDS LocalTime() {
    ENG_TIME_FIELDS time{};
    EngQueryLocalTime(&time);
    return time;
}

// The DATE line, then the time as the option's value.
void EmitDateAndTime(PrinterContext& context, const OptionValue& item, std::string& output) {
    char text[16];
    const ENG_TIME_FIELDS date = LocalTime();
    std::snprintf(text, sizeof text, "%04u/%02u/%02u", date.usYear, date.usMonth, date.usDay);
    AppendPjlSetLine("DATE", Quoted(text), output);
    const ENG_TIME_FIELDS time = LocalTime();
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", time.usHour, time.usMinute, time.usSecond);
    AppendWithOptionAffixes(context, item, Quoted(text), output);
}

void EmitMargin(PrinterContext& context, const OptionValue& item, std::string& output) {
    EmitScaledNumber(context, item, false, output);
}

void EmitShiftX(PrinterContext& context, const OptionValue& item, std::string& output) {
    EmitScaledNumber(context, item,
                     ItemValueInList(context, Item::kdmShiftDir, {kShiftLeftDown, kShiftLeftUp}), output);
}

void EmitShiftY(PrinterContext& context, const OptionValue& item, std::string& output) {
    EmitScaledNumber(context, item,
                     ItemValueInList(context, Item::kdmShiftDir, {kShiftRightUp, kShiftLeftUp}), output);
}

// The KELMDRIVERNAME line, then the printer's name as the option's value.
void EmitDriverAndPrinterNames(PrinterContext& context, const OptionValue& item, std::string& output) {
    const std::string driver = SettingText(GetDriverName(context));
    if (!driver.empty())
        AppendPjlSetLine("KELMDRIVERNAME", Quoted(driver), output);
    const std::string printer = SettingText(GetPrinterName(context));
    if (!printer.empty())
        AppendWithOptionAffixes(context, item, Quoted(printer), output);
}

void EmitSettingsIniPath(PrinterContext& context, const OptionValue& item, std::string& output) {
    AppendWithOptionAffixes(context, item, SettingText(GetSettingsIniPath(context), kPathChars), output);
}

void EmitLogFileName(PrinterContext& context, const OptionValue& item, std::string& output) {
    AppendWithOptionAffixes(context, item, SettingText(ReadLogFileName(context), kPathChars), output);
}

// The log file's name with the library's extension in place of its last three bytes.
void EmitLibraryFileName(PrinterContext& context, const OptionValue& item, std::string& output) {
    std::string name = SettingText(ReadLogFileName(context), kPathChars);
    if (name.size() > kLibraryExtension.size())
        name.replace(name.size() - kLibraryExtension.size(), kLibraryExtension.size(), kLibraryExtension);
    AppendWithOptionAffixes(context, item, name, output);
}

// The value's text without the separators of a telephone-style number.
void EmitPlainText(PrinterContext& context, const OptionValue& item, std::string& output) {
    std::optional<std::wstring> text = GetRowText(context, item.row);
    if (!text)
        return;
    std::erase_if(*text, [](wchar_t c) { return c == L'-' || c == L'(' || c == L')'; });
    AppendWithOptionAffixes(context, item, SettingText(*text, item.row->size), output);
}

void EmitDriverDirectory(PrinterContext& context, const OptionValue& item, std::string& output) {
    AppendWithOptionAffixes(context, item, SettingText(GetDriverDirectory(context), kPathChars), output);
}

struct SpecialEmitter {
    std::uint16_t kind;
    void (*emit)(PrinterContext&, const OptionValue&, std::string&);
};
constexpr SpecialEmitter kSpecialEmitters[] = {
    {static_cast<std::uint16_t>(SpecialHandling::Time), EmitDateAndTime},
    {static_cast<std::uint16_t>(SpecialHandling::Margin), EmitMargin},
    {static_cast<std::uint16_t>(SpecialHandling::DeviceName), EmitDriverAndPrinterNames},
    {static_cast<std::uint16_t>(SpecialHandling::IniFileName), EmitSettingsIniPath},
    {static_cast<std::uint16_t>(SpecialHandling::LogFileName), EmitLogFileName},
    {static_cast<std::uint16_t>(SpecialHandling::DriverFileName), EmitLibraryFileName},
    {SpecialKind::PlainText, EmitPlainText},
    {static_cast<std::uint16_t>(SpecialHandling::ShiftMarginX), EmitShiftX},
    {static_cast<std::uint16_t>(SpecialHandling::ShiftMarginY), EmitShiftY},
    {static_cast<std::uint16_t>(SpecialHandling::ChapterSelect), EmitChapterLines},
    {static_cast<std::uint16_t>(SpecialHandling::DitherFileName), EmitDriverDirectory},
    {static_cast<std::uint16_t>(SpecialHandling::HeaderPageForm), EmitEscapeTableString},
    {SpecialKind::ColourFileByModel, EmitColourFileByModel},
    {SpecialKind::ColourFileByMode, EmitColourFileByMode},
};

}  // namespace

bool EmitSpecialValue(PrinterContext& context, const OptionValue& item, std::string& output) {
    const auto kind = static_cast<std::uint16_t>(item.row->special);
    const auto emitter = std::ranges::find(kSpecialEmitters, kind, &SpecialEmitter::kind);
    if (emitter == std::end(kSpecialEmitters))
        return false;
    emitter->emit(context, item, output);
    return true;
}

}  // namespace kelm::rendering
