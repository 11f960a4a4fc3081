// The sheet functions reason by reason, on a stand-in of the property-sheet service: what INIT
// opens, what each reason answers, and what DESTROY commits after OK, Apply or Cancel.
#include <windows.h>
#include <winspool.h>

#include <compstui.h>
#include <doctest/doctest.h>

#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/sheet_work.h"
#include "kelm/model_ids.h"
#include "kelm/settings_buffer.h"
#include "model/items/item_access.h"
#include "own_machine_folder.h"
#include "platform/ini.h"
#include "settings/context/context_open.h"
#include "settings/environment/settings_paths.h"
#include "settings/user_code/user_code.h"
#include "sheet_service.h"
#include "sheets/property_sheets.h"
#include "sheets/sheet_commit.h"
#include "test_files.h"
#include "test_printer.h"
#include "ui2k/driver_interface.h"
#include "ui_library.h"

namespace kelm::test {
namespace {

// The answers of the sheet functions. They are separate from the record's Result, which tells the
// caller whether settings were handed back.
constexpr LONG kDone = 1;
constexpr LONG kFailed = -1;
// A number that stands for none of the reasons tested here; the functions are expected to answer
// it with 1 and not with a failure.
constexpr WORD kUnknownReason = 7;
constexpr std::int16_t kChangedCopies = 7;

using Snapshot = std::vector<std::tuple<std::wstring, DWORD, std::vector<std::uint8_t>>>;

// Every value of the printer's data, in the spooler's order.
Snapshot PrinterDataOf(HANDLE printer) {
    Snapshot values;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD nameBytes = 0, type = 0, dataBytes = 0;
        // The buffer is made anew for each value because it is moved into the snapshot below.
        std::vector<std::uint8_t> data(8192);
        if (EnumPrinterDataW(printer, index, name, sizeof(name) / sizeof(wchar_t), &nameBytes, &type,
                             data.data(), static_cast<DWORD>(data.size()), &dataBytes) != ERROR_SUCCESS)
            break;
        // Cut to the size the spooler reported, so that the unused rest of the 8192 bytes takes no
        // part in comparisons.
        data.resize(dataBytes);
        values.emplace_back(name, type, std::move(data));
    }
    return values;
}

// What the sheets may change: the printer's data, its settings ini and its DEVMODE for
// applications.
struct PrinterState {
    Snapshot data;
    std::vector<std::uint8_t> ini;
    std::vector<std::uint8_t> devmode;
    // Compares the three members one after the other; the printer's data must match in order,
    // name, type and bytes.
    bool operator==(const PrinterState&) const = default;
};

class SheetPrinter {
public:
    SheetPrinter() : printer_(L"sheets", kSetUpPrinter) {}

    TestPrinter& printer() { return printer_; }
    HANDLE handle() const { return printer_.handle(); }

    // Opens a context only to learn the path. The string is copied out before the context that
    // holds it is closed.
    std::wstring SettingsIni() {
        std::unique_ptr<PrinterContext> context = OpenPrinterContext(handle(), handle(), 0);
        REQUIRE(context);
        std::wstring path = context->work.settingsIniPath;
        ClosePrinterContext(std::move(context));
        return path;
    }

    PrinterState State() {
        // A braced list is evaluated from left to right, so the printer's data is read before
        // SettingsIni opens its context.
        return {PrinterDataOf(handle()), ReadBytes(SettingsIni()), ApplicationDevmode(printer_)};
    }

private:
    TestPrinter printer_;
};

// INIT leaves the context in UserData and DESTROY sets it back to zero, so the reference may be
// used only between these two calls.
PrinterContext& ContextOf(const PROPSHEETUI_INFO& info) {
    REQUIRE(info.UserData != 0);
    return *reinterpret_cast<PrinterContext*>(info.UserData);
}

// The document sheets of one caller: its header and DEVMODEs.
struct DocumentCaller {
    GuardedDevmode output{kDevmodeSize};
    ui::DocumentPropertyHeader header{};

