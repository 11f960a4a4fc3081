#include "settings/resources/help_file.h"

#include <array>
#include <cwchar>

#include "settings/environment/names.h"
#include "settings/environment/registry_settings.h"
#include "settings/persistence/printer_data_store.h"

namespace kelm {

namespace {

constexpr std::wstring_view kFolderSeparators = L"\\/:";
// The printer data "HelpFileName" is read with 260 bytes.
constexpr std::size_t kHelpFileNameBytes = 260;

}  // namespace

std::wstring_view HelpFileNamePart(std::wstring_view name) {
    std::size_t separator = name.find_last_of(kFolderSeparators);
    return separator == std::wstring_view::npos ? name : name.substr(separator + 1);
}

std::optional<std::wstring> ReadPrinterHelpFileName(PrinterContext& context) {
    std::array<wchar_t, kHelpFileNameBytes / sizeof(wchar_t)> buffer{};
    if (!ReadContextHelpFileName(context, buffer.data(), kHelpFileNameBytes))
        return std::nullopt;
    std::wstring_view name =
        HelpFileNamePart(std::wstring_view(buffer.data(), wcsnlen(buffer.data(), buffer.size())));
    if (name.empty())
        return std::nullopt;
    return std::wstring(name);
}

std::optional<std::wstring> ReadSpoolerHelpFileName(PrinterContext& context) {
    std::wstring help = ReadSpoolerHelpFile(GetDriverName(context), context);
    if (help.empty())
        return std::nullopt;
    return help;
}

}  // namespace kelm
