// What a printer reports over bidirectional communication reaches the capability answers that
// programs get from the user-interface library: the finisher's stapling, punching and folding and
// the extra trays.
#include <doctest/doctest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bidi_fixture.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "settings/bidi/bidi_client.h"
#include "settings/capabilities/device_capabilities.h"
#include "ui_library.h"

namespace kelm::test {
namespace {

using bidi::kNoGroup;
using bidi::SetBytes;
using bidi::SetEntries;

constexpr std::uint32_t kTrayList = 1;
constexpr std::uint32_t kOptionList = 2;
constexpr std::uint32_t kDeviceInformation = 8;
constexpr std::uint32_t kTrayPapers = 20;
constexpr std::uint32_t kTrayMedia = 21;
constexpr std::uint32_t kTrayFlags = 23;
constexpr std::uint32_t kA4Portrait = 9;
constexpr std::uint32_t kPlainMedia = 1;
// A 100-sheet finisher with its North-American punch unit, the folding unit and the
// large-capacity tray.
constexpr std::uint32_t kFinisher100 = 21;
constexpr std::uint32_t kPunchNorthAmerica = 132;
constexpr std::uint32_t kFoldingUnit = 113;
constexpr std::uint32_t kLargeCapacityTray = 104;
constexpr std::uint32_t kExtraTrays[] = {5, 6};

constexpr DWORD kFailed = 0xffffffff;

std::vector<WORD> Bins(const TestPrinter& printer) {
    auto* capabilities = UiExport<DrvDeviceCapabilitiesFunction>("DrvDeviceCapabilities");
    REQUIRE(static_cast<bool>(capabilities));
    std::wstring name = printer.name();
    const DWORD count = capabilities(printer.handle(), name.data(), DC_BINS, nullptr, nullptr);
    REQUIRE(count != kFailed);
    std::vector<WORD> bins(count);
    REQUIRE(capabilities(printer.handle(), name.data(), DC_BINS, bins.data(), nullptr) == count);
    return bins;
}

DWORD Ask(const TestPrinter& printer, WORD capability) {
    auto* capabilities = UiExport<DrvDeviceCapabilitiesFunction>("DrvDeviceCapabilities");
    REQUIRE(static_cast<bool>(capabilities));
    std::wstring name = printer.name();
    return capabilities(printer.handle(), name.data(), capability, nullptr, nullptr);
}

TEST_CASE(
    "with the installed options reported, stapling, punching, folding and the extra trays are offered") {
    // A printer that reported nothing has neither.
    TestPrinter plain{L"bidiplain"};
    REQUIRE(plain.ready());
    CHECK(Ask(plain, DC_STAPLE) == 0);
    const std::vector<WORD> plainBins = Bins(plain);
    CHECK(std::ranges::find(plainBins, static_cast<WORD>(MapBidiTrayCode(kExtraTrays[1]))) ==
          plainBins.end());

    BidiFixture f;
    CHECK_FALSE(HasAllowedCommandValue(*f.context, Item::kdmPunchType));
    CHECK(GetItemValue(*f.context, Item::kdmTrayField2) == 0);  // trays 5 and 6
    CHECK(GetItemValue(*f.context, Item::kdmTrayField3) == 0);

    SetEntries(*f.state, kNoGroup, kTrayList, {3, 4, kExtraTrays[0], kExtraTrays[1]});
    SetEntries(*f.state, kNoGroup, kTrayPapers, {kA4Portrait, kA4Portrait, kA4Portrait, kA4Portrait});
    SetEntries(*f.state, kNoGroup, kTrayMedia, {kPlainMedia, kPlainMedia, kPlainMedia, kPlainMedia});
    SetEntries(*f.state, kNoGroup, kTrayFlags, {0, 0, 0, 0});
    SetEntries(*f.state, kNoGroup, kOptionList,
               {kFinisher100, kPunchNorthAmerica, kFoldingUnit, kLargeCapacityTray});
    SetBytes(*f.state, kNoGroup, kDeviceInformation, "SYS", 3);
    REQUIRE(QueryBidi(*f.context, nullptr, 0));

    // The user-interface library reads the configuration the query left in printer data.
    CHECK(Ask(f.printer, DC_STAPLE) == 1);
    const std::vector<WORD> bins = Bins(f.printer);
    for (const std::uint32_t tray : kExtraTrays) {
        CAPTURE(tray);
        CHECK(std::ranges::find(bins, static_cast<WORD>(MapBidiTrayCode(tray))) != bins.end());
    }
    CHECK(bins.size() > plainBins.size());
    CHECK(Ask(f.printer, DC_BINNAMES) == bins.size());
    CHECK(Ask(f.printer, DC_MEDIAREADY) >= 1);

    auto fresh = OpenPrinterContextEx(f.printer.handle(), f.printer.handle(), OpenFlag::NoLock,
                                      OpenMode::PropertySheets);
    REQUIRE(fresh != nullptr);
    CHECK(HasAllowedCommandValue(*fresh, Item::kdmPunchType));
    CHECK(GetItemValue(*fresh, Item::kdmOutputOption2TypeFIN3NA) == 1);
    CHECK(GetItemValue(*fresh, Item::kdmOutputOption3TypeFoldingUnit) == 1);
}

}  // namespace
}  // namespace kelm::test
