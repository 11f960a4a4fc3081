// The benchmarks of the driver's work on a printer of the system's spooler, each set against the
// spooler calls that the same work would otherwise take, in the same run.
//
//   kelm_spooler_bench
//
// Runs under the spooler it measures, on a printer of its own with the driver of this build's
// package, and prints a line for each measure. Exits with 1 when a bound is missed or a measure
// cannot be made. The bounds:
//   - merging a DEVMODE into a newly opened context (the work of a document-properties call
//     without a sheet) takes at most half the time of reading the values that the open loads
//     one by one with GetPrinterDataW;
//   - answering DC_PAPERNAMES on a newly opened context keeps the same bound;
//   - the driver's own work in a take-in on a context already open, the time of its system
//     calls left out (system_call_clock.h), costs less than one GetPrinterW of the printer.
//   - loading or saving a whole settings file on an open context takes at most twice the bare
//     reads and replacing writes of the files that it touches (the settings file, and on a save
//     TK00C172.txt in the machine work folder), plus, for a load, one merge on a newly opened
//     context.
// Shown beside them without a bound: one enumeration of the printer's values, which is how the
// open reads the settings items, and the whole take-in with its system calls.
//
// Every run of a measure opens its own context and hands it back when the clock stops; it is
// destroyed then, never closed, so that no parked context serves the next run.
#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cwctype>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kelm/model_ids.h"
#include "kelm/printer_context.h"
#include "merge_reference.h"
#include "model/items/context_words.h"
#include "platform/path_names.h"
#include "platform/spooler.h"
#include "platform/text.h"
#include "settings/capabilities/device_capabilities.h"
#include "settings/context/context_open.h"
#include "settings/environment/settings_paths.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/persistence/printer_data_values.h"
#include "settings/settings_files/settings_file_io.h"
#include "settings/settings_files/settings_files.h"
#include "settings/takein/devmode_takein.h"
#include "system_call_clock.h"
#include "test_folder.h"
#include "test_printer.h"

