// The resolution items kept equal, dmDuplex and dmMediaType from the items, the stamp and quality
// selections, and the option actions and events of the coupling.
#include <doctest/doctest.h>
#include <windows.h>

#include <vector>

#include "kelm/library_traits.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/lists/settings_fixups.h"
#include "paper_fixture.h"
#include "settings/paper/paper_coupling.h"
#include "test_library_traits.h"

namespace kelm::test {
namespace {

TEST_CASE(
    "the source resolution sets the others and the balance set; the device resolution sets the others") {
    const struct {
        std::uint32_t dpi;
        std::uint32_t balance;
    } cases[] = {{300, BalanceMacro::Standard}, {1200, BalanceMacro::Fine}};
    for (const auto& c : cases) {
        PaperContext paper;
        paper.Apply({{Item::dmPrintQuality, c.dpi}});
        SyncResolutionFromSource(paper.context, paper.Devmode());
        CHECK(paper.Value(Item::dmYResolution) == c.dpi);
        CHECK(GetDstResolutionW(paper.context) == c.dpi);
        CHECK(GetDstResolutionH(paper.context) == c.dpi);
        CHECK(paper.Value(Item::kdmBalanceMacro) == c.balance);
    }

    PaperContext paper;
    SetDstResolutionW(paper.context, 1200);
    SyncResolutionFromDevice(paper.context, paper.Devmode());
    CHECK(GetSourceResolution(paper.context) == 1200);
    CHECK(paper.Value(Item::dmYResolution) == 1200);
    CHECK(GetDstResolutionH(paper.context) == 1200);
    CHECK(paper.Value(Item::kdmBalanceMacro) == 0);
}

TEST_CASE("dmDuplex follows the duplex switch, the binding type and the orientation") {
    constexpr std::uint32_t kTopBinding = 1;
    constexpr std::uint32_t kTopBooklet = 17;
    constexpr std::uint32_t kTopSaddleBooklet = 20;
    constexpr std::uint32_t kRightBinding = 3;
    struct Case {
        std::uint32_t duplex, binding, orientation, customSwitch, before, after;
    };
    const Case cases[] = {
        {0, kTopBinding, DMORIENT_PORTRAIT, 0, DMDUP_VERTICAL, DMDUP_SIMPLEX},
        {kOn, 0, DMORIENT_PORTRAIT, 0, DMDUP_VERTICAL, DMDUP_SIMPLEX},
        {kOn, kTopBooklet, DMORIENT_LANDSCAPE, 0, DMDUP_SIMPLEX, DMDUP_VERTICAL},
        {kOn, kTopBooklet, DMORIENT_PORTRAIT, 0, DMDUP_SIMPLEX, DMDUP_HORIZONTAL},
        {kOn, kTopSaddleBooklet, DMORIENT_PORTRAIT, 0, DMDUP_SIMPLEX, DMDUP_HORIZONTAL},
        {kOn, kTopBinding, DMORIENT_LANDSCAPE, 0, DMDUP_SIMPLEX, DMDUP_VERTICAL},
        {kOn, kRightBinding, DMORIENT_LANDSCAPE, 0, DMDUP_SIMPLEX, DMDUP_HORIZONTAL},
        {kOn, kRightBinding, DMORIENT_PORTRAIT, 0, DMDUP_SIMPLEX, DMDUP_VERTICAL},
        // The custom function switch keeps a dmDuplex that names no duplex.
        {kOn, kRightBinding, DMORIENT_PORTRAIT, kOn, DMDUP_SIMPLEX, DMDUP_SIMPLEX},
        {kOn, kRightBinding, DMORIENT_PORTRAIT, kOn, DMDUP_HORIZONTAL, DMDUP_VERTICAL},
        {0, kRightBinding, DMORIENT_PORTRAIT, kOn, 0, DMDUP_SIMPLEX},
    };
    for (const Case& c : cases) {
        CAPTURE(c.binding);
        CAPTURE(c.orientation);
        PaperContext paper;
        paper.Apply({{Item::kdmFuncSelectDuplex, c.duplex},
                     {Item::kdmDuplexType, c.binding},
                     {Item::dmOrientation, c.orientation},
                     {Item::wdmCustomFunc0, c.customSwitch},
                     {Item::dmDuplex, c.before}});
        SetDevmodeDuplex(paper.context, paper.Devmode());
        CHECK(paper.Value(Item::dmDuplex) == c.after);
    }
}

TEST_CASE("dmMediaType takes kdmMediaType; the stamp and the quality set are selected by their switches") {
    PaperContext paper;
    paper.Apply({{Item::kdmMediaType, 5}, {Item::kdmWmID, 3}, {Item::kdmUserPrintMacro, 37}});
    SetDevmodeMediaType(paper.context, paper.Devmode());
    CHECK(paper.Value(Item::dmMediaType) == 5);

    CHECK_FALSE(GetSelectedStampIndex(paper.context).has_value());
    CHECK_FALSE(GetSelectedQualitySetIndex(paper.context).has_value());
    paper.Apply({{Item::kdmFuncSelectWaterMark, kOn}, {Item::kdmUseUserMacro, kOn}});
    CHECK(GetSelectedStampIndex(paper.context) == 3);
    CHECK(GetSelectedQualitySetIndex(paper.context) == 5);  // value id 140
    // The current quality settings have an entry of their own; a value without one selects none.
    paper.Apply({{Item::kdmUserPrintMacro, 160}});
    CHECK(GetSelectedQualitySetIndex(paper.context) == kCurrentQualitySettingsEntry);
    paper.Apply({{Item::kdmUserPrintMacro, 40}});
    CHECK_FALSE(GetSelectedQualitySetIndex(paper.context).has_value());
}

std::vector<std::uint32_t> events;
bool RecordEvent(PrinterContext&, std::uint32_t event, void*, void*) {
    events.push_back(event);
    return false;
}
const PageExtensionRow kRecorder[] = {{.event = RecordEvent}};

TEST_CASE(
    "the option actions run for every item with an option, or for one; the events reach the extensions") {
    constexpr SymbolId kPaperSymbol = Symbol::KLX_IDC_PRESET_CHOICE_PAPERSIZE;
    OptionDbBuilder builder;
    const std::int32_t setCopies = builder.AddActions({{Item::dmCopies, ActionTarget::Item, 3}});
    const std::int32_t setScale = builder.AddActions({{Item::dmScale, ActionTarget::Item, 50}});
    builder.AddList(kPaperSymbol, Item::dmPaperSize, {Value::IDS_PAPERSIZE_A4});
    builder.AddRule({.option = kPaperSymbol, .actions = builder.AddTransacts({{kNone, setCopies}})});
    builder.AddList(Symbol::KLX_IDC_INIT_CHOICE_PRINTAREA, Item::kdmExtPrintArea,
                    {Value::IDS_PRINTAREA_MAXIMUM});
    builder.AddRule({.option = Symbol::KLX_IDC_INIT_CHOICE_PRINTAREA,
                     .actions = builder.AddTransacts({{kNone, setScale}})});

    PaperContext paper(&builder.database());
    RunItemActions(paper.context, Item::kdmExtPrintArea);
    CHECK(paper.Value(Item::dmScale) == 50);
    CHECK(paper.Value(Item::dmCopies) == 0);
    RunAllOptionActions(paper.context);
    CHECK(paper.Value(Item::dmCopies) == 3);

    LibraryTraits traits;
    traits.pageExtensions = kRecorder;
    ScopedLibraryTraits scope(traits);
    LoadPageExtensions(paper.context);
    events.clear();
    BroadcastSettingsReplaced(paper.context);
    BroadcastMergeEvent(paper.context);
    CHECK(events == std::vector<std::uint32_t>{PaperEvent::SettingsReplaced, PaperEvent::Merged});
}

}  // namespace
}  // namespace kelm::test