    DocumentCaller(SheetPrinter& printer, DWORD mode, std::wstring& name) {
        std::memset(output.bytes(), 0, kDevmodeSize);
        header = {.cbSize = sizeof(header),
                  .reserved = 0,
                  .hPrinter = printer.handle(),
                  .pszPrinterName = name.data(),
                  .pdmIn = nullptr,
                  .pdmOut = output.get(),
                  .cbOut = 0,
                  .fMode = mode};
    }
    LPARAM lParam() { return reinterpret_cast<LPARAM>(&header); }
};

// Calls the sheet function as the service would. The tests rely on Record keeping UserData and
// Result from one call to the next: they ask for the record again to read what the function left
// there.
LONG Document(FakeSheetService& service, WORD reason, LPARAM header, LPARAM parameter = 0) {
    return ui::DocumentPropertySheets(&service.Record(reason, header), parameter);
}
LONG Device(FakeSheetService& service, WORD reason, LPARAM header, LPARAM parameter = 0) {
    return ui::DevicePropertySheets(&service.Record(reason, header), parameter);
}

// doctest constructs the fixture anew for each run of a case, so the work folder is set before a
// printer or context is opened. It is set for two modules: this program, whose own sheet functions
// are called here, and the UI library.
struct Setup {
    Setup() { REQUIRE(UseOwnMachineWorkFolder({GetModuleHandleW(nullptr), UiLibrary()})); }
};

}  // namespace

TEST_CASE_FIXTURE(Setup,
                  "The sheet functions refuse a call without its records and answer the plain reasons") {
    SheetPrinter printer;
    REQUIRE(printer.printer().ready());
    std::wstring name = printer.printer().name();
    FakeSheetService service;
    DocumentCaller caller(printer, DM_OUT_BUFFER | DM_IN_PROMPT, name);

    // Without an info record there is nowhere to keep a context, and without the caller's header
    // INIT has no printer to open; both must fail.
    CHECK(ui::DevicePropertySheets(nullptr, 0) == kFailed);
    CHECK(Document(service, PROPSHEETUI_REASON_INIT, 0) == kFailed);
    CHECK(Device(service, PROPSHEETUI_REASON_INIT, 0) == kFailed);
    // Before INIT there is no context to answer with.
    CHECK(Document(service, PROPSHEETUI_REASON_GET_INFO_HEADER, caller.lParam()) == kFailed);

    REQUIRE(Document(service, PROPSHEETUI_REASON_INIT, caller.lParam()) == kDone);
    PROPSHEETUI_INFO_HEADER header{};
    header.cbSize = sizeof(header);
    CHECK(Document(service, PROPSHEETUI_REASON_GET_INFO_HEADER, caller.lParam(),
                   reinterpret_cast<LPARAM>(&header)) == kDone);
    // The flags ask for a sheet without an Apply button and for the service's properties wording
    // around the title.
    CHECK(header.Flags == (PSUIHDRF_NOAPPLYNOW | PSUIHDRF_PROPTITLE));
    CHECK(std::wstring(header.pTitle) == name);
    CHECK(header.IconID == 64082);
    CHECK(header.hInst == GetModuleHandleW(nullptr));

    // SET_RESULT hands over a value through its parameter. The 5 must turn up in the record's
    // Result, which the next lines read back.
    SETRESULT_INFO told{.cbSize = sizeof(told), .wReserved = 0, .hSetResult = nullptr, .Result = 5};
    CHECK(Document(service, PROPSHEETUI_REASON_SET_RESULT, caller.lParam(),
                   reinterpret_cast<LPARAM>(&told)) == kDone);
    CHECK(service.Record(PROPSHEETUI_REASON_SET_RESULT, caller.lParam()).Result == 5);
    // The two answers differ on purpose: a request for an icon is refused, while an unknown reason
    // is accepted and ignored.
    CHECK(Document(service, PROPSHEETUI_REASON_GET_ICON, caller.lParam()) == kFailed);
    CHECK(Document(service, kUnknownReason, caller.lParam()) == kDone);

    CHECK(Document(service, PROPSHEETUI_REASON_DESTROY, caller.lParam()) == kDone);
    // With UserData back at zero, a later call cannot reach the closed context.
    CHECK(service.Record(PROPSHEETUI_REASON_DESTROY, caller.lParam()).UserData == 0);

    // PrinterProperties names no printer: the title is the context's printer name.
    ui::DevicePropertyHeader device{
        .cbSize = sizeof(device), .Flags = 0, .hPrinter = printer.handle(), .pszPrinterName = nullptr};
    // The same service record is used again for the device sheets, which is possible because
    // DESTROY cleared it.
    const auto deviceHeader = reinterpret_cast<LPARAM>(&device);
    REQUIRE(Device(service, PROPSHEETUI_REASON_INIT, deviceHeader) == kDone);
    PROPSHEETUI_INFO_HEADER deviceTitle{};
    CHECK(Device(service, PROPSHEETUI_REASON_GET_INFO_HEADER, deviceHeader,
                 reinterpret_cast<LPARAM>(&deviceTitle)) == kDone);
    CHECK(std::wstring(deviceTitle.pTitle) == name);
    CHECK(Device(service, PROPSHEETUI_REASON_GET_ICON, deviceHeader) == kFailed);
    CHECK(Device(service, PROPSHEETUI_REASON_DESTROY, deviceHeader) == kDone);
    CHECK(service.Record(PROPSHEETUI_REASON_DESTROY, deviceHeader).UserData == 0);
}

