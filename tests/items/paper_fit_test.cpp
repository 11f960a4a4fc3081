// The standard paper follows the market settings, and the output paper follows kdmOutPaperSize.
#include <doctest/doctest.h>
#include <windows.h>

#include "context_fixture.h"
#include "kelm/model_ids.h"
#include "model/items/paper_fit.h"

namespace kelm::test {
namespace {

// The rule is that driver type and locale must both be 1, and a market switch of 1 then reverses
// the answer. So 1, 1, 0 gives Letter and 1, 1, 1 gives A4, while 0, 0, 1 turns A4 into Letter.
TEST_CASE("Letter is standard for an export driver with a locale, unless the market switch turns it") {
    struct Case {
        std::uint32_t driverType, locale, marketSwitch;
        bool letter;
    };
    for (const Case& c :
         {Case{0, 0, 0, false}, Case{1, 0, 0, false}, Case{0, 1, 0, false}, Case{1, 1, 0, true},
          Case{1, 1, 1, false}, Case{0, 0, 1, true}, Case{1, 0, 1, true}}) {
        CAPTURE(c.driverType);
        CAPTURE(c.locale);
        CAPTURE(c.marketSwitch);
        // A new context for each row keeps the settings of one case out of the next.
        PrinterContext context = MakeContext();
        SetItemValue(context, Item::kdmDriverType, c.driverType);
        SetItemValue(context, Item::kdmLocaleID, c.locale);
        SetItemValue(context, Item::kdmHiddenFunc16, c.marketSwitch);
        CHECK(IsLetterStandard(context) == c.letter);
        CHECK(GetStandardPaperSize(context) == (c.letter ? DMPAPER_LETTER : DMPAPER_A4));
    }
}

TEST_CASE("the output paper is the document's, the standard paper, or the output size itself") {
    PrinterContext context = MakeContext();
    // The document stays on A3 throughout, so a result other than A3 cannot have come from it.
    SetItemValue(context, Item::dmPaperSize, DMPAPER_A3);
    SetItemValue(context, Item::kdmOutPaperSize, OutputPaper::SameAsInput);
    CHECK(GetEffectiveOutputPaperSize(context) == DMPAPER_A3);
    SetItemValue(context, Item::kdmOutPaperSize, OutputPaper::StandardPaper1);
    // Driver type, locale and switch are still 0 here, which makes A4 the standard paper.
    CHECK(GetEffectiveOutputPaperSize(context) == DMPAPER_A4);
    // The switch changes the standard paper to Letter, so the next check shows that it is worked
    // out at the time of the call.
    SetItemValue(context, Item::kdmHiddenFunc16, 1);
    SetItemValue(context, Item::kdmOutPaperSize, OutputPaper::StandardPaper2);
    CHECK(GetEffectiveOutputPaperSize(context) == DMPAPER_LETTER);
    // A size that is none of the special choices is returned as it is.
    SetItemValue(context, Item::kdmOutPaperSize, DMPAPER_B4);
    CHECK(GetEffectiveOutputPaperSize(context) == DMPAPER_B4);
}

}  // namespace
}  // namespace kelm::test
