// What the administrator's road shares: the package's exports called as the spooler and the
// applications call them, and what an administrator looks at after each step: the printer data,
// the printer's section of the machine settings ini with its lists, and KELM.ini.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "import_patch.h"
#include "kelm/model.h"
#include "test_folder.h"
#include "test_printer.h"

namespace kelm::test {

namespace PrinterEvent {
constexpr int AddConnection = 1;
constexpr int DeleteConnection = 2;
constexpr int Initialize = 3;
constexpr int Delete = 4;
constexpr int CacheRefresh = 5;
}  // namespace PrinterEvent

namespace ConvertMode {
constexpr DWORD Convert = 1;
constexpr DWORD DriverDefault = 4;
}  // namespace ConvertMode

// DrvPrinterEvent for the printer's name, without parameters.
BOOL SendPrinterEvent(const std::wstring& printer, int event);
// DrvUpgradePrinter at level 1 for the printer.
BOOL UpgradeDriver(const std::wstring& printer);

struct Conversion {
    BOOL answer = FALSE;
    std::vector<std::uint8_t> devmode;  // the output buffer, the driver's whole DEVMODE size
};
// DrvConvertDevMode of `input` (none for a driver default) into a buffer that asks for the
// driver's whole DEVMODE.
Conversion ConvertDevmode(const std::wstring& printer, std::vector<std::uint8_t> input, DWORD mode);

// DrvDocumentProperties with DM_COPY and, when `input` is given, DM_MODIFY: the answer and the
// DEVMODE handed back.
struct Merge {
    LONG answer = 0;
    std::vector<std::uint8_t> devmode;
};
Merge MergeDocumentProperties(const TestPrinter& printer, std::vector<std::uint8_t> input = {});

// Whether a DEVMODE is the driver's own, whole and of the current settings version.
bool IsDriversCurrentDevmode(std::span<const std::uint8_t> devmode);
// The settings version in the private header of the driver's DEVMODE.
std::uint32_t DevmodeSettingsVersion(std::span<const std::uint8_t> devmode);
void SetDevmodeSettingsVersion(std::span<std::uint8_t> devmode, std::uint32_t version);

// Printer data as text, and as its raw bytes; nothing when the value cannot be read.
std::optional<std::wstring> PrinterText(HANDLE printer, const wchar_t* name);
std::optional<std::vector<std::uint8_t>> PrinterBytes(HANDLE printer, const wchar_t* name);
bool SetPrinterText(HANDLE printer, const wchar_t* name, const std::wstring& value);
bool SetPrinterDword(HANDLE printer, const wchar_t* name, DWORD value);
// Printer data "BatchInstallDone" reads 4 bytes that are not 0.
bool IsMarkedSetUp(HANDLE printer);

// The printer's section of the machine settings ini as this program finds it, with its preset
// and quality lists.
struct SettingsView {
    std::wstring ini;
    std::wstring section;
    std::wstring bidiStateIni;  // the bidirectional records of the machine work folder
    std::vector<std::wstring> presetFiles;
    std::vector<std::wstring> qualityFiles;

    std::wstring Key(const wchar_t* key) const;
};
SettingsView ViewSettings(const TestPrinter& printer);

// The item's value in the printer's settings as a context of this program opens them.
std::uint32_t StoredItemValue(const TestPrinter& printer, ItemId item);

// The printer's section of a KELM.ini of the test's own, which the user-interface library finds
// in its system folder for the scope.
class ProvisioningSection {
public:
    explicit ProvisioningSection(std::wstring printer);
    ~ProvisioningSection();
    ProvisioningSection(const ProvisioningSection&) = delete;
    ProvisioningSection& operator=(const ProvisioningSection&) = delete;
    bool active() const { return patch_ && patch_->active(); }
    // The system folder that holds the KELM.ini.
    const std::wstring& folder() const { return system_.path(); }

    bool Set(const wchar_t* key, const std::wstring& value) const;
    // The key's value; nothing when it is missing.
    std::optional<std::wstring> Get(const wchar_t* key) const;

private:
    static UINT WINAPI SystemFolder(LPWSTR buffer, UINT size);

    TestFolder system_{L"road-system"};
    std::wstring section_;
    std::wstring ini_;
    std::unique_ptr<ImportPatch> patch_;
};

// The spooler's printer information names a print server for the printer called `printer`, as
// the user-interface library reads it: the printer is a connection.
class ConnectionStandIn {
public:
    explicit ConnectionStandIn(const std::wstring& printer);
    ~ConnectionStandIn();
    ConnectionStandIn(const ConnectionStandIn&) = delete;
    ConnectionStandIn& operator=(const ConnectionStandIn&) = delete;
    bool active() const { return patch_ && patch_->active(); }

private:
    std::unique_ptr<ImportPatch> patch_;
};

}  // namespace kelm::test
