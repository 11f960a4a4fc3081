// The settings summary: the lines its rules show, the continuation mark of a long summary and the
// text kept while the settings stay as they are.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "page_harness.h"
#include "pages/summary/summary_rules.h"

namespace kelm::test {
namespace {

constexpr std::uint16_t kStatusList = 2248;
// The room of the summary's text in characters. The test of the long summary expects a text that
// nearly fills it and does not pass it.
constexpr std::size_t kSummaryChars = 10240;
constexpr std::uint16_t kTextEditType = 61;

// GetWindowTextLengthW leaves out the terminator, hence the one extra character. The second resize
// cuts the string to the count really copied, which drops the terminator again; an empty control
// gives an empty string.
std::wstring ShownText(PageHarness& harness) {
    HWND list = harness.control(kStatusList);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(list)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(list, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The tests change items directly in the context, so the control has to paint before its text is
// read. RDW_INVALIDATE marks the window as needing paint and RDW_UPDATENOW has it painted before
// the call returns; without the first flag the second could find nothing to do. The pump then
// handles what is still queued.
void Repaint(PageHarness& harness) {
    RedrawWindow(harness.control(kStatusList), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    harness.Pump();
}

// Counts the breaks and adds one, so "a\r\nb" gives 2 and an empty text gives 1. A break after the
// last line would count as one line more, which lets the totals below notice it.
std::size_t CountLines(const std::wstring& text) {
    std::size_t lines = 1;
    // The step of 2 moves past the pair just found; without it the search would find the same
    // break for ever.
    for (std::size_t at = text.find(L"\r\n"); at != std::wstring::npos; at = text.find(L"\r\n", at + 2))
        ++lines;
    return lines;
}

TEST_CASE("the summary dialog lists the quality settings, the bold-text line only on the systems it serves") {
    PageHarness harness(L"summary");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    // Set before the page opens, so that the first text is already made for system kind 2, the one
    // whose summary has the bold-text line.
    SetItemValue(context, Item::KLX_kdmOSKind, 2);
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_DIALOG_STATUS) != nullptr);
    Repaint(harness);
    std::wstring text = ShownText(harness);
    // Each character is narrowed by itself, as the string serves just the message of a failed
    // check.
    INFO(std::string(text.begin(), text.end()));
    CHECK(text.starts_with(L"Resolution: 600"));
    CHECK(CountLines(text) == 26);
    CHECK(text.find(L"Bold Text Enhancement: ") != std::wstring::npos);
    // The last line has no break after it.
    CHECK(text.find(L"Contrast: ", text.rfind(L"\r\n")) != std::wstring::npos);

    // The page stays open and the same control is repainted for both kinds. One line fewer than
    // before, 25 against 26, means that the bold-text line went and nothing else did.
    for (const std::uint32_t system : {0u, 3u}) {
        CAPTURE(system);
        SetItemValue(context, Item::KLX_kdmOSKind, system);
        Repaint(harness);
        text = ShownText(harness);
        CHECK(CountLines(text) == 25);
        CHECK(text.find(L"Bold Text Enhancement: ") == std::wstring::npos);
        // The line before it ends as every line does, and the next one follows at once.
        const std::size_t black = text.find(L"Print Text in Black: ");
        REQUIRE(black != std::wstring::npos);
        // Both searches start at the black-text line. The left one finds the break directly before
        // "Image Print: ", the right one the first break of all. If the hidden line left an empty
        // line behind, the text would run "\r\n\r\nImage Print: " and the left position would be 2
        // higher.
        CHECK(text.find(L"\r\nImage Print: ", black) == text.find(L"\r\n", black));
    }
}

// The edit control's modified mark serves as the probe: the test sets it by hand and sees after a
// repaint whether the text was written again.
TEST_CASE("a repaint with the settings unchanged leaves the summary's text alone") {
    PageHarness harness(L"summary kept");
    REQUIRE(harness.ready());
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_DIALOG_STATUS) != nullptr);
    // This first paint fills in the text, so that the next one has nothing new to show.
    Repaint(harness);
    HWND list = harness.control(kStatusList);
    // Setting a window's text clears its modified mark.
    SendMessageW(list, EM_SETMODIFY, TRUE, 0);
    Repaint(harness);
    // The mark is still set, so the second paint did not write the text, not even with the same
    // content.
    CHECK(SendMessageW(list, EM_GETMODIFY, 0, 0) != 0);

