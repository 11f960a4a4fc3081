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

// The basic page's windows: the Landscape radio button and the copies edit.
constexpr int kLandscapeRadio = 2027;
constexpr int kCopiesEdit = 2042;
constexpr short kChangedCopies = 3;

// Turns the sheet's first page to landscape and three copies, as a user does.
void ChangeBasicPage(HWND frame) {
    HWND page = reinterpret_cast<HWND>(SendMessageW(frame, PSM_GETCURRENTPAGEHWND, 0, 0));
    CHECK(GetDlgItem(page, kLandscapeRadio) != nullptr);
    CHECK(GetDlgItem(page, kCopiesEdit) != nullptr);
    SendDlgItemMessageW(page, kLandscapeRadio, BM_CLICK, 0, 0);
    SetDlgItemTextW(page, kCopiesEdit, std::to_wstring(kChangedCopies).c_str());
}

TEST_CASE("A change on the shown basic page reaches the DEVMODE with OK; Cancel leaves all as it was") {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    const TestPrinter printer(L"changed sheets", kSetUpPrinter);
    REQUIRE(printer.ready());
    REQUIRE(static_cast<bool>(Service()));
    auto* sheets = UiExport<SheetFunction>("DrvDocumentPropertySheets");
    REQUIRE(static_cast<bool>(sheets));
    const std::vector<std::uint8_t> stored = ApplicationDevmode(printer);
    const auto* before = reinterpret_cast<const DEVMODEW*>(stored.data());
    REQUIRE(before->dmOrientation == DMORIENT_PORTRAIT);
    REQUIRE(before->dmCopies != kChangedCopies);

    struct Case {
        const char* road;
        int button;
    };
    for (const Case& c : {Case{"service", PSBTN_CANCEL}, Case{"service", PSBTN_OK},
                          Case{"DocumentPropertiesW", PSBTN_CANCEL}, Case{"DocumentPropertiesW", PSBTN_OK}}) {
        CAPTURE(std::string(c.road));
        CAPTURE(c.button);
        const bool service = std::string(c.road) == "service";
        Caller caller(printer, DM_IN_PROMPT | DM_OUT_BUFFER);
        DWORD result = 0xdead;
        LONG answer = 0;
        const ShownSheet shown = ShowAndPress(
            c.button,
            [&] {
                if (service)
                    answer = Service()(nullptr, sheets, reinterpret_cast<LPARAM>(&caller.header), &result);
                else
                    answer = DocumentPropertiesW(nullptr, printer.handle(), caller.name.data(),
                                                 caller.output.get(), nullptr, DM_IN_PROMPT | DM_OUT_BUFFER);
            },
            ChangeBasicPage);
        for (const std::wstring& box : shown.boxes)
            MESSAGE("a window came up: " << std::string(box.begin(), box.end()));
        CHECK(shown.boxes.empty());
        CHECK(shown.closedByPress);
        CHECK(answer >= 0);
        const DEVMODEW& output = *caller.output.get();
        if (c.button == PSBTN_OK) {
            CHECK((service ? result == 1 : answer == IDOK));
            CHECK(output.dmSize == kPublicDevmodeSize);
            CHECK(output.dmOrientation == DMORIENT_LANDSCAPE);
            CHECK(output.dmCopies == kChangedCopies);
        } else {
            // Wine's DocumentPropertiesW answers IDOK for a cancelled sheet too; the DEVMODE tells.
            if (service)
                CHECK(result == 0);
            CHECK(output.dmSize == 0);
        }
        CHECK(caller.output.guardIntact());
        // The sheets change a document's settings only: the printer's own stay as they were.
        CHECK(ApplicationDevmode(printer) == stored);
    }
}

// The first case is the printer's first opening, which comes with the presets' notice.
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
        // Until the presets are set up, the device sheets open with a notice about them, which is
        // answered.
        for (const std::wstring& box : shown.boxes)
            MESSAGE("a window came up: " << std::string(box.begin(), box.end()));
        CHECK(shown.closedByPress);
        // The description hides no device page of this printer.
        CHECK(shown.pages == PagesOfKind(PageKind::DeviceSheet));
        CHECK(shownAnswer == answer);
    }
}

}  // namespace kelm::test