// doctest runs the body once for each subcase, so Cancel and OK each get a printer and a first
// snapshot of their own.
TEST_CASE_FIXTURE(
    Setup, "OK hands the document settings back; Cancel leaves the DEVMODE and the printer as they were") {
    SheetPrinter printer;
    REQUIRE(printer.printer().ready());
    std::wstring name = printer.printer().name();
    const PrinterState before = printer.State();
    const std::int16_t storedCopies = reinterpret_cast<const DEVMODEW*>(before.devmode.data())->dmCopies;
    // If the stored number were already 7, the change would be invisible and the checks below
    // would prove nothing.
    REQUIRE(storedCopies != kChangedCopies);

    SUBCASE("Cancel") {
        FakeSheetService service;
        DocumentCaller caller(printer, DM_OUT_BUFFER | DM_IN_PROMPT, name);
        REQUIRE(Document(service, PROPSHEETUI_REASON_INIT, caller.lParam()) == kDone);
        PrinterContext& context = ContextOf(service.Record(PROPSHEETUI_REASON_INIT, caller.lParam()));
        // Stands for the user's edit on a page: the value goes straight into the context that the
        // sheets work on.
        SetItemValue(context, Item::dmCopies, kChangedCopies);
        // DESTROY goes by this flag to tell OK from Cancel; no button is pressed here, so the test
        // sets it by hand.
        ui::Sheet(context).engine.accepted = false;
        CHECK(Document(service, PROPSHEETUI_REASON_DESTROY, caller.lParam()) == kDone);
        CHECK(service.Record(PROPSHEETUI_REASON_DESTROY, caller.lParam()).Result == 0);
        // The list holds what the sheets reported to the service. A cancelled sheet reports
        // nothing, and its Result stays 0.
        CHECK(service.results.empty());
        CHECK(caller.output.get()->dmSize == 0);
        CHECK(caller.output.guardIntact());
        // Compares the printer's data, the ini and the application DEVMODE in one go, so a stray
        // write to one of them fails the test.
        CHECK(printer.State() == before);
    }
    SUBCASE("OK") {
        FakeSheetService service;
        DocumentCaller caller(printer, DM_OUT_BUFFER | DM_IN_PROMPT | DM_UPDATE, name);
        REQUIRE(Document(service, PROPSHEETUI_REASON_INIT, caller.lParam()) == kDone);
        PrinterContext& context = ContextOf(service.Record(PROPSHEETUI_REASON_INIT, caller.lParam()));
        SetItemValue(context, Item::dmCopies, kChangedCopies);
        ui::Sheet(context).engine.accepted = true;
        CHECK(Document(service, PROPSHEETUI_REASON_DESTROY, caller.lParam()) == kDone);
        CHECK(service.Record(PROPSHEETUI_REASON_DESTROY, caller.lParam()).Result == 1);
        // Exactly one report with the value 1: a second report would fail here as well.
        CHECK(service.results == std::vector<LPARAM>{1});
        CHECK(caller.output.get()->dmCopies == kChangedCopies);
        CHECK(caller.output.get()->dmDriverExtra == kPrivateDevmodeSize);
        // The full DEVMODE with its private part has been written by now, so the guard shows
        // whether the write stayed within the buffer.
        CHECK(caller.output.guardIntact());
    }
}

