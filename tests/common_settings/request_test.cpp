// Shared-settings requests taken from a DEVMODE: each field's codes, the modes, the valid byte,
// the option actions of the items written, and the context left as it was.
#include <doctest/doctest.h>

#include <initializer_list>
#include <vector>

#include "common_settings_fixture.h"
#include "settings/common_settings/common_settings.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/takein/devmode_takein.h"
#include "settings/validation/value_validation.h"
#include "test_printer.h"

namespace kelm::test {
namespace {

using namespace CommonSettings;
namespace B = RequestByte;

// Sends shared-settings requests through ApplyCommonSettings and checks the DEVMODE that comes
// back. RequestDevmode copies the context's DEVMODE, adds settings and writes the request bytes;
// the call rewrites that DEVMODE in place, and ItemOf reads it through a separate probe context.
// An ordinary request edits the DEVMODE that was sent, while the rebuilding modes replace it with
// the context's. The context's take-in flags record whether a request was honoured. The last cases
// cover option actions, the listed-item bits and the validation that follows a take-in.
constexpr std::uint8_t kZoomLow = B::Zoom;
// The zoom field takes two bytes, low byte first, so a case has to give both to reach values above
// 255.
constexpr std::uint8_t kZoomHigh = B::Zoom + 1;

// The expected values are as GetItemValue reads them back, so a rejected code appears as the
// all-ones value of that item's width and not as the code that was sent.
struct RequestCase {
    const char* name;
    std::initializer_list<Setting> before;  // in the context and the request's DEVMODE
    std::initializer_list<RequestField> request;
    std::initializer_list<Setting> expected;  // in the DEVMODE afterwards
};

// A finisher with proof and shift trays, one with a shift tray only.
constexpr Setting kFinisherWithProofTray{Item::kdmOutputOption2TypeFIN1NA, kOn};
// External tray codes of this finisher. Request codes 15 and 14 do not stand for fixed trays but
// resolve to these two while it is installed.
constexpr std::uint32_t kFin1ProofTray = 39;
constexpr std::uint32_t kFin1ShiftTray = 40;
constexpr Setting kFinisherWithoutProofTray{Item::kdmOutputOptionTypeFin1000, kOn};
constexpr std::uint32_t kFin1000ShiftTray = 5;

constexpr std::uint32_t kSimplex = 1;          // dmDuplex DMDUP_SIMPLEX
constexpr std::uint32_t kDuplexShortEdge = 3;  // dmDuplex DMDUP_HORIZONTAL

// A field left at 0 keeps the current setting, though collation is still brought into line with
// the sort switch. For duplex, sort and N-up, code 1 switches the function off and higher codes
// choose a type. A code outside the table is not skipped: it writes the rejected value into the
// item, and for sort and N-up the function is switched on all the same.
TEST_CASE("each code of a request field sets its items, and a code outside the table rejects") {
    // Zoom bytes 0x06 and 0x40 make 0x4006, a preset for 100 percent. Bytes 0x50 and 0 make 80,
    // taken as a percentage, and so is 0x4008, just past the presets, which is stored as 16392.
    // Some codes depend on other settings: N-up code 2 gives type 1 on a portrait page and 3 on a
    // landscape one, and tray code 14 gives tray 40, 5 or 0 according to the finisher.
    const RequestCase cases[] = {
        {"duplex off",
         {{Item::kdmFuncSelectDuplex, kOn}},
         {{B::Duplex, 1}},
         {{Item::kdmFuncSelectDuplex, 0}}},
        {"duplex type 3", {}, {{B::Duplex, 4}}, {{Item::kdmDuplexType, 3}}},
        {"duplex rejected", {}, {{B::Duplex, 5}}, {{Item::kdmDuplexType, kRejectedU8}}},
        {"sort off clears collation",
         {{Item::kdmFuncSelectSort, kOn}, {Item::dmCollate, kOn}},
         {{B::Sort, 1}},
         {{Item::kdmFuncSelectSort, 0}, {Item::dmCollate, 0}}},
        {"shift sort collates",
         {},
         {{B::Sort, 3}},
         {{Item::kdmFuncSelectSort, kOn}, {Item::kdmSortType, 4}, {Item::dmCollate, kOn}}},
        {"sort kept still sets collation", {{Item::kdmFuncSelectSort, kOn}}, {}, {{Item::dmCollate, kOn}}},
        {"sort kept off clears collation", {{Item::dmCollate, kOn}}, {}, {{Item::dmCollate, 0}}},
        {"sort rejected",
         {},
         {{B::Sort, 5}},
         {{Item::kdmFuncSelectSort, kOn}, {Item::kdmSortType, kRejectedU8}}},
        {"punch type 2",
         {kFinisherWithProofTray},
         {{B::Punch, 3}},
         {{Item::kdmFuncSelectPunch, kOn}, {Item::kdmPunchType, 2}}},
        {"staple code 2",
         {kFinisherWithProofTray},
         {{B::Staple, 2}},
         {{Item::kdmFuncSelectStaple, kOn}, {Item::kdmStapleType, 0x22}}},
        {"staple code 4 asks for 50", {}, {{B::Staple, 4}}, {{Item::kdmStapleType, 50}}},
        {"staple code 12", {}, {{B::Staple, 12}}, {{Item::kdmStapleType, 49}}},
        {"staple rejected", {}, {{B::Staple, 13}}, {{Item::kdmStapleType, kRejectedU16}}},
        {"tray code 1", {{Item::kdmOutputTrayID, 4}}, {{B::OutputTray, 1}}, {{Item::kdmOutputTrayID, 0}}},
        {"tray code 3", {}, {{B::OutputTray, 3}}, {{Item::kdmOutputTrayID, 13}}},
        {"tray code 5", {}, {{B::OutputTray, 5}}, {{Item::kdmOutputTrayID, 15}}},
        {"tray code 13", {}, {{B::OutputTray, 13}}, {{Item::kdmOutputTrayID, 23}}},
        {"tray code 16", {}, {{B::OutputTray, 16}}, {{Item::kdmOutputTrayID, 14}}},
        {"tray code 17", {}, {{B::OutputTray, 17}}, {{Item::kdmOutputTrayID, 1}}},
        {"tray code 18 rejected", {}, {{B::OutputTray, 18}}, {{Item::kdmOutputTrayID, kRejectedU16}}},
        {"shift tray without finisher",
         {{Item::kdmOutputTrayID, 4}},
         {{B::OutputTray, 14}},
         {{Item::kdmOutputTrayID, 0}}},
        {"proof tray without finisher",
         {{Item::kdmOutputTrayID, 4}},
         {{B::OutputTray, 15}},
         {{Item::kdmOutputTrayID, 0}}},
        {"shift tray of the finisher",
         {kFinisherWithProofTray},
         {{B::OutputTray, 14}},
         {{Item::kdmOutputTrayID, kFin1ShiftTray}}},
        {"proof tray of the finisher",
         {kFinisherWithProofTray},
         {{B::OutputTray, 15}},
         {{Item::kdmOutputTrayID, kFin1ProofTray}}},
        {"shift tray of a finisher without proof tray",
         {kFinisherWithoutProofTray},
         {{B::OutputTray, 14}},
         {{Item::kdmOutputTrayID, kFin1000ShiftTray}}},
        {"proof tray of a finisher without one",
         {kFinisherWithoutProofTray},
         {{B::OutputTray, 15}},
         {{Item::kdmOutputTrayID, kRejectedU16}}},
        {"resolution 1200 re-derives the others",
         {},
         {{B::Resolution, 3}},
         {{Item::kdmDstResolutionW, 1200},
          {Item::kdmDstResolutionH, 1200},
          {Item::dmPrintQuality, 1200},
          {Item::dmYResolution, 1200}}},
        {"resolution rejected", {}, {{B::Resolution, 4}}, {{Item::kdmDstResolutionW, kRejectedS16}}},
        {"maximum print area", {}, {{B::PrintArea, 2}}, {{Item::kdmExtPrintArea, 1}}},
        {"print area rejected", {}, {{B::PrintArea, 3}}, {{Item::kdmExtPrintArea, kRejectedU8}}},
        {"preset zoom 100",
         {},
         {{kZoomLow, 0x06}, {kZoomHigh, 0x40}},
         {{Item::kdmFuncSelectScale, kOn}, {Item::kdmScaleType, 1}, {Item::kdmScaleH, 100}}},
        {"zoom 80 percent", {}, {{kZoomLow, 0x50}}, {{Item::kdmScaleH, 80}}},
        {"zoom past the presets is a percentage",
         {},
         {{kZoomLow, 0x08}, {kZoomHigh, 0x40}},
         {{Item::kdmScaleH, 0x4008}}},
        {"N-up off", {{Item::kdmFuncSelectNup, kOn}}, {{B::Nup, 1}}, {{Item::kdmFuncSelectNup, 0}}},
        {"2-up portrait",
         {},
         {{B::Nup, 2}},
         {{Item::kdmFuncSelectNup, kOn}, {Item::kdmNUPPOSTKind, 1}, {Item::kdmNUPType, 1}}},
        {"2-up landscape", {{Item::dmOrientation, kLandscape}}, {{B::Nup, 2}}, {{Item::kdmNUPType, 3}}},
        {"2-up right to left", {}, {{B::Nup, 3}}, {{Item::kdmNUPPOSTKind, 1}, {Item::kdmNUPType, 2}}},
        {"4-up down then right", {}, {{B::Nup, 5}}, {{Item::kdmNUPPOSTKind, 2}, {Item::kdmNUPType, 34}}},
        {"N-up rejected",
         {},
         {{B::Nup, 8}},
         {{Item::kdmFuncSelectNup, kOn},
          {Item::kdmNUPPOSTKind, kRejectedU8},
          {Item::kdmNUPType, kRejectedU16}}},
        {"paper code 1", {}, {{B::Paper, 1}}, {{Item::kdmOutPaperSize, 8}}},
        {"paper code 13", {}, {{B::Paper, 13}}, {{Item::kdmOutPaperSize, 267}}},
        {"paper code 16 rejected", {}, {{B::Paper, 16}}, {{Item::kdmOutPaperSize, kRejectedS16}}},
        {"paper code 18", {}, {{B::Paper, 18}}, {{Item::kdmOutPaperSize, 269}}},
        {"paper code 19 rejected", {}, {{B::Paper, 19}}, {{Item::kdmOutPaperSize, kRejectedS16}}},
        {"job binding switched off", {{Item::KLX_kdmDrenkoll, 3}}, {}, {{Item::KLX_kdmDrenkoll, 0}}},
    };
    for (const RequestCase& c : cases) {
        INFO(c.name);
        // The starting settings go into the context, and RequestDevmode copies them from there, so
        // both sides agree before the request is applied.
        PrinterContext context = ShippedContext(c.before);
        std::vector<std::uint8_t> devmode = RequestDevmode(context, {}, c.request);
        REQUIRE(ApplyCommonSettings(context, devmode));
        // The flag marks a request that was honoured, rejected codes included; it stays clear when
        // the valid byte makes the call ignore the request.
        CHECK((context.work.takeInFlags & TakeInFlag::SharedSettings) != 0);
        for (const Setting& setting : c.expected) {
            CAPTURE(setting.item);
            // Read from the DEVMODE and not from the context, whose own settings a request of this
            // kind does not change.
            CHECK(ItemOf(devmode, setting.item) == setting.value);
        }
    }
}

TEST_CASE("a request changes only what it names, and the context's own settings stay") {
    // Neither value is named by the request, so both must come through unchanged in the result.
    PrinterContext context = ShippedContext({{Item::kdmScaleH, 120}, {Item::kdmOutputTrayID, 4}});
    const std::vector<std::uint8_t> before = CurrentDevmodeCopy(context);
    // Three copies are set only in the DEVMODE that is sent. Reading 3 back shows that the request
    // was applied to that DEVMODE and not to the context's.
    std::vector<std::uint8_t> devmode =
        RequestDevmode(context, {{Item::dmCopies, 3}}, {{B::Paper, 2}, {B::Staple, 3}});
    REQUIRE(ApplyCommonSettings(context, devmode));
    // Compares every byte, so anything the call changes in the context's DEVMODE while it works
    // has to be put back.
    CHECK(CurrentDevmodeCopy(context) == before);
    CHECK(ItemOf(devmode, Item::dmCopies) == 3);
    CHECK(ItemOf(devmode, Item::kdmScaleH) == 120);
    CHECK(ItemOf(devmode, Item::kdmOutputTrayID) == 4);
    CHECK(ItemOf(devmode, Item::kdmOutPaperSize) == 9);
}

TEST_CASE("a request that is not marked valid is ignored whole") {
    // The byte is compared with one exact value; being non-zero is not enough.
    for (std::uint8_t valid : {0, 2, 0xff}) {
        CAPTURE(valid);
        PrinterContext context = ShippedContext();
        // The fields are written after the helper has marked the request valid, so this entry
        // overrides the mark. An honoured request would also have set KLX_kdmDrenkoll to 0, so
        // keeping 3 shows that not even the fixed side effects ran.
        std::vector<std::uint8_t> devmode =
            RequestDevmode(context, {{Item::KLX_kdmDrenkoll, 3}}, {{B::Valid, valid}, {B::Paper, 2}});
        const std::vector<std::uint8_t> sent = devmode;
        // Ignoring a request counts as success: the caller gets true and an unchanged DEVMODE.
        CHECK(ApplyCommonSettings(context, devmode));
        CHECK(devmode == sent);
        CHECK(context.work.takeInFlags == 0);
    }
}

TEST_CASE("the marker and version do not decide whether a request is honoured") {
    PrinterContext context = ShippedContext();
    std::vector<std::uint8_t> devmode = RequestDevmode(context, {}, {{B::Paper, 2}});
    // Spoils the marker and version but leaves the valid byte, so paper code 2 must still give
    // paper 9.
    std::fill_n(devmode.begin() + DevmodeOffset::SharedSettingsMarker, 8, std::uint8_t{'X'});
    devmode[DevmodeOffset::SharedSettingsVersion] = 4;
    REQUIRE(ApplyCommonSettings(context, devmode));
    CHECK(ItemOf(devmode, Item::kdmOutPaperSize) == 9);
}

// These contexts' printers cannot be asked over bidirectional communication: the modes that ask
// them fail, after the rebuilt DEVMODE was handed back, or (refreshing alone) before.
TEST_CASE("the modes that rebuild give the context's DEVMODE back in place of the request") {
    for (std::uint8_t mode : {RequestMode::Defaults, RequestMode::DefaultsAndDeviceSettings}) {
        CAPTURE(mode);
        PrinterContext context = ShippedContext({{Item::dmCopies, 2}});
        // The copies differ from the context's and a paper is asked for, so anything carried over
        // from the request would break the comparison below.
        std::vector<std::uint8_t> devmode =
            RequestDevmode(context, {{Item::dmCopies, 7}}, {{B::Mode, mode}, {B::Paper, 2}});
        // Defaults alone does not need the printer and succeeds. The other mode fails when it asks
        // the printer, yet by then the DEVMODE has been replaced, so a false result does not mean
        // that the caller's buffer is untouched.
        CHECK(ApplyCommonSettings(context, devmode) == (mode == RequestMode::Defaults));
        CHECK(devmode == CurrentDevmodeCopy(context));
        // Set in both modes, even where the call returns false.
        CHECK((context.work.takeInFlags & TakeInFlag::SharedSettings) != 0);
    }
}

TEST_CASE("a refresh from a printer that cannot be asked is refused and leaves the request") {
    PrinterContext context = ShippedContext({{Item::dmCopies, 2}});
    std::vector<std::uint8_t> devmode =
        RequestDevmode(context, {{Item::dmCopies, 7}}, {{B::Mode, RequestMode::RefreshFromPrinter}});
    // This mode asks the printer before it writes anything back, so the failure must leave every
    // byte as sent, the request block included.
    const std::vector<std::uint8_t> sent = devmode;
    CHECK_FALSE(ApplyCommonSettings(context, devmode));
    CHECK(devmode == sent);
}

TEST_CASE("a request for the defaults gives the default DEVMODE back in place of the request") {
    for (std::uint8_t mode : {RequestMode::Defaults, RequestMode::DefaultsAndDeviceSettings}) {
        CAPTURE(mode);
        // The context has 2 copies, the request 7 and the default is 1, so the number that comes
        // back tells which of the three was used.
        PrinterContext context = ShippedContext({{Item::dmCopies, 2}});
        std::vector<std::uint8_t> devmode =
            RequestDevmode(context, {{Item::dmCopies, 7}}, {{B::Mode, mode}, {B::Paper, 2}});
        CHECK(ApplyCommonSettings(context, devmode) == (mode == RequestMode::Defaults));
        CHECK(IsCurrentPrivateDevmode(devmode));
        CHECK(ItemOf(devmode, Item::dmCopies) == 1);
        // Paper code 2 would have given 9, so any other paper shows that the request's fields were
        // dropped along with its settings.
        CHECK(ItemOf(devmode, Item::kdmOutPaperSize) != 9);
    }
}

TEST_CASE("defaults with the stored device settings load the printer's configuration into the context") {
    TestPrinter printer(L"shared");
    REQUIRE(printer.ready());
    // Serves only to put the duplex unit into the printer's stored data. The context under test
    // starts without it and can learn of it only from there.
    PrinterContext stored = ShippedContext({{Item::kdmSourceOptionTypeDuplex, kOn}});
    REQUIRE(WriteItemToPrinterData(printer.handle(), stored,
                                   FindItemRow(stored, Item::kdmSourceOptionTypeDuplex)));
    PrinterContext context = ShippedContext();
    // Without this handle the context would have no printer to load the configuration from.
    context.printer = printer.handle();
    std::vector<std::uint8_t> devmode =
        RequestDevmode(context, {}, {{B::Mode, RequestMode::DefaultsAndDeviceSettings}});
    CHECK_FALSE(ApplyCommonSettings(context, devmode));  // the printer cannot be asked
    // The stored configuration is loaded before the step that fails, and it stays in the context
    // although the call returns false.
    CHECK(GetItemValue(context, Item::kdmSourceOptionTypeDuplex) == kOn);
    // The DEVMODE handed back agrees with the context after the load, not with the one the request
    // was built from.
    CHECK(devmode == CurrentDevmodeCopy(context));
}

TEST_CASE("a DEVMODE shorter than the driver's, or a context without settings, is refused") {
    PrinterContext context = ShippedContext();
    std::vector<std::uint8_t> devmode = RequestDevmode(context, {}, {{B::Paper, 2}});
    const std::vector<std::uint8_t> sent = devmode;
    // One byte short is enough to be refused, and the check comes before any write.
    CHECK_FALSE(ApplyCommonSettings(context, std::span(devmode).first(devmode.size() - 1)));
    CHECK(devmode == sent);
    // Removes the settings the call works on. The DEVMODE now has its full length, so this is the
    // only reason left to refuse.
    context.settings.reset();
    CHECK_FALSE(ApplyCommonSettings(context, devmode));
    CHECK(devmode == sent);
}

TEST_CASE(
    "the option actions of the written items run and dmDuplex follows: duplex without its unit is switched "
    "off") {
    for (const bool installed : {false, true}) {
        CAPTURE(installed);
        // The installed unit is the only difference between the two passes; the request is the
        // same.
        PrinterContext context = ShippedContext({{Item::kdmSourceOptionTypeDuplex, installed ? kOn : 0}});
        // Duplex code 2 asks for duplex. Without the unit, the option actions switch it off again,
        // and dmDuplex, derived after them, reads simplex and not the mode that was asked for.
        std::vector<std::uint8_t> devmode = RequestDevmode(context, {}, {{B::Duplex, 2}});
        REQUIRE(ApplyCommonSettings(context, devmode));
        CHECK(ItemOf(devmode, Item::kdmFuncSelectDuplex) == (installed ? kOn : 0));
        // A portrait page bound at the top turns on its short edge.
        CHECK(ItemOf(devmode, Item::dmDuplex) == (installed ? kDuplexShortEdge : kSimplex));
    }
}

// The print-area option's actions write dmCopies 5, so they show whether they ran.
TEST_CASE("only the options of items the request wrote run their actions") {
    // The builder has to outlive the contexts made below, which point at its database.
    OptionDbBuilder builder;
    constexpr std::uint32_t kMarkCopies = 5;
    // An action on an item that the request does not name leaves a trace that can only come from
    // the action itself.
    const std::int32_t actions = builder.AddActions({{Item::dmCopies, ActionTarget::Item, kMarkCopies}});
    builder.AddList(SymbolOf(Item::kdmExtPrintArea), Item::kdmExtPrintArea,
                    {Value::IDS_PRINTAREA_STANDARD, Value::IDS_PRINTAREA_MAXIMUM});
    builder.AddRule(
        {.option = SymbolOf(Item::kdmExtPrintArea), .actions = builder.AddTransacts({{kNone, actions}})});
    // Code 0 keeps the print area, so its item is not written and dmCopies stays 0. Code 2 writes
    // the item, its option's actions run, and dmCopies becomes 5.
    for (const std::uint8_t code : {0, 2}) {
        CAPTURE(code);
        // A new context for each code, so that copies set by one pass cannot be seen by the next.
        PrinterContext context = MakeContextWith(&builder.database());
        std::vector<std::uint8_t> devmode = RequestDevmode(context, {}, {{B::PrintArea, code}});
        REQUIRE(ApplyCommonSettings(context, devmode));
        CHECK(ItemOf(devmode, Item::dmCopies) == (code == 0 ? 0 : kMarkCopies));
    }
}

TEST_CASE("listed items are set with their bit; other items are left alone") {
    PrinterContext context = ShippedContext();
    // Each listed item answers with a bit of its own, so the results of several calls can be
    // combined into one mask of the items written. A result of 0 means that the item is not listed
    // and was left as it was, as the unchanged dmCopies shows.
    CHECK(SetListedItem(context, Item::KLX_kdmDrenkoll, 2) == 0x1);
    CHECK(SetListedItem(context, Item::kdmDstResolutionW, 600) == 0x2);
    CHECK(SetListedItem(context, Item::kdmExtPrintArea, 1) == 0x40000);
    CHECK(GetItemValue(context, Item::kdmExtPrintArea) == 1);
    CHECK(SetListedItem(context, Item::dmCopies, 4) == 0);
    CHECK(GetItemValue(context, Item::dmCopies) == 0);
}

TEST_CASE("after a request the take-in's validation clamps a rejected zoom and resets other values") {
    PrinterContext context = ShippedContext();
    // Leaves two values that the options do not offer: a zoom of 0x4008, or 16392 percent, and the
    // all-ones paper of a rejected code.
    std::vector<std::uint8_t> devmode =
        RequestDevmode(context, {}, {{kZoomLow, 0x08}, {kZoomHigh, 0x40}, {B::Paper, 16}});
    REQUIRE(ApplyCommonSettings(context, devmode));
    // Validation works on the context's own items, so the result has to be copied in first, as a
    // take-in would do.
    std::ranges::copy(devmode, GetCurrentDevmode(context).begin());
    // The pointer is null unless the option has a numeric range, so it is checked before its
    // maximum is read.
    const NumericValue* zoom = std::get_if<NumericValue>(GetOptionValues(context, Item::kdmScaleH));
    REQUIRE(zoom != nullptr);
    ValidateItemValue(context, Item::kdmScaleH, GetItemValue(context, Item::kdmScaleH));
    // A numeric option has a nearest bound, so the zoom is pulled down to its maximum. A paper has
    // no nearest value and goes back to the option's default.
    CHECK(GetItemValue(context, Item::kdmScaleH) == static_cast<std::uint32_t>(zoom->maximum));
    ValidateItemValue(context, Item::kdmOutPaperSize, GetItemValue(context, Item::kdmOutPaperSize));
    // Compared by value id, because the option's default is given as an id and not as a stored
    // number.
    CHECK(GetItemValueId(context, Item::kdmOutPaperSize) == GetOptionDefault(context, Item::kdmOutPaperSize));
}

}  // namespace
}  // namespace kelm::test
