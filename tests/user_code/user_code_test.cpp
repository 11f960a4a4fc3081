// The printer's user code between the items, TK00C170.ini in the machine work folder, printer
// data and a provisioning KELM.ini: each form of the write, the loads, and the provisioned keys
// taken, refused and always consumed.
#include <doctest/doctest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "job_control_stand_in.h"
#include "kelm/model_ids.h"
#include "model/devmode/environment_bytes.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "persistence_fixture.h"
#include "platform/ini.h"
#include "settings/environment/registry_settings.h"
#include "settings/job_control/job_control_client.h"
#include "settings/user_code/user_code.h"
#include "settings/user_code/user_code_provisioning.h"
#include "stand_ins.h"
#include "test_folder.h"

namespace kelm::test {
namespace {

constexpr wchar_t kAbsent[] = L"<absent>";

// A printer whose machine work folder is a test folder of its own, with a provisioning file.
struct UserCodePrinter {
    PersistencePrinter printer;
    TestFolder work;
    FakeRegistry registry;
    std::wstring ini = work.File(kUserCodeIniName);
    std::wstring provisioning = work.File(L"KELM.ini");
    const std::wstring& section = printer.printer.name();

    UserCodePrinter() { registry.SetText(kDriverKey, kMachineWorkFolderValue, work.path()); }

    PrinterContext& context() { return printer.context; }

    std::wstring Read(std::wstring_view sectionName, const wchar_t* key, const std::wstring& path) const {
        return ReadIniString(sectionName, key, kAbsent, 300, path);
    }
    std::wstring Key(const wchar_t* key) const { return Read(section, key, ini); }
    std::wstring LastCode() const { return Read(L"TOVEK UserCode", L"MRUUserCode", ini); }
    void SetKey(const wchar_t* key, const wchar_t* value) const { WriteIniString(section, key, value, ini); }
    void Provision(const wchar_t* key, const wchar_t* value) const {
        WriteIniString(section, key, value, provisioning);
    }
    std::wstring Provisioned(const wchar_t* key) const { return Read(section, key, provisioning); }

