// Changes made in dialogs that dialogs of the document sheet open, two and three deep, with a
// Cancel at each depth in turn and OK everywhere else: the cancelled dialog's changes, with those
// of the dialogs it opened, are undone exactly, and what the dialogs around it changed stays.
#include <doctest/doctest.h>

#include <windows.h>

#include <prsht.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/control_lookup.h"
#include "kelm/model_ids.h"
#include "kelm/settings_buffer.h"
#include "modal_steps.h"
#include "page_harness.h"

namespace kelm::test {
namespace {

// What a depth changes: the first radio button of a group that is not chosen, or another entry of
// a combo box.
struct Change {
    enum Kind { None, Radio, Combo } kind = None;
    std::vector<std::uint16_t> controls{};
};

// One depth: the dialog, the button of the window above that opens it, and what is changed in it.
struct Depth {
    std::uint16_t dialog;
    std::uint16_t opener;
    Change change{};
};

using Settings = std::vector<std::uint8_t>;

struct Road {
    const char* name;
    std::uint16_t page;  // the page of the sheet that the road starts on
    std::vector<Depth> depths;
    std::function<void(PageHarness&)> prepare = [](PageHarness&) {};
};

namespace Control {
enum : std::uint16_t {
    QualitySetList = 2134,
    EditQualitySet = 2136,
    Dithering = 2258,
    ColourMatching = 2282,
    Intent = 2574,
    MatchingMethod = 2830,
    CustomSize = 2069,
    SizeUnits = 2705,
    SavedSizes = 2706,
    SavedSizesUnits = 2228,
};
}

bool IsPropertySheet(HWND window) { return SendMessageW(window, PSM_GETCURRENTPAGEHWND, 0, 0) != 0; }

void MakeChange(HWND active, const Change& change) {
    HWND holder = ControlHolder(active);
    switch (change.kind) {
        case Change::None:
            return;
        case Change::Radio:
            for (const std::uint16_t radio : change.controls) {
                if (IsDlgButtonChecked(holder, radio) != BST_CHECKED) {
                    SendMessageW(GetDlgItem(holder, radio), BM_CLICK, 0, 0);
                    return;
                }
            }
            return;
        case Change::Combo: {
            const auto chosen = SendDlgItemMessageW(holder, change.controls.front(), CB_GETCURSEL, 0, 0);
            ChooseEntry(active, change.controls.front(), chosen == 0 ? 1 : 0);
            return;
        }
    }
}

void Close(HWND active, bool accept) {
    if (IsPropertySheet(active))
        SendMessageW(active, PSM_PRESSBUTTON, accept ? PSBTN_OK : PSBTN_CANCEL, 0);
    else
        ClickControl(active, accept ? IDOK : IDCANCEL);
}

// The entry of the custom size makes the document's paper the custom size before it opens: it is
// opened and cancelled once first, so that what a run's entry finds is only what the run did.
void OpenCustomSizeOnce(PageHarness& harness) {
    PrinterContext& context = harness.context();
    auto isEntry = [&context](HWND active) {
        const ui::PageState* page = ui::FindPageByWindow(context, ControlHolder(active));
        return page != nullptr && page->id() == Dialog::KLX_IDD_DIALOG_FREESIZE_INPUT;
    };
    ModalSteps steps({{isEntry, [](HWND active) { Close(active, false); }}});
    harness.Click(Control::CustomSize);
    REQUIRE(steps.finished());
}

const Change kOrientation{Change::Radio, {2701, 2702}};
const Change kUnits{Change::Radio, {3220, 3221}};

const Road kRoads[] = {
    {"quality set, colour matching, matching method",
     Dialog::KLX_IDD_PRINTQUALITY,
     {{Dialog::KLX_IDD_DIALOG_USER_PQC, Control::EditQualitySet, {Change::Combo, {Control::Dithering}}},
      {Dialog::KLX_IDD_DIALOG_USER_ICMMODE, Control::ColourMatching, {Change::Combo, {Control::Intent}}},
      {Dialog::KLX_IDD_DIALOG_ICM, Control::MatchingMethod, {Change::Radio, {3170, 3171, 3172}}}},
     [](PageHarness& harness) {
         harness.Send(Control::QualitySetList, LB_SETCURSEL, 1);
         harness.Command(Control::QualitySetList, LBN_SELCHANGE);
     }},
    {"custom size, units",
     Dialog::KLX_IDD_BASIC,
     {{Dialog::KLX_IDD_DIALOG_FREESIZE_INPUT, Control::CustomSize, kOrientation},
      {Dialog::KLX_IDD_DIALOG_UNIT, Control::SizeUnits, kUnits}},
     OpenCustomSizeOnce},
    {"custom size, saved sizes, units",
     Dialog::KLX_IDD_BASIC,
     {{Dialog::KLX_IDD_DIALOG_FREESIZE_INPUT, Control::CustomSize, kOrientation},
      {Dialog::KLX_IDD_DIALOG_FREESIZE, Control::SavedSizes},
      {Dialog::KLX_IDD_DIALOG_UNIT, Control::SavedSizesUnits, kUnits}},
     OpenCustomSizeOnce},
};

// The settings of the context, whole: DEVMODE, printer configuration and work store.
Settings Current(PageHarness& harness) {
    const auto& bytes = harness.context().settings->bytes;
    return Settings(bytes.begin(), bytes.end());
}

// What the run saw: the settings just before each depth opened and just after it closed.
struct Seen {
    std::vector<Settings> beforeOpen;
    std::vector<Settings> afterClose;
    std::vector<std::uint16_t> shown;  // the dialog each depth showed
};

// Runs the road once: every depth makes its change and opens the next; the deepest closes first,
// each with OK but the depth `cancelled`.
Seen Walk(PageHarness& harness, const Road& road, std::size_t cancelled) {
    const std::size_t depths = road.depths.size();
    Seen seen{.beforeOpen = std::vector<Settings>(depths),
              .afterClose = std::vector<Settings>(depths),
              .shown = std::vector<std::uint16_t>(depths)};
    auto isDepth = [&harness, &road](std::size_t depth) {
        return [&harness, &road, depth](HWND active) {
            const ui::PageState* page = ui::FindPageByWindow(harness.context(), ControlHolder(active));
            return page != nullptr && page->id() == road.depths[depth].dialog;
        };
    };
    std::vector<ModalStep> steps;
    for (std::size_t depth = 0; depth < depths; ++depth) {
        steps.push_back({isDepth(depth), [&, depth](HWND active) {
                             seen.shown[depth] = road.depths[depth].dialog;
                             MakeChange(active, road.depths[depth].change);
                             if (depth + 1 == depths) {
                                 Close(active, depth != cancelled);
                                 return;
                             }
                             seen.beforeOpen[depth + 1] = Current(harness);
                             ClickControl(active, road.depths[depth + 1].opener);
                         }});
    }
    for (std::size_t depth = depths - 1; depth-- > 0;) {
        steps.push_back({isDepth(depth), [&, depth](HWND active) {
                             seen.afterClose[depth + 1] = Current(harness);
                             Close(active, depth != cancelled);
                         }});
    }

    seen.beforeOpen[0] = Current(harness);
    {
        ModalSteps driver(std::move(steps));
        harness.Click(road.depths.front().opener);
        CHECK(driver.finished());
    }
    seen.afterClose[0] = Current(harness);
    return seen;
}

TEST_CASE("a Cancel at any depth of nested dialogs undoes exactly that depth and the ones it opened") {
    for (const Road& road : kRoads) {
        for (std::size_t cancelled = 0; cancelled < road.depths.size(); ++cancelled) {
            CAPTURE(road.name);
            CAPTURE(cancelled);
            PageHarness harness(L"nested cancel");
            REQUIRE(harness.ready());
            const std::uint16_t pages[] = {road.page};
            REQUIRE(harness.OpenSheet(pages) != nullptr);
            road.prepare(harness);
            const Seen seen = Walk(harness, road, cancelled);

            for (std::size_t depth = 0; depth < road.depths.size(); ++depth) {
                CAPTURE(depth);
                CHECK(seen.shown[depth] == road.depths[depth].dialog);
                // A depth closed with OK hands on what was changed in it.
                if (depth != cancelled && road.depths[depth].change.kind != Change::None)
                    CHECK(seen.afterClose[depth] != seen.beforeOpen[depth]);
            }
            // The cancelled depth leaves the settings as they were when it opened.
            CHECK(seen.afterClose[cancelled] == seen.beforeOpen[cancelled]);
        }
    }
}

}  // namespace
}  // namespace kelm::test
