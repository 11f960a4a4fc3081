// The sample print of `./dev print`.
//
//   kelm_print --out FOLDER [--paper P] [--orientation O] [--duplex D] [--copies N] [--raster]
//
// Installs the driver from this build's package on the printer "KELM Sample", whose port is
// FOLDER\sample.prn, prints the sample document through the spooler with the rendering library
// driven by the stand-in graphics engine, then reads the job back: shows its job header (the
// job-start texts, passwords starred, and the job-name line), checks the framing of every record,
// and writes a picture of each page, FOLDER\sample-N.png. Exits with 1, naming the step, when one
// fails.
#include <windows.h>

#include <shellapi.h>
#include <winspool.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decoder/page_replay.h"
#include "decoder/png_writer.h"
#include "decoder/stream_decoder.h"
#include "decoder_faces/gdi_face_renderer.h"
#include "driver_settings.h"
#include "engine_device.h"
#include "print_options.h"
#include "sample_document.h"
#include "sample_printer.h"

namespace kelm::print {
namespace {

namespace decoder = ::test::decoder;

constexpr wchar_t kDocumentName[] = L"KELM sample document";
constexpr wchar_t kStreamFileName[] = L"sample.prn";
constexpr char kControlBytesEnd = 0x20;
constexpr std::size_t kShownErrors = 20;

struct CommandLine {
    std::wstring outFolder;
    std::vector<std::string> options;  // the sample's options, ASCII
};

// The command line; the out folder is taken out of it.
CommandLine ReadCommandLine() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    CommandLine line;
    for (int i = 1; i < count; ++i) {
        const std::wstring_view argument = arguments[i];
        if (argument == L"--out" && i + 1 < count) {
            line.outFolder = arguments[++i];
            continue;
        }
        line.options.emplace_back(argument.begin(), argument.end());
    }
    LocalFree(arguments);
    return line;
}

// The first `count` lines of a text, each with its line end.
std::string FirstLines(const std::string& text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t line = 0; line < count && end < text.size(); ++line) {
        const std::size_t next = text.find('\n', end);
        end = next == std::string::npos ? text.size() : next + 1;
    }
    return text.substr(0, end);
}

int Fail(const char* step, const std::string& why) {
    std::fprintf(stderr, "print: %s failed: %s\n", step, why.c_str());
    return 1;
}

// The whole file; nothing when it does not open.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::wstring& path) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    LARGE_INTEGER size{};
    std::optional<std::vector<std::uint8_t>> bytes;
    if (GetFileSizeEx(file, &size)) {
        bytes.emplace(static_cast<std::size_t>(size.QuadPart));
        DWORD read = 0;
        if (!ReadFile(file, bytes->data(), static_cast<DWORD>(bytes->size()), &read, nullptr) ||
            read != bytes->size())
            bytes.reset();
    }
    CloseHandle(file);
    return bytes;
}

std::wstring PagePicturePath(const std::wstring& folder, int page) {
    return folder + L"\\sample-" + std::to_wstring(page) + L".png";
}

// Removes what an earlier run left, so that no old file passes for this run's.
void RemoveEarlierOutput(const std::wstring& folder) {
    DeleteFileW((folder + L"\\" + kStreamFileName).c_str());
    for (int page = 1; DeleteFileW(PagePicturePath(folder, page).c_str()); ++page) {
    }
}

// A header text as it can be read on a terminal: line ends as they are, other control bytes as
// <ESC> or <xx>.
std::string Readable(std::string_view text) {
    constexpr char kEscape = 0x1B;
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (c == '\n' || static_cast<unsigned char>(c) >= kControlBytesEnd) {
            shown += c;
        } else if (c == kEscape) {
            shown += "<ESC>";
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "<%02X>", static_cast<unsigned char>(c));
            shown += code;
        }
    }
    return shown;
}

// The header text with the value of each password line starred: the passwords of locked and
// stored jobs belong in the printer's job only.
std::string HidePasswords(std::string_view text) {
    constexpr std::string_view kPasswordLines[] = {"@PJL SET JOBPASSWORD = ", "@PJL SET STOREDPASSWORD = "};
    constexpr std::string_view kLineEnd = " \r\n";
    std::string shown(text);
    for (const std::string_view start : kPasswordLines) {
        for (std::size_t at = shown.find(start); at != std::string::npos; at = shown.find(start, at + 1)) {
            const std::size_t value = at + start.size();
            const std::size_t end = shown.find(kLineEnd, value);
            if (end != std::string::npos)
                shown.replace(value, end - value, "\"****\"");
        }
    }
    return shown;
}

