// The INF of the package and the driver the tests install from it: one set of files.
#include <windows.h>
#include <winspool.h>

#include <doctest/doctest.h>
#include <algorithm>
#include <string>
#include <vector>

#include "test_printer.h"

namespace kelm::test {
namespace {

// Cuts after the last slash of either kind: "a\b/c.dll" gives "c.dll". A null path gives an empty
// name, so a driver without a help file compares equal to an INF that names none.
std::wstring FileName(const wchar_t* path) {
    if (path == nullptr)
        return {};
    const std::wstring whole = path;
    const std::size_t slash = whole.find_last_of(L"\\/");
    return slash == std::wstring::npos ? whole : whole.substr(slash + 1);
}

// Windows file names ignore case, so names are folded before they are compared.
std::wstring Lower(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return towlower(c); });
    return text;
}

// Lowers before sorting. The other order could leave the list unsorted after folding, and
// adjacent_find and binary_search would miss names.
std::vector<std::wstring> LowerSorted(std::vector<std::wstring> names) {
    for (std::wstring& name : names)
        name = Lower(name);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::wstring> NamesOfList(const wchar_t* list) {
    std::vector<std::wstring> names;
    // The list is a run of null-terminated strings closed by an empty one. The step of length + 1
    // skips each terminator; a null list gives no names.
    for (const wchar_t* entry = list; entry != nullptr && *entry != L'\0'; entry += std::wcslen(entry) + 1)
        names.push_back(FileName(entry));
    return names;
}

// The keys of an INF section, one file name each.
std::vector<std::wstring> InfSectionKeys(const wchar_t* section) {
    std::vector<wchar_t> buffer(32768);
    const std::wstring inf = PackageFile(kDriverSetInf);
    // A null key name makes the call return all keys of the section, each null-terminated. A
    // missing section gives the empty default, so length is 0 and the result is empty.
    const DWORD length = GetPrivateProfileStringW(section, nullptr, L"", buffer.data(),
                                                  static_cast<DWORD>(buffer.size()), inf.c_str());
    std::vector<std::wstring> keys;
    for (const wchar_t* key = buffer.data(); key < buffer.data() + length && *key != L'\0';
         key += std::wcslen(key) + 1)
        keys.emplace_back(key);
    return keys;
}

}  // namespace

TEST_CASE("The INF names every file of the set once, each of them in the package") {
    const std::optional<DriverSet> set = ReadPackageDriverSet();
    REQUIRE(set.has_value());
    CHECK(set->modelName == L"KELM Printer");
    const std::vector<std::wstring> copied = LowerSorted(set->files);
    // Equal names are neighbours in a sorted list, so no adjacent pair means no duplicates.
    CHECK(std::adjacent_find(copied.begin(), copied.end()) == copied.end());
    for (const std::wstring* role : {&set->driverFile, &set->configFile, &set->dataFile, &set->helpFile}) {
        if (role->empty())
            continue;
        CAPTURE(*role);
        CHECK(std::binary_search(copied.begin(), copied.end(), Lower(*role)));
    }
    // Compares names and their number: a key too many, too few or repeated fails.
    CHECK(LowerSorted(InfSectionKeys(L"SourceDisksFiles")) == copied);
    for (const std::wstring& name : set->files) {
        CAPTURE(name);
        CHECK(GetFileAttributesW(PackageFile(name.c_str()).c_str()) != INVALID_FILE_ATTRIBUTES);
    }
}

TEST_CASE("The installed driver has the INF's files in their roles") {
    TestPrinter printer(L"driver set");
    REQUIRE(printer.ready());
    const std::optional<DriverSet> set = ReadPackageDriverSet();
    REQUIRE(set.has_value());

    DWORD needed = 0;
    // This call is meant to fail; it only fills in the size for the second one.
    GetPrinterDriverW(printer.handle(), nullptr, 3, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    REQUIRE(GetPrinterDriverW(printer.handle(), nullptr, 3, buffer.data(), needed, &needed));
    // The record's string pointers point into the buffer, which must outlive their use.
    const auto& info = *reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
    CHECK(info.cVersion == 3);
    CHECK(Lower(FileName(info.pDriverPath)) == Lower(set->driverFile));
    CHECK(Lower(FileName(info.pConfigFile)) == Lower(set->configFile));
    CHECK(Lower(FileName(info.pDataFile)) == Lower(set->dataFile));
    CHECK(Lower(FileName(info.pHelpFile)) == Lower(set->helpFile));
    // Sorted on both sides, as the order of the dependent files does not matter.
    CHECK(LowerSorted(NamesOfList(info.pDependentFiles)) == LowerSorted(set->dependentFiles()));
}

}  // namespace kelm::test
