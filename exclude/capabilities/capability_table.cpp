// The two capability tables: ids 1 to 83 and 257 to 282, one row each, in id order.
#include "capabilities/capability_table.h"

#include <array>

#include "api/api_levels.h"
#include "capabilities/capability_handlers.h"
#include "capabilities/value_lists.h"
#include "kelm/model_ids.h"

namespace kelm {
namespace {

// A supported row. `testItem` is the main setting of the status identifier the capability
// describes, where the dispatch asks that it be usable before the handler runs.
constexpr CapabilityRow Row(std::uint32_t id, CapabilityHandler handler, ItemId item = 0,
                            std::uint32_t argument = 0, ItemId testItem = 0) {
    // The initializers must stay in the member order of CapabilityRow, which puts testItem before
    // item, although the parameters take it last. A row with a test item and no argument therefore
    // has to spell out the 0 between them, as the KELM_CAP_COLOR row does with
    // kdmMachineTypeColor, 0, dmColor.
    return {.id = id,
            .supported = true,
            .testItem = testItem,
            .item = item,
            .argument = argument,
            .handler = handler};
}

// Keeps the place of an id that has no answer, so that the ids after it still match their index.
// FindCapabilityRecord returns such a row like any other, with supported false and a null handler,
// so a caller must test supported before it calls the handler.
constexpr CapabilityRow Unsupported(std::uint32_t id) { return {.id = id}; }

// A row's argument is a plain number, so the name source is stored as one and
// AnswerCommandValueNames casts it back. This source also selects the shorter name slot,
// KELM_NAME_SHORT; the other two use KELM_NAME_LONG.
constexpr auto kBins = static_cast<std::uint32_t>(NameSource::Bins);
// Names come from the item's paper list, or from the option's own values when the item has no
// paper list.
constexpr auto kPapers = static_cast<std::uint32_t>(NameSource::Papers);
// Names come straight from the values of the item's option, as for media types and output trays.
constexpr auto kOptionValues = static_cast<std::uint32_t>(NameSource::OptionValues);
// Modes of ListValueNamesByMap.
constexpr std::uint32_t kThroughNameTable = 0;

using namespace Item;

// Indexed by id - 1, so a row may not be moved, dropped or inserted without keeping every later id
// in place. What the argument means depends on the handler: a name source, a limit to answer, or,
// for AnswerChoicesBehind, another capability that must answer nonzero first. A value row and its
// name row have to give the same item, because a caller pairs the two lists by position. The test
// item can differ from the item: the fold types are read from kdmOutputOption3TypeFoldingUnit but
// tested through kdmFuncSelectFold.
constexpr std::array<CapabilityRow, 83> kLowRows{{
    Row(KELM_CAP_SETTINGS_FILE, AnswerOne),
    Row(KELM_CAP_PAPER_SOURCES, AnswerCommandValues, dmDefaultSource),
    Row(KELM_CAP_PAPER_SOURCE_NAMES, AnswerCommandValueNames, dmDefaultSource, kBins),
    Row(KELM_CAP_MEDIA_TYPES, AnswerCommandValues, kdmMediaType),
    Row(KELM_CAP_MEDIA_TYPE_NAMES, AnswerCommandValueNames, kdmMediaType, kOptionValues),
    Row(KELM_CAP_OUTPUT_TRAYS, AnswerCommandValues, kdmOutputTrayID),
    Row(KELM_CAP_OUTPUT_TRAY_NAMES, AnswerCommandValueNames, kdmOutputTrayID, kOptionValues),
    Row(KELM_CAP_COLOR, AnswerColorMachine, kdmMachineTypeColor, 0, dmColor),
    Row(KELM_CAP_LANDSCAPE, AnswerLandscape),
    Row(KELM_CAP_PAPERS, AnswerPaperCodes, dmPaperSize),
    Row(KELM_CAP_PAPER_NAMES, AnswerPaperNames, dmPaperSize),
    Row(KELM_CAP_PAPER_SIZES, AnswerPaperSizes, dmPaperSize),
    Row(KELM_CAP_MAX_EXTENT, AnswerPaperExtent, 0, LimitEnd::Maximum),
    Row(KELM_CAP_MIN_EXTENT, AnswerPaperExtent, 0, LimitEnd::Minimum),
    Row(KELM_CAP_OUTPUT_PAPERS, AnswerCommandValues, kdmOutPaperSize),
    Row(KELM_CAP_OUTPUT_PAPER_NAMES, AnswerCommandValueNames, kdmOutPaperSize, kPapers),
    Row(KELM_CAP_MAX_COPIES, AnswerMaxCopies),
    Row(KELM_CAP_JOB_TYPES, AnswerJobTypes, kdmPrnMethod),
    Row(KELM_CAP_SCALE, AnswerScaleOffered, kdmScaleType),
    Row(KELM_CAP_SCALE_MAX, AnswerScaleLimit, 0, LimitEnd::Maximum),
    Row(KELM_CAP_SCALE_MIN, AnswerScaleLimit, 0, LimitEnd::Minimum),
    Row(KELM_CAP_COVER, AnswerCover, kdmFuncSelectCover),
    Row(KELM_CAP_INSERTED_SHEET, AnswerInsertedSheet, kdmFuncSelectMark),
    Row(KELM_CAP_NUP, AnswerOne),
    Row(KELM_CAP_DUPLEX, AnswerDuplex),
    Row(KELM_CAP_ODD_MARGIN_MAX, AnswerBindingMargin, 0, PairLimit::FirstMaximum),
    Row(KELM_CAP_ODD_MARGIN_MIN, AnswerBindingMargin, 0, PairLimit::FirstMinimum),
    Row(KELM_CAP_EVEN_MARGIN_MAX, AnswerBindingMargin, 0, PairLimit::SecondMaximum),
    Row(KELM_CAP_EVEN_MARGIN_MIN, AnswerBindingMargin, 0, PairLimit::SecondMinimum),
    Row(KELM_CAP_WATERMARK_KINDS, AnswerWatermarkKinds),
    Row(KELM_CAP_WATERMARK, AnswerOne),
    Row(KELM_CAP_WATERMARK_IDS, AnswerWatermarkIds),
    Row(KELM_CAP_WATERMARK_NAMES, AnswerWatermarkNames),
    Row(KELM_CAP_IMAGE_SHIFT, AnswerImageShift),
    Row(KELM_CAP_SHIFT_X_MAX, AnswerShiftMargin, 0, PairLimit::FirstMaximum),
    Row(KELM_CAP_SHIFT_X_MIN, AnswerShiftMargin, 0, PairLimit::FirstMinimum),
    Row(KELM_CAP_SHIFT_Y_MAX, AnswerShiftMargin, 0, PairLimit::SecondMaximum),
    Row(KELM_CAP_SHIFT_Y_MIN, AnswerShiftMargin, 0, PairLimit::SecondMinimum),
    Row(KELM_CAP_SORT_TYPES, AnswerCommandValues, kdmSortType),
    Row(KELM_CAP_STAPLE_POSITIONS, AnswerCommandValues, kdmStapleType),
    Row(KELM_CAP_PUNCH_POSITIONS, AnswerCommandValues, kdmPunchType),
    Row(KELM_CAP_OUTPUT_DIRECTION, AnswerItemAvailable, kdmExtOutputDirection),
    Row(KELM_CAP_OUTPUT_ORDER, AnswerItemSelectable, kdmExtOutputOrderly),
    Row(KELM_CAP_SEPARATOR_PAGES, AnswerItemAvailable, kdmExtOutputWhitePaper),
    Row(KELM_CAP_EMULATIONS, AnswerEmulations, kdmEmulation),
    Row(KELM_CAP_USER_ID, AnswerItemAvailable, kdmUserID),
    Row(KELM_CAP_PRINT_AREAS, AnswerEnabledValues, kdmExtPrintArea),
    Row(KELM_CAP_PAPER_ROTATION, AnswerItemAvailable, kdmExtOutputPaperRotation),
    Row(KELM_CAP_ACTION_MERGE, AnswerMergeApplication),
    Row(KELM_CAP_ACTION_PROOF, AnswerItemSet, kdmOutputOptionTypeHDD),
    Row(KELM_CAP_ACTION_SECURITY, AnswerItemSet, kdmOutputOptionTypeHDD),
    Row(KELM_CAP_ACTION_STORED, AnswerItemSelectable, kdmActionStored),
    Row(KELM_CAP_ACTION_OVERLAY, AnswerItemSelectable, kdmActionOverlay),
    Row(KELM_CAP_RESOLUTIONS, AnswerResolutions),
    Row(KELM_CAP_COLOR_PLANES, AnswerItemAvailable, kdmPlaneUseCMYKCyan, 0, kdmPlaneUseCMYKCyan),
    Row(KELM_CAP_INSERTED_SHEET_KINDS, AnswerInsertedSheetKinds, kdmMarkPaperType),
    Row(KELM_CAP_RESERVED_36, AnswerApiFlag2),
    Unsupported(58),
    Unsupported(59),
    Row(KELM_CAP_ADJUST_MODE, AnswerItemAvailable, kdmAdjustMode),
    Row(KELM_CAP_COLOR_MODES, AnswerColorModes, kdmColorMode, 0, kdmColorMode),
    Row(KELM_CAP_BRIGHTNESS, AnswerItemAvailable, kdmBrightness),
    Row(KELM_CAP_CONTRAST, AnswerItemAvailable, kdmContrast),
    Row(KELM_CAP_SATURATION, AnswerItemAvailable, kdmSaturation, 0, kdmSaturation),
    Row(KELM_CAP_COLOR_BALANCE, AnswerItemAvailable, kdmColorBalanceR, 0, kdmColorBalanceR),
    Row(KELM_CAP_STAPLE_CHOICES, AnswerChoicesBehind, kdmStapleType, KELM_CAP_STAPLE_POSITIONS),
    Row(KELM_CAP_PUNCH_CHOICES, AnswerChoicesBehind, kdmPunchType, KELM_CAP_PUNCH_POSITIONS),
    Unsupported(68),
    Row(KELM_CAP_A4_FIT, AnswerItemAvailable, kdmExtOutput2A4Fit),
    Row(KELM_CAP_COLOR_REVISION, AnswerItemAvailable, kdmQualityFuncColorRevision, 0,
        kdmQualityFuncColorRevision),
    Row(KELM_CAP_HEADER_FOOTER, AnswerItemAvailable, kdmHFFuncSelectDate),
    Row(KELM_CAP_EMF_SPOOL, AnswerItemAvailable, kdmExtOutputEMFSpool, 0, kdmExtOutputEMFSpool),
    Row(KELM_CAP_IMAGE_PRINT, AnswerItemAvailable, kdmImagePrint),
    Row(KELM_CAP_TRACKING_ID, AnswerTrackingId),
    Row(KELM_CAP_FOLD_TYPES, AnswerFoldTypes, kdmOutputOption3TypeFoldingUnit, 0, kdmFuncSelectFold),
    Row(KELM_CAP_SEPARATION_CYCLE_MAX, AnswerSeparationCycle, kdmSeparationSheetCycle),
    Row(KELM_CAP_TWO_PLANE_KINDS, AnswerTwoPlaneKinds),
    Row(KELM_CAP_WATERMARK_ORDER, AnswerItemSelectable, wdmWMFuncSelectOrder),
    Row(KELM_CAP_HEADER_FOOTER_ORDER, AnswerItemSelectable, kdmHFFuncSelectOrder),
    Unsupported(80),
    Unsupported(81),
    Unsupported(82),
    Unsupported(KELM_CAP_PASSWORD_LENGTH),
}};

// Indexed by id - kFirstHighIdentifier, so KELM_CAP_TONER_SAVE_PLACE, id 274, sits at index 17.
// Maximum and minimum rows share a handler and differ only in the LimitEnd argument. The macro
// value rows and their name rows both start from ListEnabledValueIds for the same item, which
// keeps value and name at the same position. The ICM type and intent rows carry
// KELM_CAP_COLOR_MATCHING as the capability to ask first, whereas AnswerIntentNames asks it by
// itself and needs no argument.
constexpr std::array<CapabilityRow, 26> kHighRows{{
    Row(KELM_CAP_ADJUST_OBJECT, AnswerItemAvailable, kdmAdjustObject),
    Row(KELM_CAP_BRIGHTNESS_MAX, AnswerRangeHalf, kdmBrightness, LimitEnd::Maximum),
    Row(KELM_CAP_BRIGHTNESS_MIN, AnswerRangeHalf, kdmBrightness, LimitEnd::Minimum),
    Row(KELM_CAP_CONTRAST_MAX, AnswerRangeHalf, kdmContrast, LimitEnd::Maximum),
    Row(KELM_CAP_CONTRAST_MIN, AnswerRangeHalf, kdmContrast, LimitEnd::Minimum),
    Row(KELM_CAP_SATURATION_MAX, AnswerRangeHalf, kdmSaturation, LimitEnd::Maximum, kdmSaturation),
    Row(KELM_CAP_SATURATION_MIN, AnswerRangeHalf, kdmSaturation, LimitEnd::Minimum, kdmSaturation),
    Row(KELM_CAP_COLOR_BALANCE_MAX, AnswerRangeHalf, kdmColorBalanceR, LimitEnd::Maximum, kdmColorBalanceR),
    Row(KELM_CAP_COLOR_BALANCE_MIN, AnswerRangeHalf, kdmColorBalanceR, LimitEnd::Minimum, kdmColorBalanceR),
    Row(KELM_CAP_PRINT_MACROS, AnswerEnabledValues, kdmPrintMacro, 0, kdmUseUserMacro),
    Row(KELM_CAP_PRINT_MACRO_NAMES, AnswerNamesByMap, kdmPrintMacro, kThroughNameTable, kdmUseUserMacro),
    Row(KELM_CAP_BALANCE_MACROS, AnswerEnabledValues, kdmBalanceMacro, 0, kdmUseUserMacro),
    Row(KELM_CAP_BALANCE_MACRO_NAMES, AnswerNamesByMap, kdmBalanceMacro, kThroughNameTable, kdmUseUserMacro),
    Row(KELM_CAP_USER_MACRO, AnswerItemAvailable, kdmUseUserMacro),
    Row(KELM_CAP_QUALITY_SETS, AnswerQualitySets),
    Row(KELM_CAP_QUALITY_SET_NAMES, AnswerQualitySetNames),
    Row(KELM_CAP_ECO_COLOR, AnswerItemAvailable, kdmQualityFuncEcoColor),
    Row(KELM_CAP_TONER_SAVE_PLACE, AnswerTonerSavePlace),
    Row(KELM_CAP_TONER_SAVE_LEVELS, AnswerTonerSaveLevels, kdmTonerSave),
    Row(KELM_CAP_COLOR_MATCHING, AnswerColorMatching, kdmColorMatching),
    Row(KELM_CAP_ICM_TYPES, AnswerChoicesBehind, kdmICMType, KELM_CAP_COLOR_MATCHING),
    Row(KELM_CAP_ICM_INTENTS, AnswerChoicesBehind, kdmICMIntent, KELM_CAP_COLOR_MATCHING),
    Row(KELM_CAP_ICM_INTENT_NAMES, AnswerIntentNames, kdmICMIntent),
    Row(KELM_CAP_PRINTER_SIDE, AnswerItemAvailable, kdmExtOutputprinterSide),
    Row(KELM_CAP_COLOR_MATCHING_MODES, AnswerMatchingModes, kdmColorMatchingMode),
    Row(KELM_CAP_COLOR_MATCHING_MODE_NAMES, AnswerMatchingModeNames, kdmColorMatchingMode),
}};

// Each row sits at its id's place.
constexpr bool RowsInPlace() {
    // Index 0 must hold id 1 and index 82 id 83. A row left out at the end would be filled in with
    // the default id 0, so a table that is too short fails here as well.
    for (std::size_t index = 0; index < kLowRows.size(); ++index) {
        if (kLowRows[index].id != index + 1)
            return false;
    }
    // The same test for the upper ids, where index 0 must hold kFirstHighIdentifier and index 25
    // the id 25 above it.
    for (std::size_t index = 0; index < kHighRows.size(); ++index) {
        if (kHighRows[index].id != index + kFirstHighIdentifier)
            return false;
    }
    return true;
}
// Checked while compiling, so a misplaced row stops the build instead of sending a capability to
// another one's handler. FindCapabilityRecord relies on this and does not compare the id of the
// row it returns.
static_assert(RowsInPlace());

}  // namespace

// The result points into a constant table that lives as long as the program, so the caller may
// keep it and has nothing to release.
const CapabilityRow* FindCapabilityRecord(std::uint32_t id) {
    // The counts depend on the current interface level, so the same id can have a row at one level
    // and none at a lower one.
    const IdentifierCounts counts = CurrentIdentifierCounts(IdentifierSide::Capability);
    // Id 0 has to be refused before the subtraction, which would wrap around for it. The level's
    // count and the table size are both tested, so a count larger than the table cannot lead past
    // its end.
    if (id >= 1 && id <= counts.low && id <= kLowRows.size())
        return &kLowRows[id - 1];
    // Unlike its name suggests, counts.high is compared with the id itself, so it is the last
    // upper id of the level and not a number of rows. The first test also keeps the unsigned
    // subtraction from wrapping.
    if (id >= kFirstHighIdentifier && id <= counts.high && id - kFirstHighIdentifier < kHighRows.size())
        return &kHighRows[id - kFirstHighIdentifier];
    // Reached for 0, for the gap between the two tables, and for ids above what the level or the
    // table has.
    return nullptr;
}

}  // namespace kelm
