// The paper trays as the derived items see them: the sheet-orientation flag, the paper and
// orientation bit each tray holds, and the tests of a paper against a tray, the chosen source or
// automatic selection.
//
// Tray codes are dmDefaultSource codes and paper codes dmPaperSize codes, both raw stored values.
// A tray's paper item is compared as an unsigned 16-bit number with the paper taken as a signed
// 16-bit one, so a negative paper code matches no tray. Every function only reads settings.
#pragma once

#include <cstdint>
#include <optional>

#include "kelm/printer_context.h"

namespace kelm {

// dmDefaultSource codes of the trays.
namespace TrayCode {
enum : std::int16_t {
    Tray1 = 1,
    Tray3 = 2,
    Tray2 = 3,
    Manual = 4,  // the manual tray, or the multi tray on a model without one
    Auto = 7,
    LargeCapacity = 11,
    MassTray4 = 256,
    MassTray5 = 261,
    MassTray6 = 262,
    Tray7 = 263,
    CoverFeeder = 286,
};
}

// dmPaperSize codes that the derived items name.
namespace PaperCode {
enum : std::int16_t {
    Letter = 1,
    Dlt = 3,
    Legal = 5,
    Hlt = 6,
    Executive = 7,
    A3 = 8,
    A4 = 9,
    A5 = 11,
    B4 = 12,
    B5 = 13,
    Folio = 14,
    Postcard = 43,
    A6 = 70,
    DoublePostcard = 82,
    B6 = 88,
    K16 = 93,
    CustomEntered = 256,  // the custom size entered in the dialog
    StoredCustom1 = 384,  // the stored custom sizes 1 to 10
    StoredCustom10 = 393,
    CustomOutput = 448,  // the custom size as an output size
    A3Wide = 512,
    Foolscap = 513,
    F = 514,
    K8 = 517,
};
}

// Bits of GetSourceFeedFlags.
namespace FeedFlag {
enum : std::uint32_t {
    OrientationOff = 0x1,  // the paper is loaded with the tray's orientation bit off
    OrientationOn = 0x2,
};
}

// The sheet-orientation flag: 1 when the sheet runs through the printer turned against the
// document's orientation rule (landscape documents, and portrait ones under 1-to-18-up N-up or a
// duplex type above 16), else 0.
std::uint32_t GetPrintPaperOrient(const PrinterContext& context);

// Whether the tray holds the paper with that orientation bit. Automatic selection asks each
// usable tray (present, not locked) in turn; single trays ignore their lock.
bool TrayHoldsPaper(const PrinterContext& context, std::int16_t tray, std::int16_t paper,
                    std::uint32_t orientation);
// TrayHoldsPaper for the tray in dmDefaultSource.
bool SourceHoldsPaper(const PrinterContext& context, std::int16_t paper, std::uint32_t orientation);
// As SourceHoldsPaper, but automatic selection means Tray1 unless the model keeps it.
bool SelectedTrayHoldsPaper(const PrinterContext& context, std::int16_t paper, std::uint32_t orientation);
// Whether the model resolves automatic selection itself when a cover tray's paper is checked.
bool ModelKeepsAutoSource(const PrinterContext& context);

// FeedFlag bits of the orientations in which the source in dmDefaultSource holds the paper; both
// only under automatic selection. 0 for a code that names no tray.
std::uint32_t GetSourceFeedFlags(const PrinterContext& context, std::int16_t paper);

// As TrayHoldsPaper without the orientation test.
bool TrayHasPaperSize(const PrinterContext& context, std::int16_t tray, std::int16_t paper);

struct TrayPaper {
    std::uint16_t paper = 0;
    std::uint32_t orientation = 0;  // the tray's orientation bit, 0 or 1
};
// The paper loaded in a tray, the cover feeder included; nullopt for automatic selection, a code
// that names no tray, and the manual code on a printer with neither a manual nor a multi tray.
std::optional<TrayPaper> GetTrayPaper(const PrinterContext& context, std::int16_t tray);

}  // namespace kelm
