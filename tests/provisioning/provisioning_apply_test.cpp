// A provisioned package applied once and rolled back when its lists fail, its custom sizes and
// stamps copied into the settings ini, KELM.ini without a package or read-only, and the job data
// that the next full context hands to the job-control library.
#include <doctest/doctest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "job_control_stand_in.h"
#include "kelm/model_ids.h"
#include "model/devmode/environment_bytes.h"
#include "model/items/item_access.h"
#include "platform/ini.h"
#include "provisioning_fixture.h"
#include "settings/context/context_open.h"
#include "settings/job_control/job_control_items.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/provisioning/provisioning.h"
#include "settings/stored_lists/stamps.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

constexpr std::uint32_t kProvisionedImport = 0x101;  // the set-up's flags for a provisioned package
constexpr std::size_t kShortTextBytes = 9;           // user code and password items
constexpr std::size_t kOwnerBytes = 17;

std::string Ansi(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// A package whose device settings set the user-interface mode, the user ID, the owner and a user
// code; with `presetFiles`, it lists that many default preset files.
std::wstring WritePackage(const ProvisionedPrinter& printer, const wchar_t* name, int presetFiles) {
    const std::wstring path = printer.File(name);
    const std::string presets = "NumDeficonfiles=" + std::to_string(presetFiles);
    WriteIniFile(path, {"[us]", "kdmUIModeChange=1", "kdmUserID=PKGUSER", "kdmOwnerName=PkgOwner",
                        "kdmUserCode=5678", presets, "Deficonfiles1=draft.ksd"});
    return path;
}

bool AllZero(const std::vector<std::uint8_t>& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

TEST_CASE("a provisioned package is applied once, and its keys are consumed") {
    ProvisionedPrinter printer;
    REQUIRE(printer.ready());
    PrinterContext& context = printer.context;
    const std::wstring package = WritePackage(printer, L"office.ksb", 0);
    printer.provisioning.Set(L"DefaultKst", package.c_str());
    printer.SetText(Item::kdmOwnerName, L"Kept Owner");

    CHECK(ApplyProvisionedPackage(kProvisionedImport, context).applied);
    CHECK(GetItemValue(context, Item::kdmUIModeChange) == 1);
    CHECK(GetPresentUiMode(context) == Value::KDMPRESENTUIMODE_PRESET);
    CHECK(printer.Text(Item::kdmUserID) == L"PKGUSER");
    CHECK(printer.Text(Item::kdmOwnerName) == L"Kept Owner");  // a text the context held stays
    CHECK(GetPrintLogFlag(context) == Value::KDMPRINTLOG_OFF);
    CHECK(printer.provisioning.Get(L"DefaultKst") == kAbsent);
    CHECK(printer.provisioning.Get(L"DefaultKstName") == package);
    CHECK(printer.provisioning.Get(L"BatchInstallDone") == L"1");
    CHECK(printer.provisioning.Get(L"DrvInstSet") == L"1");
    CHECK(printer.SettingsKey(L"DefaultKst") == package);
    CHECK(printer.SettingsKey(L"BatchInstallDone") == L"1");
    // What the next full context hands over waits in printer data under the items' key names.
    CHECK(printer.Value(L"kdmUserID").size() == kShortTextBytes);
    CHECK(Ansi(printer.Text(Item::kdmUserCode)) == "5678");
    CHECK(printer.Value(L"kdmUserCode").at(0) == '5');

    SetItemValue(context, Item::kdmUIModeChange, 0);
    CHECK_FALSE(ApplyProvisionedPackage(kProvisionedImport, context).applied);
    CHECK(GetItemValue(context, Item::kdmUIModeChange) == 0);
}

TEST_CASE("a package whose lists cannot be imported leaves the settings as they were") {
    ProvisionedPrinter printer;
    REQUIRE(printer.ready());
    // Without a settings ini the default presets cannot be listed.
    printer.context.model.settingsIniName = L"";
    const std::wstring package = WritePackage(printer, L"office.ksb", 1);
    printer.provisioning.Set(L"DefaultKst", package.c_str());
    const SettingsBuffer before = *printer.context.settings;

    CHECK_FALSE(ApplyProvisionedPackage(kProvisionedImport, printer.context).applied);
    CHECK(printer.context.settings->bytes == before.bytes);
    CHECK(printer.provisioning.Get(L"DefaultKst") == kAbsent);
    CHECK(printer.provisioning.Get(L"DefaultKstName") == package);
    CHECK(printer.provisioning.Get(L"BatchInstallDone") == L"1");
    CHECK(printer.provisioning.Get(L"DrvInstSet") == kAbsent);
}

TEST_CASE("a package that is missing or not a settings file is not applied, but consumed") {
    const wchar_t* names[] = {L"missing.ksb", L"office.package"};
    for (const wchar_t* name : names) {
        CAPTURE(ToUtf8(name));
        ProvisionedPrinter printer;
        REQUIRE(printer.ready());
        const std::wstring package = printer.File(name);
        if (std::wstring_view(name) != L"missing.ksb")
            WriteIniFile(package, {"[us]", "kdmUIModeChange=1"});
        printer.provisioning.Set(L"DefaultKst", package.c_str());
        CHECK_FALSE(ApplyProvisionedPackage(kProvisionedImport, printer.context).applied);
        CHECK(GetItemValue(printer.context, Item::kdmUIModeChange) == 0);
        CHECK(printer.provisioning.Get(L"DefaultKst") == kAbsent);
        CHECK(printer.provisioning.Get(L"BatchInstallDone") == L"1");
    }
}

TEST_CASE("KELM.ini without a package marks the batch install and applies the provisioned IDs") {
    ProvisionedPrinter printer;
    REQUIRE(printer.ready());
    CHECK(ApplyMachineProvisioning(printer.context).applied);  // nothing pending
    CHECK(printer.provisioning.Get(L"BatchInstallDone") == kAbsent);

    printer.provisioning.Set(L"SetUserID", L"CLERK7");
    printer.provisioning.Set(L"SpoolDirectory", L"");
    CHECK_FALSE(ApplyMachineProvisioning(printer.context).applied);
    CHECK(printer.provisioning.Get(L"BatchInstallDone") == L"1");
    CHECK(printer.SettingsKey(L"BatchInstallDone") == L"1");
    CHECK(printer.Text(Item::kdmUserID) == L"CLERK7");
    CHECK(printer.provisioning.Get(L"SetUserID") == kAbsent);
    CHECK(printer.provisioning.Get(L"SpoolDirectory") == kAbsent);
}

TEST_CASE("KELM.ini's package has its default files imported and stays named for the package step") {
    ProvisionedPrinter printer;
    REQUIRE(printer.ready());
    // An entry of another kind places no file; the import still marks the package.
    const std::wstring package = printer.File(L"office.ksb");
    WriteIniFile(package, {"[us]", "NumDeficonfiles=1", "Deficonfiles1=tool.exe"});
    printer.provisioning.Set(L"DefaultKst", package.c_str());

    CHECK(ApplyMachineProvisioning(printer.context).applied);
    CHECK(printer.provisioning.Get(L"DefaultKst") == package);
    CHECK(printer.provisioning.Get(L"BatchInstallDone") == kAbsent);
    CHECK(ReadIniString(L"us", L"DrvInstPresetDone", kAbsent, kReadChars, package) == L"1");
    CHECK(ReadIniString(L"us", L"DrvInstQualityDone", kAbsent, kReadChars, package) == kAbsent);
}

TEST_CASE("the install list's package is applied and recorded, and KELM.ini's marks go") {
    struct Case {
        const char* label;
        const wchar_t* name;
        SetupType type;
        const wchar_t* batchInstall;  // the settings ini's mark afterwards
        bool printerData;             // the printer-data mark was written
    };
    const Case cases[] = {
        {"a package", L"office.ksb", SetupType::Initialize, L"1", true},
        {"a package for a connection", L"office.KSB", SetupType::AddConnection, L"1", false},
        {"another kind of file", L"office.ini", SetupType::Initialize, kAbsent, false},
        {"no file", L"missing.ksb", SetupType::Initialize, kAbsent, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.label);
        ProvisionedPrinter printer;
        REQUIRE(printer.ready());
        const std::wstring installList = printer.File(L"install.ini");
        printer.context.model.installListName = installList.c_str();
        const std::wstring package = printer.File(c.name);
        if (std::wstring_view(c.name) != L"missing.ksb")
            WriteIniFile(package, {"[us]", "kdmUIModeChange=1", "NumDeficonfiles=0"});
        WriteIniString(L"us", L"DefaultKst", package.c_str(), installList);
        printer.provisioning.Set(L"DefaultKstName", L"earlier.ksb");
        printer.provisioning.Set(L"BatchInstallDone", L"1");

        CHECK(ApplyInstallListPackage(0, c.type, printer.context));
        CHECK(printer.SettingsKey(L"BatchInstallDone") == c.batchInstall);
        CHECK(printer.Value(L"BatchInstallDone").empty() == !c.printerData);
        CHECK((printer.SettingsKey(L"DefaultKst") == package) == (c.batchInstall != kAbsent));
        CHECK(printer.provisioning.Get(L"DefaultKstName") == kAbsent);
        CHECK(printer.provisioning.Get(L"BatchInstallDone") == kAbsent);
    }
}

TEST_CASE("a package's custom sizes and stamps are copied into the settings ini") {
    ProvisionedPrinter printer;
    REQUIRE(printer.ready());
    PrinterContext& context = printer.context;
    const std::wstring package = printer.File(L"office.ksb");
    WriteIniFile(package, {"[us]", "FreeSizeCount=2", "StampCount=2", "[FreeSize0us]",
                           "wdmFreeSizeName=Poster", "wdmFreeSizeWidth=12000", "wdmFreeSizeLength=24000",
                           "wdmFreeSizeTray=4", "wdmFreeSizeOrient=1",
                           // Incomplete: not stored over the printer's own size.
                           "[FreeSize1us]", "wdmFreeSizeName=Half", "[Stamp0us]", "wdmWmChar=DRAFT",
                           "wdmWmCharName=Big", "[Stamp1us]", "wdmWmChar=COPY"});
    WriteIniString(L"FreeSize1us", L"wdmFreeSizeName", L"Mine", printer.settingsIni);
    SetStampCount(context, 1);
    SetItemValue(context, Item::kdmWmID, 5);

    ImportPackageCustomSizes(package, L"us", context);
    CHECK(printer.SettingsKey(L"FreeSize0us", L"wdmFreeSizeName") == L"Poster");
    CHECK(printer.SettingsKey(L"FreeSize0us", L"wdmFreeSizeWidth") == L"12000");
    CHECK(printer.SettingsKey(L"FreeSize1us", L"wdmFreeSizeName") == L"Mine");

    ImportPackageStamps(package, L"us", context);
    CHECK(GetStampCount(context) == 2);
    CHECK(printer.SettingsKey(L"Stamp0us", L"wdmWmChar") == L"DRAFT");
    CHECK(printer.SettingsKey(L"Stamp1us", L"wdmWmChar") == L"COPY");
    CHECK(printer.SettingsKey(L"Stamp1us", L"wdmWmCharName") != L"Big");
    CHECK(GetItemValue(context, Item::kdmWmID) == 5);

    // A count the printer's ten sizes cannot hold reads no further section.
    WriteIniString(L"us", L"FreeSizeCount", L"100000", package);
    WriteIniString(L"FreeSize10us", L"wdmFreeSizeName", L"Far", package);
    ImportPackageCustomSizes(package, L"us", context);
    CHECK(printer.SettingsKey(L"FreeSize10us", L"wdmFreeSizeName") == kAbsent);
}

TEST_CASE("the next full context hands the provisioned job data over and empties the secrets") {
    JobControlStandIn library;
    REQUIRE(library.ready());
    ProvisionedPrinter printer;
    REQUIRE(printer.ready());
    REQUIRE(printer.SetValue(L"kdmOwnerName", "PkgOwner", kOwnerBytes));
    REQUIRE(printer.SetValue(L"kdmJOBPassword", "secret", kShortTextBytes));
    REQUIRE(printer.SetValue(L"kdmUserCode", "5678", kShortTextBytes));
    printer.provisioning.Set(L"DrvInstSet", L"1");

    auto context = OpenPrinterContextEx(printer.printer.handle(), printer.printer.handle(), OpenFlag::NoLock,
                                        OpenMode::PropertySheets);
    REQUIRE(context);
    std::vector<std::wstring> handed;
    for (const job_control::Call& call : library.CallsTo(job_control::Slot::Set))
        handed.push_back(std::to_wstring(call.data) + L"=" + call.text);
    CHECK(std::ranges::count(handed, L"2=PkgOwner") == 1);
    CHECK(std::ranges::count(handed, L"3=secret") == 1);
    CHECK(std::ranges::count(handed, L"1=5678") == 1);
    CHECK(printer.provisioning.Get(L"DrvInstSet") == L"0");
    // The secrets are gone, and what is left reads as no value at all.
    for (const wchar_t* name : {L"kdmJOBPassword", L"kdmUserCode"}) {
        CAPTURE(ToUtf8(name));
        const std::vector<std::uint8_t> left = printer.Value(name);
        CHECK(left.size() == kShortTextBytes + 1);
        CHECK(AllZero(left));
    }
    SetRowString(*context, FindItemRow(*context, Item::kdmUserCode), L"kept");
    CHECK_FALSE(
        ReadItemFromPrinterDataByKey(context->printer, *context, FindItemRow(*context, Item::kdmUserCode)));
    CHECK(printer.Value(L"kdmOwnerName").at(0) == 'P');
    ClosePrinterContextEx(std::move(context), 1);

    library.ForgetCalls();
    context = OpenPrinterContextEx(printer.printer.handle(), printer.printer.handle(), OpenFlag::NoLock,
                                   OpenMode::PropertySheets);
    REQUIRE(context);
    CHECK(library.CallsTo(job_control::Slot::Set).empty());
    ClosePrinterContextEx(std::move(context), 1);
}

TEST_CASE("a read-only KELM.ini gives up the keys of a pending section") {
    ProvisionedPrinter printer;
    REQUIRE(printer.ready());
    const std::wstring& ini = printer.provisioning.ini;
    // With a package no batch-install mark is written, which would open the file first.
    printer.provisioning.Set(L"DefaultKst", printer.File(L"office.ksb").c_str());
    printer.provisioning.Set(L"SetUserID", L"not an ID!");
    REQUIRE(SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_READONLY));
    CHECK(ApplyMachineProvisioning(printer.context).applied);
    CHECK(printer.provisioning.Get(L"SetUserID") == kAbsent);
    CHECK((GetFileAttributesW(ini.c_str()) & FILE_ATTRIBUTE_READONLY) == 0);
    CHECK(printer.Text(Item::kdmUserID).empty());
}

}  // namespace
}  // namespace kelm::test
