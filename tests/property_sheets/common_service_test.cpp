// The sheets in the system's own property-sheet service, through the package's library as the
// spooler and applications load it: shown on screen, closed with OK or Cancel.
#include <windows.h>
#include <winspool.h>

#include <commctrl.h>
#include <compstui.h>
#include <doctest/doctest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kelm/model.h"
#include "kelm/settings_buffer.h"
#include "sheet_closer.h"
#include "test_printer.h"
#include "ui2k/driver_interface.h"
#include "ui_library.h"

namespace kelm::test {
namespace {

using SheetFunction = LONG WINAPI(void*, LPARAM);
using ServiceFunction = LONG WINAPI(HWND, SheetFunction*, LPARAM, DWORD*);
using PrinterPropertiesFunction = BOOL WINAPI(HWND, HANDLE);

ServiceFunction* Service() {
    static ServiceFunction* service = [] {
        wchar_t system[MAX_PATH];
        GetSystemDirectoryW(system, MAX_PATH);
        HMODULE library = LoadLibraryW((std::wstring(system) + L"\\compstui.dll").c_str());
        return library == nullptr ? nullptr
                                  : reinterpret_cast<ServiceFunction*>(reinterpret_cast<void*>(
                                        GetProcAddress(library, "CommonPropertySheetUIW")));
    }();
    return service;
}

// The pages of the kind whose templates the package's language library holds; the sheet shows
// those that the rules do not hide.
int PagesOfKind(std::uint32_t kind) {
    static HMODULE language =
        LoadLibraryExW(PackageFile(L"TK2EL1us.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    int pages = 0;
    for (const PageRecord& page : GetModelDescriptor().pages)
        if ((page.kind & kind) != 0 &&
            FindResourceW(language, MAKEINTRESOURCEW(page.dialogId), RT_DIALOG) != nullptr)
            ++pages;
    return pages;
}

struct Caller {
    GuardedDevmode output{kDevmodeSize};
    std::wstring name;
    ui::DocumentPropertyHeader header{};

    Caller(const TestPrinter& printer, DWORD mode) : name(printer.name()) {
        std::memset(output.bytes(), 0, kDevmodeSize);
        header = {sizeof(header), 0, printer.handle(), name.data(), nullptr, output.get(), 0, mode};
    }
};

}  // namespace

TEST_CASE("The system's service shows the document sheets; OK hands the DEVMODE back, Cancel nothing") {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    const TestPrinter printer(L"service sheets", kSetUpPrinter);
    REQUIRE(printer.ready());
    REQUIRE(static_cast<bool>(Service()));
    auto* sheets = UiExport<SheetFunction>("DrvDocumentPropertySheets");
    REQUIRE(static_cast<bool>(sheets));

    struct Case {
        int button;
        DWORD result;
        WORD outputSize;
    };
    for (const Case& c : {Case{PSBTN_CANCEL, 0, 0}, Case{PSBTN_OK, 1, kPublicDevmodeSize}}) {
        CAPTURE(c.button);
        Caller caller(printer, DM_IN_PROMPT | DM_OUT_BUFFER);
        DWORD result = 0xdead;
        LONG answer = 0;
        const ShownSheet shown = ShowAndPress(c.button, [&] {
            answer = Service()(nullptr, sheets, reinterpret_cast<LPARAM>(&caller.header), &result);
        });
        CHECK(shown.closedByPress);
        CHECK(shown.pages >= 1);
        CHECK(shown.pages <= PagesOfKind(PageKind::DocumentSheet));
        CHECK(shown.title.find(printer.name()) != std::wstring::npos);
        CHECK(answer >= 0);
        CHECK(result == c.result);
        CHECK(caller.output.get()->dmSize == c.outputSize);
        CHECK(caller.output.guardIntact());
    }
}

TEST_CASE("DocumentPropertiesW with DM_PROMPT shows the document sheets") {
    const TestPrinter printer(L"prompt sheets", kSetUpPrinter);
    REQUIRE(printer.ready());
    Caller caller(printer, 0);
    LONG answer = 0;
    const ShownSheet shown = ShowAndPress(PSBTN_OK, [&] {
        answer = DocumentPropertiesW(nullptr, printer.handle(), caller.name.data(), caller.output.get(),
                                     nullptr, DM_IN_PROMPT | DM_OUT_BUFFER);
    });
    CHECK(shown.closedByPress);
    CHECK(answer == IDOK);
    CHECK(caller.output.get()->dmSize == kPublicDevmodeSize);
    CHECK(caller.output.get()->dmDriverExtra == kPrivateDevmodeSize);
}

TEST_CASE("PrinterProperties shows the device sheets and answers whether they changed anything") {
    const TestPrinter printer(L"printer properties", kSetUpPrinter);
    REQUIRE(printer.ready());
    auto* properties = UiExport<PrinterPropertiesFunction>("PrinterProperties");
    REQUIRE(static_cast<bool>(properties));
    // A sheet without a page cannot be pressed: the service shows an empty frame.
    if (PagesOfKind(PageKind::DeviceSheet) == 0) {
        MESSAGE("the language library has no device page yet");
        return;
    }
    for (const auto& [button, answer] : {std::pair{PSBTN_CANCEL, FALSE}, std::pair{PSBTN_OK, TRUE}}) {
        CAPTURE(button);
        BOOL shownAnswer = -1;
        const ShownSheet shown =
            ShowAndPress(button, [&] { shownAnswer = properties(nullptr, printer.handle()); });
        CHECK(shown.closedByPress);
        CHECK(shown.pages >= 1);
        CHECK(shownAnswer == answer);
    }
}

}  // namespace kelm::test
