// What one build's driver stores and sends, for a byte-for-byte comparison with the other build.
//
//   kelm_same_bytes --out FOLDER
//
// On the printer "KELM Same Bytes" of this build's package, in a work folder of its own that it
// empties first, writes into FOLDER:
//   devmode-default.bin   the DEVMODE that DocumentPropertiesW gives an application
//   devmode-merged.bin    that DEVMODE after a merge of paper, orientation, copies and duplex
//   description.bcs       the description cache that opening the printer left in the driver folder
//   settings.kst          a whole settings file saved from the printer's settings
//   job-vector.prn        a job of text, paths and brushes in vector mode, as the port received it,
//                         from the first record after the job-start texts
//   job-vector.txt        its job-start texts, one line each, but for the lines of the clock and
//                         of the driver folder, which is the platform's own ("x64", "w32x86")
//   job-raster.prn, .txt  the same of a job of the sample scene in raster mode, on A5 at the
//                         lowest resolution, so that its bands stay small
// Everything else that names the printer, a folder or a job is the same on both targets, so each
// difference between two builds' folders is one of the driver's. Exits with 1, naming the step,
// when one fails.
#include <windows.h>

#include <shellapi.h>
#include <winspool.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "decoder/stream_decoder.h"
#include "devmode_items.h"
#include "engine_device.h"
#include "kelm/model_ids.h"
#include "model/cache/description_cache.h"
#include "scene.h"
#include "settings/context/context_open.h"
#include "settings/context/parked_contexts.h"
#include "settings/environment/registry_settings.h"
#include "settings/settings_files/settings_file_io.h"
#include "settings/settings_files/settings_files.h"
#include "test_printer.h"

namespace kelm::tools {
namespace {

constexpr wchar_t kPrinterName[] = L"KELM Same Bytes";
// Fixed paths, so that the bytes that hold them agree between the targets.
constexpr wchar_t kRootFolder[] = L"C:\\kelm_same_bytes";
constexpr wchar_t kWorkFolder[] = L"C:\\kelm_same_bytes\\_kelm";
constexpr wchar_t kPortFile[] = L"C:\\kelm_same_bytes\\output.prn";
constexpr wchar_t kSettingsFile[] = L"C:\\kelm_same_bytes\\settings.kst";
constexpr wchar_t kDocumentName[] = L"KELM same bytes";
constexpr short kMergedCopies = 3;
constexpr short kRasterPrintQuality = DMRES_DRAFT;
// The job-start lines that differ by the moment and by the platform's driver folder.
constexpr std::string_view kPlatformLines[] = {"@PJL SET DATE", "@PJL SET TIME", "@PJL SET KELMDITHERPATH"};

int Fail(const char* step) {
    std::fprintf(stderr, "same-bytes: %s failed\n", step);
    return 1;
}

std::wstring OutFolder() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::wstring folder;
    for (int i = 1; i + 1 < count; ++i) {
        if (std::wstring_view(arguments[i]) == L"--out")
            folder = arguments[i + 1];
    }
    LocalFree(arguments);
    return folder;
}

// False also for no bytes: every file of the comparison has some.
bool WriteOut(const std::wstring& folder, const wchar_t* name, const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty())
        return false;
    const std::wstring path = folder + L"\\" + name;
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool whole = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                       written == bytes.size();
    CloseHandle(file);
    return whole;
}

std::vector<std::uint8_t> FileBytes(const std::wstring& path) {
    const FileImage image = ReadFileImage(path);
    return {image.text.begin(), image.text.end()};
}

bool CopyOut(const std::wstring& folder, const wchar_t* name, const std::wstring& source) {
    return WriteOut(folder, name, FileBytes(source));
}