namespace kelm::bench {
namespace {

constexpr Bound kHalfOfOneByOne{0.5, true, "<= 1/2"};
constexpr Bound kBelowGetPrinter{1.0, false, "< 1"};
constexpr Bound kTwiceTheFiles{2.0, true, "<= 2"};
constexpr std::uint32_t kPrinterInfoLevel = 2;
constexpr std::size_t kOwnWorkRuns = 101;
// The take-in of DeviceCapabilities.
constexpr std::uint32_t kCapabilitiesTakeIn = TakeInFlag::DeviceCapabilities | TakeInFlag::Modify;
constexpr wchar_t kDriverDataKey[] = L"PrinterDriverData";

// The values of the printer's data key, as one enumeration gives them.
struct EnumeratedValues {
    std::vector<std::wstring> names;
    std::size_t largest = 0;  // bytes of the longest value
};

EnumeratedValues EnumerateValues(HANDLE printer) {
    DWORD needed = 0;
    DWORD count = 0;
    EnumPrinterDataExW(printer, kDriverDataKey, nullptr, 0, &needed, &count);
    std::vector<PRINTER_ENUM_VALUESW> block(needed / sizeof(PRINTER_ENUM_VALUESW) + 1);
    const auto size = static_cast<DWORD>(block.size() * sizeof(PRINTER_ENUM_VALUESW));
    EnumeratedValues values;
    if (needed == 0 || EnumPrinterDataExW(printer, kDriverDataKey, reinterpret_cast<BYTE*>(block.data()),
                                          size, &needed, &count) != ERROR_SUCCESS)
        return values;
    const std::span<const std::byte> bytes = std::as_bytes(std::span(block));
    for (const PRINTER_ENUM_VALUESW& value : std::span(block).first(count)) {
        values.names.push_back(CopyPackedWideText(bytes, value.pValueName));
        values.largest = std::max<std::size_t>(values.largest, value.cbData);
    }
    return values;
}

bool IsRowNumber(std::wstring_view text) {
    return !text.empty() && std::ranges::all_of(text, [](wchar_t c) { return std::iswdigit(c) != 0; });
}

// Whether a context's open reads the value: a settings item's or a font table's. The saved
// default font table is read only when the defaults are asked for.
bool IsLoadedByOpen(std::wstring_view name) {
    for (const PrinterDataValue& value : GetPrinterDataValues()) {
        if (value.writer != PrinterDataWriter::ItemStore && value.writer != PrinterDataWriter::FontTables)
            continue;
        const std::wstring_view known = value.name;
        if (known.starts_with(L"DefFont") || known.starts_with(L"TTFontDef") ||
            known.starts_with(L"DevFontDef") || known == L"LastFontTableNum")
            continue;
        if (value.numbered ? name.starts_with(known) && IsRowNumber(name.substr(known.size()))
                           : name == known)
            return true;
    }
    return false;
}

// Reads each named value with a GetPrinterDataW of its own into a buffer that holds the longest;
// gives the bytes read.
std::size_t ReadOneByOne(HANDLE printer, const std::vector<std::wstring>& names, std::span<BYTE> buffer) {
    std::size_t total = 0;
    for (const std::wstring& name : names) {
        DWORD type = 0;
        DWORD read = 0;
        if (GetPrinterDataW(printer, const_cast<wchar_t*>(name.c_str()), &type, buffer.data(),
                            static_cast<DWORD>(buffer.size()), &read) == ERROR_SUCCESS)
            total += read;
    }
    return total;
}

// Reads every value of the printer's data key with one enumeration into a buffer that holds
// them; gives the number of values.
DWORD ReadByEnumeration(HANDLE printer, std::span<BYTE> buffer) {
    DWORD needed = 0;
    DWORD count = 0;
    EnumPrinterDataExW(printer, kDriverDataKey, buffer.data(), static_cast<DWORD>(buffer.size()), &needed,
                       &count);
    return count;
}

DWORD EnumerationBytes(HANDLE printer) {
    DWORD needed = 0;
    DWORD count = 0;
    EnumPrinterDataExW(printer, kDriverDataKey, nullptr, 0, &needed, &count);
    return needed;
}

// One GetPrinterW at level 2 into a buffer that holds the answer; gives the bytes it needed.
DWORD GetPrinterOnce(HANDLE printer, std::span<BYTE> buffer) {
    DWORD needed = 0;
    GetPrinterW(printer, kPrinterInfoLevel, buffer.data(), static_cast<DWORD>(buffer.size()), &needed);
    return needed;
}

DWORD PrinterInfoBytes(HANDLE printer) {
    DWORD needed = 0;
    GetPrinterW(printer, kPrinterInfoLevel, nullptr, 0, &needed);
    return needed;
}

// What a DC_PAPERNAMES query does on a new context, within one scope of spooler reads as that
// call holds; the names go into `names`, whose slots are counted already. Null when the context
// cannot be had or no name was listed.
std::unique_ptr<PrinterContext> PaperNamesOnNewContext(HANDLE printer, std::span<const std::uint8_t> incoming,
                                                       std::vector<wchar_t>& names) {
    const SpoolerReadScope reads;
    std::unique_ptr<PrinterContext> context =
        OpenPrinterContext(printer, printer, OpenMode::DeviceCapabilities);
    if (context && (!TakeDevmode(*context, incoming, kCapabilitiesTakeIn) ||
                    ListPaperNames(*context, names.data(), kPaperNameChars, Item::dmPaperSize) <= 0))
        context.reset();
    return context;
}

struct OwnWork {
    double seconds = 0;     // the median of the runs
    std::size_t calls = 0;  // system calls of one run
};

// The time of a run less the time it spent in the clock's system calls.
template <class Run>
OwnWork MeasureOwnWork(Run run, SystemCallClock& clock) {
    std::vector<double> seconds;
    OwnWork own;
    for (std::size_t i = 0; i < kOwnWorkRuns; ++i) {
        clock.Reset();
        seconds.push_back(TimeOnce(run) - clock.Seconds());
        own.calls = clock.Calls();
    }
    own.seconds = Median(std::move(seconds));
    return own;
}

// Gives the printer every value that an open loads: a full open writes the font tables that it
// finds missing, and the printer configuration is saved whole.
bool StoreEveryLoadedValue(HANDLE printer) {
    std::unique_ptr<PrinterContext> context = OpenPrinterContext(printer, printer, 0);
    return context && SaveDeviceSettingsArea(printer, *context, static_cast<int>(Area::PrinterConfig),
                                             SaveFlag::WriteUnchanged);
}

// The bare file work of a save: each file read whole, written whole to a temporary file beside it
// and put in its place. Gives the bytes written.
std::size_t ReplaceFiles(const std::vector<std::wstring>& paths) {
    SettingsFileOperations files;
    std::size_t total = 0;
    for (const std::wstring& path : paths) {
        const FileImage image = files.ReadWhole(path);
        const std::wstring temporary = files.CreateTemporary(std::wstring(GetFolderPart(path)));
        if (temporary.empty() || !files.WriteWhole(temporary, image.text) || !files.Replace(temporary, path))
            return 0;
        total += image.text.size();
    }
    return total;
}

void MeasureSettingsFiles(HANDLE printer, std::span<const std::uint8_t> incoming, Report& report) {
    std::unique_ptr<PrinterContext> open = OpenPrinterContext(printer, printer, OpenMode::PropertySheets);
    test::TestFolder folder(L"benchkst");
    const std::wstring path = folder.File(L"user0001.kst");
    if (!open) {
        report.Fail("no context for the printer");
        return;
    }
    // A whole save also writes the printer configuration into the machine work folder, which the
    // driver's set-up makes.
    const std::wstring deviceText = MakeMachineWorkFilePath(L"TK00C172.txt", *open);
    CreateDirectoryW(std::wstring(GetFolderPart(deviceText)).c_str(), nullptr);
    if (!SaveSettingsFile(*open, path, {})) {
        report.Fail("a whole-settings save");
        return;
    }
    std::vector<std::wstring> saved{path};
    if (!deviceText.empty() && GetFileAttributesW(deviceText.c_str()) != INVALID_FILE_ATTRIBUTES)
        saved.push_back(deviceText);
    const MedianSeconds save = TimeSideBySide([&] { return SaveSettingsFile(*open, path, {}); },
                                              [&] { return ReplaceFiles(saved); });
    AddLine(report, "whole-settings save", save, Report::Format("%zu files replaced", saved.size()),
            &kTwiceTheFiles);

    const auto readAndMerge = [&] {
        const FileImage image = ReadFileImage(path);
        return image.state == FileImage::State::Read ? MergeOnNewContext(printer, incoming) : nullptr;
    };
    if (!LoadSettingsFile(*open, path, {}) && GetSettingsFileResult(*open) != SettingsFileResult::Done) {
        report.Fail("a whole-settings load");
        return;
    }
    const MedianSeconds load =
        TimeSideBySide([&] { return LoadSettingsFile(*open, path, {}); }, readAndMerge);
    AddLine(report, "whole-settings load", load, "file read + merge", &kTwiceTheFiles);
}

void Measure(HANDLE printer, Report& report) {
    if (!StoreEveryLoadedValue(printer)) {
        report.Fail("the printer's settings cannot be stored");
        return;
    }
    EnumeratedValues values = EnumerateValues(printer);
    std::erase_if(values.names, [](const std::wstring& name) { return !IsLoadedByOpen(name); });
    const Bytes incoming = StoredDevmode(printer);
    if (values.names.empty() || incoming.empty()) {
        report.Fail("the printer has no stored values or no DEVMODE");
        return;
    }
    std::vector<BYTE> valueBuffer(values.largest);
    const auto oneByOne = [&] { return ReadOneByOne(printer, values.names, valueBuffer); };
    const std::string oneByOneName = Report::Format("%zu x GetPrinterDataW", values.names.size());

    if (!MergeOnNewContext(printer, incoming)) {
        report.Fail("a merge on a new context");
        return;
    }
    const MedianSeconds merge =
        TimeSideBySide([&] { return MergeOnNewContext(printer, incoming); }, oneByOne);
    AddLine(report, "merge on a new context", merge, oneByOneName, &kHalfOfOneByOne);

    // The names are counted first, as an application does, on a context that took the same DEVMODE.
    std::vector<wchar_t> names;
    std::unique_ptr<PrinterContext> counting =
        OpenPrinterContext(printer, printer, OpenMode::DeviceCapabilities);
    if (counting && TakeDevmode(*counting, incoming, kCapabilitiesTakeIn))
        names.resize(std::max(ListPaperNames(*counting, nullptr, kPaperNameChars, Item::dmPaperSize), 0) *
                     kPaperNameChars);
    counting.reset();
    if (names.empty() || !PaperNamesOnNewContext(printer, incoming, names)) {
        report.Fail("DC_PAPERNAMES on a new context");
        return;
    }
    const MedianSeconds papers =
        TimeSideBySide([&] { return PaperNamesOnNewContext(printer, incoming, names); }, oneByOne);
    AddLine(report, "DC_PAPERNAMES on a new context", papers, oneByOneName, &kHalfOfOneByOne);

    std::vector<BYTE> enumerationBuffer(EnumerationBytes(printer));
    const MedianSeconds enumeration =
        TimeSideBySide([&] { return ReadByEnumeration(printer, enumerationBuffer); }, oneByOne);
    AddLine(report, "one enumeration of the printer's values", enumeration, oneByOneName, nullptr);

    std::unique_ptr<PrinterContext> open =
        OpenPrinterContext(printer, printer, OpenMode::DocumentPropertiesNoUi);
    if (!open) {
        report.Fail("no context for the printer");
        return;
    }
    std::vector<BYTE> infoBuffer(PrinterInfoBytes(printer));
    const MedianSeconds takeIn = TimeSideBySide([&] { return TakeDevmode(*open, incoming, kMergeTakeIn); },
                                                [&] { return GetPrinterOnce(printer, infoBuffer); });
    AddLine(report, "take-in on an open context", takeIn, "GetPrinterW", nullptr);
    SystemCallClock clock;
    const OwnWork own = MeasureOwnWork([&] { return TakeDevmode(*open, incoming, kMergeTakeIn); }, clock);
    AddLine(report, Report::Format("take-in, without its %zu system calls", own.calls),
            {own.seconds, takeIn.reference, takeIn.runs}, "GetPrinterW", &kBelowGetPrinter);
    open.reset();

    MeasureSettingsFiles(printer, incoming, report);
}

}  // namespace
}  // namespace kelm::bench

int main() {
    using namespace kelm;
    bench::Report report;
    test::TestPrinter printer(L"bench");
    if (!printer.ready())
        report.Fail("no printer on the test driver");
    else
        bench::Measure(printer.handle(), report);
    report.Print();
    return report.AllMet() ? 0 : 1;
}
