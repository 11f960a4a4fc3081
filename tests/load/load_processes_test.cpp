// Several processes, each with several threads, print, merge and save on three printers at once
// (load_worker.cpp): every piece of work gives what it gave alone, and afterwards every stored
// file is whole: the settings ini that the printers share, the workers' settings files and each
// printer's stored settings.
#include <doctest/doctest.h>
#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "interface_library.h"
#include "load_counts.h"
#include "load_worker.h"
#include "test_files.h"
#include "test_folder.h"
#include "test_printer.h"
#include "ui_library.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Starts worker programs one by one, lets them load the same printers together, and then inspects
// what they left on disk. Each worker first does its work alone and signals a ready event of its
// own; a shared go event then releases them all. The parent passes folder, event and printer names
// through its own environment, which a child copies when it is created, so the variables must be
// set before each start. Settings merged from every printer before the load are the yardstick for
// the same merge afterwards.
constexpr std::size_t kPrinters = 3;
// The ready limit applies to each worker in turn, while the finish limit covers all of them in a
// single wait.
constexpr DWORD kReadyWaitMs = 90'000;
constexpr DWORD kFinishWaitMs = 150'000;
constexpr std::size_t kIniPathChars = MAX_PATH;

std::wstring TestProgramFolder() {
    std::array<wchar_t, MAX_PATH> path{};
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    std::wstring folder(path.data(), length);
    return folder.substr(0, folder.find_last_of(L'\\'));
}

// A worker started with its part in the environment and its output in a log file.
class Worker {
public:
    Worker(const std::wstring& folder, const std::wstring& readyName) : log_(folder + L"\\worker.log") {
        // The handle must be inheritable, and CreateProcessW must be told to inherit, or the
        // worker could not write to the log as its standard output.
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        output_ = CreateFileW(log_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
        // Manual reset keeps the event signalled after a wait, so the first worker can be waited
        // for twice. It exists before the process starts, so the worker can find it by name.
        ready_ = CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
        // These variables belong to the whole test process and the next Worker overwrites them, so
        // workers have to be constructed one after another, not in parallel.
        SetEnvironmentVariableW(kLoadFolderVariable, folder.c_str());
        SetEnvironmentVariableW(kLoadReadyVariable, readyName.c_str());
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = output_;
        startup.hStdError = output_;
        // CreateProcessW may write into its command line, hence a string of its own instead of a
        // constant; the quotes keep a folder with spaces in one piece.
        std::wstring command = L"\"" + TestProgramFolder() + L"\\" + kLoadWorkerProgram + L"\" --no-intro";
        PROCESS_INFORMATION process{};
        if (output_ != INVALID_HANDLE_VALUE && ready_ != nullptr &&
            CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                           &process)) {
            CloseHandle(process.hThread);
            process_ = process.hProcess;
        }
    }
    ~Worker() {
        if (process_ != nullptr) {
            // A failed REQUIRE unwinds past workers that are still waiting for the go event; they
            // are ended here so that they do not outlive the test.
            if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT)
                TerminateProcess(process_, 1);
            CloseHandle(process_);
        }
        if (ready_ != nullptr)
            CloseHandle(ready_);
        if (output_ != INVALID_HANDLE_VALUE)
            CloseHandle(output_);
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    bool started() const { return process_ != nullptr; }
    HANDLE process() const { return process_; }

    // Waits until the worker has done its work alone; false when it ended or took too long.
    bool WaitReady() const {
        // The process handle is signalled when the worker ends, which cuts the wait short after a
        // crash. If both handles are signalled, the lowest index is returned, so a worker that
        // reported ready and then ended still counts as ready.
        const std::array<HANDLE, 2> events{ready_, process_};
        return WaitForMultipleObjects(2, events.data(), FALSE, kReadyWaitMs) == WAIT_OBJECT_0;
    }

    std::optional<DWORD> exitCode() const {
        DWORD code = 0;
        // STILL_ACTIVE is 259, an ordinary number, so a worker that exited with 259 would also be
        // taken as running.
        if (!GetExitCodeProcess(process_, &code) || code == STILL_ACTIVE)
            return std::nullopt;
        return code;
    }

