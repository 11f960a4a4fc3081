// Page-extension events that the windowless feature modules answer and whose senders have no
// header of their own to name them in: the bidirectional tray mapping, the stored lists, the
// settings-ini migration, the sub-dialogs and the numeric controls of the pages. Events whose
// senders already name them (the stores, the paper coupling, the merge, the capability lists,
// the settings files) keep those names.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

#include "kelm/model.h"
#include "kelm/printer_context.h"

namespace kelm {

namespace ExtensionEvent {
enum : std::uint32_t {
    ControlStateQuery = 3,      // ControlStateQuery: a module may claim a control's disable state
    PagePictureDrawn = 7,       // PagePictureNotice: modules draw their overlays on the page
    TrayClassQuery = 8,         // TrayClassQuery
    DefaultTrayFound = 9,       // DefaultTrayNotice
    ResetDefaultTrays = 10,     // no argument
    EnsureDeviceSettings = 12,  // AnswerWord, preset to 1
    SettingsIniMigrated = 15,   // SettingsIniMigration
    BidiFallback = 17,          // BidiFallbackQuery
    TrayDetails = 21,           // AnswerWord, preset to 0
    PictureWithoutId = 29,      // PictureControlNotice: a picture control without a control id was painted
    SubDialogCancelled = 34,    // SubDialogNotice
    SubDialogAccepted = 35,     // SubDialogNotice
    NumericShown = 38,          // NumericControlValue: an edit shows its value (display units)
    NumericTyped = 39,          // NumericControlValue: a value was typed (display units)
    SpinShown = 40,             // NumericControlValue: a spin shows its value (display units)
    NumericSet = 41,            // NumericControlValue: a new value was set (1/1200 inch)
    ConflictResolved = 42,      // no argument
    SpinMoved = 43,             // NumericControlValue: a spin or scroll moved (display units)
    SpinRange = 46,             // SpinRangeQuery
};
}

// An answer word that the first module to know sets.
struct AnswerWord {
    std::uint32_t answer = 0;
};

struct ControlStateQuery {
    const ControlRecord* control;
    const PageRecord* page;
    std::uint32_t claimed = 0;  // set to 1 by the module that decided the control's state
};

// Whether a tray with the class flags of the bidirectional tray mapping serves kind `kind` of
// designated-page default trays (0 any, 1-3 one class).
struct TrayClassQuery {
    std::uint32_t classFlags;
    std::uint32_t kind;
    std::uint32_t answer = 0;
};

struct DefaultTrayNotice {
    std::uint32_t classFlags;
    std::uint32_t trayValue;
    std::uint8_t* mask;  // the bidirectional functions byte; the module ORs in its bit
};

// The per-printer settings ini copied from the install list (`source`) to the user's (`target`).
// `keepCount` 1: the target keeps its own counts.
struct SettingsIniMigration {
    std::wstring_view source;
    std::wstring_view target;
    std::uint32_t keepCount;
};

// The owner window of the progress window that a query shows, as a 32-bit window handle; 0 for
// none.
struct BidiFallbackQuery {
    std::uint32_t owner;
    std::uint32_t answer = 0;
};

// A sub-dialog closed; the quality-set index is -1 when none is selected.
struct SubDialogNotice {
    const PageRecord* page;
    std::int32_t qualitySet = -1;
};

struct NumericControlValue {
    const ControlRecord* control;
    std::uint32_t value;
};

struct SpinRangeQuery {
    const ControlRecord* control;
    std::uint32_t maximum = 0;
    std::uint32_t minimum = 0;
    std::uint32_t answered = 0;
};

// A picture of a sheet of paper was drawn in a picture control: the page, `pageWidth` by
// `pageHeight` pixels, is centred in `rectangle`. `dc` is the DC the picture went into, or null for
// the control's own window; `pictureIndex` is the picture's row in the picture table, 0 without one.
struct PagePictureNotice {
    const ControlRecord* control;
    std::int32_t pageWidth;
    std::int32_t pageHeight;
    HDC dc;
    const RECT* rectangle;
    std::int32_t pictureIndex;
};

struct PictureControlNotice {
    const ControlRecord* control;
    const RECT* rectangle;
    std::uint32_t reserved = 0;
};

// Broadcasts EnsureDeviceSettings with an answer preset to 1 and gives the answer: the
// designated-page module loads its device settings once per context.
std::uint32_t AskModulesEnsureDeviceSettings(PrinterContext& context);

}  // namespace kelm
