// The test driver's installation and the printers of the tests.
#include "test_printer.h"

#include <winspool.h>

#include <algorithm>
#include <array>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kelm/model.h"
#include "last_error.h"
#include "missing_exports.h"
#include "platform/driver_mutex.h"
#include "platform/environment.h"
#include "settings/devmode/devmode_convert.h"
#include "settings/environment/work_folders.h"
#include "test_paths.h"
#include "ui2k/printer_events.h"
#include "ui_library.h"

namespace kelm::test {
namespace {

constexpr wchar_t kInstallMutexName[] = L"kelm-test-driver-install";
constexpr DWORD kInstallWaitMs = 120'000;
constexpr DWORD kDriverVersion = 3;
constexpr wchar_t kOutputFileName[] = L"output.prn";
// The settings files of the machine work folder whose sections may be named after a printer.
constexpr std::array<const wchar_t*, 2> kSectionFilePatterns{L"*.ini", L"*.ksr"};
constexpr DWORD kSectionNamesStartChars = 16 * 1024;
constexpr int kSectionNamesGrowths = 8;
constexpr int kEnumerationTries = 50;
constexpr DWORD kEnumerationRetryMs = 10;
constexpr DWORD kInfSectionChars = 32768;
constexpr DWORD kInfValueChars = MAX_PATH;
#if defined(_WIN64)
constexpr wchar_t kPlatformDecoration[] = L".NTamd64";
#else
constexpr wchar_t kPlatformDecoration[] = L".NTx86";
#endif

// The lines of an INF section as the profile functions give them, without comments; empty for a
// missing section.
std::vector<std::wstring> ReadInfSection(const std::wstring& inf, const std::wstring& section) {
    std::vector<wchar_t> buffer(kInfSectionChars);
    const DWORD length = GetPrivateProfileSectionW(section.c_str(), buffer.data(),
                                                   static_cast<DWORD>(buffer.size()), inf.c_str());
    std::vector<std::wstring> lines;
    for (const wchar_t* line = buffer.data(); line < buffer.data() + length && *line != L'\0';
         line += std::wcslen(line) + 1) {
        if (*line != L';')
            lines.emplace_back(line);
    }
    return lines;
}

std::wstring ReadInfValue(const std::wstring& inf, const std::wstring& section, const wchar_t* key) {
    std::array<wchar_t, kInfValueChars> value{};
    GetPrivateProfileStringW(section.c_str(), key, L"", value.data(), static_cast<DWORD>(value.size()),
                             inf.c_str());
    return value.data();
}

// The first field of the value of a "key=value,..." line, without spaces; empty without one.
std::wstring FirstValueField(std::wstring_view line) {
    const std::size_t equals = line.find(L'=');
    if (equals == std::wstring_view::npos)
        return {};
    std::wstring_view value = line.substr(equals + 1);
    value = value.substr(0, value.find(L','));
    const std::size_t first = value.find_first_not_of(L' ');
    const std::size_t last = value.find_last_not_of(L' ');
    return first == std::wstring_view::npos ? std::wstring{}
                                            : std::wstring(value.substr(first, last - first + 1));
}

std::wstring FirstLineValue(const std::vector<std::wstring>& lines) {
    return lines.empty() ? std::wstring{} : FirstValueField(lines.front());
}

// The key of a "key=value" line without spaces and quotes; a %key% is the value of that key in
// [Strings].
std::wstring LineKey(const std::wstring& inf, std::wstring_view line) {
    std::wstring_view key = line.substr(0, line.find(L'='));
    const std::size_t first = key.find_first_not_of(L' ');
    key = first == std::wstring_view::npos ? std::wstring_view{}
                                           : key.substr(first, key.find_last_not_of(L' ') - first + 1);
    if (key.size() >= 2 && key.front() == L'"' && key.back() == L'"')
        return std::wstring(key.substr(1, key.size() - 2));
    if (key.size() >= 2 && key.front() == L'%' && key.back() == L'%')
        return ReadInfValue(inf, L"Strings", std::wstring(key.substr(1, key.size() - 2)).c_str());
    return std::wstring(key);
}

std::optional<std::vector<char>> ReadWholeFile(const std::wstring& path) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::vector<char> bytes;
    std::array<char, 65536> chunk{};
    DWORD read = 0;
    while (ReadFile(file, chunk.data(), static_cast<DWORD>(chunk.size()), &read, nullptr) && read > 0) {
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + read);
    }
    CloseHandle(file);
    return bytes;
}

