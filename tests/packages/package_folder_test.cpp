// The package folder of a settings file: its name, its creation and its removal, also through the
// list beside the settings file, which names the package and which every user can edit.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>

#include "package_fixture.h"
#include "platform/files.h"

namespace kelm::test {
namespace {

constexpr std::size_t kTimeDigits = 14;

// The time of the 14 digits "yyyymmddhhmmss".
SYSTEMTIME ParseTimeDigits(std::wstring_view digits) {
    auto number = [&](std::size_t at, std::size_t count) {
        return static_cast<WORD>(std::stoi(std::wstring(digits.substr(at, count))));
    };
    SYSTEMTIME time{};
    time.wYear = number(0, 4);
    time.wMonth = number(4, 2);
    time.wDay = number(6, 2);
    time.wHour = number(8, 2);
    time.wMinute = number(10, 2);
    time.wSecond = number(12, 2);
    return time;
}

// A package folder of the test's own, directly in the packages' folder, holding one file.
std::wstring MakePackage(const PackagePrinter& fixture, std::wstring_view name) {
    CreateDirectoryW(fixture.packagesFolder.c_str(), nullptr);
    const std::wstring folder = fixture.packagesFolder + L"\\" + std::wstring(name);
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring package = folder + L"\\KI9UGA81.ksb";
    WriteText(package, "[us]\r\n");
    return package;
}

TEST_CASE_FIXTURE(PackagePrinter, "a package folder is named by the time and the settings file's base name") {
    const std::wstring file = printer.printer.folder().File(L"Office.2nd.kst");
    std::wstring package;
    REQUIRE(CreatePackageFolder(file, package, context));

    const std::wstring head = packagesFolder + L"\\";
    REQUIRE(package.starts_with(head));
    const std::wstring_view rest = std::wstring_view(package).substr(head.size());
    const std::wstring_view digits = rest.substr(0, kTimeDigits);
    CHECK(rest.substr(kTimeDigits) ==
          L"Office.2nd\\K" + std::wstring(EncodeBase36Code(PackageTimeCode(ParseTimeDigits(digits))).data()) +
              L"1.ksb");
    CHECK(Exists(package.substr(0, package.rfind(L'\\'))));
    // The machine work folder is hidden.
    CHECK((GetFileAttributesW(work.path().c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0);
}

TEST_CASE_FIXTURE(PackagePrinter,
                  "a long base name is cut so that the package path stays below 260 characters") {
    const std::size_t room = kPathChars - (work.path().size() + 34);
    REQUIRE(room + kTimeDigits < 255);
    std::wstring package;
    REQUIRE(CreatePackageFolder(L"C:\\x\\" + std::wstring(300, L'a') + L".kst", package, context));
    CHECK(package.size() == kPathChars - 1);
    const std::wstring folder = package.substr(0, package.rfind(L'\\'));
    CHECK(folder.ends_with(std::wstring(room, L'a')));
    CHECK(folder[folder.size() - room - 1] != L'a');
    CHECK(Exists(folder));
}

TEST_CASE_FIXTURE(PackagePrinter, "a package folder that cannot be created still gives the package's path") {
    // A file in the place of the packages' folder: no package folder can be made below it.
    WriteText(packagesFolder, "not a folder");
    std::wstring package;
    CHECK_FALSE(CreatePackageFolder(settingsFile, package, context));
    REQUIRE(package.starts_with(packagesFolder + L"\\"));
    CHECK(package.ends_with(L"1.ksb"));
    CHECK_FALSE(Exists(package.substr(0, package.rfind(L'\\'))));
}

TEST_CASE_FIXTURE(PackagePrinter, "a package folder is removed only when a file in it was deleted") {
    const std::wstring package = MakePackage(*this, L"full");
    const std::wstring readOnly = package.substr(0, package.rfind(L'\\')) + L"\\K0000000.ksd";
    WriteText(readOnly, "[us]\r\n");
    SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    CHECK(DeletePackageFolder(package));
    CHECK_FALSE(Exists(package.substr(0, package.rfind(L'\\'))));

    // An empty folder, or one that holds only a folder, stays.
    const std::wstring empty = packagesFolder + L"\\empty";
    CreateDirectoryW(empty.c_str(), nullptr);
    CHECK_FALSE(DeletePackageFolder(empty + L"\\K0000001.ksb"));
    CHECK(Exists(empty));
    CreateDirectoryW((empty + L"\\inner").c_str(), nullptr);
    CHECK_FALSE(DeletePackageFolder(empty + L"\\K0000001.ksb"));
    CHECK(Exists(empty + L"\\inner"));
}

TEST_CASE_FIXTURE(PackagePrinter, "a settings file's package and list are deleted together") {
    CHECK(DeleteSettingsPackage(settingsFile, context));  // no list: nothing to do

    const std::wstring package = MakePackage(*this, L"20040517123456Office");
    SetKey(L"ScenarioInstallData", L"DefaultKst", package, listFile);
    CHECK(DeleteSettingsPackage(settingsFile, context));
    CHECK_FALSE(Exists(package.substr(0, package.rfind(L'\\'))));
    CHECK_FALSE(Exists(listFile));
}

TEST_CASE_FIXTURE(PackagePrinter,
                  "a list that names a folder outside the packages' folder deletes only itself") {
    TestFolder other(L"victim");
    const std::wstring victim = other.File(L"keep.ksb");
    WriteText(victim, "[us]\r\n");
    CreateDirectoryW(packagesFolder.c_str(), nullptr);
    const std::wstring nested = MakePackage(*this, L"outer");
    const std::wstring inner = nested.substr(0, nested.rfind(L'\\')) + L"\\inner";
    CreateDirectoryW(inner.c_str(), nullptr);
    WriteText(inner + L"\\K0000001.ksb", "[us]\r\n");

    const std::wstring named[] = {
        victim,                           // another folder altogether
        packagesFolder + L"\\..\\..\\" +  // climbing out of the packages' folder
            other.path().substr(other.path().rfind(L'\\') + 1) + L"\\keep.ksb",
        work.File(L"TK00C172.txt"),          // the machine work folder itself
        inner + L"\\K0000001.ksb",           // a folder below a package folder
        packagesFolder + L"\\K0000001.ksb",  // the packages' folder itself
    };
    WriteText(work.File(L"TK00C172.txt"), "[KELMPrnSection]\r\n");
    for (const std::wstring& path : named) {
        CAPTURE(path);
        SetKey(L"ScenarioInstallData", L"DefaultKst", path, listFile);
        CHECK(DeleteSettingsPackage(settingsFile, context));
        CHECK_FALSE(Exists(listFile));
    }
    CHECK(Exists(victim));
    CHECK(Exists(work.File(L"TK00C172.txt")));
    CHECK(Exists(inner + L"\\K0000001.ksb"));
    CHECK(Exists(nested));
}

}  // namespace
}  // namespace kelm::test
