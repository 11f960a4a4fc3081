// The job-merge keys that the install list's language section gives a printer's section of the
// settings ini: copied whole, only where the install list has none, and the default package.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>

#include "first_run_fixture.h"
#include "settings/first_run/first_run_defaults.h"

namespace kelm::test {
namespace {

// The keys that keep their name on the way from the install list to the settings ini. The merge
// folder is not among them, as its source key depends on the system, and neither is DefaultKst,
// which has a copy type of its own.
constexpr const wchar_t* kCopiedKeys[] = {
    L"MergeKey",
    L"MergeSubKey",
    L"MergeFilePath",
    L"MergeFileName",
    L"DrvDefJobMergeFileName",
    L"DrvDefJobMergeFileExt",
    L"APIJobMergeFileName",
    L"APIJobMergePath",
    L"APIUseFlag",
    L"DriverJobMergeFileName",
    L"DriverJobMergePath",
    L"SAVEPrnMethod",
    L"SAVEACT_FILEMERGEPRINT",
    L"APIAPLName",
    L"APIAPLInfo",
};
// The install list is divided by language, the settings ini by printer. This section matches the
// language item 1 that Open sets.
constexpr wchar_t kLanguage[] = L"us";

struct MergeFixture : FirstRunFixture {
    std::wstring Stored(const wchar_t* key) const { return Read(settingsIni, section, key); }
    void Install(const wchar_t* key, const std::wstring& value) const {
        REQUIRE(WriteIniString(kLanguage, key, value.c_str(), installList));
    }
    void Store(const wchar_t* key, const wchar_t* value) const {
        REQUIRE(WriteIniString(section, key, value, settingsIni));
    }
};

// The system's own merge folder is kept once for each system generation.
const wchar_t* SystemPathKey() {
    return IsWindows2000OrLater() ? L"DrvDefJobMergePath2k" : L"DrvDefJobMergePathnt";
}
// Filled with a different folder, so that a copy from the wrong generation's key shows.
const wchar_t* OtherSystemPathKey() {
    return IsWindows2000OrLater() ? L"DrvDefJobMergePathnt" : L"DrvDefJobMergePath2k";
}

TEST_CASE_FIXTURE(MergeFixture, "the job-merge keys are copied from the install list") {
    // Each value carries the name of its key, so two keys mixed up in the copy would be noticed.
    for (const wchar_t* key : kCopiedKeys)
        Install(key, std::wstring(L"from ") + key);
    Install(SystemPathKey(), L"C:\\merge\\current");
    Install(OtherSystemPathKey(), L"C:\\merge\\other");
    // Stored under the very name that the settings ini uses, yet not the source: the folder has to
    // come from the current system's key.
    Install(L"DrvDefJobMergePath", L"C:\\merge\\plain");
    Install(L"DefaultKst", L"C:\\package.kst");
    // One value that the copy must replace and one under a name it does not know, which must
    // survive.
    Store(L"MergeKey", L"old");
    Store(L"Other", L"kept");

    CHECK(CopyJobMergeKeys(context, JobMergeCopy::FromInstallList));
    for (const wchar_t* key : kCopiedKeys) {
        CAPTURE(std::wstring(key));
        CHECK(Stored(key) == std::wstring(L"from ") + key);
    }
    CHECK(Stored(L"DrvDefJobMergePath") == L"C:\\merge\\current");
    // The full copy leaves 0 here, filling the empty keys leaves 1.
    CHECK(Stored(L"PresetRefresh") == L"0");
    CHECK(Stored(L"DefaultKst") == kAbsent);
    CHECK(Stored(L"Other") == L"kept");

    // A key the install list lacks is copied as an empty one.
    REQUIRE(WriteIniString(kLanguage, L"APIUseFlag", nullptr, installList));
    CHECK(CopyJobMergeKeys(context, JobMergeCopy::FromInstallList));
    // The first copy had stored "from APIUseFlag", so the missing key really overwrites an old
    // value with an empty one.
    CHECK(Stored(L"APIUseFlag") == L"");
}

TEST_CASE_FIXTURE(MergeFixture, "filling the empty keys writes only those the install list leaves empty") {
    // Three situations: the list has a value, has the key but empty, or lacks it as with
    // MergeFileName. The stored value survives only in the first; an empty and a missing key count
    // alike, and the user's text is replaced by an empty one.
    Install(L"MergeKey", L"from the list");
    Install(L"MergeSubKey", L"");
    Store(L"MergeKey", L"the user's");
    Store(L"MergeSubKey", L"the user's");
    Store(L"MergeFileName", L"the user's");

    CHECK(CopyJobMergeKeys(context, JobMergeCopy::FillEmpty));
    CHECK(Stored(L"MergeKey") == L"the user's");
    CHECK(Stored(L"MergeSubKey") == L"");
    CHECK(Stored(L"MergeFileName") == L"");
    CHECK(Stored(L"DrvDefJobMergePath") == L"");
    CHECK(Stored(L"PresetRefresh") == L"1");
}

TEST_CASE_FIXTURE(MergeFixture, "the default package is named in the printer's section") {
    CHECK(CopyJobMergeKeys(context, JobMergeCopy::DefaultPackage, L"C:\\packages\\office.kst"));
    CHECK(Stored(L"DefaultKst") == L"C:\\packages\\office.kst");
    CHECK(Stored(L"MergeKey") == kAbsent);
    // Without a package path the call refuses, and the name stored before stays.
    CHECK_FALSE(CopyJobMergeKeys(context, JobMergeCopy::DefaultPackage));
    CHECK(Stored(L"DefaultKst") == L"C:\\packages\\office.kst");
}

TEST_CASE_FIXTURE(MergeFixture, "no key is written without the settings ini or the printer's name") {
    // With 307 characters it is longer than MAX_PATH, 260. It is declared outside the loop because
    // the contexts keep only a pointer to its text.
    const std::wstring tooLong = L"C:\\" + std::wstring(300, L'x') + L".ini";  // no path of it fits
    for (JobMergeCopy type :
         {JobMergeCopy::FromInstallList, JobMergeCopy::DefaultPackage, JobMergeCopy::FillEmpty}) {
        CAPTURE(static_cast<int>(type));
        PrinterContext unnamed = Open();
        // The name is taken away in both places, the printer and the work data.
        unnamed.printer = nullptr;
        unnamed.work.printerName.clear();
        CHECK_FALSE(CopyJobMergeKeys(unnamed, type, L"C:\\package.kst"));
        PrinterContext withoutIni = Open();
        withoutIni.model.settingsIniName = tooLong.c_str();
        CHECK_FALSE(CopyJobMergeKeys(withoutIni, type, L"C:\\package.kst"));
    }
    // One key for each kind of write: DefaultKst would come from the package type, PresetRefresh
    // from the other two.
    CHECK(Stored(L"DefaultKst") == kAbsent);
    CHECK(Stored(L"PresetRefresh") == kAbsent);
}

}  // namespace
}  // namespace kelm::test
