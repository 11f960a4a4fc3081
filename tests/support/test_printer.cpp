// The test driver's installation and the printers of the tests.
#include "test_printer.h"

#include <winspool.h>

#include <array>
#include <optional>
#include <vector>

#include "last_error.h"
#include "missing_exports.h"
#include "platform/environment.h"
#include "test_paths.h"

namespace kelm::test {
namespace {

constexpr std::array kDriverFiles{kRenderingLibrary, kUiLibrary, kInterfaceLibrary, kDescriptionFile};

constexpr wchar_t kInstallMutexName[] = L"kelm-test-driver-install";
constexpr DWORD kInstallWaitMs = 120'000;
constexpr DWORD kDriverVersion = 3;
constexpr wchar_t kOutputFileName[] = L"output.prn";
constexpr int kEnumerationTries = 50;
constexpr DWORD kEnumerationRetryMs = 10;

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

std::wstring DriverDirectory() {
    std::array<wchar_t, MAX_PATH> directory{};
    DWORD needed = 0;
    if (!GetPrinterDriverDirectoryW(nullptr, const_cast<wchar_t*>(kBuildEnvironment), 1,
                                    reinterpret_cast<BYTE*>(directory.data()),
                                    static_cast<DWORD>(directory.size() * sizeof(wchar_t)), &needed)) {
        return {};
    }
    return directory.data();
}

bool DriverIsRegistered() {
    DWORD needed = 0;
    DWORD count = 0;
    EnumPrinterDriversW(nullptr, const_cast<wchar_t*>(kBuildEnvironment), 1, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    if (needed == 0 || !EnumPrinterDriversW(nullptr, const_cast<wchar_t*>(kBuildEnvironment), 1,
                                            buffer.data(), needed, &needed, &count)) {
        return false;
    }
    const auto* drivers = reinterpret_cast<const DRIVER_INFO_1W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
        if (std::wstring_view(drivers[i].pName) == kTestDriverName) {
            return true;
        }
    }
    return false;
}

// The installed copies equal the package, so installing again would change nothing.
bool InstalledDriverIsCurrent() {
    const std::wstring directory = DriverDirectory();
    if (directory.empty() || !DriverIsRegistered()) {
        return false;
    }
    for (const wchar_t* name : kDriverFiles) {
        const auto installed = ReadWholeFile(directory + L"\\" + name);
        const auto packaged = ReadWholeFile(PackageFile(name));
        if (!installed || !packaged || *installed != *packaged) {
            return false;
        }
    }
    return true;
}

bool AddTestDriver() {
    return AddDriver(kTestDriverName, {.rendering = PackageFile(kRenderingLibrary),
                                       .ui = PackageFile(kUiLibrary),
                                       .description = PackageFile(kDescriptionFile),
                                       .dependents = PackageFile(kInterfaceLibrary) + L'\0' + L'\0'});
}

bool InstallOnce() {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kInstallMutexName);
    if (mutex == nullptr) {
        return false;
    }
    const DWORD wait = WaitForSingleObject(mutex, kInstallWaitMs);
    bool installed = false;
    if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED) {
        installed = InstalledDriverIsCurrent() || AddTestDriver();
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

}  // namespace

std::wstring PackageFile(const wchar_t* name) { return std::wstring(kPackageDir) + L"\\" + name; }

bool AddDriver(std::wstring name, DriverFiles files) {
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
    info.pDefaultDataType = dataType.data();
    return AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&info),
                               APD_COPY_ALL_FILES | APD_COPY_FROM_DIRECTORY) != FALSE;
}

HANDLE AddAndOpenPrinter(std::wstring name, std::wstring driver, std::wstring port) {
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
    return opened;
}

bool InstallTestDriver() {
    static const bool installed = GuardMissingDriverExports() && InstallOnce();
    return installed;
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

TestPrinter::TestPrinter(std::wstring_view hint, TestPrinterOptions options)
    : folder_(hint), outputPath_(folder_.File(kOutputFileName)) {
    if (!folder_.created() || !InstallTestDriver()) {
        return;
    }
    name_ = kTestPrinterPrefix + UniqueTestName(hint) + std::wstring(options.nameSuffix);
    handle_ = AddAndOpenPrinter(name_, kTestDriverName, outputPath_);
}

TestPrinter::~TestPrinter() {
    const LastErrorKeeper keeper;
    if (handle_ != nullptr) {
        DeletePrinter(handle_);
        ClosePrinter(handle_);
    }
}

}  // namespace kelm::test