    // What the worker wrote so far; the log stays open for writing meanwhile.
    std::string log() const {
        // Sharing must allow writing, because output_ still holds the file open for writing;
        // without it this open would fail.
        HANDLE file = CreateFileW(log_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return {};
        std::string text(GetFileSize(file, nullptr), '\0');
        DWORD read = 0;
        ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
        CloseHandle(file);
        text.resize(read);
        return text;
    }

private:
    std::wstring log_;
    HANDLE output_ = INVALID_HANDLE_VALUE;
    HANDLE ready_ = nullptr;
    HANDLE process_ = nullptr;
};

Bytes MergeOwnSettings(const TestPrinter& printer) {
    auto* merge = UiExport<DrvDocumentPropertiesFunction>("DrvDocumentProperties");
    std::wstring name = printer.name();
    // The first call passes no output buffer and returns the size needed; the second fills a
    // buffer of that size. An empty result means that a step failed.
    const LONG size =
        merge != nullptr ? merge(nullptr, printer.handle(), name.data(), nullptr, nullptr, 0) : 0;
    if (size <= 0)
        return {};
    Bytes output(static_cast<std::size_t>(size));
    if (merge(nullptr, printer.handle(), name.data(), reinterpret_cast<DEVMODEW*>(output.data()), nullptr,
              DM_OUT_BUFFER) != IDOK)
        return {};
    return output;
}

// The faults of an ini text: a NUL, or a line that is neither empty, a comment, a section name
// nor a key and its value; a last line without its line end (a file cut short).
std::vector<std::string> IniFaults(std::string_view text) {
    std::vector<std::string> faults;
    if (text.find('\0') != std::string_view::npos)
        faults.push_back("a NUL byte");
    if (!text.empty() && text.back() != '\n')
        faults.push_back("no line end at the end");
    std::size_t from = 0;
    int line = 1;
    while (from < text.size()) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        std::string_view content = text.substr(from, end - from);
        if (!content.empty() && content.back() == '\r')
            content.remove_suffix(1);
        const bool section = !content.empty() && content.front() == '[' && content.back() == ']';
        // A found '=' means that the line is not empty, so front() may be called. A line such as
        // "=5" has no key and counts as a fault.
        const bool key = content.find('=') != std::string_view::npos && content.front() != '=';
        if (!content.empty() && content.front() != ';' && !section && !key)
            faults.push_back("line " + std::to_string(line) + ": " + std::string(content));
        from = end + 1;
        ++line;
    }
    return faults;
}

std::wstring SharedIniOf(const TestPrinter& printer) {
    const InterfaceExports& exports = Interface();
    std::array<char, kIniPathChars> path{};
    LONG needed = 0;
    if (exports.getIniFileName == nullptr ||
        exports.getIniFileName(ToUtf8(printer.name()).c_str(), static_cast<LONG>(path.size()), path.data(),
                               &needed) != KELM_EXC_DONE)
        return {};
    const std::string ansi(path.data());
    return std::wstring(ansi.begin(), ansi.end());
}

