// What a printer reports over bidirectional communication reaches the capability answers that
// programs get: the finisher's stapling, punching and folding and the extra trays.
//
// DrvDeviceCapabilities has an index for stapling (DC_STAPLE) and for the trays (DC_BINS,
// DC_BINNAMES, DC_MEDIAREADY), none for punching or folding. Punching reaches programs through the
// answer block of the shared settings, which lists the punch types the command table allows; the
// application interface answers the fold types from the folding-unit item.
#include <doctest/doctest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <span>
#include <string>
#include <vector>

#include "bidi_fixture.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "settings/bidi/bidi_client.h"
#include "settings/capabilities/device_capabilities.h"
#include "settings/common_settings/common_settings.h"
#include "settings/common_settings/common_settings_block.h"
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

// The punch types that the shared settings' answer block offers (a bit a type).
std::uint8_t OfferedPunchTypes(PrinterContext& context) {
    REQUIRE(BuildCommonSettingsCaps(context));
    const std::span<const std::uint8_t> answer = GetRowValueAddress(
        static_cast<const PrinterContext&>(context), FindItemRow(context, Item::kdmTcomCaps));
    REQUIRE(answer.size() > CommonSettings::AnswerByte::Punch);
    return answer[CommonSettings::AnswerByte::Punch];
}

// The names of the papers in the fitted trays.
std::vector<std::wstring> MediaReady(const TestPrinter& printer) {
    auto* capabilities = UiExport<DrvDeviceCapabilitiesFunction>("DrvDeviceCapabilities");
    REQUIRE(static_cast<bool>(capabilities));
    std::wstring name = printer.name();
    const DWORD count = capabilities(printer.handle(), name.data(), DC_MEDIAREADY, nullptr, nullptr);
    REQUIRE(count != kFailed);
    std::vector<wchar_t> slots(count * kPaperNameChars, L'\0');
    REQUIRE(capabilities(printer.handle(), name.data(), DC_MEDIAREADY, slots.data(), nullptr) == count);
    std::vector<std::wstring> names;
    for (DWORD i = 0; i < count; ++i)
        names.emplace_back(&slots[i * kPaperNameChars],
                           wcsnlen(&slots[i * kPaperNameChars], kPaperNameChars));
    return names;
}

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
    // A printer that reported nothing offers none of them; of the two extra trays its factory
    // configuration has only the first.
    TestPrinter plain{L"bidiplain"};
    REQUIRE(plain.ready());
    CHECK(Ask(plain, DC_STAPLE) == 0);
    const std::vector<WORD> plainBins = Bins(plain);
    CHECK(std::ranges::find(plainBins, static_cast<WORD>(MapBidiTrayCode(kExtraTrays[1]))) ==
          plainBins.end());

    BidiFixture f;
    CHECK(OfferedPunchTypes(*f.context) == 0);
    CHECK(GetItemValue(*f.context, Item::kdmOutputOption3TypeFoldingUnit) == 0);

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
    CHECK(Ask(f.printer, DC_BINNAMES) == bins.size());
    // Every reported tray holds A4: one ready paper, named.
    const std::vector<std::wstring> ready = MediaReady(f.printer);
    REQUIRE(ready.size() == 1);
    CHECK_FALSE(ready[0].empty());

    auto fresh = OpenPrinterContextEx(f.printer.handle(), f.printer.handle(), OpenFlag::NoLock,
                                      OpenMode::PropertySheets);
    REQUIRE(fresh != nullptr);
    CHECK(HasAllowedCommandValue(*fresh, Item::kdmPunchType));
    CHECK(OfferedPunchTypes(*fresh) != 0);
    CHECK(GetItemValue(*fresh, Item::kdmOutputOption2TypeFIN3NA) == 1);
    CHECK(GetItemValue(*fresh, Item::kdmOutputOption3TypeFoldingUnit) == 1);
}

}  // namespace
}  // namespace kelm::test
