// A set-up cut off at any of its file operations, as a power cut would end it, leaves every file of
// the work folder and the driver folder as it was or whole, keeps the user's own preset and quality
// files, and a set-up after it rebuilds the preset and quality-set lists as a whole set-up does.
#include <windows.h>

#include <winspool.h>

#include <doctest/doctest.h>
#include <algorithm>
#include <chrono>
#include <cwctype>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cut_points.h"
#include "folder_state.h"
#include "test_files.h"
#include "test_folder.h"
#include "test_printer.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

constexpr char kChildCase[] = "a child process runs the set-up until it is cut off";
constexpr DWORD kChildTimeoutMs = 60000;
constexpr DWORD kNoExitCode = 0xffffffff;
constexpr std::size_t kProfileChars = 1024;
constexpr wchar_t kSettingsIniName[] = L"TK2ET170.ini";
// Set to run a child at every file operation, not only at the first and last of each kind on each file.
constexpr wchar_t kEveryCutVariable[] = L"KELM_CUTOFF_EVERY";

struct UserFile {
    const wchar_t* name;
    const wchar_t* source;  // the driver-folder file it was made from
    bool quality;
    const wchar_t* title;
};
constexpr UserFile kUserFiles[] = {
    {L"userpre1.ksr", L"K169PR01.ksd", false, L"My draft"},
    {L"userpre2.ksr", L"K169PR02.ksd", false, L"My report"},
    {L"userqs01.ksr", L"K169QS01.ksq", true, L"My fine lines"},
};

std::wstring ReadProfile(const std::wstring& ini, const std::wstring& section, const std::wstring& key) {
    std::wstring value(kProfileChars, L'\0');
    DWORD length = GetPrivateProfileStringW(section.c_str(), key.c_str(), L"", value.data(),
                                            static_cast<DWORD>(value.size()), ini.c_str());
    value.resize(length);
    return value;
}

// The paths of the preset list, then those of the quality-set list.
struct StoredLists {
    std::vector<std::wstring> presets;
    std::vector<std::wstring> qualitySets;
    bool operator==(const StoredLists&) const = default;
};

std::vector<std::wstring> ReadList(const std::wstring& ini, const std::wstring& section,
                                   const wchar_t* countKey, const wchar_t* entryKey) {
    std::vector<std::wstring> paths;
    const int count = GetPrivateProfileIntW(section.c_str(), countKey, 0, ini.c_str());
    for (int index = 0; index < count; ++index) {
        std::wstring path = ReadProfile(ini, section, entryKey + std::to_wstring(index));
        std::transform(path.begin(), path.end(), path.begin(), [](wchar_t c) { return std::towlower(c); });
        paths.push_back(path);
    }
    return paths;
}

StoredLists ReadLists(const std::wstring& ini, const std::wstring& printer) {
    return {ReadList(ini, printer, L"Count", L"PresetList"),
            ReadList(ini, printer, L"QualityCount", L"QualityList")};
}

// Removes every value of the printer's data, so that the initialise event sets it up again. The
// spooler cannot delete printer data, so the values go from where it keeps them.
void ClearPrinterData(const std::wstring& printer) {
    const std::wstring key =
        L"System\\CurrentControlSet\\Control\\Print\\Printers\\" + printer + L"\\PrinterDriverData";
    HKEY data = nullptr;
    REQUIRE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &data) ==
            ERROR_SUCCESS);
    std::wstring name(kProfileChars, L'\0');
    for (;;) {
        DWORD chars = static_cast<DWORD>(name.size());
        if (RegEnumValueW(data, 0, name.data(), &chars, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS ||
            RegDeleteValueW(data, name.c_str()) != ERROR_SUCCESS)
            break;
    }
    RegCloseKey(data);
}

// The counted operations of a child's log: "<function> <path>" each.
std::vector<std::string> ReadOperations(const std::wstring& log) {
    std::vector<std::string> operations;
    std::istringstream lines(ReadText(log));
    for (std::string line; std::getline(lines, line);)
        operations.push_back(line.substr(line.find(' ') + 1));
    return operations;
}

