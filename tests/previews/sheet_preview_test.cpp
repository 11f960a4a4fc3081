// The preview of the basic page shows the sheet as it will print: turned with the document and
// the page layout, with the binding edge, the punch holes and the staples on it.
#include <doctest/doctest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/sheet_work.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/options/option_access.h"
#include "model/rules/rule_queries.h"
#include "page_harness.h"
#include "preview/option_pictures.h"
#include "preview_fixture.h"

namespace kelm::test {
namespace {

// The id of the preview control on the basic page, by which the test finds its state.
constexpr std::uint16_t kPreviewPicture = 2039;
constexpr std::uint32_t kPortrait = 1;  // dmOrientation
constexpr std::uint32_t kLandscape = 2;

// Stored values of the layout, binding, punch and staple items.
constexpr std::uint32_t kTwoUp = 1, kFourUp = 2, kNineUp = 3, kSixteenUp = 4, kPoster = 9;
// An order value belongs to one layout: 1 and 2 are used with 2 up, 33 and 38 with 4 up, and the
// two on the next line with 9 up and 16 up. Another pairing is not covered by the cases.
constexpr std::uint32_t kLeftToRight = 1, kRightToLeft = 2, kRightThenDown = 33, kDownThenLeft = 38;
constexpr std::uint32_t kNineRightThenDown = 65, kSixteenDownThenLeft = 102;
constexpr std::uint32_t kPosterTwoByTwo = 32770, kPosterFourByFour = 32772;
// Booklets are stored in the same item as the binding edge, so a case can have one or the other
// but not both.
constexpr std::uint32_t kBindTop = 1, kBindLeft = 3, kBookletTop = 17, kBookletRight = 18;
constexpr std::uint32_t kFoldedBookletLeft = 22;
constexpr std::uint32_t kPunchLeft = 3, kPunch4Top = 33;
constexpr std::uint32_t kStapleTopLeft = 50, kStapleAngledRight = 33, kStaplesLeft = 67;

constexpr COLORREF kBlack = RGB(0, 0, 0);
// The control's area on the canvas: a portrait sheet lies at (35, 16), a landscape one at (26, 25).
const RECT kArea{10, 10, 110, 90};
// The sheet starts half its size before the middle of the area, (60, 50). A portrait sheet of 50 x
// 69 gives 60 - 25 = 35 and 50 - 34 = 16; a landscape one swaps the halves to give 26 and 25.
// Changing kArea means changing both points.
constexpr POINT kPortraitSheet{35, 16};
constexpr POINT kLandscapeSheet{26, 25};

// Zero in a layout, binding, punch or staple field means that the function is off, so a case names
// only what it turns on.
struct Setting {
    const char* name;
    std::uint32_t orientation;
    std::uint32_t nupKind = 0, nupOrder = 0;
    std::uint32_t binding = 0, punch = 0, staple = 0;
};

struct Mark {
    // Counted from the sheet's corner, so the same mark works wherever the sheet is placed in the
    // area.
    int x, y;  // on the sheet
    COLORREF colour;
};

struct Case {
    Setting setting;
    std::vector<std::uint32_t> pictures;  // the preview's visible picture values, in order
    // This is about the sheet, not the document: 2 up turns the sheet of a portrait document, and
    // a landscape document printed 2 up gets an upright one.
    bool landscapeSheet;
    std::vector<Mark> marks;
};

// Writes all the items for each case, zeros included. The cases share one context, so an item left
// out here would carry over from the case before. The switch of each function is derived from its
// value, which keeps the two in step.
void Apply(PrinterContext& context, const Setting& setting) {
    SetItemValue(context, Item::dmOrientation, setting.orientation);
    SetItemValue(context, Item::kdmFuncSelectNup, setting.nupKind != 0);
    SetItemValue(context, Item::kdmNUPPOSTKind, setting.nupKind);
    SetItemValue(context, Item::kdmNUPType, setting.nupOrder);
    SetItemValue(context, Item::kdmFuncSelectDuplex, setting.binding != 0);
    SetItemValue(context, Item::kdmDuplexType, setting.binding);
    SetItemValue(context, Item::kdmFuncSelectPunch, setting.punch != 0);
    SetItemValue(context, Item::kdmPunchType, setting.punch);
    SetItemValue(context, Item::kdmFuncSelectStaple, setting.staple != 0);
    SetItemValue(context, Item::kdmStapleType, setting.staple);
}

// Walks the value list of the preview's option and keeps the values that are not hidden under the
// current settings. The result has the order of the list, and the test compares that order as
// well.
std::vector<std::uint32_t> VisiblePictures(PrinterContext& context) {
    std::vector<std::uint32_t> shown;
    const OptionNode* node = FindOptionNodeBySymbol(context, Symbol::KLX_IDC_TAB_BMP_PREVIEW);
    REQUIRE(node != nullptr);
    const std::size_t count = GetListValues(context, *node).size();
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint32_t valueId = GetValueEntryId(context, *node, index);
        if (!IsValueHidden(context, node, valueId))
            shown.push_back(valueId);
    }
    return shown;
}

// Makes the list readable in a failure message: {6001, 6432} becomes "shown: 6001 6432".
std::string Listed(const std::vector<std::uint32_t>& pictures) {
    std::string text = "shown:";
    for (std::uint32_t picture : pictures)
        text += " " + std::to_string(picture);
    return text;
}

TEST_CASE("the preview shows the sheet with its layout, binding, holes and staples") {
    PageHarness harness(L"sheet preview");
    REQUIRE(harness.ready());
    // The page is opened once and its state looked up afterwards; the cases then change only the
    // settings in its context.
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_BASIC) != nullptr);
    PrinterContext& context = harness.context();
    ui::PageState* page = ui::FindPageState(context, Dialog::KLX_IDD_BASIC);
    REQUIRE(page != nullptr);
    ui::ControlState* control = ui::FindControlState(*page, kPreviewPicture);
    REQUIRE(control != nullptr);

    // The first picture is the page, and those after it are laid over it. The overlays depend on
    // how the sheet lies: binding on the left is 6432 on an upright sheet and 6442 on a turned
    // one, and punching on the left is 6435 and 6445. A booklet has one picture, with the fold
    // already in it.
    const Case cases[] = {
        {{"portrait", kPortrait}, {6001}, false, {{0, 0, kEdge}, {25, 36, kWhite}}},
        {{"landscape", kLandscape}, {6002}, true, {{0, 0, kEdge}, {67, 49, kEdge}}},
        // Two upright pages lie side by side on a turned sheet; the dot marks the first page.
        {{"2 up, left to right", kPortrait, kTwoUp, kLeftToRight},
         {6003},
         true,
         {{18, 23, kAccent}, {49, 23, kWhite}}},
        {{"2 up, right to left", kPortrait, kTwoUp, kRightToLeft},
         {6006},
         true,
         {{49, 23, kAccent}, {18, 23, kWhite}}},
        {{"2 up, landscape document", kLandscape, kTwoUp, kLeftToRight},
         {6011},
         false,
         {{23, 18, kAccent}, {23, 50, kWhite}}},
        {{"4 up, right then down", kPortrait, kFourUp, kRightThenDown},
         {6004},
         false,
         {{14, 16, kAccent}, {36, 16, kWhite}}},
        {{"4 up, down then left, landscape", kLandscape, kFourUp, kDownThenLeft},
         {6014},
         true,
         {{50, 12, kAccent}, {18, 12, kWhite}}},
        {{"bound on the left", kPortrait, 0, 0, kBindLeft}, {6001, 6432}, false, {{1, 30, kAccent}}},
        {{"bound at the top, landscape", kLandscape, 0, 0, kBindTop},
         {6002, 6441},
         true,
         {{30, 1, kAccent}, {1, 30, kWhite}}},
        {{"9 up, right then down", kPortrait, kNineUp, kNineRightThenDown},
         {6019},
         false,
         {{10, 14, kAccent}, {40, 56, kAccent}, {41, 20, kWhite}}},
        {{"16 up, down then left, landscape", kLandscape, kSixteenUp, kSixteenDownThenLeft},
         {6034},
         true,
         {{58, 9, kAccent}, {58, 42, kAccent}, {62, 20, kWhite}}},
        {{"poster on 2 x 2 sheets", kPortrait, kPoster, kPosterTwoByTwo},
         {6040},
         false,
         {{25, 5, kEdge}, {5, 34, kEdge}, {22, 40, kAccent}, {8, 8, kWhite}}},
        {{"poster on 4 x 4 sheets, landscape", kLandscape, kPoster, kPosterFourByFour},
         {6044},
         true,
         {{17, 5, kEdge}, {5, 25, kEdge}, {30, 30, kAccent}}},
        // A booklet lays two pages on a turned sheet; the fold is its binding.
        {{"booklet bound on the right", kPortrait, 0, 0, kBookletRight},
         {6018},
         true,
         {{34, 10, kAccent}, {18, 25, kAccent}, {49, 25, kWhite}}},
        {{"folded booklet bound on the left", kPortrait, 0, 0, kFoldedBookletLeft},
         {6015},
         true,
         {{49, 25, kAccent}, {18, 25, kWhite}}},
        {{"booklet bound at the top, landscape", kLandscape, 0, 0, kBookletTop},
         {6016},
         false,
         {{10, 34, kAccent}, {25, 50, kAccent}, {25, 18, kWhite}}},
        {{"booklet bound at the top", kPortrait, 0, 0, kBookletTop},
         {6036},
         true,
         {{34, 40, kAccent}, {49, 25, kAccent}, {11, 20, kWhite}}},
        {{"punched on the left", kPortrait, 0, 0, 0, kPunchLeft}, {6001, 6435}, false, {{6, 27, kInk}}},
        {{"4 holes at the top, 2 up", kPortrait, kTwoUp, kLeftToRight, 0, kPunch4Top},
         {6003, 6444},
         true,
         {{27, 6, kInk}}},
        {{"stapled top left", kPortrait, 0, 0, 0, 0, kStapleTopLeft},
         {6001, 6437},
         false,
         {{5, 4, kBlack}, {42, 4, kWhite}}},
        {{"angled staple top right, landscape", kLandscape, 0, 0, 0, 0, kStapleAngledRight},
         {6002, 6448},
         true,
         {{60, 4, kBlack}, {6, 4, kWhite}}},
        {{"everything on a turned sheet", kPortrait, kTwoUp, kLeftToRight, kBindLeft, kPunchLeft,
          kStaplesLeft},
         {6003, 6442, 6445, 6450},
         true,
         {{1, 40, kAccent}, {6, 18, kInk}, {4, 34, kBlack}}},
    };
    for (const Case& test : cases) {
        const std::string name = test.setting.name;
        CAPTURE(name);
        Apply(context, test.setting);
        const std::vector<std::uint32_t> shown = VisiblePictures(context);
        // A mismatch is recorded but does not end the case, so the picture is still painted and
        // can be saved for a look.
        CHECK_MESSAGE(shown == test.pictures, Listed(shown));

        DibCanvas canvas(120, 100);
        // No mark expects red, so a mark on a spot that was not painted fails.
        canvas.Fill(kRed);
        ui::PaintOptionPicture(context, *page, *control, canvas.dc(), &kArea);
        // Widening character by character works because the names are plain ASCII. They become
        // part of a file name, so a new case must avoid characters that Windows forbids there.
        canvas.SaveShot((L"sheet preview " + std::wstring(name.begin(), name.end())).c_str());
        const POINT origin = test.landscapeSheet ? kLandscapeSheet : kPortraitSheet;
        for (const Mark& mark : test.marks) {
            CAPTURE(mark.x);
            CAPTURE(mark.y);
            // For example, the mark (25, 36) on a portrait sheet is read at (60, 52) on the
            // canvas.
            CHECK(canvas.Pixel(origin.x + mark.x, origin.y + mark.y) == mark.colour);
        }
    }
}

}  // namespace
}  // namespace kelm::test
