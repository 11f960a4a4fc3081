/*
 * Connects the designated-pages dialogs to the callbacks for commands, control messages and
 * events. Commands and events that are not dealt with here go on to the core's ApiChapter
 * functions. Dialog messages have no such fallback: they are offered to the handlers of the tray
 * lists, the tray labels and the entry list, and are answered with 0 if none of them responds.
 */
#include "pages/designated/designated_module.h"

#include <windows.h>

#include <optional>

#include "engine/page_procedures.h"
#include "engine/sheet_work.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "pages/designated/chapter_dialog.h"
#include "pages/designated/chapter_entries.h"
#include "pages/designated/tray_choices.h"
#include "settings/extensions/extension_events.h"
#include "settings/extensions/extension_modules.h"

namespace kelm::ui {
namespace {

// Decides which dialogs ChapterOnDialogMessage serves. A dialog missing from this list gets
// neither the tray lists and labels nor the handling of the entry list.
bool IsModulePage(std::uint16_t dialogId) {
    switch (dialogId) {
        case Dialog::KLX_IDD_CVRMARK:
        case Dialog::KLX_IDD_DIALOG_CHAPTER:
        case Dialog::KLX_IDD_DIALOG_COVER:
        case Dialog::KLX_IDD_DIALOG_MARK:
        case Dialog::KLX_IDD_DIALOG_BACKCOVER:
        case Dialog::KLX_IDD_DIALOG_REVERSECOVER:
            return true;
        default:
            return false;
    }
}

// OK keeps the list and counts its trays anew; Cancel gives back the count from before a delete.
void OnListDialogClosing(PrinterContext& context, const SubDialogClosingNotice& notice) {
    if (notice.page == nullptr || notice.page->dialogId != Dialog::KLX_IDD_DIALOG_CHAPTER)
        return;
    // Deleting entries updates only their count, so the trays in use are worked out here from the
    // entries that remain.
    if (notice.command == IDOK)
        RecountChapterTrays(context);
    else if (notice.command == IDCANCEL)
        SetItemValue(context, Item::wdmChapterNum, context.work.savedChapterCount);
}

}  // namespace

bool ChapterOnCommand(PrinterContext& context, std::uint16_t command, void* privateData) {
    switch (command) {
        case ChapterCommand::AddPages:
        case ChapterCommand::DeleteEntry:
        case ChapterCommand::DeleteAll:
            RunChapterCommand(context, command);
            return true;
        default:
            return ApiChapterOnCommand(context, command, privateData);
    }
}

std::intptr_t ChapterOnDialogMessage(PrinterContext& context, const PageRecord* page,
                                     const ControlRecord* control, std::uint32_t message,
                                     std::uintptr_t wParam, std::intptr_t lParam, void*) {
    if (page == nullptr || control == nullptr || !IsModulePage(page->dialogId))
        return 0;
    if (message == WM_COMMAND && LOWORD(wParam) != control->controlId)
        return 0;
    PageState* pageState = PageStateOf(context, page);
    ControlState* controlState = ControlStateOf(context, page, control);
    if (pageState == nullptr || controlState == nullptr)
        return 0;
    // The handlers are asked in turn and the first answer ends the search. An answer of 0 is still
    // an answer and stops the later handlers, while an empty optional passes the message on.
    std::optional<INT_PTR> answer;
    if (message == WM_INITDIALOG)
        answer = InitSpecialTrayList(context, *pageState, *controlState);
    if (!answer)
        answer = PaintSpecialTrayLabel(context, *pageState, *controlState, message);
    if (!answer)
        answer = HandleChapterControlMessage(context, *pageState, *controlState, message, wParam, lParam);
    // To the caller, a message that no handler took looks the same as one answered with 0.
    return answer.value_or(0);
}

bool ChapterOnEvent(PrinterContext& context, std::uint32_t event, void* argument, void* privateData) {
    switch (event) {
        case ExtensionEvent::ControlStateQuery: {
            auto& query = *static_cast<ControlStateQuery*>(argument);
            // State queries for other controls end here with false and are not passed to
            // ApiChapterOnEvent.
            if (!IsChapterDeleteButton(query.control))
                return false;
            // The query counts as handled either way; claimed tells whether the state was set
            // here. With a row selected that holds a page it is 0, and with an empty row it is 1.
            query.claimed = ClaimDeleteButtonState(context, query.page, query.control) ? 1 : 0;
            return true;
        }
        case PageEngineEvent::SubDialogClosing:
            OnListDialogClosing(context, *static_cast<const SubDialogClosingNotice*>(argument));
            // The notice has been acted on but is still answered with false, and the core's event
            // function does not get it from here.
            return false;
        default:
            return ApiChapterOnEvent(context, event, argument, privateData);
    }
}

}  // namespace kelm::ui
