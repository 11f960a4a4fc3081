// The worded page-number forms of the shipped description print, in the job header's page-number
// line, the texts of the language library's strings 15000-15002.
#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <doctest/doctest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "header/job_header.h"
#include "import_patch.h"
#include "kelm/model_ids.h"
#include "kelm/option_database.h"
#include "kelm/printer_context.h"
#include "model/items/item_access.h"
#include "platform/text.h"
#include "settings/context/context_open.h"
#include "settings/context/parked_contexts.h"
#include "test_printer.h"

namespace kelm::test {
namespace {

// The language library's text of `id`, as the job header takes it.
std::string LanguageString(UINT id) {
    HMODULE library = LoadLibraryExW(PackageFile(L"TK2EL1us.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    REQUIRE(library != nullptr);
    std::array<wchar_t, 512> text{};
    LoadStringW(library, id, text.data(), static_cast<int>(text.size()));
    FreeLibrary(library);
    return WideToAnsi(text.data());
}

// The engine's clock, which the job header reads and Wine lacks.
VOID APIENTRY FixedLocalTime(PENG_TIME_FIELDS time) { *time = ENG_TIME_FIELDS{}; }

}  // namespace

TEST_CASE("a worded page-number form prints the display language's text of the form") {
    const ImportPatch clock(GetModuleHandleW(nullptr), "gdi32", "EngQueryLocalTime", FixedLocalTime);
    REQUIRE(clock.active());
    TestPrinter printer(L"page forms");
    REQUIRE(printer.ready());
    ExpireParkedContexts(true);
    std::unique_ptr<PrinterContext> context =
        OpenPrinterContextEx(printer.handle(), printer.handle(), 0, OpenMode::Rendering);
    REQUIRE(context != nullptr);
    SetItemValue(*context, Item::kdmHFFuncSelectPage, 1);

    const struct {
        std::uint32_t form;
        UINT string;
    } kForms[] = {{Value::IDS_HF_PAGE_WORDED, 15000},
                  {Value::IDS_HF_PAGE_WORDED_OF_TOTAL, 15001},
                  {Value::IDS_HF_PAGE_ABBREVIATED, 15002}};
    for (const auto& form : kForms) {
        CAPTURE(form.form);
        const std::string text = LanguageString(form.string);
        REQUIRE_FALSE(text.empty());
        SetItemValueId(*context, Item::kdmHFPageForm, form.form);
        const std::optional<std::string> job = rendering::RunTemplateRoot(*context, TemplateSlot::JobStart);
        REQUIRE(job.has_value());
        CHECK(job->find("@PJL SET HFPAGEFORM = " + text + " \r\n") != std::string::npos);
    }
    // A plain form prints its own keyword.
    SetItemValueId(*context, Item::kdmHFPageForm, Value::IDS_HF_PAGE_NUMBER);
    const std::optional<std::string> job = rendering::RunTemplateRoot(*context, TemplateSlot::JobStart);
    REQUIRE(job.has_value());
    CHECK(job->find("@PJL SET HFPAGEFORM = NUMBER \r\n") != std::string::npos);
    ClosePrinterContext(std::move(context));
}

}  // namespace kelm::test
