// The stored document settings that a take-in reads again, by the caller's flags.
#include <doctest/doctest.h>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "persistence_fixture.h"
#include "platform/ini.h"
#include "settings/takein/devmode_takein.h"

// The system's macros of these names would rename the take-in flags.
#undef DeviceCapabilities
#undef DocumentProperties

namespace kelm::test {
namespace {

constexpr std::uint32_t kModify = TakeInFlag::Modify;

TEST_CASE("a take-in reads the stored document settings again only for the callers that ask for it") {
    PersistencePrinter printer;
    REQUIRE(printer.printer.ready());
    // The proof-print job type, as the settings ini keeps it.
    REQUIRE(WriteIniString(printer.printer.name(), L"kdmAction", L"2", printer.iniPath));
    struct Case {
        std::uint32_t flags;
        bool reloads;
    };
    const Case cases[] = {
        {kModify, false},
        {kModify | TakeInFlag::DeviceCapabilities | TakeInFlag::DeviceEnabled, false},
        {TakeInFlag::DocumentProperties | TakeInFlag::WithoutSheet, false},
        {kModify | TakeInFlag::Prompt, true},
        {kModify | TakeInFlag::DocumentStart, true},
        {kModify | TakeInFlag::ApplicationInterface, true},
        {kModify | TakeInFlag::DeviceSheets, true},
        {kModify | TakeInFlag::JobCheck, true},
        {kModify | TakeInFlag::JobCheck | TakeInFlag::SettingsFileFixUps, false},
    };
    for (const Case& test : cases) {
        CAPTURE(test.flags);
        PrinterContext context = printer.Open();
        SetDefaultDevmode(context);
        REQUIRE(GetItemValue(context, Item::kdmActionProof) == 0);
        CHECK(TakeDevmode(context, {}, test.flags));
        CHECK((GetItemValue(context, Item::kdmActionProof) == 1) == test.reloads);
    }
}

}  // namespace
}  // namespace kelm::test
