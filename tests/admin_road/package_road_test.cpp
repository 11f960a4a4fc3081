// An administrator exports the settings package of one printer, ships it in the driver folder and
// names it in KELM.ini for a second printer, which takes it at its first conversion.
#include <windows.h>
#include <winspool.h>

#include <doctest/doctest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devmode_items.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "platform/path_names.h"
#include "platform/spooler.h"
#include "road_fixture.h"
#include "settings/context/context_open.h"
#include "settings/packages/settings_packages.h"
#include "settings/settings_files/settings_files.h"
#include "test_printer.h"

namespace kelm::test {
namespace {

constexpr std::uint32_t kExportedScale = 150;
constexpr std::uint16_t kCloseUnparked = 1;
constexpr wchar_t kMarker[] = L"set-up marker";

// The files of a package folder, copied into the printer's driver folder for the scope, as an
// administrator ships them with the driver.
class ShippedPackage {
public:
    ShippedPackage(HANDLE printer, const std::wstring& package) {
        const std::wstring folder(package.substr(0, package.rfind(L'\\') + 1));
        const std::wstring drivers = GetDriverDirectoryOrSpool(printer);
        WIN32_FIND_DATAW entry{};
        HANDLE find = FindFirstFileW((folder + L"*.ks?").c_str(), &entry);
        if (find == INVALID_HANDLE_VALUE)
            return;
        do {
            const std::wstring copy = drivers + entry.cFileName;
            if (CopyFileW((folder + entry.cFileName).c_str(), copy.c_str(), FALSE))
                copies_.push_back(copy);
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    ~ShippedPackage() {
        for (const std::wstring& copy : copies_)
            DeleteFileW(copy.c_str());
    }
    ShippedPackage(const ShippedPackage&) = delete;
    ShippedPackage& operator=(const ShippedPackage&) = delete;
    std::size_t files() const { return copies_.size(); }

private:
    std::vector<std::wstring> copies_;
};

// The printer's settings with a scale of its own exported as the device sheets' dialog does:
// the package folder, the whole settings into the package, then its lists. The package's path,
// empty when a step failed.
std::wstring ExportPackage(const TestPrinter& printer, const std::wstring& settingsFile) {
    std::unique_ptr<PrinterContext> context =
        OpenPrinterContextEx(printer.handle(), printer.handle(), OpenFlag::NoLock, OpenMode::PropertySheets);
    REQUIRE(context != nullptr);
    SetItemValue(*context, Item::kdmScaleH, kExportedScale);
    std::wstring package;
    const bool exported =
        CreatePackageFolder(settingsFile, package, *context) &&
        SaveSettingsFile(*context, package, {.flags = SettingsFileFlag::SaveToLanguageSection}) &&
        ExportSettingsPackage(settingsFile, package, *context);
    ClosePrinterContextEx(std::move(context), kCloseUnparked);
    return exported ? package : std::wstring();
}

}  // namespace

TEST_CASE("a package exported on one printer and named in KELM.ini sets a second printer up") {
    TestPrinter source(L"road source");
    REQUIRE(source.ready());
    REQUIRE(SendPrinterEvent(source.name(), PrinterEvent::Initialize));
    const SettingsView sourceView = ViewSettings(source);
    const std::wstring package = ExportPackage(source, source.folder().File(L"Office.kst"));
    REQUIRE_FALSE(package.empty());
    const ShippedPackage shipped(source.handle(), package);
    REQUIRE(shipped.files() == 1 + sourceView.presetFiles.size() + sourceView.qualityFiles.size());

    TestPrinter target(L"road target");
    REQUIRE(target.ready());
    const ProvisioningSection provisioning(target.name());
    REQUIRE(provisioning.active());
    REQUIRE(provisioning.Set(L"DefaultKst", std::wstring(GetFileNamePart(package))));

    // A KELM.ini that is there but cannot be read tells nothing: the initialisation fails and sets
    // nothing up.
    {
        const std::wstring ini = provisioning.folder() + L"\\KELM.ini";
        HANDLE held = CreateFileW(ini.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        REQUIRE(held != INVALID_HANDLE_VALUE);
        CHECK_FALSE(SendPrinterEvent(target.name(), PrinterEvent::Initialize));
        CloseHandle(held);
        CHECK_FALSE(PrinterText(target.handle(), L"PrinterName").has_value());
    }

    // While provisioning is pending, the initialisation leaves the set-up to the first conversion.
    CHECK(SendPrinterEvent(target.name(), PrinterEvent::Initialize));
    CHECK_FALSE(PrinterText(target.handle(), L"PrinterName").has_value());

    const Merge sourceSettings = MergeDocumentProperties(source);
    REQUIRE(sourceSettings.answer == IDOK);
    const Conversion conversion = ConvertDevmode(target.name(), sourceSettings.devmode, ConvertMode::Convert);
    CHECK(conversion.answer);
    CHECK(IsDriversCurrentDevmode(conversion.devmode));
    CHECK(DevmodeItem(conversion.devmode, Item::kdmScaleH) == std::optional<std::uint32_t>(kExportedScale));

    CHECK_FALSE(provisioning.Get(L"DefaultKst").has_value());
    CHECK(IsMarkedSetUp(target.handle()));
    CHECK(PrinterText(target.handle(), L"PrinterName") == std::optional<std::wstring>(target.name()));
    const SettingsView targetView = ViewSettings(target);
    CHECK(targetView.presetFiles.size() == sourceView.presetFiles.size());
    CHECK(targetView.qualityFiles.size() == sourceView.qualityFiles.size());
    CHECK(targetView.Key(L"PackInstallDone") == L"1");
    for (std::size_t i = 0; i < targetView.presetFiles.size(); ++i) {
        CAPTURE(i);
        CHECK(GetFileAttributesW(targetView.presetFiles[i].c_str()) != INVALID_FILE_ATTRIBUTES);
        const std::wstring name = L"PresetList" + std::to_wstring(i) + L"Name";
        CHECK(targetView.Key(name.c_str()) == sourceView.Key(name.c_str()));
    }

    // Provisioning is consumed: the next conversion converts in place and sets nothing up.
    REQUIRE(SetPrinterText(target.handle(), L"PrinterName", kMarker));
    const Conversion again = ConvertDevmode(target.name(), conversion.devmode, ConvertMode::Convert);
    CHECK(again.answer);
    CHECK(DevmodeItem(again.devmode, Item::kdmScaleH) == std::optional<std::uint32_t>(kExportedScale));
    CHECK(PrinterText(target.handle(), L"PrinterName") == std::optional<std::wstring>(kMarker));
    DeletePackageFolder(package);
}

}  // namespace kelm::test
