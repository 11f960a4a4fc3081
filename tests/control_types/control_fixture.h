// A page of the test's own for the control types: a dialog window with the child windows the test
// asks for, and the page's and controls' run-time state over control rows of the test, on a
// context over an option database of the test with the package's resource libraries.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/sheet_work.h"
#include "option_db_builder.h"
#include "page_harness.h"

namespace kelm::test {

// One control of the page: its row and its window.
struct PageControl {
    ControlRecord record;
    const wchar_t* windowClass;
    DWORD style;
    RECT place;  // in pixels of the dialog's client area
};

// Writes a PNG picture of the window into the folder that KELM_CONTROL_SHOTS names, when it names
// one.
void SaveWindowShot(HWND window, const wchar_t* name);

// Loads the package's language and bitmap libraries into the context.
void UseResourceLibraries(PrinterContext& context);

class ControlPage {
public:
    // A dialog window of 400 x 300 pixels with the controls; their state is bound to the
    // context's options and items by each row's item.
    ControlPage(PrinterContext& context, std::vector<PageControl> controls);
    ~ControlPage();
    ControlPage(const ControlPage&) = delete;
    ControlPage& operator=(const ControlPage&) = delete;

    ui::PageState page;
    ui::ControlState& control(std::uint16_t id);
    HWND window(std::uint16_t id) { return control(id).window; }

    // What the dialog does with WM_COMMAND from a child.
    std::function<void(WPARAM, LPARAM)> onCommand;

private:
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    std::vector<PageControl> controls_;
    PageRecord record_{};
};

// A 32-bit DIB with a memory DC on which a control's owner-drawn row or face is drawn.
class DrawingSurface {
public:
    DrawingSurface(int width, int height);
    ~DrawingSurface();
    DrawingSurface(const DrawingSurface&) = delete;
    DrawingSurface& operator=(const DrawingSurface&) = delete;

    HDC dc() const { return dc_; }
    COLORREF Pixel(int x, int y) const;
    // Pixels of the rectangle that differ from `colour`.
    int CountOther(const RECT& area, COLORREF colour) const;
    void Fill(COLORREF colour);
    // A DRAWITEMSTRUCT of the whole surface for a control's row.
    DRAWITEMSTRUCT Item(UINT controlType, const ui::ControlState& control, UINT row, UINT action, UINT state,
                        ULONG_PTR data) const;
    // Writes the surface as a PNG file into the folder that KELM_CONTROL_SHOTS names, when it names one.
    void Save(const wchar_t* name) const;

    int width;
    int height;

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ replaced_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

}  // namespace kelm::test