    const std::wstring before = ShownText(harness);
    // The opposite case: a changed item must make the next paint write the text anew, which the
    // cleared mark and the new brightness line both show.
    SetItemValue(harness.context(), Item::kdmBrightness, 7);
    Repaint(harness);
    CHECK(SendMessageW(list, EM_GETMODIFY, 0, 0) == 0);
    CHECK(ShownText(harness) != before);
    CHECK(ShownText(harness).find(L"Brightness: 7") != std::wstring::npos);
}

TEST_CASE("a summary too long for its room ends with the continuation mark") {
    PageHarness harness(L"summary long");
    REQUIRE(harness.ready());
    // With 2000 entries the room of 10240 characters overflows once a line averages 6 characters
    // with its break, since 2000 x 6 = 12000. The record further down is given the address of the
    // list, so both objects are static and outlive the harness.
    static const std::vector<SummaryEntry> entries(2000, SummaryEntry{1114, 0, Symbol::KLX_kdmBrightness});
    static const ControlExtra list{SummaryList{entries}};
    FixturePage page;
    page.dialogId = Dialog::KLX_IDD_DIALOG_STATUS;
    // The control takes the same number as the summary's own list, so ShownText and Repaint find
    // it without change.
    page.controls.push_back(FixtureControl{.record = MakeRecord(kStatusList, kTextEditType, 0, &list),
                                           .windowClass = L"EDIT",
                                           .style = ES_MULTILINE | ES_READONLY | WS_VSCROLL,
                                           .box = {4, 4, 200, 140}});
    // The page must be added before OpenPage, which asks for it by the dialog number it shares
    // with the summary dialog.
    REQUIRE(harness.AddFixturePage(page) != 0);
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_DIALOG_STATUS) != nullptr);
    Repaint(harness);
    const std::wstring text = ShownText(harness);
    // The mark stands on a line of its own: a break, five middle dots and "etc", with no break
    // after it.
    CHECK(
        text.ends_with(L"\r\n\u30fb\u30fb\u30fb\u30fb\u30fb"
                       L"etc"));
    // The two bounds allow 9985 to 10240 characters. A text cut far too early fails the first, one
    // that outgrows its room fails the second.
    CHECK(text.size() > kSummaryChars - 256);
    CHECK(text.size() <= kSummaryChars);
}

