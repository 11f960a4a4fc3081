// The dispatch of derived and hook items, the job-type hook and the small services beside them.
#include <doctest/doctest.h>
#include <windows.h>

#include <cstring>

#include "derived_fixture.h"
#include "kelm/model_ids.h"
#include "model/derived/derived_items.h"
#include "settings/extensions/page_items.h"

namespace kelm::test {
namespace {

// Checks the edges of derived-item evaluation: ids that must answer 0, the job-type hook, and the
// services that copy the copy count or pick an ini key to probe. Each test fills a fresh context
// through ContextWith, then evaluates items or calls a service on it. Evaluation is expected to be
// a pure read, which the test over the whole derived range proves by comparing the settings bytes
// before and after. SetSeparationCycleFromCopies is the exception among the calls here: it writes
// its result back into the settings.
TEST_CASE("ids without a rule give 0, also with every finisher and tray set") {
    PrinterContext context = ContextWith({{Item::kdmOutputOptionTypeFin2000, kOn},
                                          {Item::kdmOutputOption2TypeFIN2NA, kOn},
                                          {Item::kdmTray1Paper, PaperCode::A4},
                                          {Item::dmPaperSize, PaperCode::A4},
                                          {Item::kdmOutPaperSize, PaperCode::A4},
                                          {Item::dmDefaultSource, TrayCode::Tray1}});
    CHECK(EvaluateDerivedItem(Item::Derived626, context) == 1);  // the family answers, so the set is live
    for (ItemId id : {631, 639, 644, 655, 667, 671, 683, 687, 694, 695, 703,
                      711, 719, 732, 735, 748, 749, 750, 751, 623, 752}) {
        // The ids share one CHECK, so the captured id is what tells a failing one from the others.
        CAPTURE(id);
        CHECK(EvaluateDerivedItem(id, context) == 0);
    }
}

TEST_CASE("the job-type hook item compares the copies with the separation cycle as signed numbers") {
    struct Case {
        std::uint32_t copies, cycle, value;
    };
    // 0xffff counts as -1 in a signed 16-bit reading: -1 is below 1 and gives 1, while 3 is not
    // below -1 and gives 0. An unsigned comparison would turn both answers round. The pair 10 and
    // 10 shows that equality gives 0.
    for (const Case& c : {Case{5, 10, 1}, Case{10, 10, 0}, Case{0xffff, 1, 1}, Case{3, 0xffff, 0}}) {
        PrinterContext context =
            ContextWith({{Item::dmCopies, c.copies}, {Item::kdmSeparationSheetCycle, c.cycle}});
        CHECK(EvaluatePageDerivedItem(context, Item::wdmJudgeHookUcf90) == c.value);
        // The other two hook items stay 0 even for 5 copies and a cycle of 10, where the first one
        // answers 1.
        CHECK(EvaluatePageDerivedItem(context, Item::wdmJudgeHookUcf91) == 0);
        CHECK(EvaluatePageDerivedItem(context, Item::wdmJudgeHookUcf00) == 0);
    }
}

TEST_CASE("a positive copy count becomes the separation cycle; others leave it") {
    struct Case {
        std::uint32_t copies, cycle;
    };
    // The cycle starts at 7 in each case. 4 copies replace it, while 0 and 0xffff, which is -1 as
    // a signed number, leave the 7.
    for (const Case& c : {Case{4, 4}, Case{0, 7}, Case{0xffff, 7}}) {
        PrinterContext context =
            ContextWith({{Item::dmCopies, c.copies}, {Item::kdmSeparationSheetCycle, 7}});
        SetSeparationCycleFromCopies(context);
        CHECK(GetItemValue(context, Item::kdmSeparationSheetCycle) == c.cycle);
    }
}

TEST_CASE("only the copy-protect character is probed for an absent ini key") {
    CHECK(NeedsAbsentKeyProbe(Item::kdmCopyProtectChar));
    CHECK_FALSE(NeedsAbsentKeyProbe(0));
    CHECK_FALSE(NeedsAbsentKeyProbe(Item::kdmCopyProtectChar - 1));
}

TEST_CASE("evaluating every derived item writes no setting and marks nothing") {
    PrinterContext context = ContextWith({{Item::dmPrintQuality, 1200},
                                          {Item::kdmLoadShare, 16},
                                          {Item::kdmDstPaperWidthDot, 40000},
                                          {Item::kdmOutputOption2TypeFin100, kOn},
                                          {Item::kdmMachineID, 169}});
    // Cleared after the fixture's own writes, so a flag found set at the end can only come from
    // the evaluations.
    context.work.settingsChanged = false;
    // Copies the buffer itself and not the pointer to it; otherwise the comparison below would
    // compare the settings with themselves.
    const SettingsBuffer before = *context.settings;
    // The results are dropped on purpose: the loop runs for its side effects, of which there must
    // be none.
    for (ItemId id = Item::Derived624; id <= Item::Derived751; ++id)
        EvaluateDerivedItem(id, context);
    // At 1200 dpi with load share 16, a destination 40000 dots wide is beyond the page limit, so
    // the 0 shows that these settings reach the limit rule.
    CHECK(EvaluateDerivedItem(Item::KLX_ResolutionOverCheck, context) == 0);
    CHECK(std::memcmp(before.bytes.data(), context.settings->bytes.data(), before.bytes.size()) == 0);
    CHECK_FALSE(context.work.settingsChanged);
}

TEST_CASE("staple and punch positions take their landscape ids when the sheet is turned") {
    PrinterContext context = ContextWith({{Item::dmOrientation, kPortrait}, {Item::kdmStapleType, 34}});
    const ItemRow* staple = FindItemRow(context, Item::kdmStapleType);
    // The row is looked up once and used for both orientations; the value id is worked out from
    // the context at each call, so the same row gives another id after the orientation changes.
    CHECK(GetRowValueId(context, staple) == Value::IDB_E_STP_1SL_P);
    SetItemValue(context, Item::dmOrientation, kLandscape);
    CHECK(GetRowValueId(context, staple) == Value::IDB_E_STP_1SL_L);
    // Pins the number itself, so renumbering the ids fails here even if both names still agree
    // with each other.
    CHECK(Value::IDB_E_STP_1SL_L == 6377);
}

}  // namespace
}  // namespace kelm::test
