// Settings versions: their classes, the classes of DEVMODEs, and the stepwise conversion that the
// model description's named entry carries out.
#include <doctest/doctest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "devmode_samples.h"
#include "kelm/model_ids.h"
#include "model/devmode/devmode_layout.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/item_access.h"
#include "option_db_builder.h"
#include "settings/devmode/settings_versions.h"
#include "settings/ui_services/action_code.h"
#include "test_library_traits.h"

namespace kelm::test {
namespace {

constexpr std::uint16_t kRecordStepCommand = 7;
constexpr std::uint32_t kModelVersion = 310;

TEST_CASE("settings versions compare by major and minor") {
    struct Case {
        std::uint32_t stored;
        std::uint32_t current;
        VersionClass expected;
    };
    const Case cases[] = {
        {305, 310, VersionClass::ConvertInPlace}, {310, 310, VersionClass::Current},
        {311, 310, VersionClass::Current},        {410, 310, VersionClass::Current},
        {209, 310, VersionClass::SetUpAgain},     {200, 250, VersionClass::SetUpAgain},
        {250, 300, VersionClass::SetUpAgain},     {0, 310, VersionClass::SetUpAgain},
        {300, 399, VersionClass::ConvertInPlace}, {0xffffffff, 310, VersionClass::Current},
    };
    for (const Case& test : cases) {
        CAPTURE(test.stored);
        CAPTURE(test.current);
        CHECK(CompareSettingsVersions(test.stored, test.current) == test.expected);
    }
}

TEST_CASE("a DEVMODE is classed by the version of its own private header, when that is this model's") {
    CHECK(Model().settingsVersion == kModelVersion);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> devmode;
        VersionClass expected;
    };
    std::vector<std::uint8_t> foreign = MakeModelDevmode(305);
    foreign[kPublicDevmodeSize + kSignatureInPrivate] ^= 0xff;
    std::vector<std::uint8_t> cut = MakeModelDevmode(305);
    cut.resize(kPublicDevmodeSize + kVersionInPrivate + 2);
    const Case cases[] = {
        {"current", MakeModelDevmode(310), VersionClass::Current},
        {"older minor", MakeModelDevmode(305), VersionClass::ConvertInPlace},
        {"newer minor", MakeModelDevmode(311), VersionClass::Current},
        {"newer major", MakeModelDevmode(410), VersionClass::Current},
        {"older major", MakeModelDevmode(210), VersionClass::SetUpAgain},
        {"3.51 form", MakeModelDevmode(305, {188, 1016, 0x320, 0x350}), VersionClass::ConvertInPlace},
        {"NT 4 form", MakeModelDevmode(309, {212, 1016, 0x400, 0x350}), VersionClass::ConvertInPlace},
        {"another model's signature", foreign, VersionClass::SetUpAgain},
        {"short private part", MakeModelDevmode(305, {220, 500, 0x401, 0}), VersionClass::SetUpAgain},
        {"cut inside the version field", cut, VersionClass::SetUpAgain},
        {"public part only", std::vector<std::uint8_t>(cut.begin(), cut.begin() + 220),
         VersionClass::SetUpAgain},
        {"no DEVMODE", {}, VersionClass::NoDevmode},
    };
    for (const Case& test : cases) {
        CAPTURE(std::string_view(test.name));
        CHECK(ClassifyDevmodeVersion(test.devmode) == test.expected);
    }
}

// Records the value of wdmConvertVersion each time the conversion entry's actions run.
std::vector<std::uint32_t> stepsSeen;
bool RecordStep(PrinterContext& context, std::uint16_t command, void*) {
    if (command == kRecordStepCommand)
        stepsSeen.push_back(GetItemValue(context, Item::wdmConvertVersion));
    return true;
}
const PageExtensionRow kRecordRow[] = {{.command = RecordStep}};

Action SetItem(ItemId item, std::uint32_t value) { return {item, ActionTarget::Item, value}; }

// A description whose conversion entry records each step, then runs `more`.
struct ConversionFixture {
    explicit ConversionFixture(std::vector<Action> more = {}) {
        std::vector<Action> actions = {SetItem(Item::wdmBuiltInFunc, kRecordStepCommand)};
        actions.insert(actions.end(), more.begin(), more.end());
        const std::int32_t list = builder.AddTransacts({{kNone, builder.AddActions(actions)}});
        builder.AddRule({.option = Symbol::KLX_ConvertDevmode, .actions = list});
        traits.pageExtensions = kRecordRow;
        traits.builtInFunctions = RunActionCode;
        context = MakeContextWith(&builder.database());
        LoadPageExtensions(context);
        stepsSeen.clear();
    }

