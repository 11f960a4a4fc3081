// The re-import of a package's default presets over the stored list, and the one-time refresh
// after an installation in its three forms.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "import_fixture.h"
#include "kelm/library_traits.h"
#include "settings/provisioning/default_imports.h"
#include "settings/resources/dialogs.h"
#include "test_library_traits.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

// A library that shows windows: each message box and sub-dialog is recorded and answered.
class UserInterface {
public:
    UserInterface() : box_(GetModuleHandleW(nullptr), "user32.dll", "MessageBoxW", &Show), scope_(Traits()) {
        boxes.clear();
        dialogs.clear();
    }
    bool active() const { return box_.active(); }

    static inline int boxAnswer = IDOK;
    static inline int dialogAnswer = 0;  // as when the property sheets supply no window
    static inline std::vector<UINT> boxes;
    static inline std::vector<std::pair<std::uint16_t, std::uint32_t>> dialogs;

private:
    static int WINAPI Show(HWND, LPCWSTR, LPCWSTR, UINT style) {
        boxes.push_back(style);
        return boxAnswer;
    }
    static int Open(PrinterContext&, HWND, std::uint16_t dialogId, std::uint32_t mode) {
        dialogs.emplace_back(dialogId, mode);
        return dialogAnswer;
    }
    static const LibraryTraits& Traits() {
        static const LibraryDialogs windows{.openSubDialog = &Open};
        static const LibraryTraits traits = [] {
            LibraryTraits made;
            made.showsMessages = true;
            made.dialogs = &windows;
            return made;
        }();
        return traits;
    }
    ImportPatch box_;
    ScopedLibraryTraits scope_;
};

constexpr std::uint16_t kDeviceOptionDialog = 1011;
constexpr std::uint32_t kDeviceOptionMode = 4;

struct ReimportFixture : ImportFixture {
    ReimportFixture() {
        AddPreset(L"first.ksd", L"First");
        AddPreset(L"second.ksd", L"Second");
        AddPreset(L"cond.ksd", L"Cond");
        WriteIniString(L"condition", L"ConditionOption0_0", L"IDS_PAPERSIZE_A4", driver.File(L"cond.ksd"));
        AddPreset(L"off.ksd", L"Off");
        WriteIniString(L"disable", kImportDriver, L"1", driver.File(L"off.ksd"));
        ListPresets({L"first.ksd", L"second.ksd", L"cond.ksd", L"off.ksd"});
        SetListKey(L"DefaultKst", package);
    }
    // The stored list: path and name of each preset.
    void Store(std::initializer_list<std::pair<std::wstring, std::wstring>> presets) const {
        int index = 0;
        for (const auto& [path, name] : presets) {
            const std::wstring key = L"PresetList" + std::to_wstring(index++);
            SetListKey(key, path);
            SetListKey(key + L"Name", name);
            SetListKey(key + L"Comment", name + L" comment");
        }
        SetListKey(L"Count", std::to_wstring(presets.size()));
    }
    // An installed copy of the package's cond.ksd whose condition no longer holds, a user's own
    // preset, one without an extension and an installed copy that the package does not list.
    void StoreUserList() const {
        WriteIniString(L"condition", L"ConditionOption0_0", L"IDS_PAPERSIZE_A4", Installed(L"cond"));
        WriteIniString(L"condition", L"ConditionOption0_0", L"IDS_PAPERSIZE_A4", Installed(L"gone"));
        Store({{work.File(L"mine.kst"), L"Mine"},
               {Installed(L"cond"), L"Cond"},
               {work.File(L"noext"), L"NoExt"},
               {Installed(L"gone"), L"Gone"}});
    }
};

TEST_CASE_FIXTURE(ReimportFixture,
                  "the re-import drops presets whose conditions fail and adds the new files") {
    REQUIRE(driverFolder.active());
    StoreUserList();
    CHECK(ReimportDefaultPresets(context, false));
    // The package's first file is the printer's own default: it is never listed again.
    CHECK(PresetNames() == L"Mine|NoExt|Gone|Second");
    CHECK(ListKey(L"PresetList0Comment") == L"Mine comment");
    CHECK(ListKey(L"PresetList3") == Installed(L"second"));

    // Once listed, a file is not added a second time.
    CHECK(ReimportDefaultPresets(context, false));
    CHECK(PresetNames() == L"Mine|NoExt|Gone|Second");
}

TEST_CASE_FIXTURE(ReimportFixture, "a damaged count re-lists no more than the list holds") {
    REQUIRE(driverFolder.active());
    Store({{work.File(L"mine.kst"), L"Mine"}, {work.File(L"noext"), L"NoExt"}});
    SetListKey(L"Count", L"40");
    CHECK(ReimportDefaultPresets(context, false));
    CHECK(ListKey(L"Count") == L"16");
    CHECK(ListKey(L"PresetList0Name") == L"Mine");
    CHECK(ListKey(L"PresetList16") == kAbsent);
}

