// What the enable of a driver context prepares in the per-printer settings ini, on the library's
// own code.
#include <doctest/doctest.h>

#include <string>

#include "api/api_levels.h"
#include "api/driver_contexts.h"
#include "interface_traits.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "settings/environment/settings_paths.h"
#include "settings/stored_lists/presets.h"
#include "test_library_traits.h"
#include "test_printer.h"

namespace kelm {
namespace {

constexpr wchar_t kMissing[] = L"<missing>";
constexpr std::size_t kValueChars = 300;

struct SettingsIni {
    std::wstring path;
    std::wstring section;

    std::wstring Read(const wchar_t* key) const {
        return ReadIniString(section, key, kMissing, kValueChars, path);
    }
    void Write(const wchar_t* key, const wchar_t* value) const { WriteIniString(section, key, value, path); }
};

SettingsIni SettingsIniOf(const std::string& printerName) {
    ApiContext* api = EnableDriverContext(printerName.c_str());
    REQUIRE(api != nullptr);
    SettingsIni ini{GetSettingsIniPath(*api->context), GetPrinterSectionName(*api->context)};
    DisableDriverContext(api);
    return ini;
}

TEST_CASE("the enable names the current quality settings' file after the first quality set's") {
    test::ScopedLibraryTraits traits(InterfaceLibraryTraits());
    test::TestPrinter printer(L"enableqs", test::kSetUpPrinter);
    REQUIRE(printer.ready());
    const std::string name = WideToAnsi(printer.name());
    const SettingsIni ini = SettingsIniOf(name);
    REQUIRE(!ini.path.empty());

    struct Case {
        const wchar_t* first;
        const wchar_t* current;  // kMissing: not written
    };
    for (const Case& c :
         {Case{L"C:\\sets\\quality1.kqs", L"C:\\sets\\qualityy.kqs"},
          Case{L"C:\\s.d\\q.x.kqs", L"C:\\s.d\\q.y.kqs"}, Case{L"C:\\sets\\plain", kMissing}}) {
        CAPTURE(WideToAnsi(c.first));
        ini.Write(L"QualityList0", c.first);
        ini.Write(L"QualityList128", nullptr);
        ini.Write(L"QualityList128Name", nullptr);
        ApiContext* api = EnableDriverContext(name.c_str());
        REQUIRE(api != nullptr);
        DisableDriverContext(api);
        CHECK(ini.Read(L"QualityList128") == c.current);
        // The set's name is written in every case.
        CHECK(ini.Read(L"QualityList128Name") != kMissing);
    }
    ApiLevels() = ApiLevelBlock{};
}

}  // namespace
}  // namespace kelm