// Apply has to do its work before DESTROY, so the printer's state is compared while the sheet is
// still open.
TEST_CASE_FIXTURE(Setup, "Apply commits at once; a Cancel after it still answers 1") {
    SheetPrinter printer;
    REQUIRE(printer.printer().ready());
    std::wstring name = printer.printer().name();
    const PrinterState before = printer.State();

    FakeSheetService service;
    // A caller that only prompts takes no DEVMODE back and hears of no result from Apply.
    DocumentCaller caller(printer, DM_IN_PROMPT, name);
    REQUIRE(Document(service, PROPSHEETUI_REASON_INIT, caller.lParam()) == kDone);
    PrinterContext& context = ContextOf(service.Record(PROPSHEETUI_REASON_INIT, caller.lParam()));
    SetItemValue(context, Item::dmCopies, kChangedCopies);
    CHECK(ui::ApplySheetSettings(context) == 1);
    CHECK(service.results.empty());
    CHECK(caller.output.get()->dmSize == 0);
    // The change is already stored at this point, although the sheet has been neither accepted nor
    // closed.
    CHECK(printer.State() != before);

    // The Cancel comes after the commit: it cannot take the applied change back, so Result is
    // still 1.
    ui::Sheet(context).engine.accepted = false;
    CHECK(Document(service, PROPSHEETUI_REASON_DESTROY, caller.lParam()) == kDone);
    CHECK(service.Record(PROPSHEETUI_REASON_DESTROY, caller.lParam()).Result == 1);
}

TEST_CASE_FIXTURE(Setup, "A cancelled sheet still hands back the printer's tray results, once") {
    SheetPrinter printer;
    REQUIRE(printer.printer().ready());
    std::wstring name = printer.printer().name();
    DWORD validResults = 1;
    // Stores the number 1 as four bytes of binary data before the sheets open, so that INIT
    // already finds it. The cast is needed because the function takes a writable name.
    REQUIRE(SetPrinterDataW(printer.handle(), const_cast<wchar_t*>(L"BidiFlag"), REG_BINARY,
                            reinterpret_cast<BYTE*>(&validResults), sizeof(validResults)) == ERROR_SUCCESS);
    // The temporary DEVMODE lives until the end of this statement, long enough for the number of
    // copies to be taken out of it.
    const std::int16_t storedCopies =
        reinterpret_cast<const DEVMODEW*>(ApplicationDevmode(printer.printer()).data())->dmCopies;

    // Runs one sheet from INIT to DESTROY with an edit that is then cancelled, and returns the
    // Result that DESTROY left.
    const auto cancel = [&](FakeSheetService& service, DocumentCaller& caller) {
        REQUIRE(Document(service, PROPSHEETUI_REASON_INIT, caller.lParam()) == kDone);
        PrinterContext& context = ContextOf(service.Record(PROPSHEETUI_REASON_INIT, caller.lParam()));
        SetItemValue(context, Item::dmCopies, kChangedCopies);
        ui::Sheet(context).engine.accepted = false;
        REQUIRE(Document(service, PROPSHEETUI_REASON_DESTROY, caller.lParam()) == kDone);
        return service.Record(PROPSHEETUI_REASON_DESTROY, caller.lParam()).Result;
    };
    FakeSheetService first;
    DocumentCaller firstCaller(printer, DM_OUT_BUFFER | DM_IN_PROMPT, name);
    // An ordinary Cancel leaves Result at 0. Here the tray results alone make it 1 and fill the
    // caller's DEVMODE.
    CHECK(cancel(first, firstCaller) == 1);
    CHECK(first.results == std::vector<LPARAM>{1});
    // The settings as they were with the tray results, not the user's change.
    CHECK(firstCaller.output.get()->dmSize == kPublicDevmodeSize);
    CHECK(firstCaller.output.get()->dmCopies == storedCopies);

    // The same steps on the same printer now behave like an ordinary Cancel, because the first run
    // has used up the results.
    FakeSheetService second;
    DocumentCaller secondCaller(printer, DM_OUT_BUFFER | DM_IN_PROMPT, name);
    CHECK(cancel(second, secondCaller) == 0);
    CHECK(second.results.empty());
    CHECK(secondCaller.output.get()->dmSize == 0);
}

