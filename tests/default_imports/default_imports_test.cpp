// The import of a package's default preset and quality-set files: the list entries, the files put
// in place with their installed copies, and the flags that select each step.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>

#include "import_fixture.h"
#include "platform/files.h"
#include "settings/provisioning/default_imports.h"
#include "settings/settings_files/settings_file_conditions.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

constexpr std::uint32_t kSetUpImport = ImportFlag::CopyFiles;
constexpr std::uint32_t kUpgradeImport = ImportFlag::CopyFiles | ImportFlag::KeepExisting;
constexpr std::uint32_t kMachineProvisioning = ImportFlag::CopyFiles | ImportFlag::Provisioning;
constexpr std::uint32_t kProvisionedPackage = ImportFlag::RebuildList | ImportFlag::Provisioning;
constexpr std::uint32_t kInstallListPackage = ImportFlag::RebuildList;
constexpr std::uint32_t kReimport = ImportFlag::RebuildList | ImportFlag::EnabledOnly | ImportFlag::KeepList;

// A stored preset that a re-import keeps.
KeptPreset Kept(std::wstring storedPath) {
    KeptPreset preset;
    preset.defaultPath = storedPath.substr(0, storedPath.rfind(L'.')) + L".ksd";
    preset.storedPath = std::move(storedPath);
    return preset;
}

TEST_CASE_FIXTURE(ImportFixture,
                  "the list is rebuilt from the enabled files, names filled in where missing") {
    REQUIRE(driverFolder.active());
    AddPreset(L"both.ksd", L"Both", L"Both comment");
    AddPreset(L"named.ksd", L"Named");
    AddFile(L"comment.ksd", L"setcomment", L"Only a comment");
    AddFile(L"bare.ksd", L"other", L"x");
    AddPreset(L"off.ksd", L"Off");
    WriteIniString(L"disable", kImportDriver, L"1", driver.File(L"off.ksd"));
    AddPreset(L"other.ksd", L"Other driver off");
    WriteIniString(L"disable", L"KELM Another Driver", L"1", driver.File(L"other.ksd"));
    AddPreset(L"tool.exe", L"Program");
    ListPresets(
        {L"both.ksd", L"named.ksd", L"", L"comment.ksd", L"bare.ksd", L"off.ksd", L"tool.exe", L"other.ksd"});
    SetListKey(L"Count", L"3");  // an earlier list, cleared first

    CHECK(ImportDefaultPresets(package, L"us", kInstallListPackage, context));
    CHECK(PresetNames() == L"Both|Named|NoName|NoName|Other driver off");
    CHECK(ListKey(L"PresetList0") == Installed(L"both"));
    CHECK(ListKey(L"PresetList0Comment") == L"Both comment");
    CHECK(ListKey(L"PresetList1Comment") == L"");
    CHECK(ListKey(L"PresetList2Comment") == L"Only a comment");
    CHECK(ListKey(L"PresetList4") == Installed(L"other"));
    // Listing alone places no file.
    CHECK_FALSE(FileExists(Installed(L"both").c_str()));
    CHECK(Key(L"DrvInstPresetDone", package, L"us") == kAbsent);
}

TEST_CASE_FIXTURE(ImportFixture, "with sixteen presets stored nothing is added") {
    REQUIRE(driverFolder.active());
    AddPreset(L"office.ksd", L"Office");
    ListPresets({L"office.ksd"});
    SetListKey(L"Count", L"16");
    CHECK(ImportDefaultPresets(package, L"us", kReimport, context));
    CHECK(ListKey(L"Count") == L"16");
    CHECK(ListKey(L"PresetList16") == kAbsent);

    // The sixteenth entry ends the list; its file's turn is still completed.
    SetListKey(L"Count", L"15");
    AddPreset(L"second.ksd", L"Second");
    ListPresets({L"office.ksd", L"second.ksd"});
    CHECK(ImportDefaultPresets(
        package, L"us", ImportFlag::RebuildList | ImportFlag::KeepList | ImportFlag::RewriteCopy, context));
    CHECK(ListKey(L"Count") == L"16");
    CHECK(ListKey(L"PresetList15Name") == L"Office");
    CHECK(HasSettingsVersion(context, Installed(L"office")));
    CHECK_FALSE(FileExists(Installed(L"second").c_str()));

    // A damaged negative count is an empty list, which takes sixteen of seventeen files.
    constexpr unsigned kFiles = 17;
    WriteIniString(L"us", L"NumDeficonfiles", std::to_wstring(kFiles).c_str(), package);
    for (unsigned number = 1; number <= kFiles; ++number) {
        const std::wstring name = L"p" + std::to_wstring(number) + L".ksd";
        AddPreset(name, L"P" + std::to_wstring(number));
        WriteIniString(L"us", (L"Deficonfiles" + std::to_wstring(number)).c_str(), name.c_str(), package);
    }
    SetListKey(L"Count", L"-1");
    CHECK(ImportDefaultPresets(package, L"us", ImportFlag::RebuildList | ImportFlag::KeepList, context));
    CHECK(ListKey(L"Count") == L"16");
    CHECK(ListKey(L"PresetList0Name") == L"P1");
    CHECK(ListKey(L"PresetList16") == kAbsent);
}

