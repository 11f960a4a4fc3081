/*
 * Gives the control tests a real dialog with child windows and an off-screen bitmap to draw
 * controls on. The page makes its dialog from a template built in memory, adds one window and one
 * run-time state for each row, and passes WM_COMMAND on to the test's callback through a pointer
 * kept in the dialog. The surface hands its memory DC out in a DRAWITEMSTRUCT and reads the pixels
 * back from the bitmap's own bits. Pictures of either are written only when an environment
 * variable names a folder.
 */
#include "control_fixture.h"

#include <commctrl.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "dib_section.h"
#include "model/items/item_lookup.h"
#include "model/options/option_access.h"
#include "test_printer.h"
#include "window_png.h"

namespace kelm::test {
namespace {

constexpr short kDialogUnitsWide = 267;  // about 400 x 300 pixels with the dialog font
constexpr short kDialogUnitsHigh = 185;
constexpr WORD kFontPoints = 8;
constexpr wchar_t kFontName[] = L"MS Shell Dlg";

// An empty dialog template with the page font.
std::vector<WORD> DialogTemplate() {
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
    // This pointer is good only until the insert below, which may move the words, so the header is
    // filled in first.
    auto* header = reinterpret_cast<DLGTEMPLATE*>(words.data());
    // DS_SETFONT makes Windows read the font size and face name behind the title. The dialog is
    // not created visible; it is shown once its children exist.
    header->style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    header->cx = kDialogUnitsWide;
    header->cy = kDialogUnitsHigh;
    words.insert(words.end(), {0, 0, 0, kFontPoints});  // menu, class, title, font size
    for (const wchar_t* letter = kFontName; *letter != L'\0'; ++letter)
        words.push_back(static_cast<WORD>(*letter));
    words.push_back(0);
    return words;
}

// The file `name`.png in the folder of the pictures, or nothing when none is asked for.
std::optional<std::wstring> ShotPath(const wchar_t* name) {
    const wchar_t* folder = _wgetenv(L"KELM_CONTROL_SHOTS");
    // An unset variable and an empty one both mean no pictures. With D:\shots and the name
    // caption_plain the result is D:\shots\caption_plain.png.
    if (folder == nullptr || *folder == L'\0')
        return std::nullopt;
    return std::wstring(folder) + L"\\" + name + L".png";
}

}  // namespace

void SaveWindowShot(HWND window, const wchar_t* name) {
    if (const std::optional<std::wstring> path = ShotPath(name))
        SaveWindowPng(window, *path);
}

void UseResourceLibraries(PrinterContext& context) {
    const std::wstring language = PackageFile(L"TK2EL1us.dll");
    // Loaded as a data file, the library serves its resources without any of its code being run.
    context.work.languageLibrary.reset(LoadLibraryExW(language.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    const std::wstring bitmaps = PackageFile(L"TK2EC1XX.dll");
    context.work.bitmapLibrary.reset(LoadLibraryExW(bitmaps.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
}

ControlPage::ControlPage(PrinterContext& context, std::vector<PageControl> controls)
    : controls_(std::move(controls)) {
    // Runs once for the whole process, and before any child window is made, because a tab control
    // cannot be created until its class is registered.
    static const bool commonControls = [] {
        INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_TAB_CLASSES | ICC_TREEVIEW_CLASSES};
        return InitCommonControlsEx(&classes) != FALSE;
    }();
    static_cast<void>(commonControls);
    const std::vector<WORD> dialog = DialogTemplate();
    // The fixture's address travels as the creation parameter and reaches DialogProc in
    // WM_INITDIALOG, before this call returns. The fixture must therefore stay where it is.
    page.window = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                             reinterpret_cast<const DLGTEMPLATE*>(dialog.data()), nullptr,
                                             &DialogProc, reinterpret_cast<LPARAM>(this));
    record_.dialogId = 60000;
    record_.name = "FIXTURE";
    page.record = &record_;
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(page.window, WM_GETFONT, 0, 0));
    // Taken by reference because each state keeps a pointer to the row inside controls_, which
    // must not be resized afterwards.
    for (PageControl& entry : controls_) {
        ui::ControlState state;
        state.record = &entry.record;
        state.symbol = entry.record.symbol;
        state.textId = entry.record.textId;
        state.lockMessageId = entry.record.lockMessageId;
        state.flags = entry.record.flags;
        state.extra = entry.record.extra;
        // Item 0 stands for a control without an item, which gets neither an option nor an item
        // row.
        state.option = entry.record.item != 0 ? FindOptionNode(context, entry.record.item) : nullptr;
        state.itemRow = entry.record.item != 0 ? FindItemRow(context, entry.record.item) : nullptr;
        const RECT& place = entry.place;
        // The place holds edges, so the size is their difference: {10, 40, 150, 60} gives 140 by
        // 20 pixels. For a child window the menu argument carries the control id.
        state.window =
            CreateWindowExW(0, entry.windowClass, L"", WS_CHILD | WS_VISIBLE | entry.style, place.left,
                            place.top, place.right - place.left, place.bottom - place.top, page.window,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(entry.record.controlId)),
                            GetModuleHandleW(nullptr), nullptr);
        SendMessageW(state.window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        page.controls.push_back(state);
    }
    ShowWindow(page.window, SW_SHOWNOACTIVATE);
}

ControlPage::~ControlPage() {
    // This also destroys the child windows. It happens while the members still exist, so messages
    // sent during it find the fixture intact.
    if (page.window != nullptr)
        DestroyWindow(page.window);
}

ui::ControlState& ControlPage::control(std::uint16_t id) {
    for (ui::ControlState& state : page.controls) {
        if (state.id() == id)
            return state;
    }
    // An id that is not on the page is a mistake in the test, and a reference cannot report it, so
    // the process ends here.
    std::abort();
}

INT_PTR CALLBACK ControlPage::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        return TRUE;
    }
    // Messages that arrive before WM_INITDIALOG find no pointer yet, hence the null check below.
    auto* fixture = reinterpret_cast<ControlPage*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (message == WM_COMMAND && fixture != nullptr && fixture->onCommand) {
        fixture->onCommand(wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

DrawingSurface::DrawingSurface(int width, int height) : width(width), height(height) {
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateTopDownDib(dc_, width, height, &bits);
    bits_ = static_cast<std::uint32_t*>(bits);
    // The earlier bitmap is kept because ours must be out of the DC before it can be deleted.
    replaced_ = SelectObject(dc_, bitmap_);
    SelectObject(dc_, GetStockObject(DEFAULT_GUI_FONT));
}

DrawingSurface::~DrawingSurface() {
    SelectObject(dc_, replaced_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

COLORREF DrawingSurface::Pixel(int x, int y) const {
    // GDI may hold drawing calls back in a batch; flushing makes them reach the bits before these
    // are read.
    GdiFlush();
    const std::uint32_t pixel = bits_[y * width + x];
    // The bitmap stores red in the high byte and COLORREF in the low one, so 0x102030 is returned
    // as 0x302010.
    return RGB((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
}

int DrawingSurface::CountOther(const RECT& area, COLORREF colour) const {
    int count = 0;
    // The right and bottom edges are left out, as usual for a RECT. The area must lie within the
    // surface, since Pixel does not check its range.
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x)
            count += Pixel(x, y) != colour ? 1 : 0;
    }
    return count;
}

void DrawingSurface::Fill(COLORREF colour) {
    const RECT all{0, 0, width, height};
    const COLORREF kept = SetBkColor(dc_, colour);
    // Opaque output of an empty text paints the rectangle in the background colour, so no brush
    // has to be made and freed.
    ExtTextOutW(dc_, 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
    SetBkColor(dc_, kept);
}

DRAWITEMSTRUCT DrawingSurface::Item(UINT controlType, const ui::ControlState& control, UINT row, UINT action,
                                    UINT state, ULONG_PTR data) const {
    DRAWITEMSTRUCT item{};
    item.CtlType = controlType;
    item.CtlID = control.id();
    item.itemID = row;
    item.itemAction = action;
    item.itemState = state;
    item.hwndItem = control.window;
    item.hDC = dc_;
    item.rcItem = RECT{0, 0, width, height};
    item.itemData = data;
    return item;
}

void DrawingSurface::Save(const wchar_t* name) const {
    const std::optional<std::wstring> path = ShotPath(name);
    if (!path)
        return;
    SaveDibPng(bits_, width, height, *path);
}

}  // namespace kelm::test
