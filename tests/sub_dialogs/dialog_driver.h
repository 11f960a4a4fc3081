// Drives the modal dialogs of a test from a timer on the test's own thread, which every modal loop
// dispatches: each tick runs the next step on the topmost dialog, and a dialog still open once
// the steps ran out is cancelled, so that no test waits for a person. Message boxes are answered
// from a script through the import table.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "import_patch.h"
#include "kelm/printer_context.h"
#include "option_db_builder.h"
#include "test_library_traits.h"
#include "test_printer.h"

namespace kelm::test {

class DialogDriver {
public:
    using Step = std::function<void(HWND dialog)>;
    explicit DialogDriver(std::vector<Step> steps);
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    // Every step ran.
    bool finished() const { return next_ == steps_.size(); }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int ticksLeft_;
    UINT_PTR timer_ = 0;
    bool running_ = false;
    static inline DialogDriver* current_ = nullptr;
};

// Steps.
DialogDriver::Step TypeFileName(std::wstring name);
DialogDriver::Step Press(int controlId);
// Posts the press, for a button that opens a dialog of its own: that dialog's modal loop then runs
// the next steps, which a press sent from this step would hold up until the dialog closed.
DialogDriver::Step PressLater(int controlId);
// A picture of the window as name.png in the folder that KELM_DIALOG_SHOTS names, if it names one.
void SaveDialogShot(HWND window, const wchar_t* name);
DialogDriver::Step Shot(const wchar_t* name);

// The text of every message box, answered in turn from `answers` (IDCANCEL once they ran out).
class MessageBoxScript {
public:
    explicit MessageBoxScript(std::vector<int> answers = {});
    bool active() const { return patch_.active(); }

    struct Shown {
        std::wstring text;
        std::wstring caption;
        UINT style;
    };
    static inline std::vector<Shown> shown;
    // The texts alone.
    static std::vector<std::wstring> Texts();

private:
    static int WINAPI Show(HWND owner, LPCWSTR text, LPCWSTR caption, UINT style);
    static inline std::deque<int> answers_;
    ImportPatch patch_;
};

// A context on a printer of the test's own, its settings ini in the printer's folder, whose
// language library is this program with the templates and strings of fixtures.rc, and in which
// message boxes show.
struct DialogFixture {
    TestPrinter printer{L"dialogs"};
    OptionDbBuilder builder;
    std::wstring iniPath = printer.folder().File(L"TK2ET170.ini");
    PrinterContext context;
    ScopedLibraryTraits traits;

    DialogFixture();
    ~DialogFixture();
    std::wstring File(std::wstring_view name) const { return printer.folder().File(name); }
};

}  // namespace kelm::test