TEST_CASE_FIXTURE(Setup,
                  "The device sheets commit only an accepted change of a user who may change the printer") {
    struct Case {
        const char* name;
        WORD flags;
        bool accepted;
        // Whether the change must reach the printer; the Result, the report to the service and the
        // value read back all follow from it.
        bool commits;
    };
    constexpr std::uint32_t kInstalled = 1;
    for (const Case& c : {Case{"accepted", 0, true, true}, Case{"cancelled", 0, false, false},
                          Case{"without permission", ui::DevicePropertyFlag::NoPermission, true, false}}) {
        CAPTURE(std::string(c.name));
        // A new printer for each case, because the accepted case changes the stored data that the
        // next one starts from.
        SheetPrinter printer;
        REQUIRE(printer.printer().ready());
        std::wstring name = printer.printer().name();
        const Snapshot before = PrinterDataOf(printer.handle());

        FakeSheetService service;
        ui::DevicePropertyHeader header{.cbSize = sizeof(header),
                                        .Flags = c.flags,
                                        .hPrinter = printer.handle(),
                                        .pszPrinterName = name.data()};
        const auto lParam = reinterpret_cast<LPARAM>(&header);
        REQUIRE(Device(service, PROPSHEETUI_REASON_INIT, lParam) == kDone);
        PrinterContext& context = ContextOf(service.Record(PROPSHEETUI_REASON_INIT, lParam));
        // The option must start as not installed, else a change that was never stored would still
        // look like one that was.
        REQUIRE(GetItemValue(context, Item::kdmSourceOptionTypeDuplex) != kInstalled);
        SetItemValue(context, Item::kdmSourceOptionTypeDuplex, kInstalled);
        // Without permission Apply still answers 1, but the comparison of the printer's data at
        // the end shows that it stored nothing.
        if (c.flags != 0)
            CHECK(ui::ApplySheetSettings(context) == 1);
        ui::Sheet(context).engine.accepted = c.accepted;
        CHECK(Device(service, PROPSHEETUI_REASON_DESTROY, lParam) == kDone);
        CHECK(service.Record(PROPSHEETUI_REASON_DESTROY, lParam).Result == (c.commits ? 1 : 0));
        // One report to the service for a commit and none otherwise, in step with the Result
        // above.
        CHECK(service.results.size() == (c.commits ? 1 : 0));

        // The sheet's own context ended with DESTROY, so the value is read through a newly opened
        // one and comes from what was stored.
        std::unique_ptr<PrinterContext> reopened =
            OpenPrinterContextEx(printer.handle(), printer.handle(), OpenFlag::ForceDeviceLoad, 0);
        REQUIRE(reopened);
        // Compares two truth values, so the check works both ways: a missing commit fails it, and
        // so does an unwanted one.
        CHECK((GetItemValue(*reopened, Item::kdmSourceOptionTypeDuplex) == kInstalled) == c.commits);
        ClosePrinterContext(std::move(reopened));
        // Stricter than the one item: no value of the printer's data may differ. A committed
        // change alters the data, so this is left out there.
        if (!c.commits)
            CHECK(PrinterDataOf(printer.handle()) == before);
    }
}

