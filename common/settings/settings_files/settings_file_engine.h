// What the section transfer and the printer-configuration text share: the version header of a
// saved section, the check of values that a file sets, and the rewrite of a file.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "kelm/model.h"
#include "kelm/printer_context.h"
#include "settings/settings_files/settings_file_text.h"

namespace kelm {

// The device settings text file in the machine work folder: preset items and the printer
// configuration.
inline constexpr std::wstring_view kDeviceTextFileName = L"TK00C172.txt";
inline constexpr std::string_view kPrinterConfigSection = "KELMPrnSection";

// The keys of a section's version header, in the order they are written: KstVersion (the model's
// settings-file version) alone, or with KstMachine (the model code), KstLanguage (kdmLanguageID)
// and KstOSKind (the environment's OS kind).
enum class SettingsHeader { VersionOnly, Full };
std::vector<IniKeyValue> SettingsHeaderKeys(const PrinterContext& context, SettingsHeader kind);

// Checks the values that a file has set, once all of them are in: a described item takes its
// description's default where the description does not offer the value, an item of the private
// part that no description names takes its fallback.
void ValidateLoadedItems(PrinterContext& context, std::span<const ItemRow* const> rows);

// Rewrites the file at `path` with the new text of section `name` first, after the system's ini
// cache has written out what it holds for the file. A failure leaves its system error code as
// the settings-file result.
bool RewriteSettingsFile(PrinterContext& context, std::wstring_view path, std::string_view name,
                         std::string_view section);
// The same for keys set in place in a section.
bool RewriteSettingsKeys(PrinterContext& context, std::wstring_view path, std::string_view name,
                         std::span<const IniKeyValue> keys);

}  // namespace kelm