// The operations to cut at, from 1: every one, or the first and the last of each operation on each file.
std::vector<std::size_t> CutPoints(const std::vector<std::string>& operations, bool every) {
    std::set<std::size_t> points;
    std::set<std::string> seen;
    for (std::size_t index = 0; index < operations.size(); ++index) {
        if (every || seen.insert(operations[index]).second)
            points.insert(index + 1);
    }
    seen.clear();
    for (std::size_t index = operations.size(); index-- > 0;) {
        if (seen.insert(operations[index]).second)
            points.insert(index + 1);
    }
    return {points.begin(), points.end()};
}

struct CutoffFixture {
    TestPrinter printer{L"cutoff"};
    TestFolder work{L"cutoffwork"};
    TestFolder drivers{L"cutoffdrivers"};
    TestFolder logs{L"cutofflog"};
    std::wstring log = logs.File(L"operations.log");
    std::wstring settingsIni = work.File(kSettingsIniName);

    CutoffFixture() {
        REQUIRE(printer.ready());
        CopyPackage();
        SetEnvironmentVariableW(kCutPrinterVariable, printer.name().c_str());
        SetEnvironmentVariableW(kCutWorkVariable, work.path().c_str());
        SetEnvironmentVariableW(kCutDriversVariable, (drivers.path() + L"\\").c_str());
        SetEnvironmentVariableW(kCutLogVariable, log.c_str());
    }
    ~CutoffFixture() { SetEnvironmentVariableW(kCutAtVariable, nullptr); }

    void CopyPackage() const {
        const std::wstring package = PackageFile(L"");
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW((package + L"*").c_str(), &found);
        REQUIRE(search != INVALID_HANDLE_VALUE);
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                REQUIRE(CopyFileW((package + found.cFileName).c_str(), drivers.File(found.cFileName).c_str(),
                                  FALSE));
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }

    // Runs the set-up in a child that is cut off at operation `cutAt` (0: never); its exit code.
    DWORD RunChild(std::size_t cutAt) const {
        SetEnvironmentVariableW(kCutAtVariable, std::to_wstring(cutAt).c_str());
        std::wstring program(MAX_PATH, L'\0');
        program.resize(GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
        std::wstring command = L"\"" + program + L"\" -tc=\"" +
                               std::wstring(kChildCase, kChildCase + sizeof(kChildCase) - 1) + L"\"";
        SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
        HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                 OPEN_EXISTING, 0, nullptr);
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = nul;
        startup.hStdError = nul;
        PROCESS_INFORMATION child{};
        DWORD exitCode = kNoExitCode;
        if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                           &child)) {
            if (WaitForSingleObject(child.hProcess, kChildTimeoutMs) == WAIT_OBJECT_0)
                GetExitCodeProcess(child.hProcess, &exitCode);
            else
                TerminateProcess(child.hProcess, kNoExitCode);
            CloseHandle(child.hThread);
            CloseHandle(child.hProcess);
        }
        CloseHandle(nul);
        return exitCode;
    }

    // Adds the user's own presets and quality set to the lists of a printer that was set up.
    void AddUserFiles() const {
        for (const UserFile& file : kUserFiles) {
            REQUIRE(CopyFileW(drivers.File(file.source).c_str(), work.File(file.name).c_str(), FALSE));
            const wchar_t* countKey = file.quality ? L"QualityCount" : L"Count";
            const int count = GetPrivateProfileIntW(printer.name().c_str(), countKey, 0, settingsIni.c_str());
            const std::wstring entry =
                (file.quality ? L"QualityList" : L"PresetList") + std::to_wstring(count);
            REQUIRE(WritePrivateProfileStringW(printer.name().c_str(), entry.c_str(),
                                               work.File(file.name).c_str(), settingsIni.c_str()));
            REQUIRE(WritePrivateProfileStringW(printer.name().c_str(), (entry + L"Name").c_str(), file.title,
                                               settingsIni.c_str()));
            REQUIRE(WritePrivateProfileStringW(printer.name().c_str(), countKey,
                                               std::to_wstring(count + 1).c_str(), settingsIni.c_str()));
        }
    }
};

