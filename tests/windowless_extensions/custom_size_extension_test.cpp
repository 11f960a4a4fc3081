// The inch-exact custom paper size: the DEVMODE's tenths of a millimetre and the numeric controls
// of the custom-size input follow kdmPaperINCHLength and kdmPaperINCHWidth while the custom paper
// is edited in inches.
#include <doctest/doctest.h>

#include <windows.h>

#include <vector>

#include "extensions_fixture.h"
#include "kelm/model_ids.h"
#include "model/devmode/public_fields.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/item_access.h"
#include "settings/extensions/extension_events.h"
#include "settings/merge/public_fields.h"
#include "settings/paper/option_actions.h"

namespace kelm::test {
namespace {

constexpr std::uint32_t kInches = 1;       // kdmDspUnit
constexpr std::uint32_t kMillimetres = 0;  // kdmDspUnit
constexpr std::uint32_t kEditsPaper = 1;   // wdmInputFreeSizeType

// Sets up the state in which the inch items are in force: the custom paper selected, its size
// being edited, and inches as the unit. A test can then change one of these and see the row stand
// back.
struct InchFixture : WindowlessContext {
    InchFixture() {
        SetItemValue(context, Item::dmPaperSize, DMPAPER_USER);
        SetItemValue(context, Item::wdmInputFreeSizeType, kEditsPaper);
        SetItemValue(context, Item::kdmDspUnit, kInches);
    }
    // Zeroed bytes large enough for the public DEVMODE fields. The vector is spelled out with
    // parentheses because a braced size would make a vector holding that one number.
    std::vector<std::uint8_t> devmode = std::vector<std::uint8_t>(sizeof(DEVMODEW));

    std::uint32_t InchLength() const { return GetItemValue(context, Item::kdmPaperINCHLength); }
    std::uint32_t InchWidth() const { return GetItemValue(context, Item::kdmPaperINCHWidth); }
};

TEST_CASE_FIXTURE(InchFixture, "8.50 x 11.00 inches are 2159 x 2794 tenths of a millimetre, and back") {
    // The inch items hold hundredths of an inch. 1100 is 11.00 inches, and 11 x 254 tenths of a
    // millimetre gives 2794; 850 gives 8.5 x 254 = 2159.
    SetItemValue(context, Item::kdmPaperINCHLength, 1100);
    SetItemValue(context, Item::kdmPaperINCHWidth, 850);
    CustomSizeEvent written{.devmode = devmode};
    BroadcastPageEvent(context, PaperEvent::CustomSizeWritten, &written);
    CHECK(written.answer == 1);
    CHECK(PublicField::PaperLength.Get(devmode) == 2794);
    CHECK(PublicField::PaperWidth.Get(devmode) == 2159);

    // Clears the items so that the values checked next can only come back from the DEVMODE: 2794 x
    // 100 / 254 is 1100 again.
    SetItemValue(context, Item::kdmPaperINCHLength, 0);
    SetItemValue(context, Item::kdmPaperINCHWidth, 0);
    UserPaperSizeNotice taken{devmode};
    BroadcastPageEvent(context, MergeEvent::UserPaperSizeTaken, &taken);
    CHECK(InchLength() == 1100);
    CHECK(InchWidth() == 850);
}

TEST_CASE_FIXTURE(InchFixture, "outside inch mode the DEVMODE and the inch items stay as they are") {
    // Only the unit differs from the fixture's state, so it alone must keep the row from
    // answering.
    SetItemValue(context, Item::kdmDspUnit, kMillimetres);
    SetItemValue(context, Item::kdmPaperINCHLength, 1100);
    // A length that no conversion of 1100 would give, so a write to the DEVMODE would show as
    // 2794.
    PublicField::PaperLength.Set(devmode, 1234);
    CustomSizeEvent written{.devmode = devmode};
    BroadcastPageEvent(context, PaperEvent::CustomSizeWritten, &written);
    CHECK(written.answer == 0);
    CHECK(PublicField::PaperLength.Get(devmode) == 1234);
    // Were the size taken in this mode, 1234 tenths of a millimetre would turn the item into about
    // 486 in place of 1100.
    UserPaperSizeNotice taken{devmode};
    BroadcastPageEvent(context, MergeEvent::UserPaperSizeTaken, &taken);
    CHECK(InchLength() == 1100);

    const ControlRecord lengthEdit = ControlWithId(2682);
    NumericControlValue typed{&lengthEdit, 777};
    BroadcastPageEvent(context, ExtensionEvent::NumericTyped, &typed);
    CHECK(InchLength() == 1100);
}

TEST_CASE_FIXTURE(InchFixture, "the length and width controls show and take the inch items") {
    const ControlRecord lengthEdit = ControlWithId(2683);
    const ControlRecord widthEdit = ControlWithId(2691);
    const ControlRecord lengthSpin = ControlWithId(2686);
    const ControlRecord widthSpin = ControlWithId(2692);
    const ControlRecord other = ControlWithId(2697);

    // Typed and spun values are already in hundredths of an inch and go into the items unchanged:
    // 1169 is 11.69 inches, 827 is 8.27.
    NumericControlValue typed{&lengthEdit, 1169};
    BroadcastPageEvent(context, ExtensionEvent::NumericTyped, &typed);
    NumericControlValue moved{&widthSpin, 827};
    BroadcastPageEvent(context, ExtensionEvent::SpinMoved, &moved);
    CHECK(InchLength() == 1169);
    CHECK(InchWidth() == 827);

    // An event counts only for the controls of its own kind. A typed value that names the length's
    // spin control, or a control unrelated to the size, must be ignored, so neither 5 may replace
    // the 1169 from above.
    NumericControlValue spinOnEdit{&lengthSpin, 5};
    BroadcastPageEvent(context, ExtensionEvent::NumericTyped, &spinOnEdit);
    NumericControlValue otherTyped{&other, 5};
    BroadcastPageEvent(context, ExtensionEvent::NumericTyped, &otherTyped);
    CHECK(InchLength() == 1169);

    // Here the value is an output: it goes in as 0 and comes back as the width that the spin
    // control set earlier.
    NumericControlValue shown{&widthEdit, 0};
    BroadcastPageEvent(context, ExtensionEvent::NumericShown, &shown);
    CHECK(shown.value == 827);

    // 10200 / 1200 inch: 8.50 inches.
    NumericControlValue set{&widthEdit, 10200};
    // Unlike a typed value, a set one comes in 1200ths of an inch and has to be converted: 10200 x
    // 100 / 1200 = 850.
    BroadcastPageEvent(context, ExtensionEvent::NumericSet, &set);
    CHECK(InchWidth() == 850);
}

TEST_CASE_FIXTURE(InchFixture, "a resolved conflict recomputes the inch items from the custom paper's size") {
    // The custom paper's own size is in 1200ths of an inch as well, so 13200 becomes 1100 and
    // 10200 becomes 850. The event carries no data; the row reads these items itself.
    SetItemValue(context, Item::kdmPaperFreeSizeLength, 13200);
    SetItemValue(context, Item::kdmPaperFreeSizeWidth, 10200);
    BroadcastPageEvent(context, ExtensionEvent::ConflictResolved);
    CHECK(InchLength() == 1100);
    CHECK(InchWidth() == 850);
}

}  // namespace
}  // namespace kelm::test