TEST_CASE_FIXTURE(Setup, "The sheets take the printer's first-run values from TK00C170.ini") {
    // A marker and not a language: the sheets must show the same language as they did without the
    // file.
    constexpr std::uint32_t kAsWithoutFile = 0xffffffff;
    // The first-run defaults ran: they follow the language of the system's help files and write
    // back the language they chose.
    constexpr std::uint32_t kAsWrittenBack = 0xfffffffe;
    struct Case {
        const char* name;
        const wchar_t* done;  // null: no such key
        const wchar_t* language;
        std::uint32_t expected;
    };
    // Only the low byte counts: 257 is 0x101 and reads as 1, 259 is 0x103 and reads as 3. So the
    // second case expects 3, like the first. A done value of 2, or none at all, makes the sheets
    // ignore the file.
    for (const Case& c :
         {Case{"taken", L"1", L"3", 3}, Case{"taken, low byte", L"257", L"259", 3},
          Case{"pending", L"0", L"2", kAsWrittenBack}, Case{"no key", nullptr, L"3", kAsWithoutFile},
          Case{"another value", L"2", L"3", kAsWithoutFile}}) {
        CAPTURE(std::string(c.name));
        SheetPrinter printer;
        REQUIRE(printer.printer().ready());
        std::wstring name = printer.printer().name();
        std::unique_ptr<PrinterContext> plain = OpenPrinterContext(printer.handle(), printer.handle(), 0);
        REQUIRE(plain);
        // The path is worked out from a context, so one is opened for it and closed again before
        // the sheets open their own.
        const std::wstring ini = MakeMachineWorkFilePath(kUserCodeIniName, *plain);
        ClosePrinterContext(std::move(plain));
        // Removes a file left from before, so that the first reading below really is the one
        // without it.
        DeleteFileW(ini.c_str());

        // Opens the document sheets, reads the language that INIT settled on and closes them
        // again. The value is taken before DESTROY, which ends the context.
        const auto languageOfSheet = [&] {
            FakeSheetService service;
            DocumentCaller caller(printer, DM_OUT_BUFFER | DM_IN_PROMPT, name);
            REQUIRE(Document(service, PROPSHEETUI_REASON_INIT, caller.lParam()) == kDone);
            const std::uint32_t language = GetItemValue(
                ContextOf(service.Record(PROPSHEETUI_REASON_INIT, caller.lParam())), Item::kdmLanguageID);
            CHECK(Document(service, PROPSHEETUI_REASON_DESTROY, caller.lParam()) == kDone);
            return language;
        };
        // Read before the file is written; the cases that ignore the file are measured against
        // this value.
        const std::uint32_t withoutFile = languageOfSheet();
        // The cases write 3 or 2 as the language. If the sheets already started with one of these,
        // a value taken from the file could not be told from one that was ignored.
        REQUIRE(withoutFile != 3);
        REQUIRE(withoutFile != 2);
        // The section bears the printer's name, so the values count for this printer alone.
        REQUIRE(WriteIniString(name, L"DispLang", c.language, ini));
        // A null leaves the key out altogether, which is a different case from a key with the
        // value 0.
        if (c.done != nullptr)
            REQUIRE(WriteIniString(name, L"KelmInstDone", c.done, ini));
        const std::uint32_t language = languageOfSheet();
        // The file is read again after the sheets have closed, because in the pending case they
        // replace the language in it. A missing key reads as -1, that is 0xffffffff, and would not
        // match a real language.
        if (c.expected == kAsWrittenBack)
            CHECK(language == static_cast<std::uint32_t>(ReadIniInt(name, L"DispLang", -1, ini)));
        else
            CHECK(language == (c.expected == kAsWithoutFile ? withoutFile : c.expected));
        // Nothing of this case's file stays behind for later sheets to find.
        DeleteFileW(ini.c_str());
    }
}

}  // namespace kelm::test