// Prints the document as an application does, through a job of the spooler.
bool PrintSampleDocument(HANDLE printer, const std::vector<std::uint8_t>& devmode, std::string& fault) {
    test::engine::PrintJob job(
        kSamplePrinterName,
        {.devmode = reinterpret_cast<const DEVMODEW*>(devmode.data()), .deviceName = kSamplePrinterName});
    if (!job.ready()) {
        fault = "the driver did not enable the device and its surface";
        return false;
    }
    if (!job.Start(kDocumentName)) {
        fault = "the document did not start";
        return false;
    }
    if (!PrintSamplePages(job.device(), printer, kSamplePrinterName, devmode, fault))
        return false;
    if (!job.Finish()) {
        fault = "the document did not end";
        return false;
    }
    return true;
}

// The job-start texts in the order of the stream, the job-name line behind the first; a change of
// settings starts the job anew.
void ShowJobHeader(const decoder::DecodedJob& job) {
    for (std::size_t i = 0; i < job.jobStartTexts.size(); ++i) {
        std::printf(i == 0 ? "job header:\n" : "job header after the change of settings:\n");
        std::printf("%s", Readable(HidePasswords(job.jobStartTexts[i])).c_str());
        if (i == 0 && job.jobName)
            std::printf("@PJL SET JOBNAME = \"%s\"\n", Readable(*job.jobName).c_str());
    }
}

// Writes each page's picture; false at the first that cannot be made.
bool WritePagePictures(const decoder::DecodedJob& job, const std::wstring& folder, std::string& fault) {
    const decoder::GdiFaceRenderer faces;
    for (std::size_t i = 0; i < job.pages.size(); ++i) {
        const decoder::DecodedPage& page = job.pages[i];
        const int number = static_cast<int>(i) + 1;
        const decoder::Raster raster = decoder::ReplayPage(page, {.faces = &faces});
        const std::wstring path = PagePicturePath(folder, number);
        if (!decoder::WritePng(std::filesystem::path(path), raster)) {
            fault = "the picture of page " + std::to_string(number);
            return false;
        }
        std::printf("page %d: %u x %u dots, %zu records (%zu not replayed) -> sample-%d.png\n", number,
                    raster.width, raster.height, page.records.size(), raster.notReplayed.size(), number);
    }
    return true;
}

int Run() {
    const CommandLine line = ReadCommandLine();
    const std::vector<std::string_view> arguments(line.options.begin(), line.options.end());
    const ParsedOptions parsed = ParsePrintOptions(arguments);
    if (!parsed.options) {
        std::fprintf(stderr, "print: %s\n%.*s", parsed.fault.c_str(), static_cast<int>(PrintUsage().size()),
                     PrintUsage().data());
        return 2;
    }
    if (line.outFolder.empty())
        return Fail("the command line", "no --out folder");
    RemoveEarlierOutput(line.outFolder);
    const std::wstring streamPath = line.outFolder + L"\\" + kStreamFileName;
    std::string fault;
    HANDLE printer = SetUpSamplePrinter(streamPath, fault);
    if (printer == nullptr)
        return Fail("the printer's set-up", fault);
    const std::vector<std::uint8_t> devmode =
        OptionsDevmode(printer, kSamplePrinterName, *parsed.options, fault);
    const bool printed = !devmode.empty() && PrintSampleDocument(printer, devmode, fault);
    ClosePrinter(printer);
    if (!printed)
        return Fail(devmode.empty() ? "the settings" : "printing", fault);

    const std::optional<std::vector<std::uint8_t>> stream = ReadWholeFile(streamPath);
    if (!stream || stream->empty())
        return Fail("reading the job", "the spooler wrote no sample.prn");
    const decoder::DecodedJob job = decoder::DecodeStream(*stream);
    ShowJobHeader(job);
    std::printf("sample.prn: %zu bytes, %zu stream records, %zu pages (%s mode)\n", stream->size(),
                job.streamRecords.size(), job.pages.size(), parsed.options->raster ? "raster" : "vector");
    if (!job.Ok())
        return Fail("the framing check", "\n" + FirstLines(decoder::DescribeErrors(job), kShownErrors) +
                                             std::to_string(job.errors.size()) + " framing errors");
    if (job.pages.size() != kSamplePages)
        return Fail("the framing check", "the job holds " + std::to_string(job.pages.size()) + " pages");
    if (!WritePagePictures(job, line.outFolder, fault))
        return Fail("writing the pictures", fault);
    return 0;
}

}  // namespace
}  // namespace kelm::print

int main() {
    // A fault must end the program with its status; no dialog may wait for a click.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    return kelm::print::Run();
}
