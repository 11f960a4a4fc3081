// The item table: ids and rows, places and types, classes, special handling and stores.
#include <doctest/doctest.h>
#include <windows.h>  // first, so that a generated name that clashes with a system macro fails here

#include <cstdint>
#include <map>
#include <string_view>
#include <utility>

#include "kelm/model.h"
#include "kelm/model_ids.h"
#include "kelm/printer_context.h"
#include "kelm/settings_buffer.h"

namespace kelm {
namespace {

// 1178 dense rows for ids 1 to 1178 and 385 rows for ids 10001 to 10385. An added item changes
// this count and, when it joins the dense block, kFirstConfigBlockRow as well.
constexpr std::size_t kItemRows = 1563;
// A zero-based row index, not an id: item 1178 sits in row 1177, one before this row.
constexpr std::size_t kFirstConfigBlockRow = 1178;  // item 10001
constexpr ItemId kFirstConfigBlockId = 10001;
constexpr ItemId kLastId = 10385;
// Ids 606-751 have no key name: the job-binding mode, the environment bytes, the derived items.
constexpr ItemId kFirstUnkeyedId = 606;
constexpr ItemId kLastUnkeyedId = 751;

std::span<const ItemRow> Items() { return GetModelDescriptor().items; }

// Computes the row instead of searching for it: item 606 is row 605, item 10385 is row 1178 + 384
// = 1562, the last one. The second REQUIRE catches ids in the gap: 1179 would lead to row 1178,
// which holds 10001. Larger gap ids such as 2000, and id 0, whose unsigned subtraction wraps, fail
// the bounds check first.
const ItemRow& RowOf(ItemId id) {
    const auto items = Items();
    const std::size_t index =
        id >= kFirstConfigBlockId ? kFirstConfigBlockRow + (id - kFirstConfigBlockId) : id - 1u;
    REQUIRE(index < items.size());
    REQUIRE(items[index].id == id);
    return items[index];
}

// Any other area has size 0, so a row of non-zero size placed there fails the bounds check below.
std::size_t AreaSize(Area area) {
    switch (area) {
        case Area::Document:
            return kDevmodeSize;
        case Area::PrinterConfig:
            return kPrinterConfigSize;
        case Area::WorkStore:
            return kWorkStoreSize;
        default:
            return 0;
    }
}

TEST_CASE("ids are dense up to the configuration block, which starts at row 1178") {
    const auto items = Items();
    REQUIRE(items.size() == kItemRows);
    for (std::size_t row = 0; row < kFirstConfigBlockRow; ++row) {
        REQUIRE(items[row].id == row + 1);
    }
    for (std::size_t row = kFirstConfigBlockRow; row < items.size(); ++row) {
        REQUIRE(items[row].id == kFirstConfigBlockId + (row - kFirstConfigBlockRow));
    }
    CHECK(items.back().id == kLastId);
    // The lookup finds the break as the first row whose id does not follow its predecessor's.
    std::size_t breakRow = 0;
    // breakRow doubles as the stop condition; row 0 has no predecessor and cannot be a break, so 0
    // can mean "none yet". Row 1177 holds 1178 and row 1178 holds 10001 instead of 1179, which
    // ends the loop at 1178.
    for (std::size_t row = 1; row < items.size() && breakRow == 0; ++row) {
        if (items[row].id != items[row - 1].id + 1) {
            breakRow = row;
        }
    }
    CHECK(breakRow == kFirstConfigBlockRow);
}

TEST_CASE("every value lies inside its area and no two values share bytes, except bits of one field") {
    // Maps each byte of an area to the first row that claimed it. The area is part of the key
    // because offsets start again in each area.
    std::map<std::pair<Area, unsigned>, const ItemRow*> owners;
    for (const ItemRow& row : Items()) {
        CAPTURE(row.id);
        REQUIRE(row.area != Area::None);
        REQUIRE(row.size > 0);
        REQUIRE(row.offset + row.size <= AreaSize(row.area));
        // A bit item stores its bit number in the type and the width of its whole field in size,
        // so a one-byte field can hold bits 0 to 7 and a four-byte field bits 0 to 31.
        if (IsBitType(row.type)) {
            REQUIRE((row.size == 1 || row.size == 2 || row.size == 4));
            REQUIRE(BitIndex(row.type) < row.size * 8u);
        }
        for (unsigned byte = row.offset; byte < row.offset + row.size; ++byte) {
            // try_emplace leaves an existing owner in place, so a later row is compared with the
            // first claimant of the byte.
            const auto [place, added] = owners.try_emplace({row.area, byte}, &row);
            if (!added) {
                const ItemRow& other = *place->second;
                CAPTURE(other.id);
                // Offset and size must both match: bit fields that merely overlap, such as a
                // one-byte field inside a four-byte one, are refused. A plain value may not share
                // a byte with anything.
                const bool sameField = IsBitType(row.type) && IsBitType(other.type) &&
                                       row.offset == other.offset && row.size == other.size &&
                                       row.type != other.type;
                REQUIRE(sameField);
            }
        }
    }
}

TEST_CASE("document-area facts of the DEVMODE layout") {
    // Offsets count from the start of the DEVMODE across both parts. dmPanningHeight at 216 with 4
    // bytes ends the public structure at 220; the kdm items lie behind it. The three kdmFuncSelect
    // items share offset 436 and differ only in the bit number within their type.
    const struct {
        ItemId id;
        std::uint8_t type;
        std::uint16_t size;
        std::uint16_t offset;
    } cases[] = {
        {Item::dmDeviceName, ValueType::WideText2, 64, 0},
        {Item::dmFormName, ValueType::WideText2, 64, 102},
        {Item::dmPanningHeight, ValueType::UInt32, 4, 216},
        {Item::kdmMachineID, ValueType::UInt8, 1, 368},
        {Item::kdmFuncSelectScale, ValueType::FirstBit + 0, 4, 436},
        {Item::kdmFuncSelectSort, ValueType::FirstBit + 6, 4, 436},
        {Item::kdmFuncSelectReserve1, ValueType::FirstBit + 31, 4, 436},
        {Item::kdmScaleCentering, ValueType::FirstBit + 0, 1, 441},
        {Item::kdmQualityFunc15, ValueType::FirstBit + 15, 2, 576},
        {Item::kdmUserCode, ValueType::AnsiText2, 9, 606},
        {Item::kdmTrackID, ValueType::AnsiText2, 21, 1040},
        {Item::kdmIniFileName, ValueType::AnsiText2, 16, 228},
        {Item::KLX_kdmDrenkoll, ValueType::UInt32, 4, 224},
        {Item::KLX_kdmCallSrc, ValueType::UInt8, 1, 1219},
        {Item::KLX_kdmBidiFunc, ValueType::UInt8, 1, 1235},
    };
    for (const auto& test : cases) {
        CAPTURE(test.id);
        const ItemRow& row = RowOf(test.id);
        CHECK(row.area == Area::Document);
        CHECK(row.type == test.type);
        CHECK(row.size == test.size);
        CHECK(row.offset == test.offset);
    }
}

TEST_CASE("the other areas keep widths, types and bit groups") {
    CHECK(RowOf(Item::wdmFreeSizeName).area == Area::WorkStore);
    CHECK(RowOf(Item::wdmPresetComment).size == 513);
    CHECK(RowOf(Item::kdmTray1Paper).type == ValueType::UInt16);
    CHECK(RowOf(Item::kdmTotalCounter).type == ValueType::Int32);
    // The first and last flag of the group share one offset and one four-byte field, so bits 0 and
    // 31 are its two ends.
    const ItemRow& first = RowOf(Item::wdmCustomFunc0);
    const ItemRow& last = RowOf(Item::wdmCustomFunc31);
    CHECK(first.area == Area::PrinterConfig);
    CHECK(first.offset == last.offset);
    CHECK(first.size == 4);
    CHECK(BitIndex(last.type) == 31);
    // Bit 6 in a one-byte field of its own: a bit number above 0 does not imply that lower bits of
    // the same byte belong to neighbouring items.
    const ItemRow& tile = RowOf(Item::wdmWmPosiTile);
    CHECK(tile.size == 1);
    CHECK(BitIndex(tile.type) == 6);
    CHECK(tile.offset != RowOf(Item::wdmWmOpaque).offset);  // each in a byte of its own
}

TEST_CASE("the colour-profile texts are wide work-store texts outside every class") {
    for (const ItemId id : {ItemId{Item::wdmCmmProfileName}, ItemId{Item::wdmCmmProfilePath}}) {
        const ItemRow& row = RowOf(id);
        CHECK(row.area == Area::WorkStore);
        CHECK(row.type == ValueType::WideText2);
        // Row sizes are in bytes, not characters, hence the factor.
        CHECK(row.size == kPathChars * sizeof(wchar_t));
        CHECK(row.classFlags == 0);
        CHECK(row.store == StoreKind::None);
    }
    // These two take the last ids of the dense block, rows 1176 and 1177, directly before the jump
    // to 10001.
    CHECK(Item::wdmCmmProfileName == 1177);
    CHECK(Item::wdmCmmProfilePath == 1178);
}

TEST_CASE("class flags: 89 preset rows, 27 quality rows, 25 stamp rows") {
    int preset = 0;
    int quality = 0;
    int stamp = 0;
    for (const ItemRow& row : Items()) {
        // Each comparison adds 0 or 1. A row may carry several classes, as kdmWmID does with
        // Preset and Stamp, so it counts in several tallies and the three totals do not add up to
        // a number of rows.
        preset += (row.classFlags & ItemClass::Preset) != 0;
        quality += (row.classFlags & ItemClass::Quality) != 0;
        stamp += (row.classFlags & ItemClass::Stamp) != 0;
    }
    CHECK(preset == 89);
    CHECK(quality == 27);
    CHECK(stamp == 25);
    CHECK(RowOf(Item::kdmWmID).classFlags == (ItemClass::Preset | ItemClass::Stamp));
    CHECK(RowOf(Item::kdmTrayChapterSep3).classFlags == ItemClass::Preset);
    CHECK(RowOf(Item::wdmContrastImage).classFlags == ItemClass::Quality);
    CHECK(RowOf(Item::wdmWmNum).classFlags == 0);
}

TEST_CASE("twelve rows carry a special-handling code") {
    // Twelve rows but eleven codes, since the odd and even margins share one.
    const std::map<ItemId, SpecialHandling> expected = {
        {Item::dmDeviceName, SpecialHandling::DeviceName},
        {Item::kdmTime, SpecialHandling::Time},
        {Item::kdmMarginOdd, SpecialHandling::Margin},
        {Item::kdmMarginEven, SpecialHandling::Margin},
        {Item::kdmIniFileName, SpecialHandling::IniFileName},
        {Item::wdmLogFileName, SpecialHandling::LogFileName},
        {Item::wdmDriverFileName, SpecialHandling::DriverFileName},
        {Item::kdmShiftMarginX, SpecialHandling::ShiftMarginX},
        {Item::kdmShiftMarginY, SpecialHandling::ShiftMarginY},
        {Item::kdmFuncSelectChapter, SpecialHandling::ChapterSelect},
        {Item::wdmDitherFileName, SpecialHandling::DitherFileName},
        {Item::kdmHFPageForm, SpecialHandling::HeaderPageForm},
    };
    for (const ItemRow& row : Items()) {
        CAPTURE(row.id);
        const auto found = expected.find(row.id);
        // Checked for each row of the table, so a code on a row that is not in the map fails as
        // surely as a wrong or absent one.
        CHECK(row.special == (found == expected.end() ? SpecialHandling::None : found->second));
    }
}

TEST_CASE("stores, sections and value names of the persisted items") {
    int printerData = 0;
    for (const ItemRow& row : Items()) {
        CAPTURE(row.id);
        // A row has a store exactly when it has a value name; one without the other fails in
        // either direction.
        CHECK((row.store == StoreKind::None) == (row.valueName == nullptr));
        // The assignment binds last, so the whole condition is added as 0 or 1. kdmUserCode shows
        // the effect of the area test: it has the Default store but lives in the document area and
        // is not counted.
        printerData += row.area == Area::PrinterConfig && row.store == StoreKind::Default;
    }
    CHECK(printerData == 91);
    // Section and value name cannot be derived from the item's name: kdmTrayLock3 is "Tray4Lock"
    // under TRAYLOCK, its neighbour kdmTrayLock2 is "Tray3Lock" under LOCK. The two settings-file
    // items have no section at all.
    const struct {
        ItemId id;
        StoreKind store;
        const wchar_t* section;
        std::wstring_view valueName;
    } cases[] = {
        {Item::kdmUserCode, StoreKind::Default, L"PRINTLOG", L"UserCode"},
        {Item::kdmPrnMethod, StoreKind::SettingsIni, nullptr, L"PrnMethod"},
        {Item::wdmOvlPath, StoreKind::SettingsIni, nullptr, L"OverlayDataPath"},
        {Item::wdmPrintPostTray9Name, StoreKind::Default, L"BINNAME", L"Tray9"},
        {Item::kdmSourceOptionType31, StoreKind::Default, L"OPTION", L"Tray7"},
        {Item::kdmTrayLock3, StoreKind::Default, L"TRAYLOCK", L"Tray4Lock"},
        {Item::kdmTrayLock2, StoreKind::Default, L"LOCK", L"Tray3Lock"},
        {Item::kdmReverseCoverDefTray, StoreKind::Default, L"COVER_MARK", L"ReverseCoverTray"},
    };
    for (const auto& test : cases) {
        CAPTURE(test.id);
        const ItemRow& row = RowOf(test.id);
        CHECK(row.store == test.store);
        // Has to stop the case here, since building a string view from a null pointer is
        // undefined. The section is guarded in the same way below.
        REQUIRE(row.valueName != nullptr);
        CHECK(std::wstring_view(row.valueName) == test.valueName);
        if (test.section == nullptr) {
            CHECK(row.section == nullptr);
        } else {
            REQUIRE(row.section != nullptr);
            CHECK(std::wstring_view(row.section) == test.section);
        }
    }
}

TEST_CASE("key names: none for the header mode, environment bytes and derived items") {
    CHECK(std::wstring_view(RowOf(Item::kdmTray32MediaExt3).keyName) == L"kdmTray32MediaExt3");
    // Both ends are included: 146 ids.
    for (ItemId id = kFirstUnkeyedId; id <= kLastUnkeyedId; ++id) {
        CAPTURE(id);
        CHECK(RowOf(id).keyName == nullptr);
    }
    CHECK(RowOf(Item::wdmFreeSizeName).keyName != nullptr);
}

}  // namespace
}  // namespace kelm