    std::wstring Text(ItemId id) {
        wchar_t buffer[64] = {};
        GetRowString(context(), FindItemRow(context(), id), buffer);
        return buffer;
    }
    void SetText(ItemId id, const wchar_t* text) {
        SetRowString(context(), FindItemRow(context(), id), text);
    }
    void SetCode(bool inUse, const wchar_t* code) {
        SetItemValue(context(), Item::kdmLogCodeUse, inUse ? 1 : 0);
        SetText(Item::kdmLogCode, code);
    }
};

TEST_CASE("each form of the user-code write leaves its keys") {
    struct Case {
        UserCodeIniForm form;
        bool inUse;
        const wchar_t* code;
        bool result;
        const wchar_t* use;
        const wchar_t* fixed;
        const wchar_t* text;
        const wchar_t* lastCode;
    };
    const Case cases[] = {
        {UserCodeIniForm::Reset, false, L"1234", false, L"0", L"0", L"", kAbsent},
        {UserCodeIniForm::Reset, true, L"", false, L"0", L"0", L"", kAbsent},
        {UserCodeIniForm::Reset, true, L"1234", true, L"1", L"1", L"1234", kAbsent},
        {UserCodeIniForm::Current, true, L"1234", true, L"1", L"1", L"1234", L"1234"},
        {UserCodeIniForm::Current, false, L"1234", false, L"1", L"1", L"77", kAbsent},
        {UserCodeIniForm::Release, true, L"1234", true, L"0", L"0", L"77", kAbsent},
    };
    for (const Case& c : cases) {
        CAPTURE(static_cast<int>(c.form));
        CAPTURE(c.inUse);
        CAPTURE(std::wstring(c.code));
        UserCodePrinter printer;
        REQUIRE(printer.printer.printer.ready());
        printer.SetKey(L"UserCode", L"1");
        printer.SetKey(L"UserCodeFIX", L"1");
        printer.SetKey(L"UserCodeString", L"77");
        printer.SetCode(c.inUse, c.code);
        CHECK(WriteUserCodeIni(printer.section, c.form, printer.context()) == c.result);
        CHECK(printer.Key(L"UserCode") == c.use);
        CHECK(printer.Key(L"UserCodeFIX") == c.fixed);
        CHECK(printer.Key(L"UserCodeString") == c.text);
        CHECK(printer.LastCode() == c.lastCode);
    }
}

TEST_CASE("the user code loads from the ini, from the machine's last code, or from a new file") {
    UserCodePrinter printer;
    REQUIRE(printer.printer.printer.ready());
    PrinterContext& context = printer.context();

    SUBCASE("a missing file is made with an empty code") {
        printer.SetCode(true, L"999");
        CHECK(LoadUserCodeFromIni(context));
        CHECK(printer.Key(L"UserCode") == L"0");
        CHECK(printer.Key(L"UserCodeString") == L"");
        CHECK(printer.LastCode() == L"");
        CHECK(GetItemValue(context, Item::kdmLogCodeUse) == 0);
        CHECK(printer.Text(Item::kdmLogCode) == L"");
    }
    SUBCASE("a printer without its own code takes the machine's last one, not in use") {
        WriteIniString(L"TOVEK UserCode", L"MRUUserCode", L"24680", printer.ini);
        printer.SetKey(L"UserCodeFIX", L"1");
        CHECK(LoadUserCodeFromIni(context));
        CHECK(printer.Key(L"UserCode") == L"0");
        CHECK(printer.Key(L"UserCodeString") == L"24680");
        CHECK(GetItemValue(context, Item::kdmLogCodeUse) == 0);
        CHECK(printer.Text(Item::kdmLogCode) == L"24680");
        CHECK(printer.Text(Item::kdmDllLogCode) == L"24680");
        CHECK(GetUserCodeFixedFlag(context) == Value::KDMUSERCODEFIX_ON);
    }
    SUBCASE("a printer's own code is taken as it stands, cut to the item") {
        WriteIniString(L"TOVEK UserCode", L"MRUUserCode", L"24680", printer.ini);
        printer.SetKey(L"UserCode", L"1");
        printer.SetKey(L"UserCodeString", L"1234567890");
        CHECK(LoadUserCodeFromIni(context));
        CHECK(GetItemValue(context, Item::kdmLogCodeUse) == 1);
        CHECK(printer.Text(Item::kdmLogCode) == L"12345678");
        CHECK(printer.Text(Item::kdmDllLogCode) == L"12345678");
        CHECK(GetUserCodeFixedFlag(context) == Value::KDMUSERCODEFIX_OFF);
        CHECK(printer.Key(L"UserCodeString") == L"1234567890");
    }
}

TEST_CASE("the job-control load takes the server's code from printer data without the ini") {
    UserCodePrinter printer;
    REQUIRE(printer.printer.printer.ready());
    PrinterContext& context = printer.context();
    REQUIRE(printer.printer.Set(L"ServerUse", {1}));
    REQUIRE(printer.printer.Set(L"UserCodeUse", {1}));
    SUBCASE("a terminated code") { REQUIRE(printer.printer.Set(L"UserCode", {'4', '2', 0, '9'})); }
    SUBCASE("nine bytes without a terminator") {
        REQUIRE(printer.printer.Set(L"UserCode", {'4', '2', 0, '9', '9', '9', '9', '9', '9'}));
    }
    CHECK(LoadUserCodeForJobControl(context));
    CHECK(GetItemValue(context, Item::kdmLogCodeUse) == 1);
    CHECK(printer.Text(Item::kdmLogCode) == L"42");
    CHECK(GetFileAttributesW(printer.ini.c_str()) == INVALID_FILE_ATTRIBUTES);

    REQUIRE(printer.printer.Set(L"ServerUse", {0}));
    printer.SetKey(L"UserCode", L"1");
    printer.SetKey(L"UserCodeString", L"5555");
    CHECK(LoadUserCodeForJobControl(context));
    CHECK(printer.Text(Item::kdmLogCode) == L"5555");
}

TEST_CASE("a printer the job-control library cannot open yet is handed its saved user code") {
    struct Case {
        const char* label;
        const wchar_t* inUse;
        const wchar_t* code;
        const wchar_t* jobCode;  // what item kdmUserCode holds afterwards
        std::size_t opens;       // the open test, the user code's store, the driver data's store
    };
    const Case cases[] = {
        {"a code in use", L"1", L"4242", L"4242", 3},
        {"a code not in use", L"0", L"4242", L"job", 2},
        {"no code", L"1", L"", L"job", 2},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.label));
        JobControlStandIn library;
        REQUIRE(library.ready());
        library.state().openStatus = ERROR_INVALID_PRINTER_NAME;
        UserCodePrinter printer;
        REQUIRE(printer.printer.printer.ready());
        printer.SetKey(L"UserCode", c.inUse);
        printer.SetKey(L"UserCodeString", c.code);
        printer.SetText(Item::kdmUserCode, L"job");
        PrepareJobControlPrinter(printer.context());
        CHECK(printer.Text(Item::kdmUserCode) == c.jobCode);
        CHECK(library.CallsTo(job_control::Slot::Open).size() == c.opens);
        CHECK(library.CallsTo(job_control::Slot::Announce).size() == 1);
    }
}