TEST_CASE_FIXTURE(ImportFixture,
                  "a package without files, or a printer without a settings ini, imports nothing") {
    REQUIRE(driverFolder.active());
    CHECK(ImportDefaultPresets(package, L"us", kInstallListPackage, context));
    CHECK(ImportDefaultQualitySets(package, L"us", kInstallListPackage, context));
    CHECK(ListKey(L"QualityCount") == L"0");

    AddPreset(L"office.ksd", L"Office");
    ListPresets({L"office.ksd"});
    ListQualitySets({L"office.ksd"});
    // A name that does not fit behind the work folder gives no settings ini.
    const std::wstring tooLong = std::wstring(300, L'x') + L".ini";
    context.model.settingsIniName = tooLong.c_str();
    CHECK_FALSE(ImportDefaultPresets(package, L"us", kInstallListPackage, context));
    CHECK_FALSE(ImportDefaultQualitySets(package, L"us", kInstallListPackage, context));
}

TEST_CASE_FIXTURE(ImportFixture, "set-up puts each file in place and makes or refreshes its installed copy") {
    REQUIRE(driverFolder.active());
    AddPreset(L"office.ksd", L"Office");
    AddPreset(L"draft.ksd", L"Draft");
    ListPresets({L"office.ksd", L"%sysdir%\\draft.ksd"});

    CHECK(ImportDefaultPresets(package, L"us", kSetUpImport, context));
    CHECK(FileExists(work.File(L"draft.ksd").c_str()));
    CHECK(HasSettingsVersion(context, Installed(L"office")));
    CHECK(HasSettingsVersion(context, Installed(L"draft")));
    CHECK(ListKey(L"Count") == kAbsent);

    // An upgrade keeps installed copies that exist; set-up rewrites them.
    WriteIniString(section, L"Marker", L"user", Installed(L"office"));
    CHECK(ImportDefaultPresets(package, L"us", kUpgradeImport, context));
    CHECK(Key(L"Marker", Installed(L"office"), section) == L"user");
    CHECK(ImportDefaultPresets(package, L"us", kSetUpImport, context));
    CHECK(Key(L"Marker", Installed(L"office"), section) == kAbsent);
    CHECK(HasSettingsVersion(context, Installed(L"office")));
}

TEST_CASE_FIXTURE(ImportFixture, "a package entry of another kind places no file") {
    REQUIRE(driverFolder.active());
    AddPreset(L"victim.ini", L"Not a preset");
    WriteIniString(L"keep", L"Value", L"mine", work.File(L"victim.ini"));
    AddPreset(L"TK2EE100.dll", L"Not a preset");
    ListPresets({L"%sysdir%\\victim.ini", L"%sysdir%\\TK2EE100.dll"});
    CHECK(ImportDefaultPresets(package, L"us", kMachineProvisioning | ImportFlag::RebuildList, context));
    CHECK(Key(L"Value", work.File(L"victim.ini"), L"keep") == L"mine");
    CHECK(Key(L"setname", work.File(L"victim.ini"), L"us") == kAbsent);
    CHECK_FALSE(FileExists(work.File(L"TK2EE100.dll").c_str()));
    CHECK_FALSE(FileExists(Installed(L"victim").c_str()));
    CHECK(ListKey(L"Count") == L"0");
}

