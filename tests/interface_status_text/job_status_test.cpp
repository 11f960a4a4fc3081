// Statuses 1, 10 and 26 through the interface library: settings files taken only from usable
// paths, job types with the identity texts they need, and what reaches the job store.
#include <doctest/doctest.h>

#include <string>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "settings/context/context_open.h"
#include "settings/environment/names.h"
#include "settings/job_control/job_control_items.h"
#include "settings/settings_files/settings_files.h"
#include "test_files.h"
#include "text_status_printer.h"

namespace kelm::test {
namespace {

constexpr LONG kDone = 0;

KELM_JOB_TYPE_STATUS JobRecord(DWORD version, DWORD type, DWORD fields) {
    KELM_JOB_TYPE_STATUS record{};
    record.version = version;
    record.jobType = type;
    record.fields = fields;
    return record;
}

KELM_SETTINGS_FILE_STATUS FileRecord(std::string_view path) {
    KELM_SETTINGS_FILE_STATUS record{};
    record.version = 1;
    Put(record.path, path);
    return record;
}

std::wstring HeldText(JobControlStandIn& jobControl, std::uint32_t data) {
    for (const job_control::Datum& datum : jobControl.state().data) {
        if (datum.data == data && datum.held)
            return datum.text;
    }
    return L"<not held>";
}

// A whole-settings file saved by the driver's own engine from the printer's settings, with a
// preset name, a comment whose line break is kept as "\n", and the margin feature with the
// header's date part on at the bottom left.
std::wstring SaveSettingsFileOf(const TestPrinter& printer) {
    const std::wstring path = printer.folder().File(L"office.kst");
    std::unique_ptr<PrinterContext> context =
        OpenPrinterContext(printer.handle(), printer.handle(), OpenMode::PropertySheets);
    REQUIRE(context != nullptr);
    SetRowString(*context, FindItemRow(*context, Item::wdmPresetName), L"Office");
    SetRowString(*context, FindItemRow(*context, Item::wdmPresetComment), L"first\\nsecond");
    SetItemValue(*context, Item::kdmFuncSelectMargin, 1);
    SetItemValue(*context, Item::kdmHFFuncSelectDate, 1);
    SetItemValue(*context, Item::kdmHFDatePosi, 5);
    REQUIRE(SaveSettingsFile(*context, path, {}));
    const std::wstring driverName = GetDriverName(*context);
    ClosePrinterContextEx(std::move(context), 1);
    REQUIRE(!ReadIniString(driverName, kSettingsVersionKey, L"", 16, path).empty());
    return path;
}

TEST_CASE(
    "a settings file is taken only from an absolute path that exists, and not while the job type holds "
    "data") {
    TextStatusPrinter printer(InstallHardDisk);
    for (const char* path :
         {"office.kst", "C:\\no such folder\\office.kst", "\\\\nohost\\share\\office.kst", "C:office.kst"}) {
        CAPTURE(path);
        KELM_SETTINGS_FILE_STATUS record = FileRecord(path);
        CHECK(printer.Set(KELM_STATUS_SETTINGS_FILE, &record) == KELM_FAILED);
        CHECK(printer.LastError() == KELM_ERROR_PATH);
        CHECK(printer.Get(KELM_STATUS_SETTINGS_FILE, &record) == KELM_FAILED);
        CHECK(printer.LastError() == KELM_ERROR_PATH);
    }

    KELM_JOB_TYPE_STATUS stored = JobRecord(1, KELM_JOB_STORED, 0);
    REQUIRE(printer.Set(KELM_STATUS_JOB_TYPE, &stored) == kDone);
    KELM_SETTINGS_FILE_STATUS relative = FileRecord("office.kst");
    CHECK(printer.Set(KELM_STATUS_SETTINGS_FILE, &relative) == KELM_FAILED);
    CHECK(printer.LastError() == KELM_ERROR_REFUSED);
}

TEST_CASE(
    "a settings file that the driver saved loads through status 1; a get only reads its name and comment") {
    TextStatusPrinter printer;
    const std::wstring path = SaveSettingsFileOf(printer.printer());
    KELM_SETTINGS_FILE_STATUS record = FileRecord(WideToAnsi(path));
    KELM_HEADER_FOOTER_STATUS header{};

    const std::string iniBefore = ReadText(printer.SettingsIni());
    CHECK(printer.Get(KELM_STATUS_SETTINGS_FILE, &record) == sizeof record);
    CHECK(Text(record.presetName) == "Office");
    CHECK(Text(record.comment) == "first\r\nsecond");
    CHECK(ReadText(printer.SettingsIni()) == iniBefore);
    CHECK(printer.Get(KELM_STATUS_HEADER_FOOTER, &header) == sizeof header);
    CHECK((header.parts & KELM_HF_DATE) == 0);

    CHECK(printer.Set(KELM_STATUS_SETTINGS_FILE, &record) == kDone);
    CHECK(printer.Get(KELM_STATUS_HEADER_FOOTER, &header) == sizeof header);
    CHECK((header.parts & KELM_HF_DATE) != 0);
    CHECK(header.datePosition == 5);
}

TEST_CASE("a settings file of another settings version is refused and writes no job identity") {
    TextStatusPrinter printer;
    const std::wstring path = SaveSettingsFileOf(printer.printer());
    std::unique_ptr<PrinterContext> context =
        OpenPrinterContext(printer.printer().handle(), printer.printer().handle(), OpenMode::PropertySheets);
    REQUIRE(context != nullptr);
    REQUIRE(WriteIniString(GetDriverName(*context), kSettingsVersionKey, L"1", path));
    ClosePrinterContextEx(std::move(context), 1);
    KELM_SETTINGS_FILE_STATUS record = FileRecord(WideToAnsi(path));

    CHECK(printer.Get(KELM_STATUS_SETTINGS_FILE, &record) == KELM_FAILED);
    CHECK(printer.LastError() == KELM_ERROR_SETTINGS_FILE);
    printer.jobControl().ForgetCalls();
    CHECK(printer.Set(KELM_STATUS_SETTINGS_FILE, &record) == KELM_FAILED);
    CHECK(printer.LastError() == KELM_ERROR_SETTINGS_FILE);
    CHECK(printer.jobControl().CallsTo(job_control::Slot::Set).empty());
}

TEST_CASE("a locked print needs a user ID and a password of four digits, which reach the job store") {
    TextStatusPrinter printer;
    struct Case {
        const char* userId;
        const char* password;
        LONG result;
    };
    const Case cases[] = {
        {"user1", "12a4", KELM_FAILED}, {"user1", "123", KELM_FAILED},  {"user1", "12345", KELM_FAILED},
        {"", "1234", KELM_FAILED},      {"us er", "1234", KELM_FAILED}, {"user1", "1234", kDone},
    };
    for (const Case& test : cases) {
        CAPTURE(test.userId);
        CAPTURE(test.password);
        KELM_JOB_TYPE_STATUS record =
            JobRecord(1, KELM_JOB_LOCKED, KELM_JOB_FIELD_USER_ID | KELM_JOB_FIELD_PASSWORD);
        Put(record.userId, test.userId);
        Put(record.password, test.password);
        CHECK(printer.Set(KELM_STATUS_JOB_TYPE, &record) == test.result);
    }
    CHECK(HeldText(printer.jobControl(), JobControlData::JobPassword) == L"1234");
    CHECK(HeldText(printer.jobControl(), JobControlData::UserId) == L"user1");

    KELM_JOB_TYPE_STATUS first{};
    CHECK(printer.Get(KELM_STATUS_JOB_TYPE, &first, 1) == 392);
    CHECK(first.jobType == KELM_JOB_LOCKED);
    CHECK(first.fields == 0x7F);
    CHECK(Text(first.userId) == "user1");
    CHECK(Text(first.password) == "1234");

    KELM_JOB_TYPE_STATUS second;
    std::memset(&second, 0x5A, sizeof second);
    CHECK(printer.Get(KELM_STATUS_JOB_TYPE, &second, 2) == 408);
    CHECK(second.fields == 0x1F9);
    CHECK(Text(second.password).empty());
    CHECK(Text(second.storedPassword).empty());
    CHECK(Text(second.longPassword) == "1234");

    // A set record of version 0 carries none of version 2's fields: the stored password stays.
    KELM_JOB_TYPE_STATUS unversioned = JobRecord(0, KELM_JOB_LOCKED, KELM_JOB_FIELD_LONG_PASSWORD);
    Put(unversioned.longPassword, "5678");
    CHECK(printer.Set(KELM_STATUS_JOB_TYPE, &unversioned) == kDone);
    CHECK(HeldText(printer.jobControl(), JobControlData::JobPassword) == L"1234");
}

TEST_CASE("each job type takes the texts it can use and refuses the others") {
    TextStatusPrinter printer(InstallHardDisk);
    struct Case {
        DWORD type;
        DWORD fields;
        const char* text;  // into the field of the one flag
        LONG result;
    };
    const Case cases[] = {
        {4, 0, "", KELM_FAILED},
        {KELM_JOB_NORMAL, KELM_JOB_FIELD_USER_ID, "a-b", KELM_FAILED},
        {KELM_JOB_NORMAL, KELM_JOB_FIELD_USER_ID, "", kDone},
        {KELM_JOB_SAMPLE, KELM_JOB_FIELD_USER_ID, "", KELM_FAILED},
        {KELM_JOB_STORED, KELM_JOB_FIELD_OWNER, "a\"b", KELM_FAILED},
        {KELM_JOB_STORED, KELM_JOB_FIELD_OWNER, "Owner", kDone},
        {KELM_JOB_STORED, KELM_JOB_FIELD_STORED_PASSWORD, "12", KELM_FAILED},
        {KELM_JOB_STORED, KELM_JOB_FIELD_STORED_PASSWORD, "", kDone},
        {KELM_JOB_MERGE, KELM_JOB_FIELD_MERGE_FILE, "merge:1", KELM_FAILED},
        {KELM_JOB_MERGE, KELM_JOB_FIELD_MERGE_FILE, "merge1", kDone},
        {KELM_JOB_FORM_OVERLAY, KELM_JOB_FIELD_OVERLAY, "form.txt", KELM_FAILED},
        {KELM_JOB_FORM_OVERLAY, 0, "", KELM_FAILED},  // no overlay path stored yet
    };
    for (const Case& test : cases) {
        CAPTURE(test.type);
        CAPTURE(test.fields);
        CAPTURE(test.text);
        KELM_JOB_TYPE_STATUS record = JobRecord(1, test.type, test.fields);
        Put(record.userId, test.fields == KELM_JOB_FIELD_USER_ID ? test.text : "");
        Put(record.ownerName, test.text);
        Put(record.storedPassword, test.text);
        Put(record.mergeFileName, test.text);
        Put(record.overlayPath, test.text);
        CHECK(printer.Set(KELM_STATUS_JOB_TYPE, &record) == test.result);
        if (test.result == kDone) {
            KELM_JOB_TYPE_STATUS now{};
            CHECK(printer.Get(KELM_STATUS_JOB_TYPE, &now, 1) == 392);
            CHECK(now.jobType == test.type);
        }
    }
    CHECK(HeldText(printer.jobControl(), JobControlData::OwnerName) == L"Owner");

    // A form overlay may name a file that the printer has not made yet; the test for it leaves
    // nothing behind, and the path is kept for the next overlay job.
    const std::wstring overlay = printer.printer().folder().File(L"form.kpo");
    KELM_JOB_TYPE_STATUS record = JobRecord(1, KELM_JOB_FORM_OVERLAY, KELM_JOB_FIELD_OVERLAY);
    Put(record.overlayPath, WideToAnsi(overlay));
    CHECK(printer.Set(KELM_STATUS_JOB_TYPE, &record) == kDone);
    CHECK(GetFileAttributesW(overlay.c_str()) == INVALID_FILE_ATTRIBUTES);
    KELM_JOB_TYPE_STATUS now{};
    CHECK(printer.Get(KELM_STATUS_JOB_TYPE, &now, 1) == 392);
    CHECK(now.jobType == KELM_JOB_FORM_OVERLAY);
    CHECK(Text(now.overlayPath) == WideToAnsi(overlay));
    KELM_JOB_TYPE_STATUS again = JobRecord(1, KELM_JOB_FORM_OVERLAY, 0);
    CHECK(printer.Set(KELM_STATUS_JOB_TYPE, &again) == kDone);
}

TEST_CASE("the user ID alone is letters and digits, and a locked print cannot drop it") {
    TextStatusPrinter printer;
    KELM_JOB_TYPE_STATUS record = JobRecord(1, 0, 0);
    Put(record.userId, "abc123");
    CHECK(printer.Set(KELM_STATUS_USER_ID, &record) == kDone);
    KELM_JOB_TYPE_STATUS read{};
    CHECK(printer.Get(KELM_STATUS_USER_ID, &read) == 408);
    CHECK(read.fields == KELM_JOB_FIELD_USER_ID);
    CHECK(Text(read.userId) == "abc123");

    Put(record.userId, "abc 123");
    CHECK(printer.Set(KELM_STATUS_USER_ID, &record) == KELM_FAILED);
    KELM_JOB_TYPE_STATUS locked = JobRecord(1, KELM_JOB_LOCKED, KELM_JOB_FIELD_PASSWORD);
    Put(locked.password, "4321");
    REQUIRE(printer.Set(KELM_STATUS_JOB_TYPE, &locked) == kDone);
    Put(record.userId, "");
    CHECK(printer.Set(KELM_STATUS_USER_ID, &record) == KELM_FAILED);
    CHECK(printer.Get(KELM_STATUS_USER_ID, &read) == 408);
    CHECK(Text(read.userId) == "abc123");
}

}  // namespace
}  // namespace kelm::test
