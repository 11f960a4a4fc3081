// The install list's defaults in the machine settings ini: the version-only copy and its mark,
// the package's custom sizes behind the mark, and the full copy with its version test.
#include <doctest/doctest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "kelm/model_ids.h"
#include "model/items/item_lookup.h"
#include "settings/resources/display_language.h"
#include "settings/setup/printer_setup.h"
#include "setup_fixture.h"
#include "test_files.h"

namespace kelm::test {
namespace {

constexpr wchar_t kMarkSection[] = L"BatchInstallDone";

struct InstallListFixture : SetupFixture {
    std::unique_ptr<PrinterContext> context = Open();
    std::wstring language{GetLanguageSectionName(*context)};
    std::wstring package = drivers.File(L"office.ksb");

    std::wstring Key(ItemId item) const { return GetItemKeyName(*context, item); }
    std::wstring Section(const wchar_t* list, int index) const {
        return list + std::to_wstring(index) + language;
    }
    void List(const wchar_t* key, const std::wstring& value) { Write(installList, language, key, value); }
    std::wstring Stored(std::wstring_view section, const wchar_t* key) const {
        return Read(settingsIni, section, key);
    }
    std::wstring Mark() const { return Read(installList, kMarkSection, kMarkSection); }

    // The keys of a section of the settings ini, in file order.
    std::vector<std::wstring> StoredKeys(const std::wstring& section) const {
        std::vector<wchar_t> buffer(1 << 15);
        const DWORD length = GetPrivateProfileSectionW(
            section.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()), settingsIni.c_str());
        std::vector<std::wstring> keys;
        for (DWORD at = 0; at < length;) {
            const std::wstring line(&buffer[at]);
            keys.push_back(line.substr(0, line.find(L'=')));
            at += static_cast<DWORD>(line.size()) + 1;
        }
        return keys;
    }
};

TEST_CASE_FIXTURE(InstallListFixture,
                  "a version-only copy without a context stops at the install list's mark") {
    List(L"KstVersion", L"310");
    Write(installList, kMarkSection, kMarkSection, L"1");
    CHECK(CopyInstallListSettings(printer.handle(), InstallListCopy::VersionOnly, nullptr));
    CHECK(Stored(language, L"KstVersion") == kAbsent);

    // Without a package no mark is written, so each later copy runs again.
    Write(installList, kMarkSection, kMarkSection, L"");
    Write(installList, L"PrinterInformation", L"TOVEKINFO", L"Office printer");
    CHECK(CopyInstallListSettings(printer.handle(), InstallListCopy::VersionOnly, nullptr));
    CHECK(Stored(language, L"KstVersion") == L"310");
    CHECK(Stored(L"PrinterInformation", L"TOVEKINFO") == L"Office printer");
    CHECK(Mark() == L"");
    CHECK(Stored(language, L"FreeSizeCount") == kAbsent);  // only the version

    List(L"KstVersion", L"311");
    CHECK(CopyInstallListSettings(printer.handle(), InstallListCopy::VersionOnly, nullptr));
    CHECK(Stored(language, L"KstVersion") == L"311");
}

TEST_CASE_FIXTURE(InstallListFixture,
                  "with a package the custom sizes it holds are copied and the mark keeps the list's time") {
    List(L"KstVersion", L"310");
    List(L"DefaultKst", L"office.ksb");
    List(L"FreeSizeCount", L"2");
    Write(package, Section(L"FreeSize", 0), Key(Item::wdmFreeSizeName).c_str(), L"Ledger");
    Write(package, Section(L"FreeSize", 0), Key(Item::wdmFreeSizeWidth).c_str(), L"");
    Write(package, Section(L"FreeSize", 1), Key(Item::wdmFreeSizeTray).c_str(), L"7");
    Write(package, Section(L"FreeSize", 2), Key(Item::wdmFreeSizeTray).c_str(), L"9");
    Write(settingsIni, Section(L"FreeSize", 0), Key(Item::wdmFreeSizeLength).c_str(), L"kept");
    Write(installList, kMarkSection, kMarkSection, L"1");  // a context is given: no test of the mark
    SetWriteTime(installList, kOldTime);

    CHECK(CopyInstallListSettings(printer.handle(), InstallListCopy::VersionOnly, context.get()));
    CHECK(Stored(language, L"KstVersion") == L"310");
    CHECK(Stored(Section(L"FreeSize", 0), Key(Item::wdmFreeSizeName).c_str()) == L"Ledger");
    CHECK(Stored(Section(L"FreeSize", 0), Key(Item::wdmFreeSizeWidth).c_str()) == L"");
    CHECK(Stored(Section(L"FreeSize", 0), Key(Item::wdmFreeSizeLength).c_str()) == L"kept");
    CHECK(Stored(Section(L"FreeSize", 0), Key(Item::wdmFreeSizeTray).c_str()) == kAbsent);
    CHECK(Stored(Section(L"FreeSize", 1), Key(Item::wdmFreeSizeTray).c_str()) == L"7");
    CHECK(Stored(Section(L"FreeSize", 2), Key(Item::wdmFreeSizeTray).c_str()) == kAbsent);
    CHECK(Mark() == L"1");
    CHECK(WriteTimeOf(installList) == kOldTime);

    Write(installList, kMarkSection, kMarkSection, L"");
    CHECK(CopyInstallListSettings(printer.handle(), InstallListCopy::VersionOnly, nullptr));
    CHECK(Mark() == L"1");
}

TEST_CASE_FIXTURE(InstallListFixture,
                  "the full copy takes sizes, stamps and version keys until the major version matches") {
    List(L"KstVersion", L"310");
    List(L"FreeSizeCount", L"2");
    List(L"StampCount", L"1");
    List(L"bIsBIDISupportForKELM", L"1");
    Write(installList, Section(L"FreeSize", 0), L"KstVersion", L"310");
    Write(installList, Section(L"FreeSize", 0), Key(Item::wdmFreeSizeName).c_str(), L"Ledger");
    Write(installList, Section(L"Stamp", 0), Key(Item::wdmWmChar).c_str(), L"DRAFT");
    Write(installList, Section(L"Stamp", 0), Key(Item::kdmWmKind).c_str(), L"1");

    CopyInstallListDefaults(installList, settingsIni, *context);
    CHECK(Stored(language, L"FreeSizeCount") == L"2");
    CHECK(Stored(language, L"StampCount") == L"1");
    CHECK(Stored(language, L"KstVersion") == L"310");
    CHECK(Stored(language, L"bIsBIDISupportForKELM") == L"1");
    CHECK(Stored(language, L"bIsBIDISupportForKELMFont") == L"");
    CHECK(Stored(Section(L"FreeSize", 0), L"KstVersion") == L"310");
    CHECK(Stored(Section(L"FreeSize", 0), Key(Item::wdmFreeSizeName).c_str()) == L"Ledger");
    CHECK(Stored(Section(L"FreeSize", 1), L"KstVersion") == kAbsent);
    CHECK(Stored(Section(L"FreeSize", 1), Key(Item::wdmFreeSizeOrient).c_str()) == L"");
    CHECK(Stored(Section(L"FreeSize", 2), Key(Item::wdmFreeSizeName).c_str()) == kAbsent);

    const std::vector<ItemId> stampItems{Item::kdmWmKind,           Item::wdmWmOpaque,
                                         Item::wdmWmUnit,           Item::wdmWmDensity,
                                         Item::wdmWmEffect,         Item::wdmWmPosi,
                                         Item::wdmWmPosiTile,       Item::wdmWmPage,
                                         Item::wdmWmStartPage,      Item::wdmWmEndPage,
                                         Item::wdmWmAngle,          Item::kdmWmID,
                                         Item::wdmWmFontName,       Item::wdmWmFontPoint,
                                         Item::wdmWmColor,          Item::wdmWmColorR,
                                         Item::wdmWmColorG,         Item::wdmWmColorB,
                                         Item::wdmWmFontStyle,      Item::wdmWmFontScale,
                                         Item::wdmWmChar,           Item::wdmWmImage,
                                         Item::wdmWmCharName,       Item::wdmWmImageName,
                                         Item::wdmWmFont,           Item::wdmWMPrinterStamp2PlanePrint,
                                         Item::wdmWMFuncSelectOrder};
    std::vector<std::wstring> expected;
    for (ItemId item : stampItems)
        expected.push_back(Key(item));
    CHECK(StoredKeys(Section(L"Stamp", 0)) == expected);
    CHECK(Stored(Section(L"Stamp", 0), Key(Item::wdmWmChar).c_str()) == L"DRAFT");

    // The same major version keeps what the settings ini holds; another one takes the list again.
    List(L"FreeSizeCount", L"3");
    Write(settingsIni, language, L"KstVersion", L"305");
    CopyInstallListDefaults(installList, settingsIni, *context);
    CHECK(Stored(language, L"FreeSizeCount") == L"2");
    Write(settingsIni, language, L"KstVersion", L"209");
    CopyInstallListDefaults(installList, settingsIni, *context);
    CHECK(Stored(language, L"FreeSizeCount") == L"3");
    CHECK(Stored(language, L"KstVersion") == L"310");
}

}  // namespace
}  // namespace kelm::test
