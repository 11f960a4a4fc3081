// The windowless table's rows, and the job-type and font-substitution rows' answers.
#include <doctest/doctest.h>

#include <windows.h>

#include "extensions_fixture.h"
#include "kelm/model_ids.h"
#include "model/devmode/environment_bytes.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "option_db_builder.h"
#include "settings/capabilities/option_value_walk.h"
#include "settings/extensions/extension_events.h"
#include "settings/extensions/extension_table.h"
#include "settings/merge/public_fields.h"

namespace kelm::test {
namespace {

TEST_CASE("the table has ten rows, with callbacks where the modules answer without a window") {
    const auto table = GetWindowlessPageExtensionTable();
    REQUIRE(table.size() == 10);
    // Both lists go by row position, so adding or moving a row of the table means changing them
    // too. Rows 2, 4 and 9 take commands and events, rows 3 and 6 take events alone, and the other
    // five have neither callback.
    const bool hasCommand[10] = {false, false, true, false, true, false, false, false, false, true};
    const bool hasEvent[10] = {false, false, true, true, true, false, true, false, false, true};
    for (std::size_t row = 0; row < table.size(); ++row) {
        CAPTURE(row);
        CHECK((table[row].command != nullptr) == hasCommand[row]);
        CHECK((table[row].event != nullptr) == hasEvent[row]);
        const bool drawsNothing = table[row].message == nullptr;
        CHECK(drawsNothing);
        CHECK(table[row].privateDataSize == 0);
    }
}

TEST_CASE("command 901 takes a positive copy count over as the separation-sheet cycle") {
    WindowlessContext fixture;
    PrinterContext& context = fixture.context;
    // The 9 marks an untouched cycle. With 0 copies the command must leave it, since only a
    // positive count is taken over; with 3 copies the cycle becomes 3.
    SetItemValue(context, Item::kdmSeparationSheetCycle, 9);
    SetItemValue(context, Item::dmCopies, 0);
    DispatchPageCommand(context, 901);
    CHECK(GetItemValue(context, Item::kdmSeparationSheetCycle) == 9);
    SetItemValue(context, Item::dmCopies, 3);
    DispatchPageCommand(context, 901);
    CHECK(GetItemValue(context, Item::kdmSeparationSheetCycle) == 3);
}

TEST_CASE("the resolution list drops hidden values, whatever the answer was preset to") {
    WindowlessContext fixture;
    CHECK_FALSE(capabilities::ExtensionsKeepHiddenValues(fixture.context,
                                                         capabilities::ListEvent::ListingResolutions));
}

TEST_CASE("an unusable resolution is replaced by the description's default") {
    WindowlessContext fixture;
    PrinterContext& context = fixture.context;
    // The context only points at the builder's database, so the builder has to live until the
    // event has been answered.
    OptionDbBuilder builder;
    // The last argument is the position of the default, counted from zero: 2 selects 300. As 300
    // is not the first value of the list, falling back to the first one would give 600 and fail.
    builder.AddList(1, Item::dmPrintQuality, {600, 1200, 300}, 2);
    context.options = &builder.database();
    std::vector<std::uint8_t> devmode(sizeof(DEVMODEW));
    // 450 is not in the list, which makes it unusable. The answer comes back in the same field of
    // the request.
    ResolutionRequest request{devmode, FindItemRow(context, Item::dmPrintQuality), 450};
    BroadcastPageEvent(context, MergeEvent::ReplaceResolution, &request);
    CHECK(request.value == 300);
}

TEST_CASE("tray details are answered by the job-type row except in the rendering library") {
    for (const bool answersBidi : {true, false}) {
        CAPTURE(answersBidi);
        // The traits are chosen when the context is built, so each case needs a context of its
        // own. With false, no row answers and the word stays 0.
        WindowlessContext fixture(answersBidi);
        AnswerWord details;
        BroadcastPageEvent(fixture.context, ExtensionEvent::TrayDetails, &details);
        CHECK(details.answer == (answersBidi ? 1u : 0u));
    }
}

TEST_CASE("the device-font list is greyed for an application and in the user's font dialog") {
    WindowlessContext fixture;
    PrinterContext& context = fixture.context;
    const ControlRecord deviceFonts = ControlWithId(2384);
    const ControlRecord faceList = ControlWithId(2385);
    const PageRecord fontPage = PageWithId(Dialog::KLX_IDD_TTF);
    const PageRecord userFontDialog = PageWithId(Dialog::KLX_IDD_DIALOG_USER_TTF);
    struct Case {
        std::uint8_t callSource;
        const ControlRecord* control;
        const PageRecord* page;
        std::uint32_t claimed;
    };
    // Call source 0 is the application, for which the device-font list is claimed on the ordinary
    // font page. With source 1 that page leaves it alone and only the user's font dialog claims
    // it. The last case repeats the first with the face list, which shows that the control matters
    // too.
    const Case cases[] = {
        {0, &deviceFonts, &fontPage, 1},
        {1, &deviceFonts, &fontPage, 0},
        {1, &deviceFonts, &userFontDialog, 1},
        {0, &faceList, &fontPage, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.callSource);
        CAPTURE(c.control->controlId);
        CAPTURE(c.page->dialogId);
        SetCallSource(context, c.callSource);
        ControlStateQuery query{c.control, c.page};
        BroadcastPageEvent(context, ExtensionEvent::ControlStateQuery, &query);
        CHECK(query.claimed == c.claimed);
    }
}

TEST_CASE("the device settings count as there unless a module says otherwise") {
    // Uses a bare context in place of the fixture: the tables are prepared but LoadPageExtensions
    // is not called, so no row is loaded that could object and the default answer of 1 remains.
    PrinterContext context;
    PrepareContextTables(context, OpenFlag::NoLock, OpenMode::PropertySheets);
    CHECK(AskModulesEnsureDeviceSettings(context) == 1);
}

}  // namespace
}  // namespace kelm::test
