// The public DEVMODE fields in the settings: the repair of a default DEVMODE's public part, the
// merge of the fields an incoming DEVMODE names, and the coupling between those fields and the
// private items (duplex, media type, resolution, paper geometry, environment bytes).
//
// Every operation here works on the context's current DEVMODE: the `current` and `devmode`
// spans are that DEVMODE (GetCurrentDevmode), since the steps write items of the context as well
// as fields of the span. The incoming DEVMODE is only read.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/printer_context.h"

namespace kelm {

// Events the merge broadcasts to the page extensions, and the command it dispatches.
namespace MergeEvent {
enum : std::uint32_t {
    ReplaceResolution = 32,     // a ResolutionRequest: a row may replace an unusable resolution
    ColorMatchingChanged = 36,  // no argument: colour-matching items may name other profiles now
    UserPaperSizeTaken = 44,    // a UserPaperSizeNotice: the merge took an explicit paper size
    ReloadColorProfileCommand = 124,
};
}  // namespace MergeEvent

// The argument of MergeEvent::ReplaceResolution. A row that knows a usable value writes it into
// `value` and answers true; `value` stays the refused one when no row answers.
struct ResolutionRequest {
    std::span<std::uint8_t> devmode;
    const ItemRow* row;  // the resolution item the value was refused for
    std::int32_t value;
};

// The argument of MergeEvent::UserPaperSizeTaken.
struct UserPaperSizeNotice {
    std::span<std::uint8_t> devmode;
};

// The modes of RecoupleDerivedItems and SyncPublicFieldsFromItems: who re-derives the items.
namespace RecoupleMode {
enum : int {
    SettingsFile = 0,    // a settings file was saved
    DefaultDevmode = 1,  // a default DEVMODE is being built
    TakeIn = 2,          // the end of a DEVMODE take-in
    UserInterface = 3,   // a page of the user interface changed resolution or paper
    ResetOtherText = 4,  // as the user interface, and kdmOther takes its default text
};
}  // namespace RecoupleMode

// Keeps the valid values of the public fields that the description describes and gives every
// other field the model's default, with dmFields naming what the DEVMODE then holds.
void RepairPublicFields(PrinterContext& context);

// Takes over the fields the incoming DEVMODE names in its dmFields, each through its validator,
// with the description's or the model's default for a refused value. DM_SCALE always ends clear,
// dmYResolution always equals dmPrintQuality, and the collation pair follows what the printer
// can do. Does nothing when either DEVMODE is empty.
void MergePublicFields(std::span<std::uint8_t> current, std::span<const std::uint8_t> incoming,
                       PrinterContext& context);

// The dmPrintQuality step of the merge: a resolution keyword takes the default, a value the
// description does not offer goes to the page extensions, and the result is brought to an offered
// resolution of the destination and into the page-size limit. Sets DM_PRINTQUALITY.
void MergePrintQuality(std::span<std::uint8_t> current, std::span<const std::uint8_t> incoming,
                       PrinterContext& context);

// Carries the fields that both DEVMODEs name into the items (duplex switch and binding, media
// type, source paper), couples resolution, destination paper and environment bytes, and ends with
// the take-in's fallback walk. Does nothing when either DEVMODE is empty.
void CouplePublicFieldsToItems(std::span<std::uint8_t> current, std::span<const std::uint8_t> incoming,
                               PrinterContext& context);

// RecoupleDerivedItems, then dmDuplex and dmMediaType rebuilt from the items.
void SyncPublicFieldsFromItems(std::span<std::uint8_t> devmode, PrinterContext& context, int mode);

// Derives resolution, source and destination paper geometry and the environment bytes of the
// user-interface mode, bidirectional support and client printer from the items; the modes
// DefaultDevmode, UserInterface and ResetOtherText also give kdmOther its default text.
void RecoupleDerivedItems(std::span<std::uint8_t> devmode, PrinterContext& context, int mode);

// The item steps of a new default DEVMODE: the fallback walk of a default DEVMODE, then
// RecoupleDerivedItems in mode 1. The private header's texts are written by the caller after it.
void FinishDefaultDevmode(PrinterContext& context);

}  // namespace kelm
