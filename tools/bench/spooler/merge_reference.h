// What the benchmarks under the spooler share: a bound on a ratio, the report line of a measure
// set against its reference, and the reference that most of them are held to, one merge of the
// printer's stored DEVMODE into a newly opened context.
#pragma once

#include <windows.h>
#include <winspool.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "kelm/printer_context.h"
#include "model/devmode/public_fields.h"
#include "platform/spooler.h"
#include "report.h"
#include "settings/context/context_open.h"
#include "settings/takein/devmode_takein.h"
#include "timing.h"

namespace kelm::bench {

// A bound on the ratio of our time to the reference's.
struct Bound {
    double share;
    bool inclusive;  // the share itself still meets the bound
    const char* text;

    bool MetBy(double ratio) const { return inclusive ? ratio <= share : ratio < share; }
};

// The take-in of DocumentProperties(DM_IN_BUFFER | DM_OUT_BUFFER) without a sheet.
inline constexpr std::uint32_t kMergeTakeIn =
    TakeInFlag::Copy | TakeInFlag::Modify | TakeInFlag::DocumentProperties | TakeInFlag::WithoutSheet;

using Bytes = std::vector<std::uint8_t>;

// The printer's stored DEVMODE, as an application that hands it to the driver has it.
inline Bytes StoredDevmode(HANDLE printer) {
    const SpoolerInfo<PRINTER_INFO_2W> info = GetPrinterInfo<PRINTER_INFO_2W>(printer);
    if (!info || info->pDevMode == nullptr)
        return {};
    const std::span<const std::uint8_t> claimed = ClaimedDevmodeBytes(info->pDevMode);
    return {claimed.begin(), claimed.end()};
}

// What a document-properties merge without a sheet does on a new context, within one scope of
// spooler reads as that call holds. Every run opens its own context and hands it back when the
// clock stops; it is destroyed then, never closed, so that no parked context serves the next run.
inline std::unique_ptr<PrinterContext> MergeOnNewContext(HANDLE printer,
                                                         std::span<const std::uint8_t> incoming) {
    const SpoolerReadScope reads;
    std::unique_ptr<PrinterContext> context =
        OpenPrinterContext(printer, printer, OpenMode::DocumentPropertiesNoUi);
    if (context && !TakeDevmode(*context, incoming, kMergeTakeIn))
        context.reset();
    return context;
}

// A line for a measure set against its reference; without a bound it is only shown.
inline void AddLine(Report& report, const std::string& measure, const MedianSeconds& seconds,
                    const std::string& reference, const Bound* bound) {
    const double ratio = seconds.ours / seconds.reference;
    report.Add({measure, Milliseconds(seconds.ours), reference + " " + Milliseconds(seconds.reference), ratio,
                bound != nullptr ? bound->text : "-", bound == nullptr || bound->MetBy(ratio)});
}

}  // namespace kelm::bench
