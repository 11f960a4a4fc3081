// The settings fix-ups that the interface's handlers share.
#include <doctest/doctest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

#include "api/settings_state.h"
#include "kelm/model_ids.h"
#include "model/devmode/devmode_layout.h"
#include "model/devmode/environment_bytes.h"
#include "model/devmode/public_fields.h"
#include "model/items/item_access.h"
#include "model/options/option_access.h"
#include "platform/text.h"
#include "settings/context/context_open.h"
#include "settings/environment/settings_paths.h"
#include "shipped_context.h"
#include "test_printer.h"

namespace kelm::test {
namespace {

TEST_CASE_FIXTURE(ShippedContext,
                  "a custom paper record sets the paper, its low 16-bit extents and the fields") {
    const std::span<std::uint8_t> devmode = GetCurrentDevmode(context());
    PublicField::Fields.Set(devmode, DM_PAPERSIZE | DM_ORIENTATION);
    KELM_STATUS_VALUE record{};
    record.value = DMPAPER_USER;
    record.value2 = 0x00010834;  // the high half is not part of the extent
    record.value3 = 0x00020b00;
    SetCustomPaperFromRecord(api, record);
    CHECK(GetItemValue(context(), Item::dmPaperSize) == DMPAPER_USER);
    CHECK(PublicField::PaperWidth.Get(devmode) == 0x0834);
    CHECK(PublicField::PaperLength.Get(devmode) == 0x0b00);
    CHECK(PublicField::Fields.Get(devmode) == (DM_ORIENTATION | DM_PAPERLENGTH | DM_PAPERWIDTH));
}

TEST_CASE_FIXTURE(ShippedContext,
                  "margins reset to the shift default and zero, and only while the margin switch is off") {
    auto spoil = [&] {
        for (ItemId item = Item::kdmShiftDir; item <= Item::kdmHFFuncSelectString; ++item)
            SetItemValue(context(), item, 1);
    };
    auto isReset = [&] {
        bool reset =
            GetItemValueId(context(), Item::kdmShiftDir) == GetOptionDefault(context(), Item::kdmShiftDir);
        for (ItemId item = Item::kdmShiftMarginX; item <= Item::kdmHFFuncSelectString; ++item)
            reset = reset && GetItemValue(context(), item) == 0;
        return reset;
    };
    spoil();
    SetItemValue(context(), Item::kdmFuncSelectMargin, 1);
    ResetMarginsIfOff(api);
    CHECK_FALSE(isReset());
    CHECK(MarginOnForLayout(api, 14));
    CHECK(MarginOnForLayout(api, 15));
    CHECK_FALSE(MarginOnForLayout(api, 16));

    SetItemValue(context(), Item::kdmFuncSelectMargin, 0);
    CHECK_FALSE(MarginOnForLayout(api, 14));
    ResetMarginsIfOff(api);
    CHECK(isReset());
}

TEST_CASE_FIXTURE(ShippedContext, "the DEVMODE backup puts the DEVMODE part back and leaves the rest") {
    SetItemValue(context(), Item::dmPaperSize, DMPAPER_A4);
    SetItemValue(context(), Item::kdmActionSecurity, 0);
    const DevmodeBackup backup(context());
    SetItemValue(context(), Item::dmPaperSize, DMPAPER_LETTER);
    context().settings->bytes[kDevmodeSize] ^= 0xff;  // the first byte past the DEVMODE part
    const std::uint8_t pastDevmode = context().settings->bytes[kDevmodeSize];
    backup.Restore(context());
    CHECK(GetItemValue(context(), Item::dmPaperSize) == DMPAPER_A4);
    CHECK(context().settings->bytes[kDevmodeSize] == pastDevmode);
}

TEST_CASE_FIXTURE(ShippedContext,
                  "a refit of the layout takes the output sizes that follow the document to the plain one") {
    struct Case {
        std::uint32_t output;
        std::uint32_t after;
    };
    constexpr Case kCases[] = {{1025, 1024}, {1026, 1024}, {1024, 1024}, {DMPAPER_A4, DMPAPER_A4}};
    for (const Case& c : kCases) {
        CAPTURE(c.output);
        SetItemValue(context(), Item::kdmOutPaperSize, c.output);
        UpdateLayout(api, 1);
        CHECK(GetItemValue(context(), Item::kdmOutPaperSize) == c.after);
    }
}

TEST_CASE_FIXTURE(ShippedContext,
                  "the system kind of an NT 5 or later system, and the terminal-server test") {
    SetOsKind(context(), Value::KDMOSKIND_95);
    api::SetOsKind(context());
    CHECK(GetOsKind(context()) == Value::KDMOSKIND_2000);

    SetTerminalServerFlag(context(), 0);
    CHECK_FALSE(IsTerminalServerMode(context()));
    SetTerminalServerFlag(context(), 1);
    CHECK(IsTerminalServerMode(context()));
    CHECK_FALSE(IsWindows98OrMe());
}

TEST_CASE("an action item is stored as the whole 16-bit action field under one key") {
    const ScopedLibraryTraits traits(InterfaceLibraryTraits());
    TestPrinter printer(L"action", kSetUpPrinter);
    REQUIRE(printer.ready());
    ApiContext api;
    api.context = OpenPrinterContext(printer.handle(), printer.handle(), OpenMode::PropertySheets);
    REQUIRE(api.context != nullptr);
    PrinterContext& context = *api.context;
    SetItemValue(context, Item::kdmActionSecurity, 1);
    SetItemValue(context, Item::kdmActionProof, 1);
    SetItemValue(context, Item::kdmActionStoredPrn, 1);
    SetItemValue(context, Item::kdmActionOverlay, 0);
    StoreActionItem(api, Item::kdmActionProof);

    std::ifstream file(WideToAnsi(GetSettingsIniPath(context)), std::ios::binary);
    const std::string ini(std::istreambuf_iterator<char>(file), {});
    // The ini is shared by every printer: look in this printer's section only.
    const std::size_t section = ini.find("[" + WideToAnsi(printer.name()) + "]");
    REQUIRE(section != std::string::npos);
    const std::string own = ini.substr(section, ini.find("\n[", section + 1) - section);
    CHECK(own.find("\nkdmAction=11") != std::string::npos);  // bits 0, 1 and 3
    CHECK(own.find("\nACT_PROOFPRINT=") == std::string::npos);
    ClosePrinterContextEx(std::move(api.context), 0);
}

}  // namespace
}  // namespace kelm::test
