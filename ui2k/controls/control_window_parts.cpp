/*
 * Ties a control's window to the state behind it and swaps the mouse cursor between the hand, its
 * pressed form and the cursor it replaced. The lookup runs from the window's user data and parent
 * dialog to the context, the page and the control, and gives up at the first missing link. The
 * cursor functions share the cached handles and the saved cursor in the sheet's engine fields, so
 * a restore has an effect only after the hand was shown.
 */
#include "controls/control_window_parts.h"

#include "engine/control_lookup.h"
#include "settings/resources/resource_libraries.h"

namespace kelm::ui {
namespace {

// Cursors of the language library.
constexpr WORD kHandCursorId = 8000;
constexpr WORD kPressedHandCursorId = 8001;

HCURSOR LoadLanguageCursor(PrinterContext& context, WORD id) {
    HCURSOR cursor = nullptr;
    if (HMODULE library = GetLanguageResourceLibrary(context))
        cursor = LoadCursorW(library, MAKEINTRESOURCEW(id));
    return cursor != nullptr ? cursor : LoadCursorW(nullptr, IDC_HAND);
}

}  // namespace

const void* GetWindowRecord(HWND window) {
    return reinterpret_cast<const void*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

ControlState* FindControlByRecord(PageState& page, const void* record) {
    if (record == nullptr)
        return nullptr;
    for (ControlState& control : page.controls) {
        if (&control == record || control.record == record)
            return &control;
    }
    return nullptr;
}

std::optional<ControlWindowParts> FindControlWindowParts(HWND window) {
    const void* record = GetWindowRecord(window);
    HWND dialog = GetParent(window);
    if (record == nullptr || dialog == nullptr)
        return std::nullopt;
    auto* context = reinterpret_cast<PrinterContext*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (context == nullptr || !context->work.userInterface)
        return std::nullopt;
    PageState* page = FindPageByWindow(*context, dialog);
    if (page == nullptr)
        return std::nullopt;
    ControlState* control = FindControlByRecord(*page, record);
    if (control == nullptr)
        return std::nullopt;
    return ControlWindowParts{context, page, control};
}

HCURSOR GetHandCursor(PrinterContext& context, bool pressed) {
    EngineFields& engine = Sheet(context).engine;
    // A reference to the engine's field, so the cursor loaded below is kept and later calls give
    // the same handle, which the comparisons with GetCursor need.
    HCURSOR& cursor = pressed ? engine.pressedHandCursor : engine.handCursor;
    if (cursor == nullptr)
        cursor = LoadLanguageCursor(context, pressed ? kPressedHandCursorId : kHandCursorId);
    return cursor;
}

bool IsHandShowing(PrinterContext& context) {
    HCURSOR now = GetCursor();
    // Without the null test, a missing cursor would count as the hand whenever a hand cursor
    // failed to load.
    return now != nullptr && (now == GetHandCursor(context, false) || now == GetHandCursor(context, true));
}

void ShowHandCursor(PrinterContext& context) {
    // Leaving here keeps the hand itself from being saved as the cursor to restore.
    if (IsHandShowing(context))
        return;
    HCURSOR previous = SetCursor(GetHandCursor(context, false));
    Sheet(context).engine.savedCursor = previous;
}

void PressHandCursor(PrinterContext& context, bool pressed) {
    if (GetCursor() == GetHandCursor(context, !pressed))
        SetCursor(GetHandCursor(context, pressed));
}

void RestoreSavedCursor(PrinterContext& context) {
    EngineFields& engine = Sheet(context).engine;
    if (engine.savedCursor == nullptr)
        return;
    SetCursor(engine.savedCursor);
    engine.savedCursor = nullptr;
}

POINT ScreenToClientPoint(HWND window, POINT screen) {
    ScreenToClient(window, &screen);
    return screen;
}

RECT GetChildRect(HWND window) {
    RECT rectangle{};
    GetWindowRect(window, &rectangle);
    // Passing both corners in one call lets Windows keep left below right when the parent is
    // mirrored.
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rectangle), 2);
    return rectangle;
}

}  // namespace kelm::ui
