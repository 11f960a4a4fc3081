// The header texts that read the printer and the system: date and time, the driver's and the
// printer's names, the log file, and the shipped description's headers on a printer's context, with
// the job type and the identity texts of each type.
#include <doctest/doctest.h>

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>
#include <winspool.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "header_fixture.h"
#include "import_patch.h"
#include "model/items/item_text.h"
#include "platform/text.h"
#include "settings/context/context_open.h"
#include "settings/context/parked_contexts.h"
#include "test_printer.h"

namespace kelm::test {
namespace {

using rendering::RunTemplateRoot;

VOID APIENTRY FixedLocalTime(PENG_TIME_FIELDS time) {
    *time = {.usYear = 2024,
             .usMonth = 5,
             .usDay = 6,
             .usHour = 7,
             .usMinute = 8,
             .usSecond = 9,
             .usMilliseconds = 0,
             .usWeekday = 1};
}

// The engine's clock, which the rendering library imports, set to a fixed time.
class FixedClock {
public:
    FixedClock() : patch_(GetModuleHandleW(nullptr), "gdi32", "EngQueryLocalTime", FixedLocalTime) {
        REQUIRE(patch_.active());
    }

private:
    ImportPatch patch_;
};

bool SetLogFileName(HANDLE printer, const std::wstring& name) {
    const auto bytes = static_cast<DWORD>((name.size() + 1) * sizeof(wchar_t));
    return SetPrinterDataW(printer, const_cast<wchar_t*>(L"LogFileName"), REG_SZ,
                           reinterpret_cast<BYTE*>(const_cast<wchar_t*>(name.c_str())),
                           bytes) == ERROR_SUCCESS;
}

TEST_CASE("the date, the names and the log file come from the engine and the printer") {
    const FixedClock clock;
    TestPrinter printer(L"header names");
    REQUIRE(printer.ready());
    HeaderFixture fixture;
    fixture.context.printer = printer.handle();
    fixture.AddOption({.symbol = Symbol::KLX_kdmTime, .item = Item::kdmTime, .type = UiType::Boolean},
                      BooleanValue{}, "@PJL SET TIME = ", " \r\n");
    fixture.AddOption(
        {.symbol = Symbol::KLX_dmDeviceName, .item = Item::dmDeviceName, .type = UiType::String},
        StringValue{}, "@PJL SET KELMPRINTERNAME = ", " \r\n");
    CHECK(fixture.Text({OptionItem(Symbol::KLX_kdmTime), OptionItem(Symbol::KLX_dmDeviceName)}) ==
          "@PJL SET DATE = \"2024/05/06\" \r\n@PJL SET TIME = \"07:08:09\" \r\n"
          "@PJL SET KELMDRIVERNAME = \"KELM Test Driver\" \r\n@PJL SET KELMPRINTERNAME = \"" +
              WideToAnsi(printer.name()) + "\" \r\n");

    fixture.AddOption(
        {.symbol = Symbol::KLX_wdmLogFileName, .item = Item::wdmLogFileName, .type = UiType::Boolean},
        BooleanValue{}, "LOG=", ";");
    fixture.AddOption(
        {.symbol = Symbol::KLX_wdmDriverFileName, .item = Item::wdmDriverFileName, .type = UiType::Boolean},
        BooleanValue{}, "LIB=", ";");
    const std::vector<TemplateItem> files{OptionItem(Symbol::KLX_wdmLogFileName),
                                          OptionItem(Symbol::KLX_wdmDriverFileName)};
    struct Case {
        const wchar_t* name;
        const char* text;
    };
    constexpr Case kCases[] = {
        {L"abc.log", "LOG=abc.log;LIB=abc.DLL;"},
        {L"ab", "LOG=ab;LIB=ab;"},
        {L"a\"b\r\n.log", "LOG=a b  .log;LIB=a b  .DLL;"},
        {L"", ""},
    };
    for (const Case& c : kCases) {
        CAPTURE(c.text);
        REQUIRE(SetLogFileName(printer.handle(), c.name));
        CHECK(fixture.Text(files) == c.text);
    }
}

// The context that the rendering library opens on a printer.
std::unique_ptr<PrinterContext> OpenRenderingContext(const TestPrinter& printer) {
    ExpireParkedContexts(true);
    return OpenPrinterContextEx(printer.handle(), printer.handle(), 0, OpenMode::Rendering);
}

// The text of the template in one slot; a failure fails the test.
std::string SlotText(PrinterContext& context, std::size_t slot) {
    const std::optional<std::string> text = RunTemplateRoot(context, slot);
    REQUIRE(text.has_value());
    return *text;
}

TEST_CASE("the shipped description's headers on a printer's default settings") {
    const FixedClock clock;
    TestPrinter printer(L"header shipped");
    REQUIRE(printer.ready());
    std::unique_ptr<PrinterContext> context = OpenRenderingContext(printer);
    REQUIRE(context != nullptr);
    REQUIRE(context->options != nullptr);

    const std::string job = SlotText(*context, TemplateSlot::JobStart);
    CHECK(
        job.starts_with("@PJL SET DATE = \"2024/05/06\" \r\n@PJL SET TIME = \"07:08:09\" \r\n"
                        "@PJL SET KELMDRIVERNAME = \"KELM Test Driver\" \r\n"
                        "@PJL SET KELMPRINTERNAME = \"" +
                        WideToAnsi(printer.name()) + "\" \r\n"));
    for (const char* line :
         {"@PJL SET COPIES = 1 \r\n@PJL SET COLLATE = OFF \r\n", "@PJL SET DUPLEX = OFF \r\n",
          "@PJL SET DSTRESOLUTIONW = 600 \r\n", "@PJL SET CHAPTER = OFF \r\n"}) {
        CAPTURE(line);
        CHECK(job.find(line) != std::string::npos);
    }
    CHECK(job.ends_with(" \r\n"));
    CHECK(SlotText(*context, TemplateSlot::PageStart) ==
          "@PJL SET APLPAGESIZE = A4 \r\n@PJL SET APLPAGELAYOUT = PORTRAIT \r\n");
    CHECK(SlotText(*context, TemplateSlot::PageEnd).empty());
    ClosePrinterContext(std::move(context));
}

TEST_CASE("the job type leads the job's identity, of which each type carries what it uses") {
    const FixedClock clock;
    // Stored values of kdmPrnMethod.
    constexpr std::uint32_t kNormal = 0, kLocked = 1, kProof = 2, kStored = 3, kMerge = 5;
    struct Case {
        std::uint32_t jobType;
        const wchar_t* userId;
        const wchar_t* password;
        const wchar_t* storedPassword;
        const wchar_t* owner;
        const wchar_t* document;
        const wchar_t* mergeName;
        const char* lines;  // from the job type up to the copies
    };
    const Case cases[] = {
        {kNormal, L"user1", L"1234", L"5678", L"Ann", L"Minutes", L"monthly",
         "@PJL SET JOBTYPE = NORMAL \r\n"},
        {kLocked, L"user1", L"1234", L"5678", L"Ann", L"Minutes", L"monthly",
         "@PJL SET JOBTYPE = LOCKED \r\n@PJL SET USERID = \"user1\" \r\n"
         "@PJL SET JOBPASSWORD = \"1234\" \r\n"},
        // What is missing is left out; the header is still written.
        {kLocked, L"", L"", L"", L"", L"", L"", "@PJL SET JOBTYPE = LOCKED \r\n"},
        {kProof, L"user1", L"1234", L"", L"", L"", L"",
         "@PJL SET JOBTYPE = PROOF \r\n@PJL SET USERID = \"user1\" \r\n"},
        {kStored, L"user1", L"1234", L"5678", L"Ann", L"Minutes", L"monthly",
         "@PJL SET JOBTYPE = STORED \r\n@PJL SET USERID = \"user1\" \r\n"
         "@PJL SET STOREDPASSWORD = \"5678\" \r\n@PJL SET OWNERNAME = \"Ann\" \r\n"
         "@PJL SET DOCUMENTNAME = \"Minutes\" \r\n"},
        {kMerge, L"user1", L"1234", L"", L"", L"", L"monthly",
         "@PJL SET JOBTYPE = MERGE \r\n@PJL SET MERGEFILENAME = \"monthly\" \r\n"},
    };
    TestPrinter printer(L"header job type");
    REQUIRE(printer.ready());
    for (const Case& c : cases) {
        CAPTURE(c.jobType);
        std::unique_ptr<PrinterContext> context = OpenRenderingContext(printer);
        REQUIRE(context != nullptr);
        SetItemValue(*context, Item::kdmPrnMethod, c.jobType);
        const std::pair<ItemId, const wchar_t*> texts[] = {{Item::kdmUserID, c.userId},
                                                           {Item::kdmJOBPassword, c.password},
                                                           {Item::kdmStoredPassword, c.storedPassword},
                                                           {Item::kdmOwnerName, c.owner},
                                                           {Item::kdmDocumentName, c.document},
                                                           {Item::kdmMergeFileName, c.mergeName}};
        for (const auto& [item, text] : texts)
            SetRowString(*context, FindItemRow(*context, item), text);

        const std::string job = SlotText(*context, TemplateSlot::JobStart);
        const std::size_t first = job.find("@PJL SET JOBTYPE = ");
        const std::size_t copies = job.find("@PJL SET COPIES = ");
        REQUIRE(first != std::string::npos);
        REQUIRE(copies > first);
        CHECK(job.substr(first, copies - first) == c.lines);
        ClosePrinterContext(std::move(context));
    }
}

}  // namespace
}  // namespace kelm::test
