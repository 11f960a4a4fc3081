// The interface's C example, run as its own process on a printer with a duplex unit and a
// finisher: what it reports, and a page printed with the DEVMODE it wrote, whose job header
// carries the 2-sided printing and the stapling that the example set.
#include <windows.h>
#include <winspool.h>

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "decoder/stream_decoder.h"
#include "engine_device.h"
#include "kelmapi.h"
#include "scene.h"
#include "test_files.h"
#include "test_paths.h"
#include "test_printer.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

namespace engine = kelm::test::engine;

constexpr DWORD kExampleTimeoutMs = 120'000;
constexpr DWORD kExitSucceeded = 0;
constexpr DWORD kExitFailed = 1;

// The printer-data values that install the duplex unit and the finisher that staples.
constexpr const wchar_t* kInstalledUnits[] = {L"Duplex", L"FinMFNA23"};

struct ExampleRun {
    DWORD exitCode = STILL_ACTIVE;
    std::string output;
};

// The example program, which the build puts beside the test programs.
std::wstring ExamplePath() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1) + L"kelm_example.exe";
}

// Runs the example with `arguments` (each quoted), its stdout read through a pipe until it ends.
ExampleRun RunExample(const std::vector<std::wstring>& arguments) {
    ExampleRun run;
    std::wstring commandLine = L"\"" + ExamplePath() + L"\"";
    for (const std::wstring& argument : arguments)
        commandLine += L" \"" + argument + L"\"";
    SECURITY_ATTRIBUTES inherited{
        .nLength = sizeof(SECURITY_ATTRIBUTES), .lpSecurityDescriptor = nullptr, .bInheritHandle = TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    REQUIRE(CreatePipe(&readEnd, &writeEnd, &inherited, 0));
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process);
    CloseHandle(writeEnd);
    if (started) {
        char chunk[4096];
        DWORD read = 0;
        while (ReadFile(readEnd, chunk, sizeof chunk, &read, nullptr) && read > 0)
            run.output.append(chunk, read);
        if (WaitForSingleObject(process.hProcess, kExampleTimeoutMs) == WAIT_OBJECT_0)
            GetExitCodeProcess(process.hProcess, &run.exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(readEnd);
    REQUIRE_MESSAGE(started, "CreateProcessW failed with ", GetLastError());
    return run;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// The first line that starts with `prefix`, without the prefix; empty when there is none.
std::optional<std::string> LineAfter(const std::vector<std::string>& lines, std::string_view prefix) {
    for (const std::string& line : lines) {
        if (line.starts_with(prefix))
            return line.substr(prefix.size());
    }
    return std::nullopt;
}

// Whether the example listed the paper `code` under a name that starts with `name` and a blank (the
// names go on with the paper's size).
bool ListsPaper(const std::vector<std::string>& lines, int code, std::string_view name) {
    const std::string prefix = "paper " + std::to_string(code) + ": " + std::string(name) + " ";
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.starts_with(prefix); });
}

std::size_t CountPaperLines(const std::vector<std::string>& lines) {
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("paper "); }));
}

// The identifiers of a "changed by SETTING:" line: numbers, or "none".
std::vector<int> ChangedIds(const std::string& list) {
    std::istringstream numbers(list);
    std::vector<int> ids;
    for (int id = 0; numbers >> id;)
        ids.push_back(id);
    return ids;
}

// A printer of the shipped model, set up as the spooler sets one up, with its duplex unit and
// finisher installed.
class FinisherPrinter {
public:
    FinisherPrinter() : printer_(L"example", kSetUpPrinter) {
        if (!printer_.ready())
            return;
        for (const wchar_t* unit : kInstalledUnits) {
            DWORD installed = 1;
            SetPrinterDataW(printer_.handle(), const_cast<wchar_t*>(unit), REG_BINARY,
                            reinterpret_cast<BYTE*>(&installed), sizeof installed);
        }
    }
    const TestPrinter& printer() const { return printer_; }

private:
    TestPrinter printer_;
};

