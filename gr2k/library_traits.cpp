// What the core reads of the rendering library, which shows no window and runs while a job
// prints. It is built like the interface library, and parts from it where a job needs it.
//
// A take-in also leaves the companion application's byte alone, and the merge takes a custom
// code's explicit size. Custom sizes turn with the DEVMODE's orientation in the source geometry
// and with their own row's orientation in the printed sheet's. A whole-settings load hands
// nothing to the job-control library and switches no item off while it takes the settings in again.
// A quality-set save leaves the set's name in the list, and applying a set leaves the name item,
// as they are. Every colour-profile file is accepted unread, and the designated pages' default
// trays are never reset. The feature modules answer through the windowless page-extension
// table, whose job-type row leaves the bidirectional events to the other libraries. A context
// takes a user's bidirectional results in but leaves moving them to printer data to the others.
#include "kelm/library_traits.h"

#include "settings/extensions/extension_table.h"
#include "settings/extensions/page_items.h"
#include "settings/resources/resource_libraries.h"

namespace kelm {

const LibraryTraits& GetLibraryTraits() {
    static const LibraryTraits traits{
        .pageExtensions = GetWindowlessPageExtensionTable(),
        .pageExtensionItems = EvaluatePageDerivedItem,
        .actionTexts = LoadActionText,
        .takeInAppliesSharedSettings = false,
        .takeInAsksUserCodeProvider = false,
        .takeInFetchesJobControlData = false,
        .takeInChecksCompanionApp = false,
        .defaultsCheckCompanionApp = false,
        .storedDevmodeResetsWorkStore = false,
        .writesSharedSettingsMark = false,
        .languageFromHelpFile = false,
        .mergeTakesExplicitCustomSize = true,
        .srcPaperSwap = SrcPaperSwap::Landscape,
        .dstPaperSwap = DstPaperSwap::RowOrientation,
        .customSizeSwap = CustomSizeSwap::CustomByOrientation,
        .offersQualityMacroValues = true,
        .deletesStaleFontRows = false,
        .settingsLoadPause = FixUpPause::None,
        .settingsLoadSyncsJobControl = false,
        .qualitySetSaveWritesName = false,
        .qualitySetApplyTakesName = false,
        .freeSizeRowNamesFromResources = false,
        .checksColorProfileFiles = false,
        .resetsChapterDefaultTrays = false,
        .jobTypeAnswersBidiEvents = false,
        .bidiLoadMovesUserResults = false,
    };
    return traits;
}

}  // namespace kelm