// The folder of an installed driver's files, from the path of its rendering library: the spooler
// keeps a driver's files in a folder of its version below the driver directory that
// GetPrinterDriverDirectoryW names. Empty when the driver is not installed.
std::wstring InstalledDriverFolder(std::wstring_view driverName) {
    constexpr DWORD kLevel = 3;
    auto* environment = const_cast<wchar_t*>(kBuildEnvironment);
    DWORD needed = 0;
    DWORD count = 0;
    EnumPrinterDriversW(nullptr, environment, kLevel, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    if (needed == 0 ||
        !EnumPrinterDriversW(nullptr, environment, kLevel, buffer.data(), needed, &needed, &count)) {
        return {};
    }
    const auto* drivers = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
        if (std::wstring_view(drivers[i].pName) != driverName || drivers[i].pDriverPath == nullptr) {
            continue;
        }
        const std::wstring_view path = drivers[i].pDriverPath;
        const std::size_t slash = path.find_last_of(L'\\');
        return slash == std::wstring_view::npos ? std::wstring{} : std::wstring(path.substr(0, slash));
    }
    return {};
}

// Set-up marks the installed install list once it has copied its defaults: the profile functions
// append this section to the shipped text.
constexpr std::string_view kInstallListMark = "[BatchInstallDone]\r\nBatchInstallDone=1\r\n";

bool IsInstalledCopy(const std::wstring& name, const std::vector<char>& installed,
                     const std::vector<char>& packaged) {
    if (installed == packaged) {
        return true;
    }
    const bool installList = _wcsicmp(name.c_str(), GetModelDescriptor().model->installListName) == 0;
    return installList && installed.size() == packaged.size() + kInstallListMark.size() &&
           std::equal(packaged.begin(), packaged.end(), installed.begin()) &&
           std::equal(kInstallListMark.begin(), kInstallListMark.end(), installed.begin() + packaged.size());
}

// The installed copies equal the package, so installing again would change nothing. Installing
// again would also rewrite, in place, the files that the other test programs of the run are
// loading and reading.
bool InstalledDriverIsCurrent(const DriverSet& set, std::wstring_view driverName) {
    const std::wstring folder = InstalledDriverFolder(driverName);
    if (folder.empty()) {
        return false;
    }
    for (const std::wstring& name : set.files) {
        const auto installed = ReadWholeFile(folder + L"\\" + name);
        const auto packaged = ReadWholeFile(PackageFile(name.c_str()));
        if (!installed || !packaged || !IsInstalledCopy(name, *installed, *packaged)) {
            return false;
        }
    }
    return true;
}

bool AddTestDriver(const DriverSet& set, std::wstring_view driverName) {
    std::wstring dependents;
    for (const std::wstring& name : set.dependentFiles()) {
        dependents += PackageFile(name.c_str()) + L'\0';
    }
    if (!dependents.empty()) {
        dependents += L'\0';
    }
    return AddDriver(std::wstring(driverName),
                     {.rendering = PackageFile(set.driverFile.c_str()),
                      .ui = PackageFile(set.configFile.c_str()),
                      .description = PackageFile(set.dataFile.c_str()),
                      .dependents = std::move(dependents)},
                     set.helpFile.empty() ? std::wstring{} : PackageFile(set.helpFile.c_str()));
}

bool InstallOnce(std::wstring_view driverName) {
    const std::optional<DriverSet> set = ReadPackageDriverSet();
    if (!set) {
        return false;
    }
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kInstallMutexName);
    if (mutex == nullptr) {
        return false;
    }
    const DWORD wait = WaitForSingleObject(mutex, kInstallWaitMs);
    bool installed = false;
    if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED) {
        installed = InstalledDriverIsCurrent(*set, driverName) || AddTestDriver(*set, driverName);
        ReleaseMutex(mutex);
    }
    CloseHandle(mutex);
    return installed;
}

// One enumeration; nothing when it fails.
std::optional<std::vector<std::wstring>> EnumerateLocalPrinters() {
    constexpr DWORD kLevel = 4;
    std::vector<BYTE> buffer;
    DWORD needed = 0;
    DWORD count = 0;
    while (!EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, kLevel, buffer.data(),
                          static_cast<DWORD>(buffer.size()), &needed, &count)) {
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
            return std::nullopt;
        }
        buffer.resize(needed);
    }
    std::vector<std::wstring> names;
    const auto* printers = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
        if (printers[i].pPrinterName != nullptr) {
            names.emplace_back(printers[i].pPrinterName);
        }
    }
    return names;
}