TEST_CASE("a provisioned user code is taken, cleared or refused, and always consumed") {
    struct Case {
        const wchar_t* value;  // null: no key
        bool handled;
        bool provisioned;
        std::uint32_t inUse;
        const wchar_t* code;
        const wchar_t* jobCode;
        std::uint8_t printLog;
        const wchar_t* iniUse;
    };
    const Case cases[] = {
        {L"12345678", true, true, 1, L"12345678", L"12345678", Value::KDMPRINTLOG_ON, L"1"},
        {L"1234567890", true, true, 1, L"12345678", L"12345678", Value::KDMPRINTLOG_ON, L"1"},
        {L"12a4", true, false, 1, L"999", L"888", Value::KDMPRINTLOG_OFF, L"1"},
        {L"", true, true, 0, L"", L"", Value::KDMPRINTLOG_OFF, L"0"},
        {nullptr, false, false, 1, L"999", L"888", Value::KDMPRINTLOG_OFF, L"1"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::wstring(c.value != nullptr ? c.value : L"(none)"));
        UserCodePrinter printer;
        REQUIRE(printer.printer.printer.ready());
        PrinterContext& context = printer.context();
        printer.SetKey(L"UserCode", L"1");
        printer.SetKey(L"UserCodeFIX", L"1");
        printer.SetKey(L"UserCodeString", L"999");
        printer.SetCode(true, L"999");
        printer.SetText(Item::kdmUserCode, L"888");
        SetUserCodeFixedFlag(context, Value::KDMUSERCODEFIX_ON);
        SetPrintLogFlag(context, Value::KDMPRINTLOG_ON);
        printer.Provision(L"Other", L"kept");
        if (c.value != nullptr)
            printer.Provision(L"SetUserCode", c.value);

        bool handled = !c.handled;
        CHECK(ApplyProvisionedUserCode(printer.provisioning, printer.section, &handled, context));
        CHECK(handled == c.handled);
        CHECK(context.work.provisionedUserCode == c.provisioned);
        CHECK(GetItemValue(context, Item::kdmLogCodeUse) == c.inUse);
        CHECK(printer.Text(Item::kdmLogCode) == c.code);
        CHECK(printer.Text(Item::kdmUserCode) == c.jobCode);
        CHECK(GetPrintLogFlag(context) == c.printLog);
        CHECK(printer.Key(L"UserCode") == c.iniUse);
        CHECK(printer.Key(L"UserCodeFIX") == c.iniUse);
        CHECK(printer.Key(L"UserCodeString") == L"999");
        CHECK(printer.Provisioned(L"SetUserCode") == kAbsent);
        CHECK(printer.Provisioned(L"Other") == L"kept");
        if (c.provisioned) {
            CHECK(printer.printer.Value(L"UserCodeUse") == std::vector<std::uint8_t>{std::uint8_t(c.inUse)});
            CHECK(GetUserCodeFixedFlag(context) ==
                  (c.inUse ? Value::KDMUSERCODEFIX_ON : Value::KDMUSERCODEFIX_OFF));
        }
    }
    UserCodePrinter printer;
    REQUIRE(printer.printer.printer.ready());
    printer.Provision(L"SetUserCode", L"1");
    CHECK(ApplyProvisionedUserCode(printer.provisioning, printer.section, nullptr, printer.context()));
    CHECK(printer.Text(Item::kdmLogCode) == L"1");
}

