// Values are read and written at their rows' places by their types, writes mark what they
// change, and rows without a place or a context without settings are left alone.
#include <doctest/doctest.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "context_fixture.h"
#include "kelm/model_ids.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"

namespace kelm::test {
namespace {

// Byte offset into the settings. The one-bit items share this number, from kdmFuncSelectScale in
// bit 0 to kdmFuncSelectReserve1 in bit 31.
constexpr std::size_t kFuncSelectField = 436;  // u32 of kdmFuncSelectScale ... kdmFuncSelectReserve1
// The field takes bytes 606 to 614, so byte 615 already lies outside it.
constexpr std::size_t kUserCodeField = 606;    // kdmUserCode, text[9]

// The span views the caller's characters without copying them, so the text must outlive it. The
// length leaves out any terminator.
std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Walking the whole table catches a row whose offset and size do not fit its area, which would
// come back as a field of another length. Rows of Area::None must yield an empty span.
TEST_CASE("every row with storage has a field of its size inside its area") {
    const PrinterContext context = MakeContext();
    for (const ItemRow& row : context.tables->items) {
        CAPTURE(row.id);
        std::span<const std::uint8_t> field = GetRowValueAddress(context, &row);
        if (row.area == Area::None) {
            CHECK(field.empty());
        } else {
            CHECK(field.size() == row.size);
        }
    }
}

// The three header words get values that differ from one another, so an address computed from any
// of them would miss the expected place. One row from each of the config, work and document areas
// is then checked.
TEST_CASE("area places are the constant bases, whatever the DEVMODE's header says") {
    PrinterContext context = MakeContext();
    // The header's copies of the bases, as a foreign DEVMODE might carry them.
    PutBytes<std::uint16_t>(*context.settings, 361, 0x1111);
    PutBytes<std::uint16_t>(*context.settings, 363, 0xffff);
    PutBytes<std::uint16_t>(*context.settings, 365, 0x7777);
    const ItemRow* configRow = FindItemRow(context, Item::kdmServerLogCode);
    const ItemRow* workRow = FindItemRow(context, Item::wdmFreeSizeWidth);
    const ItemRow* documentRow = FindItemRow(context, Item::dmPaperSize);
    const std::uint8_t* base = context.settings->bytes.data();
    CHECK(GetRowValueAddress(context, configRow).data() == base + kPrinterConfigBase + configRow->offset);
    CHECK(GetRowValueAddress(context, workRow).data() == base + kWorkStoreBase + workRow->offset);
    // A document row has no base added: dmPaperSize lies at byte 78, its place in a DEVMODEW.
    CHECK(GetRowValueAddress(context, documentRow).data() == base + 78);
    // The saved copy has the same layout in a buffer of its own, so only the start of the address
    // differs.
    CHECK(GetSavedRowValueAddress(context, workRow).data() ==
          context.saved->bytes.data() + kWorkStoreBase + workRow->offset);
}

// A write keeps the low bits that fit the type, and a read widens them again. For the s8 row 0x1ff
// is stored as 0xff, which is -1 and reads as 0xffffffff; the u8 row turns 0x1a9 into 0xa9 with no
// sign to extend.
TEST_CASE("numbers are stored in the width of their type and read back with their sign") {
    PrinterContext context = MakeContext();
    struct Case {
        ItemId item;
        std::uint32_t written;
        std::uint32_t read;
    };
    for (const Case& c : {
             Case{Item::kdmPresetNo, 0x1ff, 0xffffffff},        // s8
             Case{Item::kdmMachineID, 0x1a9, 0xa9},             // u8
             Case{Item::dmOrientation, 0x18002, 0xffff8002},    // s16
             Case{Item::kdmScaleV, 0x12345, 0x2345},            // u16
             Case{Item::kdmFrontFunc, 0x87654321, 0x87654321},  // u32
         }) {
        CAPTURE(c.item);
        SetItemValue(context, c.item, c.written);
        CHECK(GetItemValue(context, c.item) == c.read);
    }
    // The raw bytes are checked too, since a getter and setter that shared a wrong width could
    // still agree with each other.
    CHECK(BytesAt<std::uint8_t>(*context.settings, 370) == 0xff);
    CHECK(BytesAt<std::uint16_t>(*context.settings, 76) == 0x8002);
    // A four-byte write of 0x18002 at byte 76 would have put 1 here.
    CHECK(BytesAt<std::uint16_t>(*context.settings, 78) == 0);  // dmPaperSize untouched
    CHECK(BytesAt<std::uint32_t>(*context.settings, 852) == 0x87654321);
}

// Neighbouring bits must survive both directions. The sort item is bit 6: setting it in 0 gives
// 0x40, and clearing it in all ones gives 0xffffffbf.
TEST_CASE("a one-bit item changes its bit only") {
    PrinterContext context = MakeContext();
    PutBytes<std::uint32_t>(*context.settings, kFuncSelectField, 0);
    SetItemValue(context, Item::kdmFuncSelectSort, 1);
    CHECK(BytesAt<std::uint32_t>(*context.settings, kFuncSelectField) == 0x40);
    PutBytes<std::uint32_t>(*context.settings, kFuncSelectField, 0xffffffff);
    SetItemValue(context, Item::kdmFuncSelectSort, 0);
    CHECK(BytesAt<std::uint32_t>(*context.settings, kFuncSelectField) == 0xffffffbf);
    // Bit 0 of 0x100 is clear, so a setter that kept just the lowest bit of the value would clear
    // the item instead of setting it.
    SetItemValue(context, Item::kdmFuncSelectSort, 0x100);  // any nonzero value sets it
    CHECK(BytesAt<std::uint32_t>(*context.settings, kFuncSelectField) == 0xffffffff);

    // The lowest and highest bits are set. Both items read as 1, so the bit is moved down and not
    // returned in its place as 0x80000000.
    PutBytes<std::uint32_t>(*context.settings, kFuncSelectField, 0x80000001);
    CHECK(GetItemValue(context, Item::kdmFuncSelectScale) == 1);
    CHECK(GetItemValue(context, Item::kdmFuncSelectReserve1) == 1);
    CHECK(GetItemValue(context, Item::kdmFuncSelectNup) == 0);
}

// The saved write comes first because the flag and the marks must still be clear when they are
// checked; a write to the context would set them.
TEST_CASE("writes mark their row and the settings changed; writes to the saved copy mark nothing") {
    PrinterContext context = MakeContext();
    SetSavedItemValue(context, Item::dmCopies, 7);
    CHECK(GetSavedItemValue(context, Item::dmCopies) == 7);
    CHECK(GetItemValue(context, Item::dmCopies) == 0);
    CHECK_FALSE(context.work.settingsChanged);
    CHECK_FALSE(IsMarked(context, Item::dmCopies));

    SetItemValue(context, Item::dmCopies, 0);  // marks even when the value stays
    CHECK(context.work.settingsChanged);
    CHECK(IsMarked(context, Item::dmCopies));
    CHECK_FALSE(IsMarked(context, Item::dmCollate));
}

// Scale type 1 makes a write of the horizontal scale store and mark the vertical one as well. With
// type 2 the vertical scale keeps 130 while the horizontal one goes to 90.
TEST_CASE("the horizontal scale carries the vertical one while the scale type couples them") {
    PrinterContext context = MakeContext();
    SetItemValue(context, Item::kdmScaleType, 1);
    SetItemValue(context, Item::kdmScaleH, 130);
    CHECK(GetItemValue(context, Item::kdmScaleV) == 130);
    CHECK(IsMarked(context, Item::kdmScaleH));
    CHECK(IsMarked(context, Item::kdmScaleV));

    SetItemValue(context, Item::kdmScaleType, 2);
    SetItemValue(context, Item::kdmScaleH, 90);
    CHECK(GetItemValue(context, Item::kdmScaleV) == 130);
    // Only the context's write couples; the saved copy takes the one value.
    SetSavedItemValue(context, Item::kdmScaleType, 1);
    SetSavedItemValue(context, Item::kdmScaleH, 80);
    // The saved copy starts zeroed, so 0 shows that the vertical scale was not written.
    CHECK(GetSavedItemValue(context, Item::kdmScaleV) == 0);
}

TEST_CASE("a write posts the page requests of its row") {
    PrinterContext context = MakeContext();
    const ItemRow* row = FindItemRow(context, Item::dmColor);
    // Item states run parallel to the item table, so a row's distance from the table's start is
    // the index of its state.
    context.itemStates[static_cast<std::size_t>(row - context.tables->items.data())].runtimeFlags =
        0x00100000 | ItemRuntimeFlag::DisplayInUnits;
    SetRowValue(context, row, 2);
    // DisplayInUnits is in the same flags word but is no page request, so it must not appear among
    // the posted bits.
    CHECK(GetPageRequests(context) == 0x00100000);
}

// The writes build on one another: a long text, a refused number, the clearing 0, and a short text
// in the emptied field.
TEST_CASE("text and block rows take bytes up to their size and no numbers but 0") {
    PrinterContext context = MakeContext();
    const ItemRow* row = FindItemRow(context, Item::kdmUserCode);
    const std::string_view longer = "ABCDEFGHIJK";
    SetRowValue(context, row, BytesOf(longer));
    // Cut to the field, and the text still ends inside it.
    CHECK(std::string_view(reinterpret_cast<const char*>(context.settings->bytes.data() + kUserCodeField),
                           9) == std::string_view("ABCDEFGH\0", 9));
    // This is the first byte behind the field; the eleven bytes offered must not spill into it.
    CHECK(BytesAt<std::uint8_t>(*context.settings, kUserCodeField + 9) == 0);
    CHECK(GetRowValue(context, row) == 0);

    // The flag is still set from the text write, so it is reset to show whether the next write
    // touches anything.
    context.work.settingsChanged = false;
    SetRowValue(context, row, 0x1234);
    CHECK_FALSE(context.work.settingsChanged);
    CHECK(BytesAt<std::uint8_t>(*context.settings, kUserCodeField) == 'A');
    // 0 is the one number a text row accepts: it empties the field and counts as a change.
    SetRowValue(context, row, 0);
    CHECK(context.work.settingsChanged);
    CHECK(BytesAt<std::uint8_t>(*context.settings, kUserCodeField) == 0);

    const std::array<std::uint8_t, 2> shorter = {'x', 'y'};
    SetRowValue(context, row, shorter);
    CHECK(BytesAt<std::uint8_t>(*context.settings, kUserCodeField + 1) == 'y');
    CHECK(BytesAt<std::uint8_t>(*context.settings, kUserCodeField + 2) == 0);
    // Bytes go only to text and block rows.
    SetRowValue(context, FindItemRow(context, Item::dmCopies), shorter);
    CHECK(GetItemValue(context, Item::dmCopies) == 0);
}

TEST_CASE("without settings, reads give 0 and writes do nothing") {
    // A context of kind 4 gets neither settings nor a saved copy, so both the plain and the saved
    // accessors have to cope with null.
    PrinterContext context = MakeContext(4);
    REQUIRE(context.settings == nullptr);
    REQUIRE(context.saved == nullptr);
    SetItemValue(context, Item::dmCopies, 3);
    SetSavedItemValue(context, Item::dmCopies, 3);
    CHECK(GetItemValue(context, Item::dmCopies) == 0);
    CHECK(GetSavedItemValue(context, Item::dmCopies) == 0);
    CHECK(GetRowValueAddress(context, FindItemRow(context, Item::dmCopies)).empty());
    CHECK_FALSE(context.work.settingsChanged);
    CHECK_FALSE(IsMarked(context, Item::dmCopies));
}

// An id the table lacks leads to a null row, so both take the same way out.
TEST_CASE("a null row or an unknown id reads 0 and writes nothing") {
    PrinterContext context = MakeContext();
    // The pointer starts at a real row so that the null afterwards proves the lookup reset it.
    const ItemRow* found = &context.tables->items.front();
    CHECK(GetItemValue(context, 10386, &found) == 0);
    CHECK(found == nullptr);
    SetItemValue(context, 10386, 5);
    SetRowValue(context, nullptr, 5);
    SetRowValueId(context, nullptr, 5);
    CHECK(GetRowValueId(context, nullptr) == 0);
    CHECK_FALSE(context.work.settingsChanged);
}

// The low bits of the argument give the kind, here 3, and the flags are combined with it. Each
// flag switches off something that is on by default, as the plain context at the end shows.
TEST_CASE("preparing a context sets its kind, mode and flags from the open flags") {
    const PrinterContext context = MakeContext(OpenFlag::NoLock | OpenFlag::NoRightsCheck | 3);
    CHECK(context.tables == &GetModelDescriptor());
    CHECK(context.itemStates.size() == context.tables->items.size());
    CHECK(context.model.settingsVersion == 310);
    CHECK(context.work.kind == 3);
    CHECK(context.work.mode == OpenMode::PropertySheets);
    CHECK_FALSE(context.work.useMutex);
    CHECK_FALSE(context.work.checkRights);
    REQUIRE(context.settings != nullptr);
    // Tests that expect 0 from an item they have not written rely on this zeroed start.
    CHECK(std::ranges::all_of(context.settings->bytes, [](std::uint8_t byte) { return byte == 0; }));
    const PrinterContext plain = MakeContext();
    CHECK(plain.work.useMutex);
    CHECK(plain.work.checkRights);
}

}  // namespace
}  // namespace kelm::test