struct FoldersState {
    FolderState work;
    FolderState drivers;
};

// The faults of the files a cut left, between their state before and after a whole set-up.
std::vector<std::wstring> CutFaults(const FolderState& after, const FolderState& before,
                                    const FolderState& whole) {
    std::set<std::wstring> names;
    for (const FolderState* state : {&after, &before, &whole}) {
        for (const auto& entry : *state)
            names.insert(entry.first);
    }
    auto find = [](const FolderState& state, const std::wstring& name) {
        auto found = state.find(name);
        return found != state.end() ? &found->second : nullptr;
    };
    std::vector<std::wstring> faults;
    for (const std::wstring& name : names) {
        std::wstring fault = CutFileFault(name, find(after, name), find(before, name), find(whole, name));
        if (!fault.empty())
            faults.push_back(fault);
    }
    return faults;
}

}  // namespace

TEST_CASE(kChildCase) {
    if (!StartCutPoints())
        return;
    wchar_t printer[kProfileChars] = {};
    GetEnvironmentVariableW(kCutPrinterVariable, printer, kProfileChars);
    CHECK(RunSpoolerSetup(printer));
}

TEST_CASE_FIXTURE(CutoffFixture,
                  "a set-up cut off at any file operation leaves every file as it was or whole") {
    const auto start = std::chrono::steady_clock::now();
    // A printer set up before, whose user added presets of their own, installed again: the work
    // folder stays, the driver folder is the package's.
    const FolderState package = ReadFolderState(drivers.path());
    REQUIRE(RunChild(0) == 0);
    AddUserFiles();
    REQUIRE(RestoreFolderState(drivers.path(), package));
    ClearPrinterData(printer.name());
    const FoldersState before{ReadFolderState(work.path()), package};

    REQUIRE(RunChild(0) == 0);
    const FoldersState whole{ReadFolderState(work.path()), ReadFolderState(drivers.path())};
    // The new printer's lists are rebuilt from the package; the user's files stay where they are.
    const StoredLists wholeLists = ReadLists(settingsIni, printer.name());
    CHECK_FALSE(wholeLists.presets.empty());
    CHECK_FALSE(wholeLists.qualitySets.empty());
    for (const UserFile& file : kUserFiles)
        CHECK(whole.work.at(file.name) == before.work.at(file.name));
    const std::vector<std::string> operations = ReadOperations(log);
    REQUIRE(!operations.empty());
    const std::vector<std::size_t> points =
        CutPoints(operations, GetEnvironmentVariableW(kEveryCutVariable, nullptr, 0) != 0);

    for (std::size_t cutAt : points) {
        CAPTURE(cutAt);
        CAPTURE(operations[cutAt - 1]);
        REQUIRE(RestoreFolderState(work.path(), before.work));
        REQUIRE(RestoreFolderState(drivers.path(), before.drivers));
        ClearPrinterData(printer.name());
        REQUIRE(RunChild(cutAt) == kCutExitCode);
        const std::vector<std::wstring> faults =
            CutFaults(ReadFolderState(work.path()), before.work, whole.work);
        const std::vector<std::wstring> driverFaults =
            CutFaults(ReadFolderState(drivers.path()), before.drivers, whole.drivers);
        for (const std::wstring& fault : faults)
            FAIL_CHECK(ToUtf8(fault));
        for (const std::wstring& fault : driverFaults)
            FAIL_CHECK(ToUtf8(fault));
        for (const UserFile& file : kUserFiles)
            CHECK(ReadFileBytes(work.File(file.name)) == before.work.at(file.name));

        CHECK(RunChild(0) == 0);
        CHECK(ReadLists(settingsIni, printer.name()) == wholeLists);
        for (const UserFile& file : kUserFiles)
            CHECK(ReadFileBytes(work.File(file.name)) == before.work.at(file.name));
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "setup_cutoff: " << points.size() << " cuts of " << operations.size() << " operations in "
              << seconds << " s\n";
}

}  // namespace kelm::test