std::vector<std::wstring> SectionFiles() {
    std::vector<std::wstring> files;
    const std::wstring folder = GetDefaultMachineWorkFolder();
    if (folder.empty())
        return files;
    for (const wchar_t* pattern : kSectionFilePatterns) {
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW((folder + L"\\" + pattern).c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            continue;
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                files.push_back(folder + L"\\" + found.cFileName);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    return files;
}

std::vector<std::wstring> SectionNames(const std::wstring& file) {
    std::vector<wchar_t> buffer(kSectionNamesStartChars);
    for (int growth = 0; growth < kSectionNamesGrowths; ++growth) {
        const DWORD length =
            GetPrivateProfileSectionNamesW(buffer.data(), static_cast<DWORD>(buffer.size()), file.c_str());
        if (length + 2 < buffer.size()) {
            std::vector<std::wstring> names;
            for (const wchar_t* name = buffer.data(); *name != L'\0'; name += std::wcslen(name) + 1)
                names.emplace_back(name);
            return names;
        }
        buffer.resize(buffer.size() * 2);
    }
    return {};
}

}  // namespace

std::wstring PackageFile(const wchar_t* name) { return std::wstring(kPackageDir) + L"\\" + name; }

std::vector<std::wstring> DriverSet::dependentFiles() const {
    std::vector<std::wstring> dependents;
    for (const std::wstring& name : files) {
        const bool hasRole = _wcsicmp(name.c_str(), driverFile.c_str()) == 0 ||
                             _wcsicmp(name.c_str(), configFile.c_str()) == 0 ||
                             _wcsicmp(name.c_str(), dataFile.c_str()) == 0 ||
                             _wcsicmp(name.c_str(), helpFile.c_str()) == 0;
        if (!hasRole) {
            dependents.push_back(name);
        }
    }
    return dependents;
}

std::optional<DriverSet> ReadPackageDriverSet() {
    const std::wstring inf = PackageFile(kDriverSetInf);
    const std::wstring models = FirstLineValue(ReadInfSection(inf, L"Manufacturer"));
    if (models.empty()) {
        return std::nullopt;
    }
    std::vector<std::wstring> modelLines = ReadInfSection(inf, models + kPlatformDecoration);
    if (modelLines.empty()) {
        modelLines = ReadInfSection(inf, models);
    }
    const std::wstring install = FirstLineValue(modelLines);
    if (install.empty()) {
        return std::nullopt;
    }
    DriverSet set{.modelName = LineKey(inf, modelLines.front()),
                  .driverFile = ReadInfValue(inf, install, L"DriverFile"),
                  .configFile = ReadInfValue(inf, install, L"ConfigFile"),
                  .dataFile = ReadInfValue(inf, install, L"DataFile"),
                  .helpFile = ReadInfValue(inf, install, L"HelpFile"),
                  .files = ReadInfSection(inf, ReadInfValue(inf, install, L"CopyFiles"))};
    if (set.modelName.empty() || set.driverFile.empty() || set.configFile.empty() || set.dataFile.empty() ||
        set.files.empty()) {
        return std::nullopt;
    }
    return set;
}

bool AddDriver(std::wstring name, DriverFiles files, std::wstring helpFile) {
    std::wstring environment = kBuildEnvironment;
    std::wstring dataType = L"RAW";
    DRIVER_INFO_3W info{};
    info.cVersion = kDriverVersion;
    info.pName = name.data();
    info.pEnvironment = environment.data();
    info.pDriverPath = files.rendering.data();
    info.pDataFile = files.description.data();
    info.pConfigFile = files.ui.data();
    info.pDependentFiles = files.dependents.empty() ? nullptr : files.dependents.data();
    info.pHelpFile = helpFile.empty() ? nullptr : helpFile.data();
    info.pDefaultDataType = dataType.data();
    return AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&info),
                               APD_COPY_ALL_FILES | APD_COPY_FROM_DIRECTORY) != FALSE;
}

bool SetUpAsSpooler(HANDLE printer, const std::wstring& name) {
    auto* printerEvent = UiExport<DrvPrinterEventFunction>("DrvPrinterEvent");
    auto* convert = UiExport<DrvConvertDevModeFunction>("DrvConvertDevMode");
    if (printerEvent == nullptr || convert == nullptr)
        return false;
    std::wstring eventName = name;
    if (!printerEvent(eventName.data(), ui::PrinterEvent::Initialize, 0, 0))
        return false;
    std::wstring convertName = name;
    LONG size = 0;
    if (convert(convertName.data(), nullptr, nullptr, &size, ConvertMode::DriverDefault) ||
        GetLastError() != ERROR_INSUFFICIENT_BUFFER || size <= 0)
        return false;
    std::vector<BYTE> devmode(static_cast<std::size_t>(size));
    if (!convert(convertName.data(), nullptr, reinterpret_cast<DEVMODEW*>(devmode.data()), &size,
                 ConvertMode::DriverDefault))
        return false;
    // The spooler stores the default DEVMODE under the printer's name, cut to the field.
    auto* fields = reinterpret_cast<DEVMODEW*>(devmode.data());
    std::wmemset(fields->dmDeviceName, L'\0', CCHDEVICENAME);
    name.copy(fields->dmDeviceName, CCHDEVICENAME - 1);
    PRINTER_INFO_8W info{fields};
    return SetPrinterW(printer, 8, reinterpret_cast<BYTE*>(&info), 0) != FALSE;
}