    // The context's tables, but without the named entry in the symbol table.
    void DropConvertEntry() {
        tables = *context.tables;
        std::ranges::remove_copy_if(
            tables.symbols, std::back_inserter(symbols),
            [](const SymbolNameRow& row) { return std::string_view(row.name) == "KLX_ConvertDevmode"; });
        tables.symbols = symbols;
        context.tables = &tables;
    }

    OptionDbBuilder builder;
    LibraryTraits traits;
    ScopedLibraryTraits scope{traits};
    PrinterContext context;
    ModelDescriptor tables;
    std::vector<SymbolNameRow> symbols;
};

std::uint32_t ContextVersion(const PrinterContext& context) {
    return At<std::uint32_t>(GetCurrentDevmode(context), DevmodeOffset::PrivateVersion);
}

TEST_CASE("the conversion runs the named entry once for each minor version up to the target") {
    SUBCASE("every step") {
        ConversionFixture fixture;
        CHECK(RunConvertDevmodeSteps(fixture.context, 305, 310));
        CHECK(stepsSeen == std::vector<std::uint32_t>{306, 307, 308, 309, 310});
    }
    SUBCASE("a step that raises the version to the target ends the run") {
        ConversionFixture fixture({SetItem(Item::wdmConvertVersion, 310)});
        CHECK(RunConvertDevmodeSteps(fixture.context, 305, 310));
        CHECK(stepsSeen == std::vector<std::uint32_t>{306});
    }
    SUBCASE("a step that raises it short of the target does not skip the next") {
        ConversionFixture fixture({SetItem(Item::wdmConvertVersion, 309)});
        CHECK(RunConvertDevmodeSteps(fixture.context, 307, 310));
        CHECK(stepsSeen == std::vector<std::uint32_t>{308, 309, 310});
    }
    SUBCASE("nothing to do") {
        ConversionFixture fixture;
        CHECK(RunConvertDevmodeSteps(fixture.context, 310, 310));
        CHECK(RunConvertDevmodeSteps(fixture.context, 311, 310));
        CHECK(stepsSeen.empty());
    }
    SUBCASE("the last version is a target like any other") {
        ConversionFixture fixture({SetItem(Item::wdmConvertVersion, 0xffff)});
        CHECK(RunConvertDevmodeSteps(fixture.context, 0xfffffffe, 0xffffffff));
        CHECK(stepsSeen.size() == 1);
    }
    SUBCASE("without the named entry nothing runs and the version item is left") {
        ConversionFixture fixture;
        fixture.DropConvertEntry();
        SetItemValue(fixture.context, Item::wdmConvertVersion, 42);
        CHECK_FALSE(RunConvertDevmodeSteps(fixture.context, 305, 310));
        CHECK(stepsSeen.empty());
        CHECK(GetItemValue(fixture.context, Item::wdmConvertVersion) == 42);
    }
}

TEST_CASE("an upgrade converts only DEVMODEs of an older minor version and stamps the model's version") {
    SUBCASE("an older minor version") {
        ConversionFixture fixture;
        CHECK(UpgradeDevmodeVersion(fixture.context, MakeModelDevmode(308)));
        CHECK(stepsSeen == std::vector<std::uint32_t>{309, 310});
        CHECK(ContextVersion(fixture.context) == kModelVersion);
    }
    SUBCASE("the current version, a newer one, an older major and no DEVMODE") {
        ConversionFixture fixture;
        for (std::uint32_t version : {310u, 311u, 410u, 210u}) {
            CAPTURE(version);
            CHECK_FALSE(UpgradeDevmodeVersion(fixture.context, MakeModelDevmode(version)));
        }
        CHECK_FALSE(UpgradeDevmodeVersion(fixture.context, {}));
        CHECK(stepsSeen.empty());
        CHECK(ContextVersion(fixture.context) == 0);
    }
    SUBCASE("without the named entry the version is stamped all the same") {
        ConversionFixture fixture;
        fixture.DropConvertEntry();
        CHECK_FALSE(UpgradeDevmodeVersion(fixture.context, MakeModelDevmode(305)));
        CHECK(ContextVersion(fixture.context) == kModelVersion);
    }
}

}  // namespace
}  // namespace kelm::test
