#include "dialogs/sub_dialogs.h"

#include <commctrl.h>

#include <array>
#include <utility>
#include <vector>

#include "dialogs/file_dialogs.h"
#include "engine/control_lookup.h"
#include "engine/page_procedures.h"
#include "engine/page_refresh.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/extensions/settings_snapshots.h"
#include "model/items/item_lookup.h"
#include "model/rules/rule_queries.h"
#include "settings/environment/names.h"
#include "settings/extensions/extension_events.h"
#include "settings/resources/resource_libraries.h"

namespace kelm::ui {
namespace {

// Mode bits that open the pages of those kinds as one nested sheet.
constexpr std::uint32_t kNestedSheetModes = 0xf0;
constexpr std::uint32_t kModeKindMask = 0xffff;
constexpr std::uint16_t kUserQualitySheetCaption = 5001;
constexpr std::size_t kCaptionChars = 262;

// Not added: a page of the user-quality sheet whose option the rules hide.
bool IsPageShownInNestedSheet(PrinterContext& context, const PageRecord& page, std::uint32_t kindMask) {
    if ((page.kind & kindMask) == 0)
        return false;
    return !((page.kind & PageKind::UserQualitySheet) != 0 && page.symbol != 0 &&
             IsOptionHiddenBySymbol(context, page.symbol));
}

INT_PTR RunNestedSheet(PrinterContext& context, const PageRecord& requested, std::uint32_t mode,
                       HMODULE library, HWND parent) {
    const bool qualitySheet = (requested.kind & PageKind::UserQualitySheet) != 0;
    const std::uint32_t kindMask = qualitySheet ? PageKind::UserQualitySheet : mode & kModeKindMask;
    std::vector<PROPSHEETPAGEW> pages;
    UINT startPage = 0;
    for (PageState& page : Sheet(context).pages) {
        if (!IsPageShownInNestedSheet(context, *page.record, kindMask))
            continue;
        page.window = nullptr;
        if (page.record == &requested)
            startPage = static_cast<UINT>(pages.size());
        PROPSHEETPAGEW& sheetPage = pages.emplace_back();
        sheetPage.dwSize = sizeof(PROPSHEETPAGEW);
        sheetPage.dwFlags = PSP_HASHELP;
        sheetPage.hInstance = library;
        sheetPage.pszTemplate = MAKEINTRESOURCEW(page.id());
        sheetPage.pfnDlgProc = SheetPageDialogProc;
        sheetPage.lParam = reinterpret_cast<LPARAM>(&context);
    }
    if (pages.empty())
        return -1;

    std::array<wchar_t, kCaptionChars> caption{};
    if (qualitySheet)
        LoadResourceString(context, kUserQualitySheetCaption, caption, true);
    else
        GetPrinterName(context).copy(caption.data(), caption.size() - 1);
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof(PROPSHEETHEADERW);
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_HASHELP;
    header.hwndParent = parent;
    header.hInstance = library;
    header.pszCaption = caption.data();
    header.nPages = static_cast<UINT>(pages.size());
    header.nStartPage = startPage;
    header.ppsp = pages.data();
    return PropertySheetW(&header);
}

INT_PTR RunModalDialog(PrinterContext& context, std::uint16_t pageId, HMODULE library, HWND parent) {
    const INT_PTR result = DialogBoxParamW(library, MAKEINTRESOURCEW(pageId), parent, PageDialogProc,
                                           reinterpret_cast<LPARAM>(&context));
    // The next page to open becomes the first page, which does the sheet's apply.
    EngineFields& engine = Sheet(context).engine;
    if (engine.firstPageId == pageId)
        engine.firstPageId = 0;
    return result;
}

// The parent page shows what the accepted dialog changed, and its sheet may apply.
void RefreshParentPage(PrinterContext& context, std::uint16_t dialogId, HWND parent) {
    PageState* parentPage = FindPageByWindow(context, parent);
    if (parentPage == nullptr)
        return;
    const bool inSheet = (GetWindowLongPtrW(parent, GWL_STYLE) & WS_CHILD) != 0;
    if (inSheet && IsEditingSubDialog(dialogId))
        SendMessageW(GetParent(parent), PSM_CHANGED, reinterpret_cast<WPARAM>(parent), 0);
    RefreshPage(context, parentPage, true);
}

}  // namespace

INT_PTR OpenSubDialog(PrinterContext& context, std::uint32_t mode, std::uint16_t pageId, HWND parent) {
    HMODULE library = GetLanguageResourceLibrary(context);
    if (library == nullptr)
        return -1;
    const std::uint16_t keptPage = std::exchange(context.currentPage, pageId);
    PushSettingsSnapshot(context);
    const PageRecord* record = FindPage(context, pageId);
    if (record == nullptr) {
        PopSettingsSnapshot(context, true);
        context.currentPage = keptPage;
        return 0;
    }

    EngineFields& engine = Sheet(context).engine;
    engine.accepted = false;
    INT_PTR result = 0;
    if (IsFileDialogPage(*record))
        result = RunFileDialogPage(context, *record, mode, parent);
    else if ((mode & kNestedSheetModes) != 0 || (record->kind & PageKind::UserQualitySheet) != 0)
        result = RunNestedSheet(context, *record, mode, library, parent);
    else
        result = RunModalDialog(context, pageId, library, parent);
    // A dialog that did not open accepted nothing: DialogBoxParamW gives 0 for a parent it cannot
    // use and -1 for any other failure, and a cancelled dialog answers 0 too.
    if (result <= 0)
        engine.accepted = false;

    const PageRecord* shown = FindPage(context, context.currentPage);
    SubDialogNotice notice{.page = shown != nullptr ? shown : record};
    context.currentPage = keptPage;
    if (engine.accepted) {
        PopSettingsSnapshot(context, false);
        BroadcastPageEvent(context, ExtensionEvent::SubDialogAccepted, &notice);
        if (parent != nullptr)
            RefreshParentPage(context, pageId, parent);
    } else {
        PopSettingsSnapshot(context, true);
        BroadcastPageEvent(context, ExtensionEvent::SubDialogCancelled, &notice);
    }
    return result;
}

}  // namespace kelm::ui