HANDLE AddAndOpenPrinter(std::wstring name, std::wstring driver, std::wstring port, bool bare) {
    std::wstring processor = L"WinPrint";
    std::wstring dataType = L"RAW";
    PRINTER_INFO_2W info{};
    info.pPrinterName = name.data();
    info.pPortName = port.data();
    info.pDriverName = driver.data();
    info.pPrintProcessor = processor.data();
    info.pDatatype = dataType.data();
    HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info));
    if (added == nullptr)
        return nullptr;
    ClosePrinter(added);
    HANDLE opened = nullptr;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (!OpenPrinterW(name.data(), &opened, &defaults))
        return nullptr;
    if (!bare && !SetUpAsSpooler(opened, name)) {
        const LastErrorKeeper keeper;
        DeletePrinter(opened);
        ClosePrinter(opened);
        return nullptr;
    }
    return opened;
}

bool TestDriverIsCurrent() {
    const std::optional<DriverSet> set = ReadPackageDriverSet();
    return set && InstalledDriverIsCurrent(*set, kTestDriverName);
}

bool InstallTestDriver(std::wstring_view name) {
    static const bool guarded = GuardMissingDriverExports();
    static std::vector<std::wstring> installed;
    if (std::find(installed.begin(), installed.end(), name) != installed.end())
        return true;
    if (!guarded || !InstallOnce(name))
        return false;
    installed.emplace_back(name);
    return true;
}

std::vector<std::wstring> LocalPrinterNames() {
    std::optional<std::vector<std::wstring>> previous;
    for (int tries = 0; tries < kEnumerationTries; ++tries) {
        std::optional<std::vector<std::wstring>> names = EnumerateLocalPrinters();
        if (names && previous && *names == *previous) {
            return *names;
        }
        if (!names) {
            Sleep(kEnumerationRetryMs);
        }
        previous = std::move(names);
    }
    return previous.value_or(std::vector<std::wstring>{});
}

void ForgetPrinterSections(std::wstring_view name) {
    const std::wstring section(name);
    for (const std::wstring& file : SectionFiles()) {
        const IniAccessHold hold(file);
        WritePrivateProfileStringW(section.c_str(), nullptr, nullptr, file.c_str());
    }
}

void ForgetLeftoverPrinterSections() {
    const std::vector<std::wstring> installed = LocalPrinterNames();
    for (const std::wstring& file : SectionFiles()) {
        const IniAccessHold hold(file);
        for (const std::wstring& section : SectionNames(file)) {
            if (std::wstring_view(section).starts_with(kTestPrinterPrefix) &&
                std::find(installed.begin(), installed.end(), section) == installed.end())
                WritePrivateProfileStringW(section.c_str(), nullptr, nullptr, file.c_str());
        }
    }
}

TestPrinter::TestPrinter(std::wstring_view hint, TestPrinterOptions options)
    : folder_(hint), outputPath_(folder_.File(kOutputFileName)) {
    if (!folder_.created() || !InstallTestDriver()) {
        return;
    }
    name_ = kTestPrinterPrefix + UniqueTestName(hint) + std::wstring(options.nameSuffix);
    handle_ = AddAndOpenPrinter(name_, kTestDriverName, outputPath_, !options.setUp);
}

TestPrinter::~TestPrinter() {
    const LastErrorKeeper keeper;
    if (handle_ != nullptr) {
        DeletePrinter(handle_);
        ClosePrinter(handle_);
        ForgetPrinterSections(name_);
    }
}

std::vector<std::uint8_t> ApplicationDevmode(const TestPrinter& printer) {
    std::wstring name = printer.name();
    const LONG size = DocumentPropertiesW(nullptr, printer.handle(), name.data(), nullptr, nullptr, 0);
    if (size <= 0)
        return {};
    std::vector<std::uint8_t> devmode(static_cast<std::size_t>(size));
    if (DocumentPropertiesW(nullptr, printer.handle(), name.data(),
                            reinterpret_cast<DEVMODEW*>(devmode.data()), nullptr, DM_OUT_BUFFER) != IDOK)
        return {};
    return devmode;
}

}  // namespace kelm::test