std::vector<std::wstring> SettingsFilesIn(const std::wstring& folder) {
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\*.kst").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return files;
    do {
        files.push_back(folder + L"\\" + found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return files;
}

// The settings files a worker leaves: one of each printer's work alone, and one of each printer
// that a thread saved on.
std::size_t SettingsFilesOfWorker(const LoadCounts& counts) {
    // A set, because a thread that saves twice on one printer leaves one file. In the short form,
    // 3 threads of 2 rounds give at most 6 pairs, so a worker is expected to leave between 3 and 9
    // files.
    std::set<std::pair<std::size_t, std::size_t>> saved;
    for (std::size_t thread = 0; thread < static_cast<std::size_t>(counts.threadsPerProcess); ++thread) {
        for (std::size_t round = 0; round < static_cast<std::size_t>(counts.roundsPerThread); ++round) {
            const LoadRound work = LoadRoundOf(thread, round, kPrinters);
            if (work.work == LoadWork::Save)
                saved.insert({thread, work.printer});
        }
    }
    return kPrinters + saved.size();
}

bool WaitReady(const Worker& worker) {
    const bool ready = worker.WaitReady();
    // The log is reported only while this scope lasts, so the check has to fail here; the caller's
    // REQUIRE then just stops the test.
    INFO(worker.log());
    CHECK(ready);
    return ready;
}

TEST_CASE("processes of threads that print, merge and save at once leave every stored file whole") {
    const LoadCounts& counts = CurrentLoadCounts();
    std::vector<std::unique_ptr<TestPrinter>> printers;
    std::wstring names;
    for (std::size_t i = 0; i < kPrinters; ++i) {
        printers.push_back(std::make_unique<TestPrinter>(L"load", kSetUpPrinter));
        REQUIRE(printers.back()->ready());
        names += (i > 0 ? std::wstring(1, kLoadPrinterSeparator) : std::wstring()) + printers.back()->name();
    }
    std::vector<Bytes> ownSettings;
    for (const auto& printer : printers)
        ownSettings.push_back(MergeOwnSettings(*printer));
    // The process id keeps the event names of two test runs on one machine apart.
    const std::wstring run = std::to_wstring(GetCurrentProcessId());
    const std::wstring goName = L"KelmLoadGo" + run;
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, goName.c_str());
    REQUIRE(go != nullptr);
    SetEnvironmentVariableW(kLoadPrintersVariable, names.c_str());
    SetEnvironmentVariableW(kLoadGoVariable, goName.c_str());

    // The first worker does its work alone while the others wait to start; then they do theirs
    // at once, and once all are ready their threads go.
    std::vector<std::unique_ptr<TestFolder>> folders;
    // Declared after the folders and so destroyed before them: each worker is ended and its log
    // closed before its folder goes.
    std::vector<std::unique_ptr<Worker>> workers;
    const DWORD start = GetTickCount();
    for (int i = 0; i < counts.processes; ++i) {
        folders.push_back(std::make_unique<TestFolder>(L"load worker"));
        workers.push_back(std::make_unique<Worker>(folders.back()->path(),
                                                   L"KelmLoadReady" + run + L"-" + std::to_wstring(i)));
        REQUIRE(workers.back()->started());
        if (i == 0)
            REQUIRE(WaitReady(*workers.front()));
    }
    for (const auto& worker : workers)
        REQUIRE(WaitReady(*worker));
    const std::string alone = ReadText(folders.front()->File(kLoadFirstResults));
    // Without this, result files that are all empty would pass the comparison below.
    REQUIRE(alone.size() > kPrinters);
    for (std::size_t i = 1; i < folders.size(); ++i) {
        CAPTURE(i);
        const bool same = ReadText(folders[i]->File(kLoadFirstResults)) == alone;
        CHECK(same);
    }
    const DWORD allReady = GetTickCount();
    SetEvent(go);
    std::vector<HANDLE> processes;
    for (const auto& worker : workers)
        processes.push_back(worker->process());
    // When all have ended, the result lies below WAIT_OBJECT_0 plus the number of handles;
    // WAIT_TIMEOUT and WAIT_FAILED lie far above it. The check on it does not stop the test, so
    // every worker's log and exit code still get reported.
    const DWORD finished =
        WaitForMultipleObjects(static_cast<DWORD>(processes.size()), processes.data(), TRUE, kFinishWaitMs);
    CloseHandle(go);
    MESSAGE(counts.processes << " workers of " << counts.threadsPerProcess << " threads, "
                             << counts.roundsPerThread << " rounds each: ready after " << allReady - start
                             << " ms, done " << GetTickCount() - allReady << " ms later");
    CHECK(finished < WAIT_OBJECT_0 + processes.size());
    for (std::size_t i = 0; i < workers.size(); ++i) {
        CAPTURE(i);
        INFO(workers[i]->log());
        CHECK(workers[i]->exitCode() == std::optional<DWORD>(0));
    }

    const std::wstring sharedIni = SharedIniOf(*printers.front());
    REQUIRE(!sharedIni.empty());
    const std::string iniText = ReadText(sharedIni);
    CHECK(!iniText.empty());
    CHECK(IniFaults(iniText) == std::vector<std::string>{});
    for (const auto& folder : folders) {
        const std::vector<std::wstring> files = SettingsFilesIn(folder->path());
        CHECK(files.size() == SettingsFilesOfWorker(counts));
        for (const std::wstring& file : files) {
            const std::string text = ReadText(file);
            CAPTURE(file);
            CHECK(!text.empty());
            CHECK(IniFaults(text) == std::vector<std::string>{});
        }
    }
    for (std::size_t i = 0; i < printers.size(); ++i) {
        CAPTURE(i);
        // Byte for byte the same as before the load, so the saves and prints in between have not
        // altered the printer's stored settings.
        CHECK(MergeOwnSettings(*printers[i]) == ownSettings[i]);
    }
}

}  // namespace
}  // namespace kelm::test