TEST_CASE_FIXTURE(ReimportFixture, "a removal that the user does not confirm changes nothing") {
    REQUIRE(driverFolder.active());
    UserInterface ui;
    REQUIRE(ui.active());
    StoreUserList();
    UserInterface::boxAnswer = IDCANCEL;
    CHECK_FALSE(ReimportDefaultPresets(context, true));
    CHECK(UserInterface::boxes == std::vector<UINT>{MB_ICONEXCLAMATION | MB_OKCANCEL});
    CHECK(PresetNames() == L"Mine|Cond|NoExt|Gone");

    UserInterface::boxAnswer = IDOK;
    CHECK(ReimportDefaultPresets(context, true));
    CHECK(PresetNames() == L"Mine|NoExt|Gone|Second");
    // Nothing left to remove: no question.
    CHECK(ReimportDefaultPresets(context, true));
    CHECK(UserInterface::boxes.size() == 2);
}

TEST_CASE_FIXTURE(ReimportFixture, "without a package, or with an entry it cannot place, the list stays") {
    REQUIRE(driverFolder.active());
    StoreUserList();
    ListPresets({L"first.ksd", L"tool.exe"});
    CHECK_FALSE(ReimportDefaultPresets(context, false));
    ListPresets({L"first.ksd", L""});
    CHECK_FALSE(ReimportDefaultPresets(context, false));
    WriteIniString(L"us", L"NumDeficonfiles", nullptr, package);
    CHECK_FALSE(ReimportDefaultPresets(context, false));
    SetListKey(L"DefaultKst", L"");
    CHECK_FALSE(ReimportDefaultPresets(context, false));
    CHECK(PresetNames() == L"Mine|Cond|NoExt|Gone");
}

TEST_CASE_FIXTURE(ReimportFixture, "the refresh after an installation asks, tells or runs silently, once") {
    REQUIRE(driverFolder.active());
    struct Case {
        const char* what;
        PresetRefresh mode;
        const wchar_t* packInstallDone;
        std::uint32_t biDirect;
        int dialogAnswer;
        std::size_t boxes;
        bool dialog;
        bool refreshed;
    };
    const Case cases[] = {
        {"asked, options cancelled", PresetRefresh::Ask, L"0", 0, IDCANCEL, 1, true, false},
        {"asked, no window", PresetRefresh::Ask, L"0", 0, 0, 1, true, false},
        {"asked, options confirmed", PresetRefresh::Ask, L"0", 0, IDOK, 1, true, true},
        {"asked after a package set-up", PresetRefresh::Ask, L"1", 0, IDCANCEL, 0, false, true},
        {"asked with the printer queried", PresetRefresh::Ask, L"0", 1, IDCANCEL, 0, false, true},
        {"silent", PresetRefresh::Silent, L"0", 0, IDCANCEL, 0, false, true},
        {"told", PresetRefresh::Notify, L"0", 0, IDOK, 1, false, false},
        {"told after a package set-up", PresetRefresh::Notify, L"1", 0, IDOK, 0, false, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        UserInterface ui;
        REQUIRE(ui.active());
        StoreUserList();
        SetListKey(L"PresetRefresh", L"0");
        SetListKey(L"PackInstallDone", c.packInstallDone);
        SetItemValue(context, Item::KLX_kdmBiDirect, c.biDirect);
        UserInterface::dialogAnswer = c.dialogAnswer;
        CHECK(RefreshPresetsOnce(context, c.mode));
        CHECK(UserInterface::boxes.size() == c.boxes);
        if (c.boxes != 0)
            CHECK(UserInterface::boxes[0] == (MB_ICONINFORMATION | MB_OK));
        const auto asked =
            std::vector<std::pair<std::uint16_t, std::uint32_t>>{{kDeviceOptionDialog, kDeviceOptionMode}};
        CHECK(UserInterface::dialogs == (c.dialog ? asked : decltype(asked){}));
        CHECK(ListKey(L"PresetRefresh") == (c.refreshed ? L"1" : L"0"));
        CHECK(PresetNames() == (c.refreshed ? L"Mine|NoExt|Gone|Second" : L"Mine|Cond|NoExt|Gone"));

        // Once done, the refresh neither asks nor changes the list again.
        StoreUserList();
        SetListKey(L"PresetRefresh", L"1");
        UserInterface::boxes.clear();
        UserInterface::dialogs.clear();
        CHECK(RefreshPresetsOnce(context, c.mode));
        CHECK(UserInterface::boxes.empty());
        CHECK(UserInterface::dialogs.empty());
        CHECK(PresetNames() == L"Mine|Cond|NoExt|Gone");
    }
}

}  // namespace
}  // namespace kelm::test
