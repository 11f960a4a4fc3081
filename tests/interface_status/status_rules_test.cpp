// The changed-identifier bitmap under rules of a fixture option database: a driver context of the
// interface's own code on a test printer, whose options are swapped for a few of the test's.
#include <doctest/doctest.h>
#include <windows.h>

#include "api/api_context.h"
#include "api/driver_contexts.h"
#include "interface_traits.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/options/option_access.h"
#include "option_db_builder.h"
#include "settings/environment/settings_paths.h"
#include "status/status_dispatch.h"
#include "status_fixture.h"
#include "test_library_traits.h"

namespace kelm::test {
namespace {

// The printer's options swapped for the fixture's while the scope lasts.
class SwappedOptions {
public:
    SwappedOptions(PrinterContext& context, const OptionDatabase& options)
        : context_(context), shipped_(context.options) {
        context.options = &options;
    }
    ~SwappedOptions() { context_.options = shipped_; }
    SwappedOptions(const SwappedOptions&) = delete;
    SwappedOptions& operator=(const SwappedOptions&) = delete;

private:
    PrinterContext& context_;
    const OptionDatabase* shipped_;
};

SymbolId SymbolOf(const PrinterContext& context, ItemId item) {
    const ItemRow* row = FindItemRow(context, item);
    return row != nullptr ? row->symbol : 0;
}

// A position of the item as the DEVMODE keeps it: its first value in the printer's own options.
DWORD FirstPosition(const PrinterContext& context, ItemId item) {
    const OptionNode* node = FindOptionNode(context, item);
    if (node == nullptr || GetListValues(context, *node).empty())
        return 0;
    return MapValueIdToValue(context, FindItemRow(context, item),
                             GetListValues(context, *node).front().valueId);
}

// Stapling and punching, each a switch and a position; switching stapling on switches punching
// on as well.
void AddFinishing(OptionDbBuilder& builder, const PrinterContext& context, DWORD staplePosition) {
    const auto addSwitch = [&](ItemId item) {
        builder.AddOption({.symbol = SymbolOf(context, item), .item = item, .type = UiType::Boolean},
                          BooleanDefault(0));
    };
    const auto addPosition = [&](ItemId item, DWORD position) {
        const auto valueId =
            static_cast<std::uint16_t>(MapValueToValueId(context, FindItemRow(context, item), position));
        builder.AddList(SymbolOf(context, item), item, {valueId});
    };
    addSwitch(Item::kdmFuncSelectStaple);
    addPosition(Item::kdmStapleType, staplePosition);
    addSwitch(Item::kdmFuncSelectPunch);
    addPosition(Item::kdmPunchType, GetItemValue(context, Item::kdmPunchType));
    const std::int32_t punchOn = builder.AddActions({{Item::kdmFuncSelectPunch, ActionTarget::Item, 1}});
    const std::int32_t transacts = builder.AddTransacts({{kNone, punchOn}});
    builder.AddRule({.option = SymbolOf(context, Item::kdmFuncSelectStaple), .actions = transacts});
}

TEST_CASE("Stapling switched on marks the punch that its rules switched on, and not stapling itself") {
    const ScopedLibraryTraits traits(InterfaceLibraryTraits());
    const TestPrinter printer(L"status rules", kSetUpPrinter);
    REQUIRE(printer.ready());
    const std::string name = ToUtf8(printer.name());
    ApiContext* api = EnableDriverContext(name.c_str());
    REQUIRE(api != nullptr);
    const KELM_INIT_INFO newest{0, KELM_LEVEL_NEWEST};
    InitApiLevel(1, &newest);
    {
        PrinterContext& context = *api->context;
        const DWORD staplePosition = FirstPosition(context, Item::kdmStapleType);
        REQUIRE(staplePosition != 0);
        OptionDbBuilder builder;
        AddFinishing(builder, context, staplePosition);
        const SwappedOptions swapped(context, builder.database());
        REQUIRE(GetItemValue(context, Item::kdmFuncSelectPunch) == 0);

        KELM_STATUS_VALUE staple = ValueRecord(staplePosition, 1);
        ChangedBitmap changed{};
        CHECK(SetStatus(api, KELM_STATUS_STAPLE, &staple, changed.data(), KELM_SET_APPLY) == 0);
        CHECK(GetItemValue(context, Item::kdmFuncSelectStaple) == 1);
        CHECK(GetItemValue(context, Item::kdmFuncSelectPunch) == 1);
        CHECK(HasBit(changed, KELM_STATUS_PUNCH));
        CHECK_FALSE(HasBit(changed, KELM_STATUS_STAPLE));
    }
    DisableDriverContext(api);
}

// Proof print under a rule that switches it straight back off: the set is refused once the rules
// have run, and the job actions stored for the printer do not take it on.
TEST_CASE("A job action that its rules undo is refused and is not stored") {
    // The job actions are stored as one word under one key of the printer's section; proof print
    // is its bit 1.
    constexpr UINT kProofActionBit = 0x2;
    const ScopedLibraryTraits traits(InterfaceLibraryTraits());
    const TestPrinter printer(L"status action", kSetUpPrinter);
    REQUIRE(printer.ready());
    const std::string name = ToUtf8(printer.name());
    ApiContext* api = EnableDriverContext(name.c_str());
    REQUIRE(api != nullptr);
    const KELM_INIT_INFO newest{0, KELM_LEVEL_NEWEST};
    InitApiLevel(1, &newest);
    {
        PrinterContext& context = *api->context;
        REQUIRE(GetItemValue(context, Item::kdmActionProof) == 0);
        OptionDbBuilder builder;
        const SymbolId proof = SymbolOf(context, Item::kdmActionProof);
        builder.AddOption({.symbol = proof, .item = Item::kdmActionProof, .type = UiType::Boolean},
                          BooleanDefault(0));
        const std::int32_t proofOff = builder.AddActions({{Item::kdmActionProof, ActionTarget::Item, 0}});
        builder.AddRule({.option = proof, .actions = builder.AddTransacts({{kNone, proofOff}})});
        const SwappedOptions swapped(context, builder.database());

        KELM_STATUS_VALUE on = ValueRecord(1);
        CHECK(SetStatus(api, KELM_STATUS_ACTION_PROOF, &on, nullptr, KELM_SET_APPLY) == KELM_FAILED);
        CHECK(GetItemValue(context, Item::kdmActionProof) == 0);
        const UINT stored = GetPrivateProfileIntW(printer.name().c_str(), L"kdmAction", 0,
                                                  GetSettingsIniPath(context).c_str());
        CHECK((stored & kProofActionBit) == 0);
    }
    DisableDriverContext(api);
}

}  // namespace
}  // namespace kelm::test