// The driver's machine work folder is a fresh folder of the run's own.
bool PrepareWorkFolder() {
    std::error_code error;
    std::filesystem::remove_all(kRootFolder, error);
    if (!std::filesystem::create_directories(kWorkFolder, error))
        return false;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kDriverKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    const std::wstring_view folder = kWorkFolder;
    const LSTATUS status =
        RegSetValueExW(key, kMachineWorkFolderValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.data()),
                       static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

void DeletePrinterNamed(const wchar_t* name) {
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    if (!OpenPrinterW(const_cast<wchar_t*>(name), &printer, &defaults))
        return;
    DeletePrinter(printer);
    ClosePrinter(printer);
}

// DocumentPropertiesW with DM_OUT_BUFFER, from `input` when it is given.
std::vector<std::uint8_t> DocumentDevmode(HANDLE printer, const std::vector<std::uint8_t>* input) {
    std::wstring name = kPrinterName;
    const LONG size = DocumentPropertiesW(nullptr, printer, name.data(), nullptr, nullptr, 0);
    if (size <= 0)
        return {};
    std::vector<std::uint8_t> devmode(static_cast<std::size_t>(size));
    DWORD mode = DM_OUT_BUFFER;
    DEVMODEW* in = nullptr;
    std::vector<std::uint8_t> inCopy;
    if (input != nullptr) {
        inCopy = *input;
        in = reinterpret_cast<DEVMODEW*>(inCopy.data());
        mode |= DM_IN_BUFFER;
    }
    if (DocumentPropertiesW(nullptr, printer, name.data(), reinterpret_cast<DEVMODEW*>(devmode.data()), in,
                            mode) != IDOK)
        return {};
    return devmode;
}

std::vector<std::uint8_t> WithMergedFields(std::vector<std::uint8_t> devmode) {
    if (devmode.size() < sizeof(DEVMODEW))
        return devmode;
    auto* fields = reinterpret_cast<DEVMODEW*>(devmode.data());
    fields->dmFields |= DM_PAPERSIZE | DM_ORIENTATION | DM_COPIES | DM_DUPLEX;
    fields->dmPaperSize = DMPAPER_A3;
    fields->dmOrientation = DMORIENT_LANDSCAPE;
    fields->dmCopies = kMergedCopies;
    fields->dmDuplex = DMDUP_VERTICAL;
    return devmode;
}

std::vector<std::uint8_t> WithRasterFields(std::vector<std::uint8_t> devmode) {
    if (devmode.size() < sizeof(DEVMODEW))
        return devmode;
    auto* fields = reinterpret_cast<DEVMODEW*>(devmode.data());
    fields->dmFields |= DM_PAPERSIZE | DM_PRINTQUALITY;
    fields->dmPaperSize = DMPAPER_A5;
    fields->dmPrintQuality = kRasterPrintQuality;
    return devmode;
}

// The job-start texts, a line each, without the platform's lines; then the stream from the first
// record after them. Nothing when the job does not decode.
struct SplitJob {
    std::vector<std::uint8_t> header;
    std::vector<std::uint8_t> records;
};

SplitJob SplitOff(const std::vector<std::uint8_t>& stream) {
    const ::test::decoder::DecodedJob job = ::test::decoder::DecodeStream(stream);
    if (!job.Ok())
        return {};
    SplitJob split;
    std::size_t recordsStart = 0;
    for (const ::test::decoder::StreamRecord& record : job.streamRecords) {
        if (record.type != ::test::decoder::StreamType::JobStart)
            break;
        recordsStart = record.offset + sizeof(std::uint32_t) * 2 + record.length;
    }
    for (const std::string& text : job.jobStartTexts) {
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
            const std::string_view line(text.data() + start, end - start);
            if (std::ranges::none_of(kPlatformLines,
                                     [&](std::string_view kept) { return line.starts_with(kept); }))
                split.header.insert(split.header.end(), line.begin(), line.end());
            start = end;
        }
    }
    split.records.assign(stream.begin() + static_cast<std::ptrdiff_t>(recordsStart), stream.end());
    return split;
}

bool WriteJob(const std::wstring& folder, const wchar_t* records, const wchar_t* header,
              const std::vector<std::uint8_t>& stream) {
    const SplitJob split = SplitOff(stream);
    return WriteOut(folder, records, split.records) && WriteOut(folder, header, split.header);
}

