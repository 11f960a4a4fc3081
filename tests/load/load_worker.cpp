// A worker of the load test (load_processes_test.cpp starts several side by side): threads that
// print, merge and save on the test's printers at once, each piece of work compared with what the
// same work gave when the worker did it alone.
//
// The test hands the worker its printers, its folder and two event names in the environment
// (load_worker.h). The worker first does each piece of work once on every printer, keeps what
// they gave in a file for the test, then signals the first event and waits for the second, which
// the test sets once every worker is ready; then its threads go.
#include <doctest/doctest.h>
#include <windows.h>
#include <winspool.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine_device.h"
#include "engine_services.h"
#include "load_counts.h"
#include "load_worker.h"
#include "output_recording.h"
#include "rendering_library.h"
#include "scene.h"
#include "settings/context/context_open.h"
#include "settings/settings_files/settings_files.h"
#include "sheets/sheet_commit.h"
#include "test_files.h"
#include "ui_library.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kPageSize = 400;  // pixels of a job's square scene
constexpr DWORD kJobId = 11;
constexpr DWORD kGoWaitMs = 150'000;
constexpr DWORD kThreadWaitMs = 160'000;
constexpr SYSTEMTIME kJobTime{2026, 3, 2, 10, 9, 30, 0, 0};

// A printer of the run with what each piece of work gave on it alone.
struct PrinterWork {
    std::wstring name;
    Bytes input;   // the caller's DEVMODE of the merge, and of the save's context
    Bytes merged;  // the merge's answer, which the job prints with
    engine::Scene scene;
    Bytes stream;  // the job's record stream
    Bytes saved;   // the settings after a save and a load of a settings file
};

std::wstring Environment(const wchar_t* name) {
    std::array<wchar_t, MAX_PATH * 4> value{};
    const DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    return length > 0 && length < value.size() ? std::wstring(value.data(), length) : std::wstring();
}

std::vector<std::wstring> PrinterNames() {
    std::vector<std::wstring> names;
    const std::wstring list = Environment(kLoadPrintersVariable);
    std::size_t from = 0;
    while (from < list.size()) {
        const std::size_t end = std::min(list.find(kLoadPrinterSeparator, from), list.size());
        names.push_back(list.substr(from, end - from));
        from = end + 1;
    }
    return names;
}

