// What the core needs of the library it is linked into. The core is compiled once; where the
// three libraries behave differently, it reads these traits, one field for each difference.
//
// The defaults are the core's own behaviour, which the user-interface library keeps throughout;
// the interface library and the rendering library (which shows no window and runs while a job
// prints) each set the fields where they part from it.
//
// Each library (and each test program) defines GetLibraryTraits; the core reaches up into its
// library only through these fields.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/model.h"
#include "kelm/page_extensions.h"

namespace kelm {

struct LibraryDialogs;

// Computes the value of a page-extension hook item from the current settings. It may evaluate
// further conditions of the same context.
using PageItemHook = std::uint32_t (*)(PrinterContext& context, ItemId item);

// Runs the built-in function of a description action's code (the value of its wdmBuiltInFunc).
using BuiltInFunctionHook = void (*)(PrinterContext* context, std::uint16_t code);

// Loads string `id` of the context's language library, with its suffix rules, into `buffer`
// (always zero-ended) and gives the text's length; 0 without the library or the string.
using ResourceTextHook = std::size_t (*)(PrinterContext& context, std::uint32_t id,
                                         std::span<wchar_t> buffer);

// When SetSrcPaper exchanges a custom size's length and width.
enum class SrcPaperSwap : std::uint8_t {
    FlagAndLandscape,  // the caller's flag is 1 and the DEVMODE's orientation is landscape
    ItemsOnly,         // as FlagAndLandscape for the geometry items; the DEVMODE keeps portrait order
    Landscape,         // whenever the DEVMODE's orientation is landscape, whatever the flag
};

// When SetDstPaper exchanges a custom size's length and width.
enum class DstPaperSwap : std::uint8_t {
    FlagAndLandscape,  // the caller's flag is 1 and the DEVMODE's orientation is landscape
    RowOrientation,    // the custom-size row's own orientation (wdmFreeSizeOrient) is landscape
};

// When the custom-size getters exchange length and width.
enum class CustomSizeSwap : std::uint8_t {
    WithFlag,             // only with the DEVMODE flag, for custom and DEVMODE sizes alike
    CustomWithFlag,       // with the flag a custom size; the DEVMODE's own size never
    CustomByOrientation,  // with the flag a custom size; without it by the row's orientation
};

// Which item a whole-settings load switches off while it takes the settings in again.
enum class FixUpPause : std::uint8_t {
    UIModeChange,  // kdmUIModeChange
    AdjustMode,    // kdmAdjustMode
    None,
};

struct LibraryTraits {
    // The library's page-extension rows, in table order.
    std::span<const PageExtensionRow> pageExtensions;
    // Values of the page-extension hook items 964-1123 in conditions. Without a hook such an item
    // counts as unknown, which makes the condition false.
    PageItemHook pageExtensionItems = nullptr;
    // A description action on wdmBuiltInFunc runs the built-in function its value names; without
    // this the action writes the item like any other.
    BuiltInFunctionHook builtInFunctions = nullptr;
    // The string that a description action names for a text item; without it a text item that an
    // action sets is left as it is.
    ResourceTextHook actionTexts = nullptr;

    // Steps of a DEVMODE take-in that not every library runs.
    bool takeInAppliesSharedSettings = true;  // the shared-settings request of the incoming DEVMODE
    bool takeInAsksUserCodeProvider = true;
    bool takeInFetchesJobControlData = true;
    bool takeInChecksCompanionApp = true;  // the companion job-binding application's environment byte

    // Building the settings of a new context.
    bool defaultsCheckCompanionApp = true;     // else the companion application's byte is always off
    bool storedDevmodeResetsWorkStore = true;  // the work store takes its defaults under a stored DEVMODE
    bool writesSharedSettingsMark = true;      // the private header carries the shared-settings marker
    bool languageFromHelpFile = true;          // else the context's language code is that of kdmLanguageID

    // Paper.
    bool mergeTakesExplicitCustomSize = false;  // a named custom code with a positive size takes the size
    SrcPaperSwap srcPaperSwap = SrcPaperSwap::FlagAndLandscape;
    DstPaperSwap dstPaperSwap = DstPaperSwap::FlagAndLandscape;
    CustomSizeSwap customSizeSwap = CustomSizeSwap::WithFlag;

    // Values and stores.
    bool offersQualityMacroValues = false;  // kdmUserPrintMacro 160 and item 134 value 255 always pass
    bool deletesStaleFontRows = true;       // a shorter substitution table deletes the longer one's rows

    // Stored settings lists.
    FixUpPause settingsLoadPause = FixUpPause::UIModeChange;
    bool settingsLoadSyncsJobControl = true;  // a whole-settings load reads and writes job-control data
    bool qualitySetSaveWritesName = true;     // a quality-set save writes QualityList<n>Name
    bool qualitySetApplyTakesName = true;     // applying a quality set reads its name into wdmUserSetName
    bool freeSizeRowNamesFromResources =
        true;                             // else a stored custom-size row takes the user's name throughout
    bool checksColorProfileFiles = true;  // else every colour-profile file is accepted unread
    bool resetsChapterDefaultTrays = true;
    bool jobTypeAnswersBidiEvents =
        true;  // the job-type module answers the bidirectional fallback and tray details

    // Message boxes. Off unless a library sets it, so that a test program never waits on one.
    bool showsMessages = false;

    // A take-in reloads the per-object quality settings of the current-quality-settings entry
    // (kdmUserPrintMacro 160) as it does those of a selected quality set.
    bool reappliesCurrentQualitySettings = true;

    // A context's device-settings load moves a user's bidirectional results from the per-user
    // record into printer data, when the user may write it, and deletes the record.
    bool bidiLoadMovesUserResults = true;
    // RestoreBidiState lets the printer's or the user's flag alone decide, without the settings
    // ini's switch or the function bits, and runs the quiet query itself where the core asks the
    // page extensions for a fallback.
    bool bidiRestoreQueriesItself = false;

    // The windows the core opens (settings/resources/dialogs.h); null in a library without any.
    const LibraryDialogs* dialogs = nullptr;
};

// Defined by every library and test program.
const LibraryTraits& GetLibraryTraits();

}  // namespace kelm
