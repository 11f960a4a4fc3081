#include "road_fixture.h"

#include <winspool.h>

#include <doctest/doctest.h>
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <type_traits>
#include <utility>

#include "kelm/settings_buffer.h"
#include "model/devmode/devmode_layout.h"
#include "model/items/item_access.h"
#include "platform/ini.h"
#include "settings/context/context_open.h"
#include "settings/environment/settings_paths.h"
#include "settings/stored_lists/presets.h"
#include "settings/stored_lists/quality_sets.h"
#include "settings/takein/devmode_takein.h"
#include "ui2k/driver_interface.h"
#include "ui_library.h"

namespace kelm::test {
namespace {

// A context closed with this flag is not parked: the next open reads the settings afresh.
constexpr std::uint16_t kCloseUnparked = 1;
constexpr DWORD kMergeMode = DM_COPY;
constexpr DWORD kModify = DM_MODIFY;
constexpr std::size_t kTextChars = 1024;
constexpr wchar_t kServerName[] = L"\\\\KELMSERVER";

using OpenedContext = std::unique_ptr<PrinterContext>;

OpenedContext OpenOwnContext(const TestPrinter& printer) {
    return OpenPrinterContextEx(printer.handle(), printer.handle(), OpenFlag::NoLock,
                                OpenMode::PropertySheets);
}

std::wstring connectionName;
std::wstring systemFolderPath;
decltype(&GetPrinterW) realGetPrinter = nullptr;

// The levels that name a printer's server, 2 and 4, name it for the connection.
template <class Info>
void NameServerOfConnection(Info& info) {
    if (info.pPrinterName != nullptr && connectionName == info.pPrinterName)
        info.pServerName = const_cast<LPWSTR>(kServerName);
}

BOOL WINAPI ReportConnection(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
    const BOOL read = realGetPrinter(printer, level, buffer, size, needed);
    if (read && buffer != nullptr && level == 2)
        NameServerOfConnection(*reinterpret_cast<PRINTER_INFO_2W*>(buffer));
    if (read && buffer != nullptr && level == 4)
        NameServerOfConnection(*reinterpret_cast<PRINTER_INFO_4W*>(buffer));
    return read;
}

}  // namespace

BOOL SendPrinterEvent(const std::wstring& printer, int event) {
    auto* send = UiExport<DrvPrinterEventFunction>("DrvPrinterEvent");
    REQUIRE(static_cast<bool>(send));
    std::wstring name = printer;
    return send(name.data(), event, 0, 0);
}

BOOL UpgradeDriver(const std::wstring& printer) {
    auto* upgrade = UiExport<DrvUpgradePrinterFunction>("DrvUpgradePrinter");
    REQUIRE(static_cast<bool>(upgrade));
    std::wstring name = printer;
    ui::DriverUpgradeInfo1 info{name.data(), nullptr};
    return upgrade(1, reinterpret_cast<BYTE*>(&info));
}

Conversion ConvertDevmode(const std::wstring& printer, std::vector<std::uint8_t> input, DWORD mode) {
    auto* convert = UiExport<DrvConvertDevModeFunction>("DrvConvertDevMode");
    REQUIRE(static_cast<bool>(convert));
    Conversion conversion;
    conversion.devmode.assign(kDevmodeSize, 0);
    auto* output = reinterpret_cast<DEVMODEW*>(conversion.devmode.data());
    output->dmSpecVersion = DM_SPECVERSION;
    output->dmSize = kPublicDevmodeSize;
    output->dmDriverExtra = kPrivateDevmodeSize;
    LONG size = static_cast<LONG>(conversion.devmode.size());
    std::wstring name = printer;
    conversion.answer =
        convert(name.data(), input.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(input.data()), output,
                &size, mode);
    return conversion;
}

Merge MergeDocumentProperties(const TestPrinter& printer, std::vector<std::uint8_t> input) {
    auto* properties = UiExport<DrvDocumentPropertiesFunction>("DrvDocumentProperties");
    REQUIRE(static_cast<bool>(properties));
    Merge merge;
    merge.devmode.assign(kDevmodeSize, 0);
    std::wstring name = printer.name();
    const DWORD mode = input.empty() ? kMergeMode : kMergeMode | kModify;
    merge.answer =
        properties(nullptr, printer.handle(), name.data(), reinterpret_cast<DEVMODEW*>(merge.devmode.data()),
                   input.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(input.data()), mode);
    return merge;
}

bool IsDriversCurrentDevmode(std::span<const std::uint8_t> devmode) {
    if (devmode.size() < kDevmodeSize)
        return false;
    const auto* fields = reinterpret_cast<const DEVMODEW*>(devmode.data());
    return fields->dmSize == kPublicDevmodeSize && fields->dmDriverExtra == kPrivateDevmodeSize &&
           IsCurrentPrivateDevmode(devmode.first(kDevmodeSize));
}

std::uint32_t DevmodeSettingsVersion(std::span<const std::uint8_t> devmode) {
    std::uint32_t version = 0;
    std::memcpy(&version, devmode.data() + DevmodeOffset::PrivateVersion, sizeof version);
    return version;
}

void SetDevmodeSettingsVersion(std::span<std::uint8_t> devmode, std::uint32_t version) {
    std::memcpy(devmode.data() + DevmodeOffset::PrivateVersion, &version, sizeof version);
}

std::optional<std::vector<std::uint8_t>> PrinterBytes(HANDLE printer, const wchar_t* name) {
    std::vector<std::uint8_t> bytes(kTextChars * sizeof(wchar_t));
    DWORD type = 0;
    DWORD needed = 0;
    if (GetPrinterDataW(printer, const_cast<wchar_t*>(name), &type, bytes.data(),
                        static_cast<DWORD>(bytes.size()), &needed) != ERROR_SUCCESS)
        return std::nullopt;
    bytes.resize(needed);
    return bytes;
}

std::optional<std::wstring> PrinterText(HANDLE printer, const wchar_t* name) {
    const std::optional<std::vector<std::uint8_t>> bytes = PrinterBytes(printer, name);
    if (!bytes)
        return std::nullopt;
    std::wstring text(bytes->size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), bytes->data(), text.size() * sizeof(wchar_t));
    return text.substr(0, text.find(L'\0'));
}