TEST_CASE("provisioned user IDs and owner names are checked, and their keys consumed") {
    struct Case {
        const wchar_t* userId;  // null: no key
        const wchar_t* owner;
        bool result;
        const wchar_t* takenUserId;
        const wchar_t* takenOwner;
    };
    const Case cases[] = {
        {L"ABC123", L"Accounts dept", true, L"ABC123", L"Accounts dept"},
        {L"AB_12", nullptr, true, L"old", L"old owner"},
        {L"ABCDEFGHI", nullptr, true, L"old", L"old owner"},
        {L"ABCDEFGH", L"0123456789abcdefX", true, L"ABCDEFGH", L"old owner"},
        {nullptr, L"0123456789abcdef", true, L"old", L"0123456789abcdef"},
        {nullptr, nullptr, false, L"old", L"old owner"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::wstring(c.userId != nullptr ? c.userId : L"(none)"));
        CAPTURE(std::wstring(c.owner != nullptr ? c.owner : L"(none)"));
        UserCodePrinter printer;
        REQUIRE(printer.printer.printer.ready());
        printer.SetText(Item::kdmUserID, L"old");
        printer.SetText(Item::kdmOwnerName, L"old owner");
        if (c.userId != nullptr)
            printer.Provision(L"SetUserID", c.userId);
        if (c.owner != nullptr)
            printer.Provision(L"SetOwnerID", c.owner);
        CHECK(ApplyProvisionedUserIds(printer.provisioning, printer.section, printer.context()) == c.result);
        CHECK(printer.Text(Item::kdmUserID) == c.takenUserId);
        CHECK(printer.Text(Item::kdmOwnerName) == c.takenOwner);
        CHECK(printer.Provisioned(L"SetUserID") == kAbsent);
        CHECK(printer.Provisioned(L"SetOwnerID") == kAbsent);
    }
}

TEST_CASE("a read-only provisioning file that gives a user ID is opened and its keys consumed") {
    UserCodePrinter printer;
    REQUIRE(printer.printer.printer.ready());
    printer.Provision(L"SetUserID", L"CLERK7");
    printer.Provision(L"SetOwnerID", L"much too long an owner name");
    REQUIRE(SetFileAttributesW(printer.provisioning.c_str(), FILE_ATTRIBUTE_READONLY));
    CHECK(ApplyProvisionedUserIds(printer.provisioning, printer.section, printer.context()));
    CHECK(printer.Text(Item::kdmUserID) == L"CLERK7");
    CHECK((GetFileAttributesW(printer.provisioning.c_str()) & FILE_ATTRIBUTE_READONLY) == 0);
    CHECK(printer.Provisioned(L"SetUserID") == kAbsent);
    CHECK(printer.Provisioned(L"SetOwnerID") == kAbsent);
}

}  // namespace
}  // namespace kelm::test