TEST_CASE("a summary line shows only while the settings of its label hold") {
    // The occurrence counts from zero among the lines that share a label: label 1021 with
    // occurrence 1 is its second line, which shows for stamp kind 2 and not for kind 1.
    struct Case {
        std::uint16_t label;
        std::size_t occurrence;
        std::vector<std::pair<ItemId, std::uint32_t>> settings;
        bool shown;
    };
    // The cases share one context and run in this order, and nothing is reset between them. An
    // item that a case does not name keeps its value from an earlier one: the case with occurrence
    // 2 still has stamp kind 2 from the row above it. A new case should therefore name each item
    // its result depends on.
    const Case cases[] = {
        {1022, 0, {{Item::kdmFuncSelectWaterMark, 1}, {Item::kdmWmKind, 1}}, true},
        {1022, 0, {{Item::kdmFuncSelectWaterMark, 1}, {Item::kdmWmKind, 2}}, false},
        {1022, 0, {{Item::kdmFuncSelectWaterMark, 0}, {Item::kdmWmKind, 1}}, false},
        // The n-th line of a label follows the kind of stamp of its own place.
        {1021, 0, {{Item::kdmFuncSelectWaterMark, 1}, {Item::kdmWmKind, 1}}, true},
        {1021, 1, {{Item::kdmFuncSelectWaterMark, 1}, {Item::kdmWmKind, 1}}, false},
        {1021, 1, {{Item::kdmFuncSelectWaterMark, 1}, {Item::kdmWmKind, 2}}, true},
        {1021, 2, {{Item::kdmFuncSelectWaterMark, 0}}, true},
        {243, 3, {{Item::kdmColorMatching, 0}}, true},
        {243, 3, {{Item::kdmColorMatching, 1}}, false},
        // Both its rules hold a line: the colour matching and the system.
        {1113, 0, {{Item::kdmColorMatching, 1}, {Item::KLX_kdmOSKind, 2}}, true},
        {1113, 0, {{Item::kdmColorMatching, 1}, {Item::KLX_kdmOSKind, 1}}, false},
        {1047, 0, {{Item::kdmFuncSelectMargin, 1}, {Item::kdmShiftDir, 3}}, true},
        {1047, 0, {{Item::kdmFuncSelectMargin, 1}, {Item::kdmShiftDir, 2}}, false},
        {13170, 0, {{Item::kdmFuncSelectCopyProtect, 0}}, false},
        {13170, 0, {{Item::kdmFuncSelectCopyProtect, 1}}, true},
        {1148, 0, {{Item::KLX_kdmOSKind, 3}}, false},
        {240, 0, {}, true},
    };
    PageHarness harness(L"summary rules");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    for (const Case& test : cases) {
        CAPTURE(test.label);
        CAPTURE(test.occurrence);
        for (const auto& [item, value] : test.settings)
            SetItemValue(context, item, value);
        // The last argument is the symbol of the line's value. With 0 the line has no tie to a
        // cover dialog's switch, which the next test covers, and the label's own rules decide.
        CHECK(ui::IsSummaryLineShown(context, test.label, test.occurrence, 0) == test.shown);
    }
}

TEST_CASE("a line tied to a cover dialog's switch shows while that dialog's feature is on") {
    constexpr std::uint16_t kTiedLabel = 1145;
    struct Tie {
        std::uint16_t dialog;
        SymbolId symbol;
        ItemId feature;
    };
    // The label is the same for all four ties, so the value symbol alone tells which feature a
    // line follows.
    constexpr Tie kTies[] = {
        {Dialog::KLX_IDD_DIALOG_COVER, Symbol::KLX_kdmFuncSelectCover, Item::kdmFuncSelectCover},
        {Dialog::KLX_IDD_DIALOG_MARK, Symbol::KLX_kdmFuncSelectMark, Item::kdmFuncSelectMark},
        {Dialog::KLX_IDD_DIALOG_BACKCOVER, Symbol::KLX_kdmFuncSelectBack, Item::kdmFuncSelectBack},
        {Dialog::KLX_IDD_DIALOG_REVERSECOVER, Symbol::KLX_kdmFuncSelectReverseCover,
         Item::kdmFuncSelectReverseCover},
    };
    PageHarness harness(L"summary ties");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    for (const Tie& tie : kTies) {
        CAPTURE(tie.dialog);
        // The tied dialog is open while its line is asked about, and is closed at the end of the
        // round before the next one opens.
        REQUIRE(harness.OpenPage(tie.dialog) != nullptr);
        // Off and on are both tried within one opening of the dialog, so the answer has to follow
        // the item's present value and not the one it had when the page opened.
        for (std::uint32_t on : {0u, 1u}) {
            SetItemValue(context, tie.feature, on);
            CHECK(ui::IsSummaryLineShown(context, kTiedLabel, 0, tie.symbol) == (on == 1));
        }
        // A line of another value symbol is left to the other rules.
        CHECK(ui::IsSummaryLineShown(context, kTiedLabel, 0, Symbol::KLX_kdmDstResolutionW));
        harness.Close();
    }
}

}  // namespace
}  // namespace kelm::test