class Printer {
public:
    explicit Printer(const std::wstring& name) {
        std::wstring copy = name;
        OpenPrinterW(copy.data(), &handle_, nullptr);
    }
    ~Printer() {
        if (handle_ != nullptr)
            ClosePrinter(handle_);
    }
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;
    HANDLE handle() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

// DrvDocumentProperties as DocumentPropertiesW calls it: the caller's DEVMODE merged with the
// printer's settings, or the printer's own settings when there is none.
Bytes Merge(const Printer& printer, const std::wstring& name, std::span<const std::uint8_t> input) {
    auto* merge = UiExport<DrvDocumentPropertiesFunction>("DrvDocumentProperties");
    std::wstring copy = name;
    const LONG size =
        merge != nullptr ? merge(nullptr, printer.handle(), copy.data(), nullptr, nullptr, 0) : 0;
    if (size <= 0)
        return {};
    Bytes output(static_cast<std::size_t>(size));
    Bytes in(input.begin(), input.end());
    const DWORD mode = DM_OUT_BUFFER | (in.empty() ? 0 : DM_IN_BUFFER);
    auto* inDevmode = in.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(in.data());
    if (merge(nullptr, printer.handle(), copy.data(), reinterpret_cast<DEVMODEW*>(output.data()), inDevmode,
              mode) != IDOK)
        return {};
    return output;
}

// The job printed with the merge's answer; the thread's record of the output library is its stream.
Bytes Print(const Printer& printer, const PrinterWork& work, const RecordingOutput& recording) {
    engine::EngineDevice device(
        engine::RenderingLibrary::Instance(), printer.handle(),
        {.devmode = reinterpret_cast<const DEVMODEW*>(work.merged.data()), .deviceName = work.name});
    const bool printed = device.ready() && device.StartDoc(L"load", kJobId) && device.StartPage() &&
                         device.Draw(work.scene) && device.SendPage() && device.EndDoc();
    Bytes stream = recording.bytes();
    recording.reset();
    return printed ? stream : Bytes{};
}

// The save road of the sheets without a window: the printer's settings written to a settings file
// of the thread's own and read back, and committed as a document sheet's OK commits them. Gives
// the DEVMODE the context then holds.
Bytes Save(const Printer& printer, const std::wstring& file) {
    std::unique_ptr<PrinterContext> context =
        OpenPrinterContext(printer.handle(), printer.handle(), OpenMode::PropertySheets);
    if (!context || !context->settings)
        return {};
    // A load answers false when an item of the file is empty, which a whole file of these
    // settings has; what it leaves is compared instead.
    const bool saved = SaveSettingsFile(*context, file, {});
    if (saved)
        LoadSettingsFile(*context, file, {.flags = SettingsFileFlag::Quiet});
    ui::CommitDocumentSettings(*context, ui::CommitMode::SheetClosed);
    Bytes settings(context->settings->bytes.begin(), context->settings->bytes.begin() + kDevmodeSize);
    ClosePrinterContext(std::move(context));
    return saved ? settings : Bytes{};
}

struct Thread {
    std::size_t index = 0;
    const std::vector<PrinterWork>* printers = nullptr;
    const RecordingOutput* recording = nullptr;
    std::wstring folder;
    int rounds = 0;
    std::vector<std::string> faults;
};

std::wstring SettingsFileOf(const std::wstring& folder, std::size_t thread, std::size_t printer) {
    return folder + L"\\thread" + std::to_wstring(thread) + L"-" + std::to_wstring(printer) + L".kst";
}

// Does one piece of work and tells how it differs from the work alone; empty when it does not.
std::string DoWork(LoadWork kind, const Printer& printer, const PrinterWork& work, const Thread& thread,
                   std::size_t index) {
    switch (kind) {
        case LoadWork::Print:
            return Print(printer, work, *thread.recording) == work.stream ? "" : "a job's stream";
        case LoadWork::Merge:
            return Merge(printer, work.name, work.input) == work.merged ? "" : "a merge";
        case LoadWork::Save:
            return Save(printer, SettingsFileOf(thread.folder, thread.index, index)) == work.saved
                       ? ""
                       : "a settings file's round trip";
    }
    return "an unknown piece of work";
}

DWORD WINAPI RunThread(void* argument) {
    Thread& thread = *static_cast<Thread*>(argument);
    const std::vector<PrinterWork>& printers = *thread.printers;
    std::vector<std::unique_ptr<Printer>> handles;
    for (const PrinterWork& work : printers)
        handles.push_back(std::make_unique<Printer>(work.name));
    for (int round = 0; round < thread.rounds; ++round) {
        const LoadRound work = LoadRoundOf(thread.index, static_cast<std::size_t>(round), printers.size());
        const std::size_t p = work.printer;
        const std::string fault = DoWork(work.work, *handles[p], printers[p], thread, p);
        if (!fault.empty())
            thread.faults.push_back(fault + " on printer " + std::to_string(p) + " in round " +
                                    std::to_string(round));
    }
    return 0;
}

engine::Scene SceneOf(std::size_t printer) {
    switch (printer % 3) {
        case 0:
            return engine::TextScene(kPageSize, kPageSize);
        case 1:
            return engine::PathScene(kPageSize, kPageSize);
        default:
            return engine::BrushScene(kPageSize, kPageSize);
    }
}

// Each printer's work done alone: the second printer's caller asks for landscape, the third's for
// two copies, so that each merge changes something.
PrinterWork WorkAlone(const std::wstring& name, std::size_t index, const std::wstring& folder,
                      const RecordingOutput& recording) {
    PrinterWork work;
    work.name = name;
    work.scene = SceneOf(index);
    const Printer printer(name);
    work.input = Merge(printer, name, {});
    if (work.input.size() < sizeof(DEVMODEW))
        return work;
    auto* devmode = reinterpret_cast<DEVMODEW*>(work.input.data());
    if (index % 3 == 1) {
        devmode->dmOrientation = DMORIENT_LANDSCAPE;
        devmode->dmFields |= DM_ORIENTATION;
    } else if (index % 3 == 2) {
        devmode->dmCopies = 2;
        devmode->dmFields |= DM_COPIES;
    }
    work.merged = Merge(printer, name, work.input);
    if (work.merged.empty())
        return work;
    work.stream = Print(printer, work, recording);
    work.saved = Save(printer, folder + L"\\alone" + std::to_wstring(index) + L".kst");
    return work;
}

void Append(Bytes& file, const Bytes& part) {
    const auto size = static_cast<std::uint32_t>(part.size());
    const auto* sizeBytes = reinterpret_cast<const std::uint8_t*>(&size);
    file.insert(file.end(), sizeBytes, sizeBytes + sizeof size);
    file.insert(file.end(), part.begin(), part.end());
}

void KeepFirstResults(const std::vector<PrinterWork>& printers, const std::wstring& folder) {
    Bytes file;
    for (const PrinterWork& work : printers) {
        Append(file, work.merged);
        Append(file, work.stream);
        Append(file, work.saved);
    }
    WriteBytes(folder + L"\\" + kLoadFirstResults, file);
}

TEST_CASE("a worker's threads print, merge and save at once as each did alone") {
    const LoadCounts& counts = CurrentLoadCounts();
    const std::vector<std::wstring> names = PrinterNames();
    const std::wstring folder = Environment(kLoadFolderVariable);
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, Environment(kLoadReadyVariable).c_str());
    HANDLE go = OpenEventW(SYNCHRONIZE, FALSE, Environment(kLoadGoVariable).c_str());
    REQUIRE(!names.empty());
    REQUIRE(!folder.empty());
    REQUIRE(ready != nullptr);
    REQUIRE(go != nullptr);

