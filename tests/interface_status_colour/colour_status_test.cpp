// The colour statuses on a fixture option database: a driver context of the library's own code
// on a test printer, whose options are replaced by a few of this test's.
#include <doctest/doctest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "api/api_context.h"
#include "api/api_levels.h"
#include "api/driver_contexts.h"
#include "capabilities/capability_dispatch.h"
#include "interface_traits.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "option_db_builder.h"
#include "own_machine_folder.h"
#include "platform/text.h"
#include "settings/colour_profiles/colour_profiles.h"
#include "status/status_handlers.h"
#include "test_library_traits.h"
#include "test_printer.h"

namespace kelm {
namespace {

// Calls the status handlers directly, with status rows and records built by hand, and compares
// what they answer with the items they leave in the context. ColourFixture enables a real driver
// context, then points it at its own option database and at a copy of the item table. The test
// cases share nothing but constants: the fixture is built anew for each one, and its destructor
// puts the context's pointers and the interface levels back. Items, not records, carry the state
// between a set, its check and the later get.
constexpr std::int32_t kRecordSize = 32;
// The item id is added to this base, so two different items never share a fixture symbol.
constexpr std::uint32_t kFixtureSymbolBase = 60000;

// The items that the model names by no symbol of their own but the fixture gives options.
bool NeedsFixtureSymbol(ItemId item) {
    // An item that gets an option through AddOption but has symbol 0 in the shipped table must be
    // listed here, or its option would be filed under symbol 0. Brightness and the printer-side
    // item are not listed, so they keep the symbol of the shipped table.
    return item == Item::kdmColorBalanceR || item == Item::kdmColorBalanceG ||
           item == Item::kdmColorBalanceB || item == Item::kdmColorMatchingMode;
}

// The fixture offers the colour-matching modes stored as 1 and 2, by the model's value ids.
constexpr std::array<std::uint16_t, 2> kMatchingModeIds{Value::IDS_COLORMATCHING_AUTO,
                                                        Value::IDS_COLORMATCHING_PHOTO};

// Keeps the order of the ids. Fields of ListValue other than valueId stay at their defaults.
ValueData ListOf(std::span<const std::uint16_t> ids) {
    std::vector<ListValue> values(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        values[i].valueId = ids[i];
    return ValueData(std::move(values));
}

// Both bounds are themselves allowed values: the tests set 10 in a range of -10 to 10 and expect
// it to be taken.
NumericValue Range(std::int32_t minimum, std::int32_t maximum) {
    NumericValue range;
    range.minimum = minimum;
    range.maximum = maximum;
    return range;
}

// A driver context at the newest level whose options are the fixture's: numeric brightness and
// colour balance. The model names the colour-balance items by no symbol of their own, so the
// fixture's item table gives them one. The printer stays open for the test, as a status dispatch
// keeps it.
class ColourFixture {
public:
    // The order matters: levels first, then the context, then the item table, then the options
    // that look up their symbols in that table, and last the printer scope.
    ColourFixture()
        : ownMachineFolder_(test::UseOwnMachineWorkFolder({GetModuleHandleW(nullptr)})),
          traits_(InterfaceLibraryTraits()),
          printer_(L"colour", test::kSetUpPrinter) {
        REQUIRE(ownMachineFolder_);
        ApiLevels().granted = kNewestApiLevel;
        ApiLevels().current = kNewestApiLevel;
        REQUIRE(printer_.ready());
        api_ = EnableDriverContext(WideToAnsi(printer_.name()).c_str());
        REQUIRE(api_ != nullptr);
        // Both pointers are kept because the destructor has to give the context back exactly what
        // it had before it is disabled.
        shipped_ = api_->context->options;
        shippedTables_ = api_->context->tables;
        // The rows are copied so that symbols can be filled in without writing to the shipped
        // table.
        items_.assign(shippedTables_->items.begin(), shippedTables_->items.end());
        // Only rows with symbol 0 change. An item with id 500 in the list above would get symbol
        // 60500.
        for (ItemRow& row : items_) {
            if (row.symbol == 0 && NeedsFixtureSymbol(row.id))
                row.symbol = static_cast<SymbolId>(kFixtureSymbolBase + row.id);
        }
        // Everything but the item rows stays as the shipped model describes it.
        tables_ = *shippedTables_;
        tables_.items = items_;
        // The context now points into this fixture, so tables_ has to stay alive and in place
        // until the destructor restores the shipped pointer.
        api_->context->tables = &tables_;
        AddNumeric(Item::kdmBrightness, Range(-10, 10));
        // The balance test leans on these bounds: 5 is the highest value taken and 6 is refused.
        for (ItemId item : {Item::kdmColorBalanceR, Item::kdmColorBalanceG, Item::kdmColorBalanceB})
            AddNumeric(item, Range(-5, 5));
        // A Boolean option makes 0 and 1 the values on offer, which is why the printer-side test
        // expects 2 to fail.
        AddOption(Item::kdmExtOutputprinterSide, UiType::Boolean, test::BooleanDefault(0));
        AddOption(Item::kdmColorMatchingMode, UiType::PickOne, ListOf(kMatchingModeIds));
        // The context refers to the database inside builder_, so the builder must live as long as
        // the context uses it.
        api_->context->options = &builder_.database();
        scope_.emplace(*api_);
        REQUIRE(scope_->IsOpen());
    }
    // Undoes the constructor backwards. The scope refers to *api_, so it closes while the context
    // still exists, and the shipped pointers are back before the context is disabled.
    ~ColourFixture() {
        scope_.reset();
        api_->context->options = shipped_;
        api_->context->tables = shippedTables_;
        DisableDriverContext(api_);
        // The levels live outside the fixture, so they are reset here and do not leak into the
        // next test.
        ApiLevels() = ApiLevelBlock{};
    }

    ApiContext& api() { return *api_; }
    PrinterContext& context() { return *api_->context; }

    // Per-object mode for `object`, or all objects for a negative one; every item of `items`
    // cleared.
    void Prepare(std::int32_t object, std::span<const ItemId> items) {
        // Object 0 is a real object, so only a negative number means all objects. Prepare(2, ...)
        // stores mode 1 and object 2, while Prepare(-1, ...) stores 0 in both.
        SetItemValue(context(), Item::kdmAdjustMode, object < 0 ? 0 : 1);
        SetItemValue(context(), Item::kdmAdjustObject, object < 0 ? 0 : static_cast<std::uint32_t>(object));
        for (ItemId item : items)
            SetItemValue(context(), item, 0);
    }
    // Items are held as unsigned numbers, and the cast to 16 bits brings the sign back: 0xFFFFFFFD
    // is read as -3.
    std::int16_t Value(ItemId item) { return static_cast<std::int16_t>(GetItemValue(context(), item)); }

private:
    // Takes the symbol from the context's current item table, so it may be called only after
    // tables_ is installed. An item without a row ends the test.
    void AddOption(ItemId item, std::uint16_t type, ValueData values) {
        const ItemRow* row = FindItemRow(context(), item);
        REQUIRE(row != nullptr);
        builder_.AddOption({.symbol = row->symbol, .item = item, .type = type}, std::move(values));
    }
    void AddNumeric(ItemId item, NumericValue range) { AddOption(item, UiType::Numeric, range); }

    // The folder, the traits and the printer are set up in this order before the constructor's
    // body runs. They are destroyed after the destructor's body, so they still exist when the
    // context is disabled.
    bool ownMachineFolder_;
    test::ScopedLibraryTraits traits_;
    test::TestPrinter printer_;
    test::OptionDbBuilder builder_;
    ApiContext* api_ = nullptr;
    const OptionDatabase* shipped_ = nullptr;
    const ModelDescriptor* shippedTables_ = nullptr;
    std::vector<ItemRow> items_;
    ModelDescriptor tables_{};
    // Optional, so that it can open after the tables and options are swapped and close before they
    // are swapped back.
    std::optional<ApiPrinterScope> scope_;
};

// Only the all-objects item is named here. Which of the four brightness items a set writes follows
// from kdmAdjustMode and kdmAdjustObject.
const StatusRow kBrightnessRow{
    .id = KELM_STATUS_BRIGHTNESS, .supported = true, .mainItem = Item::kdmBrightness};
// Names red alone, yet the handlers are expected to work on green and blue too.
const StatusRow kBalanceRow{
    .id = KELM_STATUS_COLOR_BALANCE, .supported = true, .mainItem = Item::kdmColorBalanceR};

// Index 0 is for all objects and index n + 1 for object n, so object 2 belongs to the image item
// at index 3.
constexpr std::array<ItemId, 4> kBrightnessItems{Item::kdmBrightness, Item::wdmBrightnessText,
                                                 Item::wdmBrightnessLine, Item::wdmBrightnessImage};

TEST_CASE_FIXTURE(ColourFixture, "an adjustment is written to the object that per-object mode names") {
    struct Case {
        std::int32_t object;  // -1: all objects
        std::int16_t value;
        std::size_t written;  // index into kBrightnessItems
    };
    // In the second case Prepare stores mode 1 and object 2, so the value 10 must land in the
    // image item and the other three must stay 0. The value is also the top of the range.
    for (const Case& c : {Case{-1, 10, 0}, Case{2, 10, 3}, Case{0, -3, 1}, Case{1, 5, 2}}) {
        CAPTURE(c.object);
        Prepare(c.object, kBrightnessItems);
        KELM_ADJUST_VALUE_STATUS record{};
        record.value = c.value;
        const StatusSetCall set{api(), kBrightnessRow, &record, nullptr, KELM_SET_APPLY};
        REQUIRE(SetAdjustValue(set) == 1);
        for (std::size_t i = 0; i < kBrightnessItems.size(); ++i)
            CHECK(Value(kBrightnessItems[i]) == (i == c.written ? c.value : 0));
        CHECK(CheckAdjustValue(set) == 1);

        KELM_ADJUST_VALUE_STATUS got{};
        CHECK(GetAdjustValue({api(), kBrightnessRow, &got, 1}) == kRecordSize);
        // Listed in the order of kBrightnessItems, so c.written picks the matching field as well
        // as the matching item.
        const std::array<std::int16_t, 4> fields{got.value, got.text, got.graphics, got.image};
        for (std::size_t i = 0; i < fields.size(); ++i)
            CHECK(fields[i] == (i == c.written ? c.value : 0));

        // Moves the stored item one away from the record, such as 10 to 11, to show that the check
        // compares with the item and does not simply repeat the success of the set.
        SetItemValue(context(), kBrightnessItems[c.written], static_cast<std::uint32_t>(c.value + 1));
        CHECK(CheckAdjustValue(set) == KELM_FAILED);
    }
    // Without a record the call still answers the record's size.
    CHECK(GetAdjustValue({api(), kBrightnessRow, nullptr, 1}) == kRecordSize);
}

TEST_CASE_FIXTURE(ColourFixture, "an adjustment outside its option's range writes nothing") {
    Prepare(2, kBrightnessItems);
    // 11 and -11 are the first values beyond either end of the range -10 to 10.
    for (std::int16_t value : {std::int16_t{11}, std::int16_t{-11}, std::int16_t{300}}) {
        CAPTURE(value);
        KELM_ADJUST_VALUE_STATUS record{};
        record.value = value;
        CHECK(SetAdjustValue({api(), kBrightnessRow, &record, nullptr, KELM_SET_APPLY}) == KELM_FAILED);
        for (ItemId item : kBrightnessItems)
            CHECK(Value(item) == 0);
    }
}

TEST_CASE_FIXTURE(ColourFixture, "the colour balance is written per object and read back as twelve values") {
    constexpr std::array<ItemId, 3> kAll{Item::kdmColorBalanceR, Item::kdmColorBalanceG,
                                         Item::kdmColorBalanceB};
    constexpr std::array<ItemId, 3> kGraphics{Item::wdmColorBalanceRLine, Item::wdmColorBalanceGLine,
                                              Item::wdmColorBalanceBLine};
    // Both sets of items start at 0, so a value found later in either one came from the set under
    // test. Both calls leave object 1, the graphics, selected.
    Prepare(1, kAll);
    Prepare(1, kGraphics);
    KELM_COLOR_BALANCE_STATUS record{};
    record.red = -2;
    record.green = 3;
    record.blue = 5;
    const StatusSetCall set{api(), kBalanceRow, &record, nullptr, KELM_SET_APPLY};
    REQUIRE(SetColorBalance(set) == 1);
    CHECK(CheckColorBalance(set) == 1);
    constexpr std::array<std::int16_t, 3> kWritten{-2, 3, 5};
    for (std::size_t i = 0; i < kAll.size(); ++i) {
        CHECK(Value(kAll[i]) == 0);
        CHECK(Value(kGraphics[i]) == kWritten[i]);
    }
    KELM_COLOR_BALANCE_STATUS got{};
    CHECK(GetColorBalance({api(), kBalanceRow, &got, 1}) == kRecordSize);
    // The plain colours come from the all-objects items, which the set for object 1 left at 0.
    CHECK(std::array{got.red, got.green, got.blue} == std::array<std::int16_t, 3>{0, 0, 0});
    CHECK(std::array{got.graphics[0], got.graphics[1], got.graphics[2]} == kWritten);

    // One colour out of range refuses the record before any is written.
    Prepare(-1, kAll);
    // The call in set points at this record, so it sees the new green. Red is still a valid -2, so
    // a handler that wrote colour by colour would leave -2 in kAll[0] instead of 0.
    record.green = 6;
    CHECK(SetColorBalance(set) == KELM_FAILED);
    CHECK(Value(kAll[0]) == 0);
}

TEST_CASE_FIXTURE(ColourFixture, "a colour-matching item is set while its capability offers it") {
    const StatusRow row{
        .id = KELM_STATUS_PRINTER_SIDE, .supported = true, .mainItem = Item::kdmExtOutputprinterSide};
    SetItemValue(context(), Item::kdmExtOutputprinterSide, 0);
    struct Case {
        DWORD value;
        std::int32_t result;
        std::uint32_t stored;
    };
    // The cases build on one another: 1 is stored, 2 is refused and leaves that 1, then 0 replaces
    // it. Their order therefore matters.
    for (const Case& c : {Case{1, 1, 1}, Case{2, KELM_FAILED, 1}, Case{0, 1, 0}}) {
        CAPTURE(c.value);
        KELM_STATUS_VALUE record{};
        record.value = c.value;
        const StatusSetCall set{api(), row, &record, nullptr, KELM_SET_APPLY};
        CHECK(SetColorMatchingItem(set) == c.result);
        CHECK(GetItemValue(context(), Item::kdmExtOutputprinterSide) == c.stored);
        // A refused record differs from the stored item, so only an accepted one is checked
        // against it.
        if (c.result == 1)
            CHECK(CheckColorMatchingItem(set) == 1);
        KELM_STATUS_VALUE got{};
        CHECK(GetColorMatchingItem({api(), row, &got, 1}) == kRecordSize);
        CHECK(got.value == c.stored);
    }
}

TEST_CASE_FIXTURE(ColourFixture, "a colour-matching mode from 200 selects a stored colour profile") {
    const StatusRow row{
        .id = KELM_STATUS_COLOR_MATCHING_MODE, .supported = true, .mainItem = Item::kdmColorMatchingMode};
    const int keptProfiles = GetCmmCount(context());
    // With one profile, 200 is the only profile value that exists and 201 is already past the end.
    SetCmmCount(context(), 1);
    Prepare(-1, std::array<ItemId, 1>{Item::kdmColorMatchingMode});
    REQUIRE(AskCapability(api(), KELM_CAP_COLOR_MATCHING_MODES) == 3);  // two modes and the profile
    struct Case {
        std::uint32_t matching;  // kdmColorMatching
        std::int16_t value;
        std::int32_t result;
    };
    // With kdmColorMatching at 0, the listed mode 2 and the profile 200 are taken, while 201 and
    // the unlisted mode 3 are not. With it at 1, even the otherwise valid 1 and 200 are refused.
    for (const Case& c : {Case{0, 2, 1}, Case{0, 200, 1}, Case{0, 201, KELM_FAILED}, Case{0, 3, KELM_FAILED},
                          Case{1, 1, KELM_FAILED}, Case{1, 200, KELM_FAILED}}) {
        CAPTURE(c.value);
        CAPTURE(c.matching);
        SetItemValue(context(), Item::kdmColorMatching, c.matching);
        // Cleared for each case, so that a refusal shows as 0 and not as the 200 stored by an
        // earlier case.
        SetItemValue(context(), Item::kdmColorMatchingMode, 0);
        KELM_ADJUST_VALUE_STATUS record{};
        record.value = c.value;
        const StatusSetCall set{api(), row, &record, nullptr, KELM_SET_APPLY};
        CHECK(SetAdjustValue(set) == c.result);
        CHECK(Value(Item::kdmColorMatchingMode) == (c.result == 1 ? c.value : 0));
    }
    SetCmmCount(context(), 0);
    // The last case left this at 1, which alone would refuse the record. At 0, the refusal of 200
    // can come only from the missing profile.
    SetItemValue(context(), Item::kdmColorMatching, 0);
    KELM_ADJUST_VALUE_STATUS record{};
    record.value = 200;
    CHECK(SetAdjustValue({api(), row, &record, nullptr, KELM_SET_APPLY}) == KELM_FAILED);
    SetCmmCount(context(), keptProfiles);
}

}  // namespace
}  // namespace kelm
