#include "settings/bidi/bidi_state.h"

#include <windows.h>

#include <array>
#include <cstddef>
#include <string>

#include "model/devmode/environment_bytes.h"
#include "platform/ini.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/persistence/printer_data_values.h"
#include "settings/settings_files/settings_files.h"

namespace kelm {
namespace {

constexpr wchar_t kBidiStateIni[] = L"TK00C171.ini";
constexpr std::uint32_t kValidResultsBit = 0x1;
// Read as the default of "BidiFlag", it tells that the key is missing.
constexpr INT kAbsentFlag = 7;

UINT ReadUserBidiKey(PrinterContext& context, const wchar_t* key, INT defaultValue) {
    const std::wstring path = MakeMachineWorkFilePath(kBidiStateIni, context);
    if (path.empty())
        return static_cast<UINT>(defaultValue);
    return ReadIniInt(GetPrinterName(context), key, defaultValue, path);
}

}  // namespace

bool IsPrinterBidiFlagOn(PrinterHandle printer) {
    std::array<std::byte, sizeof(std::uint32_t)> flag{};
    if (!GetPrinterDataValue(printer, flag, PrinterDataName::kBidiFlag))
        return false;
    return (std::to_integer<std::uint32_t>(flag[0]) & kValidResultsBit) != 0;
}

bool HasUserBidiFlag(PrinterContext& context) {
    return ReadUserBidiKey(context, PrinterDataName::kBidiFlag, kAbsentFlag) !=
           static_cast<UINT>(kAbsentFlag);
}

bool IsUserBidiFlagOn(PrinterContext& context) {
    return ReadUserBidiKey(context, PrinterDataName::kBidiFlag, 0) != 0;
}

void LoadUserBidiResults(PrinterContext& context) {
    LoadSettingsFile(context, MakeMachineWorkFilePath(kBidiStateIni, context),
                     {.flags = SettingsFileFlag::PrinterConfig});
    SetBidiFunctions(context,
                     static_cast<std::uint8_t>(ReadUserBidiKey(context, PrinterDataName::kBidiFunc, 0)));
}

}  // namespace kelm