    engine::SetFixedLocalTime(kJobTime);
    engine::RenderingLibrary& library = engine::RenderingLibrary::Instance();
    RecordingOutput recording(kThreadRecordingOutputLibrary);
    REQUIRE(library.ready());
    REQUIRE(recording.ready());
    REQUIRE(UiLibrary() != nullptr);
    CompanionRedirect redirect(library.module(), recording.path());
    REQUIRE(redirect.active());

    std::vector<PrinterWork> printers;
    for (std::size_t i = 0; i < names.size(); ++i) {
        printers.push_back(WorkAlone(names[i], i, folder, recording));
        CAPTURE(i);
        REQUIRE(!printers.back().merged.empty());
        REQUIRE(!printers.back().stream.empty());
        REQUIRE(!printers.back().saved.empty());
    }
    KeepFirstResults(printers, folder);
    SetEvent(ready);
    CloseHandle(ready);
    const DWORD waited = WaitForSingleObject(go, kGoWaitMs);
    CloseHandle(go);
    REQUIRE(waited == WAIT_OBJECT_0);

    std::vector<Thread> threads(static_cast<std::size_t>(counts.threadsPerProcess));
    std::vector<HANDLE> running;
    for (std::size_t i = 0; i < threads.size(); ++i) {
        threads[i].index = i;
        threads[i].printers = &printers;
        threads[i].recording = &recording;
        threads[i].folder = folder;
        threads[i].rounds = counts.roundsPerThread;
        HANDLE thread = CreateThread(nullptr, 0, RunThread, &threads[i], 0, nullptr);
        REQUIRE(thread != nullptr);
        running.push_back(thread);
    }
    const DWORD joined =
        WaitForMultipleObjects(static_cast<DWORD>(running.size()), running.data(), TRUE, kThreadWaitMs);
    for (HANDLE thread : running)
        CloseHandle(thread);
    REQUIRE(joined == WAIT_OBJECT_0);
    for (const Thread& thread : threads) {
        CAPTURE(thread.index);
        for (const std::string& fault : thread.faults)
            FAIL_CHECK(fault);
    }
    engine::SetFixedLocalTime(std::nullopt);
}

}  // namespace
}  // namespace kelm::test
