// A printer that was renamed after its set-up: printer data "PrinterName" holds the name under
// which it was last set up, and the records kept under that name move to the new one.
#include <windows.h>

#include <array>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/driver_mutex.h"
#include "platform/ini.h"
#include "platform/spooler.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"
#include "settings/first_run/first_run_defaults.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/provisioning/default_imports.h"
#include "settings/provisioning/provisioning.h"
#include "settings/settings_files/settings_file_text.h"
#include "settings/setup/printer_setup.h"
#include "settings/setup/user_upgrade.h"

namespace kelm {
namespace {

constexpr wchar_t kBidiStateIni[] = L"TK00C171.ini";
constexpr std::size_t kBidiSectionChars = 30720;
// The rename's package import: an added preset's installed copy is rewritten from its file.
constexpr std::uint32_t kRenameImportFlags = ImportFlag::RewriteCopy;

// The printer's bidirectional record, a section of TK00C171.ini, copied whole to the new name.
void CopyBidiSection(const std::wstring& oldName, const std::wstring& newName,
                     const PrinterContext& context) {
    const std::wstring ini = MakeMachineWorkFilePath(kBidiStateIni, context);
    if (ini.empty() || oldName.empty() || newName.empty())
        return;
    std::vector<wchar_t> section(kBidiSectionChars);
    const IniAccessHold hold(ini);
    const std::wstring oldSection = SanitizeSectionName(std::wstring_view(oldName));
    const DWORD length = GetPrivateProfileSectionW(oldSection.c_str(), section.data(),
                                                   static_cast<DWORD>(section.size()), ini.c_str());
    if (length == 0)
        return;
    const std::wstring newSection = SanitizeSectionName(std::wstring_view(newName));
    WritePrivateProfileSectionW(newSection.c_str(), section.data(), ini.c_str());
}

// The moves run as in a printer event: in the machine work folder, also on a terminal server.
void MoveRecords(PrinterContext& context, const std::wstring& oldName) {
    const std::uint32_t mode = context.work.mode;
    context.work.mode |= OpenMode::ConversionOrEvent;
    CopyJobMergeKeys(context, JobMergeCopy::FromInstallList);
    CopyBidiSection(oldName, GetPrinterName(context), context);
    ApplyInstallListPackage(kRenameImportFlags, SetupType::None, context);
    RepairStoredLists(context);
    WriteFirstRunDefaults(context);
    context.work.mode = mode;
}

}  // namespace

bool HandlePrinterRename(PrinterContext& context) {
    if (IsClientPrinter(context))
        return false;
    std::array<wchar_t, kPrinterNameChars> stored{};
    // A printer without a recorded name was never set up: there is nothing to move, and its
    // package import would mark it set up before its set-up has run.
    if (!ReadPrinterNameValue(context.printer, stored, &context))
        return false;
    const std::wstring oldName(stored.data());
    if (_wcsicmp(oldName.c_str(), GetPrinterName(context).c_str()) == 0)
        return false;
    // The new name is recorded first: a rename that cannot be recorded is left alone, so that the
    // lists are not rebuilt at every call, and one that is recorded is handled only once.
    if (!WritePrinterNameValue(context.printer))
        return false;
    MoveRecords(context, oldName);
    if (!WriteInstallStamp(context.printer, InstallType::SetUp, StampFolder::Machine))
        return false;
    WriteDriverNameValue(context.printer);
    return true;
}

}  // namespace kelm