TEST_CASE_FIXTURE(ImportFixture, "provisioning copies what is missing and marks the package") {
    REQUIRE(driverFolder.active());
    AddPreset(L"office.ksd", L"Office");
    ListPresets({L"%sysdir%\\office.ksd"});
    CHECK(ImportDefaultPresets(package, L"us", kMachineProvisioning, context));
    CHECK(FileExists(work.File(L"office.ksd").c_str()));
    CHECK(HasSettingsVersion(context, Installed(L"office")));
    CHECK(Key(L"DrvInstPresetDone", package, L"us") == L"1");

    // The provisioned package lists the file; a later turn may drop the installed copy.
    CHECK(ImportDefaultPresets(package, L"us", kProvisionedPackage | ImportFlag::DeleteCopy, context));
    CHECK(PresetNames() == L"Office");
    CHECK_FALSE(FileExists(Installed(L"office").c_str()));
}

TEST_CASE_FIXTURE(ImportFixture, "only enabled files whose conditions hold are added, and only once") {
    REQUIRE(driverFolder.active());
    AddPreset(L"first.ksd", L"First");
    AddPreset(L"holds.ksd", L"Holds");
    WriteIniString(L"condition", L"ConditionOption0_0", L"IDS_PAPERSIZE_A3", driver.File(L"holds.ksd"));
    AddPreset(L"fails.ksd", L"Fails");
    WriteIniString(L"condition", L"ConditionOption0_0", L"IDS_PAPERSIZE_A4", driver.File(L"fails.ksd"));
    AddPreset(L"off.ksd", L"Off");
    WriteIniString(L"disable", kImportDriver, L"1", driver.File(L"off.ksd"));
    AddPreset(L"kept.ksd", L"Kept");
    ListPresets({L"first.ksd", L"holds.ksd", L"fails.ksd", L"off.ksd", L"kept.ksd"});
    const KeptPreset kept[] = {Kept(L"C:\\x\\KEPT.ksr")};

    CHECK(ImportDefaultPresets(package, L"us", kReimport, context, kept));
    CHECK(PresetNames() == L"Holds");
    // A copy that does not carry this model's header is written anew.
    CHECK(HasSettingsVersion(context, Installed(L"holds")));

    SetListKey(L"Count", L"0");
    CHECK(ImportDefaultPresets(package, L"us", kReimport | ImportFlag::Provisioning, context, kept));
    CHECK(PresetNames() == L"First|Holds|Kept");
}

TEST_CASE_FIXTURE(ImportFixture, "the kept list compares the first eight characters of file names") {
    REQUIRE(driverFolder.active());
    AddPreset(L"first.ksd", L"First");
    AddPreset(L"longname1.ksd", L"Long one");
    AddPreset(L"longname2.ksd", L"Long two");
    AddPreset(L"short.ksd", L"Short");
    ListPresets({L"first.ksd", L"longname1.ksd", L"longname2.ksd", L"short.ksd"});
    const KeptPreset kept[] = {Kept(L"C:\\x\\LongName0.ksr"), Kept(L"C:\\x\\shor.ksr")};
    CHECK(ImportDefaultPresets(package, L"us", kReimport, context, kept));
    CHECK(PresetNames() == L"Short");
}

TEST_CASE_FIXTURE(ImportFixture, "quality sets are listed under their names and the package is marked") {
    REQUIRE(driverFolder.active());
    AddFile(L"fine.ksq", L"qualityname", L"Fine");
    AddFile(L"plain.ksq", L"other", L"x");
    ListQualitySets({L"fine.ksq", L"notes.txt", L"plain.ksq"});
    SetListKey(L"QualityCount", L"4");

    CHECK(ImportDefaultQualitySets(package, L"us", kProvisionedPackage | ImportFlag::CopyFiles, context));
    CHECK(ListKey(L"QualityCount") == L"2");
    CHECK(ListKey(L"QualityList0") == Installed(L"fine"));
    CHECK(ListKey(L"QualityList0Name") == L"Fine");
    CHECK(ListKey(L"QualityList1") == Installed(L"plain"));
    CHECK(ListKey(L"QualityList1Name") == L"");
    CHECK(HasSettingsVersion(context, Installed(L"fine")));
    CHECK(Key(L"DrvInstQualityDone", package, L"us") == L"1");
    CHECK(Key(L"DrvInstPresetDone", package, L"us") == kAbsent);
}

}  // namespace
}  // namespace kelm::test
