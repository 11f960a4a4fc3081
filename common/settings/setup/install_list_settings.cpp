// The batch-install marks and the copy of the install list's per-printer defaults into the
// machine settings ini.
//
// Install list: [BatchInstallDone] BatchInstallDone=1 once its defaults were copied with a
// package; the language section's "DefaultKst" names that package and "FreeSizeCount" its custom
// sizes; [PrinterInformation] TOVEKINFO is the printer's information text.
#include <windows.h>

#include <winspool.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "kelm/model.h"
#include "kelm/model_ids.h"
#include "model/items/item_lookup.h"
#include "platform/ini.h"
#include "platform/path_names.h"
#include "settings/context/context_open.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/persistence/printer_data_values.h"
#include "settings/provisioning/default_imports.h"
#include "settings/resources/display_language.h"
#include "settings/settings_files/settings_files.h"
#include "settings/setup/ini_key_copy.h"
#include "settings/setup/printer_setup.h"
#include "settings/stored_lists/custom_sizes.h"

namespace kelm {
namespace {

// Brings a printer's install list defaults into the machine settings ini and keeps the marks that
// record a finished batch install. CopyInstallListSettings is the way in: it uses the caller's
// context or opens one of its own, then has the version or the full defaults copied, then the
// information text, then the custom sizes of the named package. The mark in the install list is
// written after those sizes, and a later version-only call without a context ends early on finding
// it. A second mark, kept as printer data, is read and written by separate functions that this
// copy does not call.
constexpr wchar_t kBatchInstallSection[] = L"BatchInstallDone";
constexpr wchar_t kFreeSizeCountKey[] = L"FreeSizeCount";
constexpr wchar_t kPrinterInformationSection[] = L"PrinterInformation";
constexpr wchar_t kPrinterInformationKey[] = L"TOVEKINFO";
constexpr wchar_t kMarkValue[] = L"1";
constexpr std::size_t kVersionChars = 32;
constexpr std::size_t kMarkChars = 8;
constexpr std::size_t kPrinterInformationChars = 1024;

constexpr ItemId kFreeSizeItems[] = {Item::wdmFreeSizeName, Item::wdmFreeSizeWidth, Item::wdmFreeSizeLength,
                                     Item::wdmFreeSizeTray, Item::wdmFreeSizeOrient};

std::wstring BatchInstallKey() { return std::wstring(GetBatchInstallDoneKey()); }

// The model's settings ini in the printer's machine work folder; a name with a drive as it stands.
std::wstring MachineSettingsIni(const PrinterContext& context) {
    // A model without an ini name gives an empty path, on which CopyIntoSettingsIni does nothing.
    const std::wstring_view name =
        context.model.settingsIniName != nullptr ? context.model.settingsIniName : L"";
    if (name.empty())
        return {};
    return IsAbsolutePath(name) ? std::wstring(name) : MakeMachineWorkFilePath(name, context);
}

// The value itself is not looked at: any text under the key counts as a mark, so a "0" would too.
bool IsInstallListMarked(std::wstring_view installList) {
    return !ReadIniString(kBatchInstallSection, BatchInstallKey().c_str(), L"", kMarkChars, installList)
                .empty();
}

// A list without the key yields an empty text, and that is written as well.
void CopyVersionKey(std::wstring_view installList, std::wstring_view settingsIni,
                    std::wstring_view language) {
    const std::wstring version =
        ReadIniString(language, kSettingsVersionKey, L"", kVersionChars, installList);
    WriteIniString(language, kSettingsVersionKey, version.c_str(), settingsIni);
}

void CopyIntoSettingsIni(PrinterContext& context, InstallListCopy mode) {
    const std::wstring installList = GetInstallListPath(context);
    const std::wstring settingsIni = MachineSettingsIni(context);
    if (installList.empty() || settingsIni.empty())
        return;
    if (mode == InstallListCopy::VersionOnly)
        CopyVersionKey(installList, settingsIni, GetLanguageSectionName(context));
    else
        CopyInstallListDefaults(installList, settingsIni, context);
    // The package's sizes must follow the defaults: the full copy writes a size's keys even when
    // empty, and the package then replaces just the keys it holds.
    CopyPrinterInformation(installList, settingsIni);
    MarkBatchInstallDone(installList, settingsIni, context);
}

}  // namespace

bool IsBatchInstallDone(PrinterHandle printer, PrinterContext* /*context*/) {
    std::uint32_t value = 0;
    DWORD type = 0;
    DWORD needed = 0;
    // The value type is not checked, only success and a size of exactly four bytes; a missing or
    // shorter value reads as not done.
    if (GetPrinterDataW(printer, const_cast<LPWSTR>(PrinterDataName::kBatchInstallDone), &type,
                        reinterpret_cast<LPBYTE>(&value), sizeof value, &needed) != ERROR_SUCCESS ||
        needed != sizeof value)
        return false;
    return value != 0;
}

bool WriteBatchInstallDone(std::wstring_view ini, std::wstring_view section, std::uint32_t value,
                           bool alsoPrinterData, PrinterContext& context) {
    // Printer data goes first, so when it cannot be stored the ini is left untouched.
    if (alsoPrinterData && !SetPrinterDataBinary(context.printer, std::as_bytes(std::span(&value, 1)),
                                                 PrinterDataName::kBatchInstallDone))
        return false;
    return WriteIniString(section, BatchInstallKey().c_str(), std::to_wstring(value).c_str(), ini);
}

void CopyPrinterInformation(std::wstring_view installList, std::wstring_view settingsIni) {
    const std::wstring text = ReadIniString(kPrinterInformationSection, kPrinterInformationKey, L"",
                                            kPrinterInformationChars, installList);
    WriteIniString(kPrinterInformationSection, kPrinterInformationKey, text.c_str(), settingsIni);
}

void MarkBatchInstallDone(std::wstring_view installList, std::wstring_view settingsIni,
                          PrinterContext& context) {
    const std::wstring_view language = GetLanguageSectionName(context);
    const std::wstring package = ReadIniString(language, kSettingsPackageKey, L"", kPathChars, installList);
    // Without a named package the list stays unmarked, so the early exit in
    // CopyInstallListSettings does not apply to it.
    if (package.empty())
        return;
    const IniSource source(MakeDriverFolderPath(package, context));
    const int count = static_cast<int>(ReadIniInt(language, kFreeSizeCountKey, 0, installList));
    // The count comes from the install list but the values from the package. A count of 3 visits
    // indexes 0 to 2; one above kStoredFreeSizes is cut there, and one that turns negative in the
    // cast visits none.
    for (int index = 0; index < count && index < kStoredFreeSizes; ++index) {
        SectionKeyCopy copy(source, FormatFreeSizeSection(context, index));
        for (ItemId item : kFreeSizeItems)
            copy.CopyPresent(GetItemKeyName(context, item));
        copy.WriteInto(settingsIni);
    }
    WriteIniKeepingFileTime(kBatchInstallSection, BatchInstallKey().c_str(), kMarkValue, installList);
}

bool CopyInstallListSettings(PrinterHandle printer, InstallListCopy mode, PrinterContext* context) {
    std::unique_ptr<PrinterContext> opened;
    if (context == nullptr) {
        // Checked before a context is opened, which spares that work; a full copy, or a caller
        // with its own context, goes on despite the mark.
        if (mode == InstallListCopy::VersionOnly &&
            IsInstallListMarked(CopyInstallListPath(printer, *GetModelDescriptor().model)))
            return true;
        opened = OpenPrinterContext(printer, printer, OpenMode::PropertySheets);
        if (!opened)
            return false;
        context = opened.get();
    }
    CopyIntoSettingsIni(*context, mode);
    // Only a context opened here is closed; the caller's stays open.
    if (opened)
        ClosePrinterContext(std::move(opened));
    return true;
}

}  // namespace kelm
