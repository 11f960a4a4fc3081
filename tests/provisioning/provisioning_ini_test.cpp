// KELM.ini: which keys leave a printer's section pending, and the marks the driver writes there.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>

#include "platform/files.h"
#include "platform/ini.h"
#include "provisioning_fixture.h"
#include "settings/provisioning/provisioning.h"
#include "test_folder.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

TEST_CASE("a provisioning section is pending while it holds work for the driver") {
    struct Case {
        const wchar_t* key;  // null: no key
        const wchar_t* value;
        bool pending;
    };
    const Case cases[] = {
        {nullptr, nullptr, false},
        {L"SpoolDirectory", L"D:\\spool", false},
        {L"SpoolDirectoryAll", L"ON", false},
        {L"BatchInstallDone", L"1", false},
        {L"DefaultKst", L"", false},
        {L"DefaultKst", L"office.ksb", true},
        {L"SetUserCode", L"", true},
        {L"SetUserCode", L"letters", true},
        {L"SetUserID", L"", false},
        {L"SetUserID", L"CLERK7", true},
        {L"SetOwnerID", L"", false},
        {L"SetOwnerID", L"Office", true},
        {L"KELMDirectory", L"", true},
        {L"KELMDirectory", L"D:\\work", true},
        {L"KELMDirectoryClient", L"", true},
        // The read default that stands for a missing key.
        {L"KELMDirectory", L"*", false},
    };
    const std::wstring name = L"KELM " + UniqueTestName(L"pending");
    for (const Case& c : cases) {
        CAPTURE(ToUtf8(c.key != nullptr ? c.key : L"(none)"));
        CAPTURE(ToUtf8(c.value != nullptr ? c.value : L""));
        ProvisioningSection section(name);
        REQUIRE(section.ready());
        REQUIRE(section.ini.ends_with(L"\\KELM.ini"));
        section.Set(L"Other", L"kept");
        if (c.key != nullptr)
            section.Set(c.key, c.value);
        CHECK(IsProvisioningSectionDone(section.ini, name) == !c.pending);
        CHECK(HasPendingProvisioning(name) == c.pending);
        CHECK_FALSE(IsProvisioningSectionDone(section.ini, L""));
    }
}

TEST_CASE("the spooler's name of a printer finds its pending section; an empty one is not pending") {
    ProvisionedPrinter printer;
    REQUIRE(printer.ready());
    CHECK(HasPendingProvisioningForPrinter(printer.printer.handle()) == false);
    printer.provisioning.Set(L"SpoolDirectory", L"D:\\spool");
    CHECK(HasPendingProvisioningForPrinter(printer.printer.handle()) == false);
    printer.provisioning.Set(L"SetOwnerID", L"Office");
    CHECK(HasPendingProvisioningForPrinter(printer.printer.handle()) == true);
    CHECK(IsProvisioningPending(printer.context));
}

// The initialise event tells the keys from KELM.ini as it read it, as the system's key reads
// tell them; a KELM.ini that is there but cannot be read answers nothing.
TEST_CASE("the initialise event's pending test reads KELM.ini once and refuses one it cannot read") {
    struct Case {
        std::string_view line;
        bool pending;
    };
    const Case cases[] = {
        {"SetUserID=  ", false},         {"DefaultKst=\"\"", false}, {";SetOwnerID=Office", false},
        {" setownerid = Office ", true}, {"KELMDirectory=", true},   {"SetUserCode", false},
        {"SetUserCode=*", false},
    };
    ProvisionedPrinter printer;
    REQUIRE(printer.ready());
    const std::string section = "[" + ToUtf8(printer.printer.name()) + "]";
    for (const Case& c : cases) {
        CAPTURE(c.line);
        WriteIniFile(printer.provisioning.ini,
                     {"[Other]", "SetOwnerID=Office", section, "Other=kept", c.line});
        CHECK(HasPendingProvisioningForPrinter(printer.printer.handle()) == c.pending);
        CHECK(IsProvisioningSectionDone(printer.provisioning.ini, printer.printer.name()) == !c.pending);
    }

    // An administrator's file saved as UTF-16.
    const std::wstring unicode = L"\uFEFF[" + printer.printer.name() + L"]\r\nSetOwnerID=Office\r\n";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(unicode.data());
    WriteBytes(printer.provisioning.ini, {bytes, unicode.size() * sizeof(wchar_t)});
    CHECK(HasPendingProvisioningForPrinter(printer.printer.handle()) == true);

    HANDLE held =
        CreateFileW(printer.provisioning.ini.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    REQUIRE(held != INVALID_HANDLE_VALUE);
    CHECK_FALSE(HasPendingProvisioningForPrinter(printer.printer.handle()).has_value());
    CloseHandle(held);
    DeleteFileW(printer.provisioning.ini.c_str());
    CHECK(HasPendingProvisioningForPrinter(printer.printer.handle()) == false);
}

TEST_CASE("the driver's marks open a read-only file and read back as set only when nonzero") {
    TestFolder folder;
    const std::wstring ini = folder.File(L"KELM.ini");
    WriteIniString(L"Office", L"Other", L"kept", ini);
    REQUIRE(SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_READONLY));
    WriteDrvInstSet(ini, L"Office", 1);
    CHECK((GetFileAttributesW(ini.c_str()) & FILE_ATTRIBUTE_READONLY) == 0);
    CHECK(IsDrvInstSet(ini, L"Office"));

    REQUIRE(SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_READONLY));
    WriteBatchInstallDoneKey(ini, L"Office", 1);
    CHECK(ReadIniString(L"Office", L"BatchInstallDone", kAbsent, kReadChars, ini) == L"1");

    struct Case {
        const wchar_t* value;  // null: no key
        bool set;
    };
    const Case cases[] = {{nullptr, false}, {L"0", false}, {L"32767", false}, {L"1", true}, {L"2", true}};
    for (const Case& c : cases) {
        CAPTURE(ToUtf8(c.value != nullptr ? c.value : L"(none)"));
        WriteIniString(L"Office", L"DrvInstSet", c.value, ini);
        CHECK(IsDrvInstSet(ini, L"Office") == c.set);
    }
    WriteDrvInstSet(ini, L"Office", 0);
    CHECK(ReadIniString(L"Office", L"DrvInstSet", kAbsent, kReadChars, ini) == L"0");
    CHECK(ReadIniString(L"Office", L"Other", kAbsent, kReadChars, ini) == L"kept");
}

}  // namespace
}  // namespace kelm::test
