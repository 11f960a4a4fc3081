// A property page or dialog of the user interface on a test printer's context, shown modelessly
// with the pages' own dialog procedure, so that a test can send messages to its controls and read
// the settings that result. A page comes from the shipped language library by its dialog id, or is
// a fixture: page and control rows of the test's own with an in-memory dialog template, put into a
// copy of the model tables that the context reads.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kelm/library_traits.h"
#include "kelm/printer_context.h"
#include "test_library_traits.h"
#include "test_printer.h"
#include "window_png.h"

namespace kelm::test {

// One control of a fixture page: its row and its window in the template. The box is in dialog
// units (x, y, width, height).
struct FixtureControl {
    ControlRecord record;
    const wchar_t* windowClass = L"STATIC";
    DWORD style = 0;  // WS_CHILD | WS_VISIBLE are always added
    std::array<short, 4> box{};
    const wchar_t* text = L"";
};

// The symbol of the item's row in the library's tables, by which an option or a control row names
// the item.
SymbolId ItemSymbol(ItemId item);

// The row of a fixture control by its id, type and item; the fields not given are 0.
inline ControlRecord MakeRecord(std::uint16_t controlId, std::uint16_t type, ItemId item = 0,
                                const ControlExtra* extra = nullptr, std::uint32_t flags = 0) {
    ControlRecord record{};
    record.controlId = controlId;
    record.type = type;
    record.item = item;
    record.extra = extra;
    record.flags = flags;
    return record;
}

struct FixturePage {
    std::uint16_t dialogId = 0;  // a page of the model with this id is replaced, else one is added
    SymbolId symbol = 0;
    std::uint32_t kind = PageKind::SubDialog;
    std::uint32_t helpId = 0;
    std::wstring caption;  // may be empty
    short width = 220;     // dialog units
    short height = 160;
    std::vector<FixtureControl> controls;
};

struct PageHarnessOptions {
    // The page-extension rows of the context; empty: the feature modules of the user-interface
    // library, as its sheets have them.
    std::span<const PageExtensionRow> extensions{};
    bool showsMessages = false;
    const LibraryDialogs* dialogs = nullptr;
};

class PageHarness {
public:
    // Adds a set-up test printer and opens a property-sheet context on it with the user
    // interface's library traits in place.
    explicit PageHarness(std::wstring_view hint = {}, PageHarnessOptions options = {});
    // Closes the page or sheet, gives the context its own tables back and closes it.
    ~PageHarness();
    PageHarness(const PageHarness&) = delete;
    PageHarness& operator=(const PageHarness&) = delete;

    bool ready() const { return context_ != nullptr; }
    PrinterContext& context() { return *context_; }
    const TestPrinter& printer() const { return printer_; }

    // Puts the page into the context's copy of the model tables and gives back its dialog id.
    // Only while nothing is open: the context's page and control states start afresh.
    std::uint16_t AddFixturePage(const FixturePage& page);

    // Shows the page of the language library (or a fixture page) as a modeless dialog run by
    // PageDialogProc and pumps until idle; null when it cannot be created.
    HWND OpenPage(std::uint16_t dialogId);
    // Shows a modeless property sheet of these pages, each run by SheetPageDialogProc, and pumps
    // until idle; null when it cannot be created. page() is then the sheet's current page.
    HWND OpenSheet(std::span<const std::uint16_t> dialogIds);

    // The page window (for a sheet, the current page), the sheet frame, the window that holds a
    // page opened alone, and a control of the page.
    HWND page() const;
    HWND frame() const { return frame_; }
    HWND host() const { return host_; }
    HWND control(std::uint16_t controlId) const { return GetDlgItem(page(), controlId); }

    // Sends to a control of the page, pumps and answers what the control answered.
    LRESULT Send(std::uint16_t controlId, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // WM_COMMAND to the page as the control sends it with `notification`.
    void Command(std::uint16_t controlId, WORD notification = BN_CLICKED);
    // BM_CLICK on a button.
    void Click(std::uint16_t controlId);
    // CB_SETCURSEL then CBN_SELCHANGE on a combo box.
    void SelectComboEntry(std::uint16_t controlId, int index);

    // Runs the thread's messages until none is waiting (bounded, so that a message loop of the page
    // cannot hang the test); false when the bound was hit.
    bool Pump();
    // Destroys what is open; the context stays.
    void Close();

private:
    void InstallTables();

    TestPrinter printer_;
    LibraryTraits traits_;
    std::unique_ptr<ScopedLibraryTraits> scopedTraits_;
    std::unique_ptr<PrinterContext> context_;
    ModelDescriptor tables_{};
    std::vector<PageRecord> pages_;
    std::deque<std::vector<ControlRecord>> fixtureControls_;
    std::deque<std::vector<WORD>> fixtureTemplates_;
    std::vector<std::pair<std::uint16_t, const DLGTEMPLATE*>> templateOf_;
    HWND host_ = nullptr;
    HWND page_ = nullptr;
    HWND frame_ = nullptr;
};

}  // namespace kelm::test
