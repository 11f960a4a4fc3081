/*
 * Builds a printer context's page and control states on first use, and answers lookups into them
 * by id or by table row. Sheet is the way in for the lookups that take a context, so a lookup can
 * itself build the states. The state vectors mirror the constant tables element for element, which
 * lets a row's address be turned into a position, while ids are searched for in order. The
 * pointers handed out point into those vectors and must not be kept past ResetSheet.
 */
#include "engine/sheet_work.h"

#include <windows.h>

#include <prsht.h>

#include <algorithm>

#include "preview/pictures.h"

namespace kelm::ui {
namespace {

std::shared_ptr<SheetWork> MakeSheetWork(const PrinterContext& context) {
    auto work = std::make_shared<SheetWork>();
    work->pages.reserve(context.tables->pages.size());
    // Row n of the table becomes element n here, and likewise for the controls below. PageStateOf
    // and ControlStateOf index by that position, so skipping or sorting a row would hand back
    // another row's state.
    for (const PageRecord& record : context.tables->pages) {
        PageState& page = work->pages.emplace_back();
        page.record = &record;
        page.controls.reserve(record.controls.size());
        for (const ControlRecord& control : record.controls) {
            ControlState& state = page.controls.emplace_back();
            state.record = &control;
            // These fields are copied because they may change for one context, while the row
            // behind `record` stays constant.
            state.symbol = control.symbol;
            state.textId = control.textId;
            state.lockMessageId = control.lockMessageId;
            state.flags = control.flags;
            state.extra = control.extra;
        }
    }
    return work;
}

}  // namespace

SheetWork::~SheetWork() {
    if (engine.buttonFaceBrush != nullptr)
        DeleteObject(engine.buttonFaceBrush);
    if (engine.whiteBrush != nullptr)
        DeleteObject(engine.whiteBrush);
    // A window is also destroyed along with its parent or owner, so a stored handle may already be
    // dead. DestroyWindow works only on the thread that created the window, so the last reference
    // should be released there.
    if (balloon.window != nullptr && IsWindow(balloon.window))
        DestroyWindow(balloon.window);
    if (dialogs.progress != nullptr && IsWindow(dialogs.progress))
        DestroyWindow(dialogs.progress);
    ReleasePreviewState(preview);
}

SheetWork& Sheet(PrinterContext& context) {
    if (!context.work.userInterface)
        context.work.userInterface = MakeSheetWork(context);
    return *context.work.userInterface;
}

// Drops the context's reference; the destructor runs once no other shared pointer holds the work.
void ResetSheet(PrinterContext& context) { context.work.userInterface.reset(); }

PageState* FindPageState(PrinterContext& context, std::uint16_t dialogId) {
    std::vector<PageState>& pages = Sheet(context).pages;
    const auto found =
        std::ranges::find_if(pages, [&](const PageState& page) { return page.id() == dialogId; });
    return found != pages.end() ? &*found : nullptr;
}

PageState* PageStateOf(PrinterContext& context, const PageRecord* page) {
    if (page == nullptr)
        return nullptr;
    const std::span<const PageRecord> table = context.tables->pages;
    // Rows are matched by address, so a copy of a row gives null. With three rows, data() + 2
    // gives index 2 and data() + 3 is refused.
    if (page < table.data() || page >= table.data() + table.size())
        return nullptr;
    return &Sheet(context).pages[static_cast<std::size_t>(page - table.data())];
}

ControlState* ControlStateOf(PrinterContext& context, const PageRecord* page, const ControlRecord* control) {
    PageState* state = PageStateOf(context, page);
    if (state == nullptr || control == nullptr)
        return nullptr;
    // `page` may be read only now: a null or foreign page has already returned above.
    const std::span<const ControlRecord> controls = page->controls;
    if (control < controls.data() || control >= controls.data() + controls.size())
        return nullptr;
    return &state->controls[static_cast<std::size_t>(control - controls.data())];
}

ControlState* FindControlState(PageState& page, std::uint16_t controlId) {
    const auto found = std::ranges::find_if(
        page.controls, [&](const ControlState& control) { return control.id() == controlId; });
    return found != page.controls.end() ? &*found : nullptr;
}

void TellSheetPageChanged(const PageState& page) {
    if (page.sheetTab && page.window != nullptr)
        SendMessageW(GetParent(page.window), PSM_CHANGED, reinterpret_cast<WPARAM>(page.window), 0);
}

ControlOnPage FindControlOnAnyPage(PrinterContext& context, std::uint16_t controlId) {
    for (PageState& page : Sheet(context).pages) {
        if (ControlState* control = FindControlState(page, controlId))
            return {&page, control};
    }
    return {};
}

ControlOnPage FindControlOnAnyPage(PrinterContext& context, const ControlRecord* record) {
    if (record == nullptr)
        return {};
    for (PageState& page : Sheet(context).pages) {
        // ControlStateOf gives null for each page whose rows don't include this address, so an id
        // used on two pages can't confuse the search.
        if (ControlState* control = ControlStateOf(context, page.record, record))
            return {&page, control};
    }
    return {};
}

}  // namespace kelm::ui
