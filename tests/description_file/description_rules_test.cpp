// The rules of the shipped description: what they hide, what its actions switch off and what
// its alerts say and do.
#include <doctest/doctest.h>

#include <windows.h>

#include <initializer_list>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "model/rules/action_lists.h"
#include "model/rules/rule_queries.h"
#include "option_db_builder.h"
#include "shipped_description.h"

namespace kelm::test {
namespace {

struct Setting {
    ItemId item;
    std::uint32_t value;  // stored value
};

constexpr std::uint32_t kOn = 1;
constexpr std::uint32_t kPortrait = 1;   // dmOrientation
constexpr std::uint32_t kLandscape = 2;  // dmOrientation
constexpr std::uint32_t kTwoUp = 1;      // kdmNUPPOSTKind
constexpr std::uint32_t kFourUp = 2;     // kdmNUPPOSTKind
// Automatic load share in compatible mode (kdmLoadShare), whose pages the raster limit bounds,
// and a page width beyond that limit.
constexpr std::uint32_t kLoadShareCompatibleAuto = 16;
constexpr std::uint32_t kOverRasterLimitDots = 40000;

// A portrait 2-up document with the given settings on top.
PrinterContext ContextWith(std::initializer_list<Setting> settings) {
    PrinterContext context = MakeContextWith(&Database());
    SetItemValue(context, Item::dmOrientation, kPortrait);
    SetItemValue(context, Item::kdmNUPPOSTKind, kTwoUp);
    for (const Setting& setting : settings)
        SetItemValue(context, setting.item, setting.value);
    return context;
}

TEST_CASE("the rules offer trays, output trays, job types and finishing only with their units") {
    struct Case {
        ItemId item;
        std::uint32_t valueId;  // 0: the option itself
        std::initializer_list<Setting> settings;
        bool hidden;
    };
    const Case cases[] = {
        {Item::dmDefaultSource, Value::IDS_SOURCE_LCT_TRAY4, {}, true},
        {Item::dmDefaultSource, Value::IDS_SOURCE_LCT_TRAY4, {{Item::kdmSourceOptionTypeLCT1, kOn}}, false},
        {Item::dmDefaultSource, Value::IDS_OPTION_TRAY7, {{Item::kdmSourceOptionTypeLCT1, kOn}}, true},
        {Item::dmDefaultSource, Value::IDS_OPTION_TRAY7, {{Item::kdmSourceOptionType31, kOn}}, false},
        {Item::kdmCoverInputTray, Value::IDS_SOURCE_COVERFEEDER, {}, true},
        {Item::kdmCoverInputTray,
         Value::IDS_SOURCE_COVERFEEDER,
         {{Item::kdmOutputOption2TypeCvrFeeder, kOn}},
         false},
        {Item::kdmFuncSelectDuplex, 0, {}, true},
        {Item::kdmFuncSelectDuplex, 0, {{Item::kdmSourceOptionTypeDuplex, kOn}}, false},
        {Item::dmDuplex, Value::IDS_DMDUPLEX_LONG_EDGE, {}, true},
        {Item::kdmPrnMethod, Value::IDS_PRNMETHOD_STORED, {}, true},
        {Item::kdmPrnMethod, Value::IDS_PRNMETHOD_STORED, {{Item::kdmOutputOptionTypeHDD, kOn}}, false},
        {Item::kdmPrnMethod, Value::IDS_PRNMETHOD_SECURE, {}, false},
        {Item::kdmOutputTrayID,
         Value::IDS_OUTPUT_FINMF_PROOF,
         {{Item::kdmOutputOption2TypeFIN1NA, kOn}},
         false},
        {Item::kdmOutputTrayID,
         Value::IDS_OUTPUT_FINMF_PROOF,
         {{Item::kdmOutputOption2TypeFIN2NA, kOn}},
         true},
        {Item::kdmOutputTrayID,
         Value::IDS_OUTPUT_FINISHER_SHIFT,
         {{Item::kdmOutputOption2TypeFIN3NA, kOn}},
         false},
        {Item::kdmOutputTrayID,
         Value::IDS_OUTPUT_FINISHER_SHIFT,
         {{Item::kdmOutputOption2TypeFIN3NA, kOn}, {Item::kdmOutputOptionTypeFinBF, kOn}},
         true},
        {Item::kdmSortType, Value::IDS_SORT_SHIFT, {}, true},
        {Item::kdmFuncSelectStaple, 0, {}, true},
        {Item::kdmFuncSelectStaple, 0, {{Item::kdmOutputOption2TypeFIN1NoPunch, kOn}}, false},
        {Item::kdmStapleType, Value::IDB_E_STP_1L_P, {{Item::kdmOutputOption2TypeFIN2NA, kOn}}, false},
        {Item::kdmStapleType, Value::IDB_E_STP_1L_L, {{Item::kdmOutputOption2TypeFIN2NA, kOn}}, true},
        {Item::kdmStapleType,
         Value::IDB_E_STP_1L_L,
         {{Item::kdmOutputOption2TypeFIN2NA, kOn}, {Item::dmOrientation, kLandscape}},
         false},
        {Item::kdmStapleType,
         Value::IDB_E_STP_1L_P,
         {{Item::kdmOutputOption2TypeFIN2NA, kOn}, {Item::kdmOutputOptionTypeFinBF, kOn}},
         true},
        {Item::kdmStapleType, Value::IDB_E_STP_2M_L, {{Item::kdmOutputOption2TypeFIN2NA, kOn}}, true},
        {Item::kdmStapleType,
         Value::IDB_E_STP_2M_L,
         {{Item::kdmOutputOption2TypeFIN2NA, kOn}, {Item::kdmOutputOptionTypeFinBF, kOn}},
         false},
        {Item::kdmFuncSelectPunch, 0, {{Item::kdmOutputOption2TypeFIN1NoPunch, kOn}}, true},
        {Item::kdmFuncSelectPunch, 0, {{Item::kdmOutputOption2TypeFIN1NE, kOn}}, false},
        {Item::kdmPunchType, Value::IDB_E_PUN4B_L_P, {{Item::kdmOutputOption2TypeFIN1NE, kOn}}, false},
        {Item::kdmPunchType, Value::IDB_E_PUN_L_P, {{Item::kdmOutputOption2TypeFIN1NE, kOn}}, true},
        {Item::kdmPunchType, Value::IDB_E_PUN3_L_P, {{Item::kdmOutputOption2TypeFIN3NA, kOn}}, false},
        {Item::kdmPunchType, Value::IDB_E_PUN3_L_L, {{Item::kdmOutputOption2TypeFIN3NA, kOn}}, true},
        {Item::kdmPunchType,
         Value::IDB_E_PUN3_L_P,
         {{Item::kdmOutputOption2TypeFIN3NA, kOn}, {Item::dmOrientation, kLandscape}},
         true},
        {Item::kdmFuncSelectFold, 0, {}, true},
        {Item::kdmFuncSelectFold, 0, {{Item::kdmOutputOption3TypeFoldingUnit, kOn}}, false},
        {Item::kdmDuplexType,
         Value::IDS_DUPLEX_FOLDED_BOOKLET_LEFT,
         {{Item::kdmSourceOptionTypeDuplex, kOn}},
         true},
        {Item::kdmDuplexType,
         Value::IDS_DUPLEX_FOLDED_BOOKLET_LEFT,
         {{Item::kdmSourceOptionTypeDuplex, kOn}, {Item::kdmOutputOptionTypeFinBF, kOn}},
         false},
        {Item::kdmDuplexType, Value::IDS_DUPLEX_LEFT_LAND, {}, true},
        {Item::kdmDuplexType, Value::IDS_DUPLEX_LEFT_LAND, {{Item::dmOrientation, kLandscape}}, false},
        {Item::kdmDuplexType, Value::IDS_DUPLEX_LEFT, {{Item::dmOrientation, kLandscape}}, true},
        {Item::kdmNUPType, Value::IDS_NUP_2IN1_LR, {}, false},
        {Item::kdmNUPType, Value::IDS_NUP_4IN1_RD, {}, true},
        {Item::kdmNUPType, Value::IDS_NUP_4IN1_RD, {{Item::kdmNUPPOSTKind, kFourUp}}, false},
        {Item::kdmNUPType, Value::IDS_NUP_4IN1_RD_LAND, {{Item::kdmNUPPOSTKind, kFourUp}}, true},
        {Item::kdmNUPType,
         Value::IDS_NUP_4IN1_RD_LAND,
         {{Item::kdmNUPPOSTKind, kFourUp}, {Item::dmOrientation, kLandscape}},
         false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.item);
        CAPTURE(c.valueId);
        PrinterContext context = ContextWith(c.settings);
        CHECK(IsValueHidden(context, FindOptionNode(context, c.item), c.valueId) == c.hidden);
    }
}

TEST_CASE("the actions switch off a function whose unit is not installed, and keep it with the unit") {
    struct Case {
        ItemId function;
        ItemId unit;
    };
    constexpr Case kCases[] = {
        {Item::kdmFuncSelectDuplex, Item::kdmSourceOptionTypeDuplex},
        {Item::kdmFuncSelectStaple, Item::kdmOutputOption2TypeFIN3NoPunch},
        {Item::kdmFuncSelectPunch, Item::kdmOutputOption2TypeFIN3EU},
        {Item::kdmFuncSelectFold, Item::kdmOutputOption3TypeFoldingUnit},
    };
    for (const Case& c : kCases) {
        CAPTURE(c.function);
        PrinterContext without = ContextWith({{c.function, kOn}});
        RunOptionTransact(without, FindOptionNode(without, c.function));
        CHECK(GetItemValue(without, c.function) == 0);
        PrinterContext with = ContextWith({{c.function, kOn}, {c.unit, kOn}});
        RunOptionTransact(with, FindOptionNode(with, c.function));
        CHECK(GetItemValue(with, c.function) == kOn);
    }
}

TEST_CASE("alerts name their messages and their OK reactions repair the setting") {
    // At 1200 dpi the destination page is wider than the raster limit.
    PrinterContext context = ContextWith({{Item::kdmDstResolutionW, 1200},
                                          {Item::dmPrintQuality, 1200},
                                          {Item::kdmLoadShare, kLoadShareCompatibleAuto},
                                          {Item::kdmDstPaperWidthDot, kOverRasterLimitDots}});
    const OptionNode* resolution = FindOptionNode(context, Item::kdmDstResolutionW);
    REQUIRE(GetActiveAlert(context, resolution) == Symbol::KLX_ResolutionSizeOverMessage);
    RunAlertAction(context, resolution, Symbol::KLX_ResolutionSizeOverMessage, IDOK);
    CHECK(GetItemValue(context, Item::kdmDstResolutionW) == 600);
    CHECK(GetItemValue(context, Item::dmPrintQuality) == 600);
    CHECK(GetActiveAlert(context, resolution) == 0);

    PrinterContext locked = ContextWith({{Item::kdmPrnMethod, 1}});
    const OptionNode* jobType = FindOptionNode(locked, Item::kdmPrnMethod);
    CHECK(GetActiveAlert(locked, jobType) == Symbol::KLX_SecurityUserIDNullMessage);
    REQUIRE(SetRowString(locked, FindItemRow(locked, Item::kdmUserID), L"ANNA"));
    CHECK(GetActiveAlert(locked, jobType) == Symbol::KLX_SecurityPasswordNullMessage);
    REQUIRE(SetRowString(locked, FindItemRow(locked, Item::kdmJOBPassword), L"1234"));
    CHECK(GetActiveAlert(locked, jobType) == 0);
}

}  // namespace
}  // namespace kelm::test