// The job-start texts of a one-page document printed on `printer` with `devmode`, joined.
std::string PrintedJobHeader(const TestPrinter& printer, const std::vector<std::uint8_t>& devmode) {
    {
        engine::DeviceOptions options;
        options.devmode = reinterpret_cast<const DEVMODEW*>(devmode.data());
        engine::PrintJob job(printer.name(), options);
        REQUIRE(job.ready());
        REQUIRE(job.Start(L"Example"));
        engine::Scene scene;
        scene.Add(engine::SolidFill{{100, 100, 300, 200}, RGB(0, 0, 0)});
        REQUIRE(job.PrintPage(scene));
        REQUIRE(job.Finish());
    }
    const ::test::decoder::DecodedJob job = ::test::decoder::DecodeStream(ReadBytes(printer.outputPath()));
    INFO(::test::decoder::DescribeErrors(job));
    CHECK(job.Ok());
    std::string header;
    for (const std::string& text : job.jobStartTexts)
        header += text;
    return header;
}

TEST_CASE("The example sets duplex and stapling, and a page printed with its DEVMODE carries both") {
    REQUIRE(InstallTestDriver());
    FinisherPrinter finisher;
    const TestPrinter& printer = finisher.printer();
    REQUIRE(printer.ready());
    const std::wstring devmodePath = printer.folder().File(L"example.devmode");

    const ExampleRun run = RunExample({printer.name(), devmodePath});
    INFO(run.output);
    REQUIRE(run.exitCode == kExitSucceeded);
    const std::vector<std::string> lines = Lines(run.output);

    CHECK(LineAfter(lines, "interface level: ") == std::to_string(KELM_LEVEL_NEWEST));
    CHECK(LineAfter(lines, "papers: ") == std::to_string(CountPaperLines(lines)));
    CHECK(ListsPaper(lines, DMPAPER_A4, "A4"));
    CHECK(ListsPaper(lines, DMPAPER_LETTER, "Letter"));

    const std::optional<std::string> duplex = LineAfter(lines, "duplex: ");
    REQUIRE(duplex);
    CHECK(duplex->starts_with("on,"));
    const std::optional<std::string> staple = LineAfter(lines, "staple: ");
    REQUIRE(staple);
    CHECK(staple->starts_with("on,"));
    // A set marks the other identifiers that it changed, never its own.
    const std::optional<std::string> changedByDuplex = LineAfter(lines, "changed by duplex:");
    const std::optional<std::string> changedByStaple = LineAfter(lines, "changed by staple:");
    REQUIRE(changedByDuplex);
    REQUIRE(changedByStaple);
    const std::vector<int> duplexChanges = ChangedIds(*changedByDuplex);
    const std::vector<int> stapleChanges = ChangedIds(*changedByStaple);
    CHECK(std::find(duplexChanges.begin(), duplexChanges.end(), KELM_STATUS_DUPLEX) == duplexChanges.end());
    CHECK(std::find(stapleChanges.begin(), stapleChanges.end(), KELM_STATUS_STAPLE) == stapleChanges.end());

    const std::vector<std::uint8_t> devmode = ReadBytes(devmodePath);
    REQUIRE(devmode.size() >= sizeof(DEVMODEW));
    const auto* publicPart = reinterpret_cast<const DEVMODEW*>(devmode.data());
    CHECK(std::size_t{publicPart->dmSize} + publicPart->dmDriverExtra == devmode.size());
    CHECK(LineAfter(lines, "devmode: ") ==
          std::to_string(devmode.size()) + " bytes written to " + ToUtf8(devmodePath));

    const std::string header = PrintedJobHeader(printer, devmode);
    INFO(header);
    CHECK(header.find("@PJL SET DUPLEX = ON \r\n") != std::string::npos);
    const std::size_t stapleLine = header.find("@PJL SET STAPLE = ");
    REQUIRE(stapleLine != std::string::npos);
    CHECK(header.compare(stapleLine, 22, "@PJL SET STAPLE = OFF ") != 0);
}

TEST_CASE("The example fails with exit code 1 on a printer that does not exist") {
    const std::wstring packageFolder = kPackageDir;
    const ExampleRun run = RunExample({L"KELM no such printer", L"C:\\nowhere.devmode", packageFolder});
    CHECK(run.exitCode == kExitFailed);
    CHECK(run.output.find("devmode:") == std::string::npos);
}

}  // namespace
}  // namespace kelm::test
