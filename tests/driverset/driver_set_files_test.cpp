// The files of the driver set as they ship: the INF lists exactly the package folder, the install
// list's counts match its sections and entries, and the language library holds the job header's
// worded page-number forms.
#include <windows.h>

#include <doctest/doctest.h>

#include <algorithm>
#include <array>
#include <cwctype>
#include <set>
#include <string>
#include <vector>

#include "driver_set_ini.h"
#include "test_paths.h"
#include "test_printer.h"

namespace kelm::test {
namespace {

std::wstring Lower(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
    return text;
}

std::set<std::wstring> PackageFolderFiles() {
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(PackageFile(L"*").c_str(), &found);
    REQUIRE(search != INVALID_HANDLE_VALUE);
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            names.insert(Lower(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

constexpr int kFreeSizeCount = 10;
constexpr int kMostChapterTrays = 7;  // the designated pages hold seven trays in use
constexpr int kHighestInterfaceLevel = 10;

}  // namespace

TEST_CASE("the INF lists every file of the package folder and nothing else") {
    const std::optional<DriverSet> set = ReadPackageDriverSet();
    REQUIRE(set);
    std::set<std::wstring> listed;
    for (const std::wstring& name : set->files)
        CHECK_MESSAGE(listed.insert(Lower(name)).second, "listed twice: ", name);
    for (const std::wstring& role : {set->driverFile, set->configFile, set->dataFile, set->helpFile})
        CHECK(listed.contains(Lower(role)));
    const std::set<std::wstring> shipped = PackageFolderFiles();
    listed.insert(Lower(kDriverSetInf));
    CHECK(shipped == listed);
}

TEST_CASE("the install list's counts match its sections, and its package's entries name files of the set") {
    const DriverSetIni list(kInstallListName);
    CHECK(list.Int(kLanguage, L"KstVersion") == kSettingsFileVersion);
    CHECK(list.Int(kLanguage, L"FreeSizeCount") == kFreeSizeCount);
    for (int i = 0; i <= kFreeSizeCount; ++i) {
        CAPTURE(i);
        CHECK(list.HasSection(IndexedSection(L"FreeSize", i)) == (i < kFreeSizeCount));
    }
    const int stamps = list.Int(kLanguage, L"StampCount");
    CHECK(stamps > 0);
    for (int i = 0; i <= stamps; ++i) {
        CAPTURE(i);
        CHECK(list.HasSection(IndexedSection(L"Stamp", i)) == (i < stamps));
    }
    CHECK(list.Int(kLanguage, L"NumInstallfiles") == 0);

    const std::wstring packageName = list.Text(kLanguage, L"DefaultKst");
    REQUIRE(packageName.ends_with(L".ksb"));
    const DriverSetIni package(packageName);
    const std::set<std::wstring> shipped = PackageFolderFiles();
    for (const auto& [countKey, entryKey, extension] :
         {std::array<const wchar_t*, 3>{L"NumDeficonfiles", L"Deficonfiles", L".ksd"},
          std::array<const wchar_t*, 3>{L"NumDefqualityfiles", L"Defqualityfiles", L".ksq"}}) {
        const int count = package.Int(kLanguage, countKey);
        CHECK(count > 0);
        for (int n = 1; n <= count + 1; ++n) {
            const std::wstring file = package.Text(kLanguage, (entryKey + std::to_wstring(n)).c_str());
            CAPTURE(file);
            if (n > count) {
                CHECK(file.empty());
                continue;
            }
            CHECK(file.ends_with(extension));
            CHECK(shipped.contains(Lower(file)));
        }
    }
}

TEST_CASE("the shipped limits leave the colour profiles, designated pages and interface usable") {
    const DriverSetIni list(kInstallListName);
    CHECK(list.Int(kLanguage, L"CmmMax") > 0);
    CHECK(list.Int(kLanguage, L"CmmDefault") <= list.Int(kLanguage, L"CmmMax"));
    CHECK(list.Int(kLanguage, L"ChapterMax") > 0);
    const int chapterTrays = list.Int(kLanguage, L"ChapterTrayMax");
    CHECK(chapterTrays > 0);
    CHECK(chapterTrays <= kMostChapterTrays);
    CHECK(DriverSetIni(kDriverIniName).Int(L"KELMAPI", L"KELMAPIVer") == kHighestInterfaceLevel);
}

TEST_CASE("the model of the INF's driver is registered with a library of the set") {
    const std::optional<DriverSet> set = ReadPackageDriverSet();
    REQUIRE(set);
    const std::wstring model = DriverSetIni(kInstallListName).Text(L"Models", set->modelName.c_str());
    REQUIRE_FALSE(model.empty());
    const DriverSetIni installer(kInstallerIniName);
    const std::wstring library = installer.Text(model, L"LoadDll32");
    CHECK(PackageFolderFiles().contains(Lower(library)));
    CHECK_FALSE(installer.Text(model, L"Version32").empty());
    CHECK(DriverSetIni(kInstallListName).Text(L"DriversFileName", L"DriverEDFileName") == library);
}

TEST_CASE("the language library holds the three worded page-number forms of the job header") {
    constexpr UINT kFirstForm = 15000;
    constexpr int kForms = 3;
    constexpr std::size_t kMostChars = 260;  // the job header takes at most this much of a text
    HMODULE library = LoadLibraryExW(PackageFile(L"TK2EL1us.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    REQUIRE(library != nullptr);
    for (UINT id = kFirstForm; id < kFirstForm + kForms; ++id) {
        CAPTURE(id);
        std::array<wchar_t, 512> text{};
        const int length = LoadStringW(library, id, text.data(), static_cast<int>(text.size()));
        CHECK(length > 0);
        CHECK(static_cast<std::size_t>(length) <= kMostChars);
        // One word of a PJL line: the job header would blank quotes and line breaks.
        const std::wstring_view form(text.data(), static_cast<std::size_t>(length));
        CHECK(form.find_first_of(L" \"\r\n\t") == std::wstring_view::npos);
    }
    FreeLibrary(library);
}

}  // namespace kelm::test