bool SetPrinterText(HANDLE printer, const wchar_t* name, const std::wstring& value) {
    return SetPrinterDataW(printer, const_cast<wchar_t*>(name), REG_SZ,
                           reinterpret_cast<BYTE*>(const_cast<wchar_t*>(value.c_str())),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool SetPrinterDword(HANDLE printer, const wchar_t* name, DWORD value) {
    return SetPrinterDataW(printer, const_cast<wchar_t*>(name), REG_BINARY, reinterpret_cast<BYTE*>(&value),
                           sizeof value) == ERROR_SUCCESS;
}

bool IsMarkedSetUp(HANDLE printer) {
    const std::optional<std::vector<std::uint8_t>> bytes = PrinterBytes(printer, L"BatchInstallDone");
    if (!bytes || bytes->size() != sizeof(DWORD))
        return false;
    DWORD value = 0;
    std::memcpy(&value, bytes->data(), sizeof value);
    return value != 0;
}

std::wstring SettingsView::Key(const wchar_t* key) const {
    return ReadIniString(section, key, L"<absent>", kTextChars, ini);
}

SettingsView ViewSettings(const TestPrinter& printer) {
    OpenedContext context = OpenOwnContext(printer);
    REQUIRE(context != nullptr);
    SettingsView view;
    view.ini = GetSettingsIniPath(*context);
    view.section = GetPrinterSectionName(*context);
    view.bidiStateIni = MakeMachineWorkFilePath(L"TK00C171.ini", *context);
    for (int i = 0; i < GetPresetCount(*context); ++i)
        view.presetFiles.push_back(view.Key(FormatPresetKey(i).c_str()));
    for (int i = 0; i < GetQualitySetCount(*context); ++i)
        view.qualityFiles.push_back(view.Key(FormatQualitySetKey(i).c_str()));
    ClosePrinterContextEx(std::move(context), kCloseUnparked);
    return view;
}

std::uint32_t StoredItemValue(const TestPrinter& printer, ItemId item) {
    OpenedContext context = OpenOwnContext(printer);
    REQUIRE(context != nullptr);
    const std::uint32_t value = GetItemValue(*context, item);
    ClosePrinterContextEx(std::move(context), kCloseUnparked);
    return value;
}

ProvisioningSection::ProvisioningSection(std::wstring printer)
    : section_(std::move(printer)), ini_(system_.File(L"KELM.ini")) {
    systemFolderPath = system_.path();
    patch_ = std::make_unique<ImportPatch>(UiLibrary(), "kernel32.dll", "GetSystemDirectoryW", &SystemFolder);
}

ProvisioningSection::~ProvisioningSection() {
    patch_.reset();
    systemFolderPath.clear();
}

UINT WINAPI ProvisioningSection::SystemFolder(LPWSTR buffer, UINT size) {
    if (size <= systemFolderPath.size())
        return static_cast<UINT>(systemFolderPath.size() + 1);
    std::copy(systemFolderPath.begin(), systemFolderPath.end(), buffer);
    buffer[systemFolderPath.size()] = L'\0';
    return static_cast<UINT>(systemFolderPath.size());
}

bool ProvisioningSection::Set(const wchar_t* key, const std::wstring& value) const {
    return WritePrivateProfileStringW(section_.c_str(), key, value.c_str(), ini_.c_str()) != FALSE;
}

std::optional<std::wstring> ProvisioningSection::Get(const wchar_t* key) const {
    constexpr wchar_t kMissing[] = L"<missing>";
    wchar_t value[kTextChars]{};
    GetPrivateProfileStringW(section_.c_str(), key, kMissing, value, kTextChars, ini_.c_str());
    if (std::wcscmp(value, kMissing) == 0)
        return std::nullopt;
    return std::wstring(value);
}

ConnectionStandIn::ConnectionStandIn(const std::wstring& printer) {
    connectionName = printer;
    patch_ = std::make_unique<ImportPatch>(UiLibrary(), "winspool.drv", "GetPrinterW", &ReportConnection);
    realGetPrinter = patch_->original<std::remove_pointer_t<decltype(realGetPrinter)>>();
}

ConnectionStandIn::~ConnectionStandIn() {
    patch_.reset();
    connectionName.clear();
}

}  // namespace kelm::test
