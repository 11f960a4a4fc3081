// Checking stored values against the options and rules of a description, and their repair.
#include <doctest/doctest.h>

#include "settings/validation/value_validation.h"
#include "test_library_traits.h"
#include "validation_fixture.h"

namespace kelm::test {
namespace {

// Tests how a stored value is judged by its option and rules, and how the stored item is then
// repaired. CheckItemValue gives the detailed verdict and CheckItemValueOffered a result without a
// write, while ValidateItemValue may overwrite the item. For that reason the repair tests store a
// value, pass the same value in and read the item back. N-up layouts also depend on the N-up
// switch, the N-up kind and the orientation, which are set in the context beforehand. Rules made
// by RuleValue hold until dmCopies leaves 0.
constexpr std::uint32_t kTwoInOnePortrait = 1;
constexpr std::uint32_t kTwoInOneLandscape = 3;
constexpr std::uint32_t kNineInOneLayout = 65;
constexpr std::uint32_t kPortrait = 1;
constexpr std::uint32_t kLandscape = 2;

std::uint32_t Kind(NupKind kind) { return static_cast<std::uint32_t>(kind); }

TEST_CASE("N-up layouts are sorted into their kinds") {
    struct Case {
        std::uint32_t layout;
        NupKind kind;
        std::uint32_t pages;
    };
    // Layout 35 lies between 33 and 38, both four-page layouts, yet has no kind, so a range
    // comparison alone would misplace it. Among these cases only layout 3 reports two pages; the
    // others, including those without a kind, report 1.
    const Case cases[] = {
        {1, NupKind::TwoInOne, 1},       {2, NupKind::TwoInOne, 1},    {3, NupKind::TwoInOne, 2},
        {33, NupKind::FourInOne, 1},     {38, NupKind::FourInOne, 1},  {35, NupKind::None, 1},
        {65, NupKind::NineInOne, 1},     {70, NupKind::NineInOne, 1},  {97, NupKind::SixteenInOne, 1},
        {102, NupKind::SixteenInOne, 1}, {0x8001, NupKind::Poster, 1}, {0x8003, NupKind::Poster, 1},
        {0x8004, NupKind::None, 1},      {0, NupKind::None, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.layout);
        // Starting from 0, which no case expects, shows that the page count is written even when
        // the kind is None.
        std::uint32_t pages = 0;
        CHECK(ClassifyNupValue(c.layout, &pages) == c.kind);
        CHECK(pages == c.pages);
        // The page count is optional, and leaving it out must not change the kind.
        CHECK(ClassifyNupValue(c.layout) == c.kind);
    }
}

// Offers layouts 1, 3 and 65 with the first as the default, and an N-up switch that is off by
// default. Tests that need the kind brought in line must turn the switch on themselves.
struct NupDatabase : ValidationDatabase {
    NupDatabase() {
        AddStoredList(Item::kdmNUPType, {kTwoInOnePortrait, kTwoInOneLandscape, kNineInOneLayout});
        AddBoolean(Item::kdmFuncSelectNup);
    }
};

TEST_CASE("an N-up layout brings the N-up kind in line while N-up is on") {
    NupDatabase db;
    PrinterContext context = MakeContextWith(&db.builder.database());
    // doctest runs the body again from the top for each SUBCASE, so each one starts with a new
    // context and the switch on.
    SetItemValue(context, Item::kdmFuncSelectNup, 1);

    SUBCASE("a nine-page layout under a four-page kind") {
        // Layout 65 is a nine-page one, so the kind moves from four to nine: the kind follows the
        // layout here, and not the reverse.
        SetItemValue(context, Item::kdmNUPPOSTKind, Kind(NupKind::FourInOne));
        CHECK(ValidateItemValue(context, Item::kdmNUPType, kNineInOneLayout) == ValidationResult::Accepted);
        CHECK(GetItemValue(context, Item::kdmNUPPOSTKind) == Kind(NupKind::NineInOne));
    }
    SUBCASE("a two-page layout under a sixteen-page kind takes the orientation's layout") {
        for (std::uint32_t orientation : {kPortrait, kLandscape}) {
            // Kind and layout are set again on each pass because validation rewrites them. In
            // portrait layout 1 stays 1; in landscape the same 1 becomes 3, and both times the
            // kind drops from sixteen to two pages.
            SetItemValue(context, Item::dmOrientation, orientation);
            SetItemValue(context, Item::kdmNUPPOSTKind, Kind(NupKind::SixteenInOne));
            SetItemValue(context, Item::kdmNUPType, kTwoInOnePortrait);
            ValidateItemValue(context, Item::kdmNUPType, kTwoInOnePortrait);
            CHECK(GetItemValue(context, Item::kdmNUPPOSTKind) == Kind(NupKind::TwoInOne));
            CHECK(GetItemValue(context, Item::kdmNUPType) ==
                  (orientation == kPortrait ? kTwoInOnePortrait : kTwoInOneLandscape));
        }
    }
    SUBCASE("nothing changes while N-up is off, or for a kind that is no layout's") {
        // This is the mismatch that the first subcase corrects, so the unchanged kind is due to
        // the switch alone.
        SetItemValue(context, Item::kdmNUPPOSTKind, Kind(NupKind::FourInOne));
        SetItemValue(context, Item::kdmFuncSelectNup, 0);
        ValidateItemValue(context, Item::kdmNUPType, kNineInOneLayout);
        CHECK(GetItemValue(context, Item::kdmNUPPOSTKind) == Kind(NupKind::FourInOne));
        SetItemValue(context, Item::kdmFuncSelectNup, 1);
        // The switch is on again, yet a kind of None is not replaced by the layout's nine-page
        // kind.
        SetItemValue(context, Item::kdmNUPPOSTKind, Kind(NupKind::None));
        ValidateItemValue(context, Item::kdmNUPType, kNineInOneLayout);
        CHECK(GetItemValue(context, Item::kdmNUPPOSTKind) == Kind(NupKind::None));
    }
}

TEST_CASE("a hidden two-page layout is rewritten for the orientation") {
    NupDatabase db;
    db.RuleValue(Item::kdmNUPType, kTwoInOneLandscape, true);
    PrinterContext context = MakeContextWith(&db.builder.database());
    SetItemValue(context, Item::kdmFuncSelectNup, 1);
    // The kind already agrees with the layout, so the rewrite from 3 to 1 comes from the hiding
    // rule and not from a kind mismatch.
    SetItemValue(context, Item::kdmNUPPOSTKind, Kind(NupKind::TwoInOne));
    SetItemValue(context, Item::dmOrientation, kPortrait);
    SetItemValue(context, Item::kdmNUPType, kTwoInOneLandscape);
    ValidateItemValue(context, Item::kdmNUPType, kTwoInOneLandscape);
    CHECK(GetItemValue(context, Item::kdmNUPType) == kTwoInOnePortrait);
}

TEST_CASE("a hidden finishing type is refused only while its switch is on") {
    constexpr std::uint32_t kShown = 1;
    constexpr std::uint32_t kHidden = 2;
    ValidationDatabase db;
    // The default index is 0, so kShown is the value that a refused one falls back to.
    db.AddStoredList(Item::kdmDuplexType, {kShown, kHidden});
    db.AddBoolean(Item::kdmFuncSelectDuplex);
    db.RuleValue(Item::kdmDuplexType, kHidden, true);
    PrinterContext context = MakeContextWith(&db.builder.database());
    SetItemValue(context, Item::kdmDuplexType, kHidden);

    // The switch is still 0, so the hidden 2 stays. This call has to come first: once the switch
    // is on, the same call resets the item to 1 and no hidden value is left to test.
    ValidateItemValue(context, Item::kdmDuplexType, kHidden);
    CHECK(GetItemValue(context, Item::kdmDuplexType) == kHidden);

    SetItemValue(context, Item::kdmFuncSelectDuplex, 1);
    ValidateItemValue(context, Item::kdmDuplexType, kHidden);
    CHECK(GetItemValue(context, Item::kdmDuplexType) == kShown);
}

TEST_CASE("a disabled value is kept, a hidden or foreign one takes the default") {
    constexpr std::uint32_t kMonochrome = 1;
    constexpr std::uint32_t kColor = 2;
    struct Case {
        const char* name;
        bool hide;
        std::uint32_t value;
        std::uint32_t expected;
        ValueCheck check;
    };
    // Colour 2 is in the list in all three cases. A disabling rule leaves it stored, a hiding rule
    // replaces it with the default 1, and 7 is refused without any rule because the map has no id
    // for it.
    const Case cases[] = {
        {"disabled", false, kColor, kColor, ValueCheck::Disabled},
        {"hidden", true, kColor, kMonochrome, ValueCheck::Hidden},
        {"unknown to the map", false, 7, kMonochrome, ValueCheck::NotOffered},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // The hide flag is built into the rule record, so each case needs its own database.
        ValidationDatabase db;
        db.AddStoredList(Item::dmColor, {kMonochrome, kColor});
        db.RuleValue(Item::dmColor, kColor, c.hide);
        PrinterContext context = MakeContextWith(&db.builder.database());
        const ItemRow* row = FindItemRow(context, Item::dmColor);
        CHECK(CheckItemValue(context, row, Item::dmColor, c.value, FindOptionNode(context, Item::dmColor)) ==
              c.check);
        SetItemValue(context, Item::dmColor, c.value);
        // Accepted is returned even when the stored value was replaced. It says that the item was
        // handled, not that the value passed, so callers must read the item to see what is in
        // force.
        CHECK(ValidateItemValue(context, Item::dmColor, c.value) == ValidationResult::Accepted);
        CHECK(GetItemValue(context, Item::dmColor) == c.expected);

        SetItemValue(context, Item::dmCopies, 1);  // the rule no longer holds
        // Asks for kColor rather than c.value, since 7 stays foreign whatever the rule says. With
        // dmCopies at 1, neither the hiding nor the disabling condition holds.
        CHECK(CheckItemValue(context, row, Item::dmColor, kColor, FindOptionNode(context, Item::dmColor)) ==
              ValueCheck::Offered);
    }
}

TEST_CASE("a preset number the description does not offer keeps its own rule") {
    struct Case {
        std::int32_t value;
        std::int32_t expected;
    };
    // The list offers only 0 and 1, yet 118, 120, 127 and -1 are kept, while -5 and -128 become 0.
    // The number must be judged as signed: taken as unsigned, -5 would be a huge positive value.
    const Case cases[] = {{120, 120}, {118, 118}, {-1, -1}, {-5, 0}, {-128, 0}, {127, 127}};
    ValidationDatabase db;
    db.AddStoredList(Item::kdmPresetNo, {0, 1});
    PrinterContext context = MakeContextWith(&db.builder.database());
    for (const Case& c : cases) {
        CAPTURE(c.value);
        SetItemValue(context, Item::kdmPresetNo, static_cast<std::uint32_t>(c.value));
        CHECK(ValidateItemValue(context, Item::kdmPresetNo, static_cast<std::uint32_t>(c.value)) ==
              ValidationResult::Accepted);
        // A kept -1 has to come back with all 32 bits set, or the signed comparison fails.
        CHECK(static_cast<std::int32_t>(GetItemValue(context, Item::kdmPresetNo)) == c.expected);
    }
}

TEST_CASE("a rejected zoom is clamped after a shared-settings request, else reset") {
    constexpr std::int32_t kMinimum = 25;
    constexpr std::int32_t kMaximum = 400;
    constexpr std::int32_t kDefault = 100;
    struct Case {
        std::uint32_t flags;
        std::uint32_t value;
        std::uint32_t expected;
    };
    // With the shared-settings flag 5000 goes to the nearer bound 400 and 10 to 25; without it
    // both go to the default 100. The last row, 250, lies in range and is left alone.
    const Case cases[] = {
        {TakeInFlag::SharedSettings, 5000, kMaximum},
        {TakeInFlag::SharedSettings, 10, kMinimum},
        {0, 5000, kDefault},
        {0, 10, kDefault},
        {0, 250, 250},
    };
    ValidationDatabase db;
    db.AddNumeric(Item::kdmScaleH, kMinimum, kMaximum, kDefault);
    // Default index 1 makes 2 the default, which the last check expects in place of 9.
    db.AddStoredList(Item::kdmDuplexType, {1, 2}, 1);
    PrinterContext context = MakeContextWith(&db.builder.database());
    for (const Case& c : cases) {
        CAPTURE(c.flags);
        CAPTURE(c.value);
        // The flags belong to the context and stay set between calls, so each case has to assign
        // them, including 0.
        context.work.takeInFlags = c.flags;
        SetItemValue(context, Item::kdmScaleH, c.value);
        ValidateItemValue(context, Item::kdmScaleH, c.value);
        CHECK(GetItemValue(context, Item::kdmScaleH) == c.expected);
    }
    // Other items are reset to their default whatever the flags.
    context.work.takeInFlags = TakeInFlag::SharedSettings;
    SetItemValue(context, Item::kdmDuplexType, 9);
    ValidateItemValue(context, Item::kdmDuplexType, 9);
    CHECK(GetItemValue(context, Item::kdmDuplexType) == 2);
}

TEST_CASE("value checks by option type") {
    ValidationDatabase db;
    db.AddBoolean(Item::kdmFuncSelectDuplex);
    db.AddNumeric(Item::kdmScaleH, 25, 400, 100);
    // Lists without values: a value the map knows is offered, an unmapped item offers nothing.
    db.builder.AddOption(
        {.symbol = SymbolOf(Item::dmOrientation), .item = Item::dmOrientation, .type = UiType::PickOne});
    db.builder.AddOption(
        {.symbol = SymbolOf(Item::kdmPresetNo), .item = Item::kdmPresetNo, .type = UiType::PickOne});
    db.builder.AddOption({.symbol = SymbolOf(Item::dmColor), .item = Item::dmColor, .type = UiType::String});
    PrinterContext context = MakeContextWith(&db.builder.database());
    struct Case {
        ItemId item;
        std::uint32_t value;
        bool offered;
    };
    // Numeric bounds are inclusive: 25 passes as the minimum, and 401 fails as the first value
    // above 400. A Boolean takes 1 but not 2.
    const Case cases[] = {
        {Item::kdmFuncSelectDuplex, 1, true}, {Item::kdmFuncSelectDuplex, 2, false},
        {Item::kdmScaleH, 25, true},          {Item::kdmScaleH, 401, false},
        {Item::dmOrientation, 2, true},       {Item::dmOrientation, 3, false},
        {Item::kdmPresetNo, 0, false},        {Item::dmColor, 99, true},  // a string cannot be checked
        {Item::kdmStapleType, 99, true},                                  // no option: nothing to check
    };
    for (const Case& c : cases) {
        CAPTURE(c.item);
        CAPTURE(c.value);
        const ItemRow* row = FindItemRow(context, c.item);
        const auto check = CheckItemValue(context, row, c.item, c.value, FindOptionNode(context, c.item));
        CHECK((check == ValueCheck::Offered) == c.offered);
        // The shorter call takes no option node, and its answer must agree with the detailed check
        // for every row of the table.
        CHECK(IsValueOffered(context, row, c.item, c.value) == c.offered);
    }
}

TEST_CASE("items outside the description are answered without a change") {
    ValidationDatabase db;
    db.AddStoredList(Item::dmColor, {1});
    db.builder.AddOption(
        {.symbol = SymbolOf(Item::dmDuplex), .item = Item::dmDuplex, .type = UiType::TypeUnknown});
    PrinterContext context = MakeContextWith(&db.builder.database());
    // Colour 2 is not in the list {1}. It is stored so that the end of the case can show that no
    // call reset it.
    SetItemValue(context, Item::dmColor, 2);
    SetItemValue(context, Item::kdmGammaC, 77);

    // NotDescribed is for items without a description symbol, such as kdmGammaC, and for id 0,
    // which is no item. NoOption is for an item that descriptions can name but this database gives
    // no usable option.
    CHECK(ValidateItemValue(context, Item::kdmGammaC, 77) == ValidationResult::NotDescribed);
    CHECK(ValidateItemValue(context, 0, 0) == ValidationResult::NotDescribed);
    CHECK(ValidateItemValue(context, Item::dmYResolution, 0) == ValidationResult::NoOption);
    // dmDuplex does have an option record, but one of type TypeUnknown counts as no option.
    CHECK(CheckItemValueOffered(context, Item::dmDuplex, 1) == ValidationResult::NoOption);
    // Only the verdict is wanted here. ValidateItemValue would replace this foreign 2 with the
    // list's default 1.
    CHECK(CheckItemValueOffered(context, Item::dmColor, 2) == ValidationResult::NotOffered);
    CHECK(CheckItemValueOffered(context, Item::dmColor, 1) == ValidationResult::Accepted);
    CHECK(GetItemValue(context, Item::kdmGammaC) == 77);
    CHECK(GetItemValue(context, Item::dmColor) == 2);
}

TEST_CASE("the libraries without a sheet keep the quality macro 160 and the colour mode 255") {
    constexpr std::uint32_t kQualityMacro = 160;
    constexpr std::uint32_t kQualityColorMode = 255;
    ValidationDatabase db;
    db.AddStoredList(Item::kdmUserPrintMacro, {32, 33});
    db.AddStoredList(Item::kdmColorMode, {0, 1});
    PrinterContext context = MakeContextWith(&db.builder.database());
    // Looks up the row and the option on each call, so the same question can be asked before and
    // after the library traits change.
    const auto check = [&](ItemId item, std::uint32_t value) {
        return CheckItemValue(context, FindItemRow(context, item), item, value,
                              FindOptionNode(context, item));
    };

    // With the default traits 160 is an ordinary foreign value, and validation resets it to 32,
    // the first entry of the list. These checks have to run before the traits are replaced below.
    CHECK(check(Item::kdmUserPrintMacro, kQualityMacro) == ValueCheck::NotOffered);
    SetItemValue(context, Item::kdmUserPrintMacro, kQualityMacro);
    ValidateItemValue(context, Item::kdmUserPrintMacro, kQualityMacro);
    CHECK(GetItemValue(context, Item::kdmUserPrintMacro) == 32);

    LibraryTraits traits;
    traits.offersQualityMacroValues = true;
    // From here to the end of the case the checks run with the changed traits; the database and
    // the context stay as they were.
    ScopedLibraryTraits scoped(traits);
    CHECK(check(Item::kdmUserPrintMacro, kQualityMacro) == ValueCheck::Offered);
    CHECK(check(Item::kdmColorMode, kQualityColorMode) == ValueCheck::Offered);
    // Each extra value belongs to one item: 160 to the print macro and 255 to the colour mode.
    // Swapped, both are refused as before.
    CHECK(check(Item::kdmUserPrintMacro, kQualityColorMode) == ValueCheck::NotOffered);
    CHECK(check(Item::kdmColorMode, kQualityMacro) == ValueCheck::NotOffered);
    SetItemValue(context, Item::kdmUserPrintMacro, kQualityMacro);
    // The same 160 that was reset to 32 above now stays stored.
    ValidateItemValue(context, Item::kdmUserPrintMacro, kQualityMacro);
    CHECK(GetItemValue(context, Item::kdmUserPrintMacro) == kQualityMacro);
}

}  // namespace
}  // namespace kelm::test