std::wstring DescriptionCachePath(HANDLE printer) {
    DWORD needed = 0;
    GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
    std::vector<std::uint8_t> info(needed);
    if (needed == 0 || !GetPrinterDriverW(printer, nullptr, 2, info.data(), needed, &needed))
        return {};
    return MakeCachePath(reinterpret_cast<const DRIVER_INFO_2W*>(info.data())->pDataFile);
}

bool SaveSettings(HANDLE printer) {
    ExpireParkedContexts(true);
    std::unique_ptr<PrinterContext> context =
        OpenPrinterContextEx(printer, printer, OpenFlag::NoLock, OpenMode::PropertySheets);
    if (context == nullptr)
        return false;
    const bool saved = SaveSettingsFile(*context, kSettingsFile, {});
    ClosePrinterContext(std::move(context));
    return saved;
}

// A job through the spooler, a page a scene; the port's file is the job. Empty, with the step
// that failed named, on a failure.
std::vector<std::uint8_t> PrintJobOf(std::vector<std::uint8_t> devmode, bool raster) {
    DeleteFileW(kPortFile);
    if (!test::SetDevmodeItem(devmode, Item::kdmImagePrint, raster ? 1 : 0))
        return {};
    {
        test::engine::DeviceOptions options;
        options.devmode = reinterpret_cast<const DEVMODEW*>(devmode.data());
        test::engine::PrintJob job(kPrinterName, options);
        if (!job.ready() || !job.Start(kDocumentName)) {
            Fail("starting the job");
            return {};
        }
        const int width = static_cast<int>(job.device().gdiInfo().ulHorzRes);
        const int height = static_cast<int>(job.device().gdiInfo().ulVertRes);
        const std::vector<test::engine::Scene> scenes =
            raster
                ? std::vector{test::engine::SampleScene(width, height)}
                : std::vector{test::engine::TextScene(width, height), test::engine::PathScene(width, height),
                              test::engine::BrushScene(width, height)};
        for (std::size_t page = 0; page < scenes.size(); ++page) {
            if (!job.PrintPage(scenes[page])) {
                std::fprintf(stderr, "same-bytes: page %zu failed\n", page + 1);
                return {};
            }
        }
        if (!job.Finish()) {
            Fail("ending the job");
            return {};
        }
    }
    return FileBytes(kPortFile);
}

int Run(const std::wstring& out) {
    if (!PrepareWorkFolder())
        return Fail("preparing the work folder");
    if (!test::InstallTestDriver())
        return Fail("installing the driver");
    DeletePrinterNamed(kPrinterName);
    HANDLE printer = test::AddAndOpenPrinter(kPrinterName, test::kTestDriverName, kPortFile);
    if (printer == nullptr)
        return Fail("adding the printer");
    const std::vector<std::uint8_t> defaults = DocumentDevmode(printer, nullptr);
    const std::vector<std::uint8_t> asked = WithMergedFields(defaults);
    const std::vector<std::uint8_t> merged = defaults.empty() ? defaults : DocumentDevmode(printer, &asked);
    int status = 0;
    if (defaults.empty() || !WriteOut(out, L"devmode-default.bin", defaults))
        status = Fail("the default DEVMODE");
    else if (merged.empty() || !WriteOut(out, L"devmode-merged.bin", merged))
        status = Fail("the merged DEVMODE");
    else if (!CopyOut(out, L"description.bcs", DescriptionCachePath(printer)))
        status = Fail("the description cache");
    else if (!SaveSettings(printer) || !CopyOut(out, L"settings.kst", kSettingsFile))
        status = Fail("the settings file");
    else if (!WriteJob(out, L"job-vector.prn", L"job-vector.txt", PrintJobOf(merged, false)))
        status = Fail("the vector job");
    else if (!WriteJob(out, L"job-raster.prn", L"job-raster.txt", PrintJobOf(WithRasterFields(merged), true)))
        status = Fail("the raster job");
    DeletePrinter(printer);
    ClosePrinter(printer);
    return status;
}

}  // namespace
}  // namespace kelm::tools

int main() {
    const std::wstring out = kelm::tools::OutFolder();
    if (out.empty()) {
        std::fprintf(stderr, "usage: kelm_same_bytes --out FOLDER\n");
        return 2;
    }
    return kelm::tools::Run(out);
}
