// The walk over a header template and the value of each option type: literals, branches, the
// templates of each slot, failures, and settings texts that cannot break a PJL line.
#include <doctest/doctest.h>

#include "header_fixture.h"
#include "model/items/item_text.h"

namespace kelm::test {
namespace {

using rendering::RunTemplateRoot;

TEST_CASE("a template writes its literals and the branch that its condition chooses") {
    HeaderFixture fixture;
    const std::int32_t shifted =
        fixture.builder.AddCondition(ItemEquals(Item::kdmShiftDir, Value::IDS_SHIFT_LEFT_UP));
    const std::int32_t branch = fixture.AddList({fixture.TextItem("yes")}, shifted, {fixture.TextItem("no")});
    const std::vector<TemplateItem> items{fixture.TextItem("A\r\n"), fixture.TextItem(""), GroupItem(branch)};

    SetItemValue(fixture.context, Item::kdmShiftDir, 4);
    CHECK(fixture.Text(items) == "A\r\nyes");
    SetItemValue(fixture.context, Item::kdmShiftDir, 0);
    CHECK(fixture.Text(items) == "A\r\nno");
    CHECK(fixture.Text({}) == "");
}

TEST_CASE("a slot's template gives its text, a slot without one is empty, and a missing option fails") {
    HeaderFixture fixture;
    fixture.builder.database().templates[TemplateSlot::JobStart] =
        fixture.AddList({fixture.TextItem("@PJL\r\n")});
    CHECK(RunTemplateRoot(fixture.context, TemplateSlot::JobStart) == "@PJL\r\n");
    CHECK(RunTemplateRoot(fixture.context, TemplateSlot::PageEnd) == "");

    fixture.builder.database().templates[TemplateSlot::JobStart] =
        fixture.AddList({fixture.TextItem("@PJL\r\n"), OptionItem(Symbol::KLX_kdmMediaType)});
    CHECK_FALSE(RunTemplateRoot(fixture.context, TemplateSlot::JobStart).has_value());
}

TEST_CASE("each option type writes its value between the command's prefix and suffix") {
    HeaderFixture fixture;
    fixture.SetSpecialKind(Item::kdmMarginOdd, 0);
    // Kind 4, like a kind that no emitter knows, leaves the value to the type's emitter.
    fixture.SetSpecialKind(Item::kdmMediaType, 4);
    fixture.SetSpecialKind(Item::kdmScaleH, 77);
    fixture.AddOption(
        {.symbol = Symbol::KLX_kdmMediaType, .item = Item::kdmMediaType, .type = UiType::PickOne},
        std::vector{CommandValue(3, "THICK"), CommandValue(4, "")}, "@PJL SET MEDIATYPE = ", " \r\n");
    fixture.AddOption({.symbol = Symbol::KLX_kdmHFFuncSelectDate,
                       .item = Item::kdmHFFuncSelectDate,
                       .type = UiType::Boolean},
                      BooleanValue{.commandTrue = "ON", .commandFalse = "OFF"}, "DATE=", ";");
    fixture.AddOption(
        {.symbol = Symbol::KLX_dmYResolution, .item = Item::dmYResolution, .type = UiType::Numeric},
        Scale(3, 2), "Y=", ";");
    fixture.AddOption({.symbol = Symbol::KLX_kdmScaleH, .item = Item::kdmScaleH, .type = UiType::Numeric},
                      Scale(0, 0), "H=", ";");
    const std::vector<TemplateItem> items{
        OptionItem(Symbol::KLX_kdmMediaType), OptionItem(Symbol::KLX_kdmHFFuncSelectDate),
        OptionItem(Symbol::KLX_dmYResolution), OptionItem(Symbol::KLX_kdmScaleH)};

    PrinterContext& context = fixture.context;
    SetItemValueId(context, Item::kdmMediaType, 3);
    SetItemValue(context, Item::kdmHFFuncSelectDate, 1);
    SetItemValue(context, Item::dmYResolution, static_cast<std::uint32_t>(-600));
    SetItemValue(context, Item::kdmScaleH, 65535);
    CHECK(fixture.Text(items) == "@PJL SET MEDIATYPE = THICK \r\nDATE=ON;Y=-900;H=65535;");

    // A value without a command writes nothing, not even the prefix.
    SetItemValueId(context, Item::kdmMediaType, 4);
    SetItemValue(context, Item::kdmHFFuncSelectDate, 0);
    CHECK(fixture.Text({items[0], items[1]}) == "DATE=OFF;");
}

TEST_CASE("a disabled option writes nothing, but its item's special kind still runs") {
    HeaderFixture fixture;
    constexpr std::uint16_t kDisabled = UiType::TypeUnknown;
    fixture.AddOption(
        {.symbol = Symbol::KLX_kdmMediaType, .item = Item::kdmMediaType, .type = UiType::PickOne | kDisabled},
        std::vector{CommandValue(3, "THICK")}, "MEDIA=");
    fixture.AddOption({.symbol = Symbol::KLX_kdmShiftMarginX,
                       .item = Item::kdmShiftMarginX,
                       .type = UiType::Numeric | kDisabled},
                      Scale(1, 1), "X=", ";");
    SetItemValueId(fixture.context, Item::kdmMediaType, 3);
    SetItemValue(fixture.context, Item::kdmShiftMarginX, 1200);
    SetItemValue(fixture.context, Item::kdmDstResolutionW, 600);
    CHECK(fixture.Text({OptionItem(Symbol::KLX_kdmMediaType), OptionItem(Symbol::KLX_kdmShiftMarginX)}) ==
          "X=600;");
}

TEST_CASE("a text option writes its setting as one quoted value, and fails the header without a text") {
    HeaderFixture fixture;
    fixture.AddOption({.symbol = Symbol::KLX_kdmUserCode, .item = Item::kdmUserCode, .type = UiType::String},
                      StringValue{}, "@PJL SET USERCODE = \"", "\" \r\n");
    const ItemRow* row = FindItemRow(fixture.context, Item::kdmUserCode);
    SetRowString(fixture.context, row, L"1\r\n@\"2");
    CHECK(fixture.Text({OptionItem(Symbol::KLX_kdmUserCode)}) == "@PJL SET USERCODE = \"1  @ 2\" \r\n");

    // A setting left blank writes nothing, not even the prefix.
    SetRowString(fixture.context, row, L"");
    CHECK(fixture.Text({OptionItem(Symbol::KLX_kdmUserCode), fixture.TextItem("END")}) == "END");

    // A text option over an item that holds no text.
    fixture.AddOption({.symbol = Symbol::KLX_dmCopies, .item = Item::dmCopies, .type = UiType::String},
                      StringValue{}, "COPIES=");
    CHECK_FALSE(fixture.Run({OptionItem(Symbol::KLX_dmCopies)}).has_value());
}

}  // namespace
}  // namespace kelm::test
