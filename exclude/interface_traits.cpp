// What the core reads of the interface library, which other programs load to read and change
// settings: no property sheet, no messages to a user, no page tables of its own.
//
// A take-in leaves the shared-settings request, the user-code provider and the job-control data
// alone; new settings carry no shared-settings marker, keep their work store under a stored
// DEVMODE and never ask the registry for the companion application; the context's language is
// that of kdmLanguageID. Custom sizes keep the DEVMODE's portrait order; two quality values are
// always offered; a shorter font table leaves the longer one's rows in place. A whole-settings
// load hands nothing to the job-control library and keeps kdmAdjustMode off while it takes the
// settings in again. A quality-set save leaves the set's name in the list as it is, and a take-in reloads
// no current-quality-settings entry. A colour-profile file is taken as named, its header unread. A
// context leaves a user's bidirectional results where they are, and the restored bidirectional
// state asks the printer itself. The feature modules answer through the windowless page-extension
// table.
#include "interface_traits.h"

#include "settings/extensions/extension_table.h"
#include "settings/extensions/page_items.h"
#include "settings/resources/resource_libraries.h"

namespace kelm {

const LibraryTraits& InterfaceLibraryTraits() {
    static const LibraryTraits traits{
        .pageExtensions = GetWindowlessPageExtensionTable(),
        .pageExtensionItems = EvaluatePageDerivedItem,
        .actionTexts = LoadActionText,
        .takeInAppliesSharedSettings = false,
        .takeInAsksUserCodeProvider = false,
        .takeInFetchesJobControlData = false,
        .takeInChecksCompanionApp = true,
        .defaultsCheckCompanionApp = false,
        .storedDevmodeResetsWorkStore = false,
        .writesSharedSettingsMark = false,
        .languageFromHelpFile = false,
        .mergeTakesExplicitCustomSize = false,
        .srcPaperSwap = SrcPaperSwap::ItemsOnly,
        .dstPaperSwap = DstPaperSwap::FlagAndLandscape,
        .customSizeSwap = CustomSizeSwap::CustomWithFlag,
        .offersQualityMacroValues = true,
        .deletesStaleFontRows = false,
        .settingsLoadPause = FixUpPause::AdjustMode,
        .settingsLoadSyncsJobControl = false,
        .qualitySetSaveWritesName = false,
        .checksColorProfileFiles = false,
        .reappliesCurrentQualitySettings = false,
        .bidiLoadMovesUserResults = false,
        .bidiRestoreQueriesItself = true,
    };
    return traits;
}

}  // namespace kelm
