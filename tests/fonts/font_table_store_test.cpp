// The font tables as printer data: exact values, the order in which they are written, the
// rebuild from the description, the default table and the change test.
#include <doctest/doctest.h>

#include <cstring>
#include <string>

#include "option_db_builder.h"
#include "printer_data_store.h"
#include "settings/fonts/font_table_store.h"
#include "test_library_traits.h"
#include "test_printer.h"

namespace kelm::test {
namespace {

// DescribedPrinter registers its font table option under this symbol and the item below, with type
// FontTbl.
constexpr SymbolId kFontTableSymbol = 601;
constexpr ItemId kFontTableItem = 10010;
// The bytes of one stored name, terminator included. NameBytes copies this many out of a Name
// array, so it must not exceed kFontNameChars wide characters: 32 characters of 2 bytes give 64.
constexpr std::size_t kNameBytes = 64;
// One stored device or option font row: a 4-byte identifier followed by the 64-byte name, so row n
// starts at n * 68.
constexpr std::size_t kDeviceRowBytes = 68;
// StoreGet, StoreSet and StoreDelete ignore their handle, so any non-null value serves while a
// PrinterDataPatch stands. Without the patch, the spooler would receive a handle that nobody
// opened.
const PrinterHandle kAnyPrinter = reinterpret_cast<PrinterHandle>(0x1234);

// The array starts zeroed and at most kFontNameChars - 1 characters are copied, so a long text is
// cut and the last character stays null. The zero padding matters as well, because the tests
// compare whole fields and not just the text.
std::array<wchar_t, kFontNameChars> Name(const wchar_t* text) {
    std::array<wchar_t, kFontNameChars> field{};
    std::wcsncpy(field.data(), text, kFontNameChars - 1);
    return field;
}

// Reads up to the first null character, so the field must be terminated; whatever follows the null
// is not compared.
std::wstring Text(const std::array<wchar_t, kFontNameChars>& field) { return field.data(); }

// Numbers the rows from 1, as the stored value names do: rows[0] holds Face1 and Dev1 and belongs
// to TTFontTable1 and DevFontTable1. The tag tells two tables apart, so Pairs(3, L"b") ends with
// Face3b and Dev3b.
std::vector<FontSubstitutionRow> Pairs(std::size_t count, const wchar_t* tag = L"") {
    std::vector<FontSubstitutionRow> rows(count);
    for (std::size_t n = 0; n < count; ++n) {
        rows[n].faceName = Name((L"Face" + std::to_wstring(n + 1) + tag).c_str());
        rows[n].deviceFont = Name((L"Dev" + std::to_wstring(n + 1) + tag).c_str());
    }
    return rows;
}

// The full stored form of a name, zero padding included, so that a comparison also catches stray
// bytes after the terminator.
std::vector<std::byte> NameBytes(const wchar_t* text) {
    std::vector<std::byte> bytes(kNameBytes);
    std::memcpy(bytes.data(), Name(text).data(), kNameBytes);
    return bytes;
}

// Low byte first, as a 16-bit count is stored: 2 becomes 02 00, and 0x0102 would become 02 01.
std::vector<std::byte> CountBytes(std::uint16_t count) {
    return {std::byte(count & 0xff), std::byte(count >> 8)};
}

// A description with two device fonts, one cartridge font and a two-row font table.
struct DescribedPrinter {
    // The member order matters. The context points at the builder's database and the patch at the
    // store, so both targets are declared first; destruction runs in reverse and takes the patch
    // down before the store goes.
    OptionDbBuilder builder;
    PrinterContext context;
    PrinterDataStore store;
    PrinterDataPatch patch{store};

    DescribedPrinter() {
        OptionDatabase& database = builder.database();
        // The second identifier has four different bytes, so a stored row shows its byte order.
        database.deviceFonts = {{1, "Courier"}, {0x01020304, "Gothic"}};
        database.cartridgeFonts = {{20, "Cart A"}};
        // One list value carries both pairs, the face name first and the device font that replaces
        // it second.
        std::vector<ListValue> values(1);
        values[0].fontPairs = {{"Arial", "Helvetica"}, {"Times New Roman", "Times"}};
        builder.AddOption({.symbol = kFontTableSymbol, .item = kFontTableItem, .type = UiType::FontTbl},
                          ValueData(values), false);
        context = MakeContextWith(&builder.database());
    }
};

TEST_CASE("a printer without font values gets the description's tables, rows before counts") {
    DescribedPrinter printer;
    REQUIRE(printer.patch.active());
    PrinterContext& context = printer.context;

    CHECK(LoadFontTables(kAnyPrinter, context));

    // Writes keeps call order, so this compares the sequence and not just the set of names. Each
    // table's rows come before its count: on an empty printer, a write that stops early leaves no
    // count for rows that are missing.
    const std::vector<std::wstring> expected = {
        L"DeviceFont",    L"DeviceFontNum", L"OptionFont",    L"OptionFontNum", L"TTFontTable1",
        L"DevFontTable1", L"TTFontTable2",  L"DevFontTable2", L"FontTableNum",  L"LastFontTableNum"};
    CHECK(printer.store.Writes() == expected);

    const std::vector<std::byte> devices = printer.store.Bytes(L"DeviceFont");
    // The iterators and the memcmp below reach into the second row, so a wrong size has to end the
    // test here.
    REQUIRE(devices.size() == 2 * kDeviceRowBytes);
    // The identifier takes the first 4 bytes of the second row, at offset 68. 0x01020304 is stored
    // low byte first, as 04 03 02 01, and the name follows at offset 72.
    const std::vector<std::byte> secondId(devices.begin() + kDeviceRowBytes,
                                          devices.begin() + kDeviceRowBytes + 4);
    CHECK(secondId == std::vector<std::byte>{std::byte(4), std::byte(3), std::byte(2), std::byte(1)});
    CHECK(std::memcmp(devices.data() + kDeviceRowBytes + 4, Name(L"Gothic").data(), kNameBytes) == 0);
    CHECK(printer.store.Bytes(L"DeviceFontNum") == CountBytes(2));
    CHECK(printer.store.Bytes(L"OptionFontNum") == CountBytes(1));
    CHECK(printer.store.Bytes(L"TTFontTable2") == NameBytes(L"Times New Roman"));
    CHECK(printer.store.Bytes(L"DevFontTable2") == NameBytes(L"Times"));
    CHECK(printer.store.Bytes(L"FontTableNum") == CountBytes(2));
    CHECK(printer.store.Bytes(L"LastFontTableNum") == CountBytes(2));

    REQUIRE(context.fonts.deviceFonts.size() == 2);
    CHECK(context.fonts.deviceFonts[1].fontId == 0x01020304);
    CHECK(Text(context.fonts.deviceFonts[1].name) == L"Gothic");
    REQUIRE(context.fonts.optionFonts.size() == 1);
    CHECK(Text(context.fonts.optionFonts[0].name) == L"Cart A");
    REQUIRE(context.fonts.substitution.size() == 2);
    CHECK(Text(context.fonts.substitution[0].faceName) == L"Arial");
    CHECK(Text(context.fonts.substitution[0].deviceFont) == L"Helvetica");

    SUBCASE("a second load reads what the first wrote and writes nothing") {
        // Clears the log and keeps the values, so the second load finds the stored tables and any
        // write would show.
        printer.store.log.clear();
        // A copy, because the load below replaces the tables in the context.
        const FontTables first = context.fonts;
        CHECK(LoadFontTables(kAnyPrinter, context));
        CHECK(printer.store.log.empty());
        CHECK(context.fonts == first);
    }
}

TEST_CASE("a count that cannot be read as 2 bytes makes the table rebuilt from the description") {
    DescribedPrinter printer;
    // Four bytes do not fit a 2-byte count: StoreGet answers ERROR_MORE_DATA to a caller that
    // offers 2 bytes.
    printer.store.values[L"DeviceFontNum"] = std::vector<std::byte>(4, std::byte(1));
    // A stored 0 is a readable count and not a missing one, so neither the cartridge font nor the
    // two pairs of the description are brought in for it.
    printer.store.values[L"OptionFontNum"] = CountBytes(0);
    printer.store.SetCount(L"FontTableNum", 0);

    // An option-font count of 0 loads no table; a substitution count of 0 is an empty table.
    CHECK_FALSE(LoadFontTables(kAnyPrinter, printer.context));
    CHECK(printer.store.Writes() == std::vector<std::wstring>{L"DeviceFont", L"DeviceFontNum"});
    CHECK(printer.store.Bytes(L"DeviceFontNum") == CountBytes(2));
    CHECK(printer.context.fonts.deviceFonts.size() == 2);
    CHECK(printer.context.fonts.optionFonts.empty());
    CHECK(printer.context.fonts.substitution.empty());
}

TEST_CASE("a description without fonts leaves empty tables, and the load still succeeds where it may") {
    OptionDbBuilder empty;
    PrinterContext context = MakeContextWith(&empty.database());
    PrinterDataStore store;
    PrinterDataPatch patch(store);

    // Without device or option fonts there is nothing to load; an empty substitution table is fine.
    CHECK(LoadFontTables(kAnyPrinter, context));
    CHECK(store.values.empty());
    CHECK(context.fonts == FontTables{});
    // Writing an empty device table directly is a failure, while the empty substitution table on
    // the next line is a success. Neither stores anything, not even a count of 0.
    CHECK_FALSE(WriteDeviceFontTable(kAnyPrinter, context, 0));
    CHECK(WriteFontTable(kAnyPrinter, context, FontWrite::FromDescription));
    CHECK(store.values.empty());
}

TEST_CASE("stored rows that are short, long or unterminated are refused or ended in their field") {
    DescribedPrinter printer;
    PrinterContext& context = printer.context;
    printer.store.SetCount(L"DeviceFontNum", 2);
    // One row of 68 bytes where a count of 2 needs 136. The repeated byte also leaves the name
    // without a null character, which the option font row below puts to the test.
    printer.store.values[L"DeviceFont"] = std::vector<std::byte>(kDeviceRowBytes, std::byte(0x41));
    printer.store.SetCount(L"OptionFontNum", 1);
    printer.store.values[L"OptionFont"] = std::vector<std::byte>(kDeviceRowBytes, std::byte(0x41));
    printer.store.SetCount(L"FontTableNum", 1);
    printer.store.values[L"TTFontTable1"] = std::vector<std::byte>(kNameBytes, std::byte(0x42));
    printer.store.values[L"DevFontTable1"] = std::vector<std::byte>(8, std::byte(0x43));

    // One refused table makes the whole load answer false, yet the other two are still loaded.
    CHECK_FALSE(LoadFontTables(kAnyPrinter, context));
    CHECK(context.fonts.deviceFonts.empty());  // one row where two were counted
    REQUIRE(context.fonts.optionFonts.size() == 1);
    // The 64 bytes hold 32 characters and no null; the last one gives way to the terminator, which
    // leaves 31.
    CHECK(Text(context.fonts.optionFonts[0].name) == std::wstring(31, L'\x4141'));
    REQUIRE(context.fonts.substitution.size() == 1);
    CHECK(Text(context.fonts.substitution[0].faceName) == std::wstring(31, L'\x4242'));
    // A stored name may be shorter than its field: 8 bytes give 4 characters, and the rest of the
    // field is null.
    CHECK(Text(context.fonts.substitution[0].deviceFont) == std::wstring(4, L'\x4343'));
    // The counts were readable, so the malformed rows are reported and not replaced from the
    // description. An unreadable count, as in the case before, is what leads to a rebuild.
    CHECK(printer.store.Writes().empty());

    // Two bytes more than the field holds: a name that is too long is refused, not cut.
    printer.store.values[L"TTFontTable1"] = std::vector<std::byte>(kNameBytes + 2);
    CHECK_FALSE(LoadFontTables(kAnyPrinter, context));
    CHECK(context.fonts.substitution.empty());
}

TEST_CASE("a failed name read empties its row, reports the error and leaves the table unloaded") {
    PrinterDataStore store;
    PrinterDataPatch patch(store);
    REQUIRE(WriteFontTableRows(kAnyPrinter, Pairs(3), 0));
    store.failingReads = {L"DevFontTable2"};

    std::vector<FontSubstitutionRow> rows(3);
    // The error of row 2 is returned, but reading goes on to row 3. Row 2 loses both names
    // although its TTFontTable2 can be read, so no half pair remains.
    CHECK(ReadFontTableRows(kAnyPrinter, rows, 0) == ERROR_ACCESS_DENIED);
    CHECK(Text(rows[0].faceName) == L"Face1");
    CHECK(rows[1] == FontSubstitutionRow{});
    CHECK(Text(rows[2].deviceFont) == L"Dev3");

    // With the value gone and no injected failure, the store's own ERROR_FILE_NOT_FOUND comes
    // through instead.
    store.values.erase(L"DevFontTable2");
    store.failingReads.clear();
    CHECK(ReadFontTableRows(kAnyPrinter, rows, 0) == ERROR_FILE_NOT_FOUND);

    OptionDbBuilder empty;
    PrinterContext context = MakeContextWith(&empty.database());
    // Gives the context a row beforehand, so that the empty table after the failed load shows it
    // was cleared. FontTableNum still says 3 while the second pair is incomplete.
    context.fonts.substitution = Pairs(1);
    CHECK_FALSE(LoadFontTables(kAnyPrinter, context));
    CHECK(context.fonts.substitution.empty());
}

TEST_CASE(
    "a shorter substitution table deletes the longer one's names after its count stands, then counts them "
    "gone") {
    PrinterDataStore store;
    PrinterDataPatch patch(store);
    REQUIRE(WriteFontTableRows(kAnyPrinter, Pairs(5), 0));
    store.log.clear();

    CHECK(WriteFontTableRows(kAnyPrinter, Pairs(3, L"b"), 0));

    // The old count of 5 tells which pairs are left over: 4 and 5. LastFontTableNum keeps that 5
    // until both are deleted and only then becomes 3, so a write that stops in between leaves the
    // old range on record.
    const std::vector<std::wstring> expected = {
        L"set TTFontTable1",     L"set DevFontTable1",   L"set TTFontTable2",     L"set DevFontTable2",
        L"set TTFontTable3",     L"set DevFontTable3",   L"set FontTableNum",     L"delete TTFontTable4",
        L"delete DevFontTable4", L"delete TTFontTable5", L"delete DevFontTable5", L"set LastFontTableNum"};
    CHECK(store.log == expected);
    CHECK(store.Bytes(L"LastFontTableNum") == CountBytes(3));
    CHECK(store.Bytes(L"FontTableNum") == CountBytes(3));
    CHECK(store.Bytes(L"DevFontTable3") == NameBytes(L"Dev3b"));
    CHECK_FALSE(store.Has(L"TTFontTable4"));
    CHECK_FALSE(store.Has(L"DevFontTable5"));

    SUBCASE("a longer table deletes nothing") {
        store.log.clear();
        CHECK(WriteFontTableRows(kAnyPrinter, Pairs(4), 0));
        CHECK(store.log.back() == L"set LastFontTableNum");
    }
    SUBCASE("a failed name write leaves the counts and the old names alone") {
        store.log.clear();
        // StoreSet logs an attempt before it fails, so the log holds this name. The write ends
        // there, and FontTableNum still counts the three old pairs.
        store.failingWrites = {L"TTFontTable1"};
        CHECK_FALSE(WriteFontTableRows(kAnyPrinter, Pairs(1), 0));
        CHECK(store.Bytes(L"FontTableNum") == CountBytes(3));
        CHECK(store.Has(L"TTFontTable3"));
        for (const std::wstring& entry : store.log)
            CHECK_FALSE(entry.starts_with(L"delete"));
    }
    SUBCASE("a failed count write is reported and deletes nothing") {
        // The new first pair is already stored when the count fails. The old count of 3 still
        // stands and needs pairs 2 and 3, so they must not be deleted.
        store.failingWrites = {L"FontTableNum"};
        CHECK_FALSE(WriteFontTableRows(kAnyPrinter, Pairs(1), 0));
        CHECK(store.Has(L"TTFontTable3"));
    }
    SUBCASE("DeleteFontTableRows removes the pairs that the last write counted") {
        // Removes pairs 1 to 3, the range on record, and leaves the count value itself in place.
        CHECK(DeleteFontTableRows(kAnyPrinter));
        CHECK_FALSE(store.Has(L"TTFontTable1"));
        CHECK_FALSE(store.Has(L"DevFontTable3"));
        CHECK(store.Has(L"FontTableNum"));
    }
}

TEST_CASE("the libraries that keep stale rows write a shorter table over a longer one's names") {
    PrinterDataStore store;
    PrinterDataPatch patch(store);
    REQUIRE(WriteFontTableRows(kAnyPrinter, Pairs(5), 0));
    store.log.clear();
    LibraryTraits traits;
    // The five pairs above were stored before this switch. With it off, the three-row write has to
    // leave pairs 4 and 5 where they are.
    traits.deletesStaleFontRows = false;
    ScopedLibraryTraits scoped(traits);

    CHECK(WriteFontTableRows(kAnyPrinter, Pairs(3, L"b"), 0));

    CHECK(store.log.back() == L"set LastFontTableNum");
    for (const std::wstring& entry : store.log)
        CHECK_FALSE(entry.starts_with(L"delete"));
    CHECK(store.Bytes(L"FontTableNum") == CountBytes(3));
    // Both counts drop to 3 while Face5 is still stored, so afterwards no count covers pairs 4 and
    // 5.
    CHECK(store.Bytes(L"LastFontTableNum") == CountBytes(3));
    CHECK(store.Bytes(L"TTFontTable5") == NameBytes(L"Face5"));
}

TEST_CASE("the default table is written once from the description and loads in place of the current one") {
    DescribedPrinter printer;
    PrinterContext& context = printer.context;
    // With no default table stored, the load fails; it does not fall back on the description as
    // LoadFontTables does.
    CHECK_FALSE(LoadDefaultFontTable(kAnyPrinter, context));

    CHECK(EnsureDefaultFontTable(kAnyPrinter, context));
    // The default table has value names of its own and a single count, with no counterpart to
    // LastFontTableNum.
    const std::vector<std::wstring> expected = {L"TTFontDefTable1", L"DevFontDefTable1", L"TTFontDefTable2",
                                                L"DevFontDefTable2", L"DefFontTableNum"};
    CHECK(printer.store.Writes() == expected);
    CHECK(printer.store.Bytes(L"DefFontTableNum") == CountBytes(2));
    CHECK(printer.store.Bytes(L"DevFontDefTable1") == NameBytes(L"Helvetica"));
    CHECK_FALSE(printer.store.Has(L"LastFontTableNum"));

    printer.store.log.clear();
    CHECK(EnsureDefaultFontTable(kAnyPrinter, context));
    CHECK(printer.store.log.empty());

    // Four rows against the two stored ones, so a load that merely added or overwrote rows would
    // show in the size.
    context.fonts.substitution = Pairs(4);
    CHECK(LoadDefaultFontTable(kAnyPrinter, context));
    REQUIRE(context.fonts.substitution.size() == 2);
    CHECK(Text(context.fonts.substitution[1].faceName) == L"Times New Roman");

    // A count of 0 is a valid empty table: the load succeeds and clears the rows, although the
    // names of both pairs are still stored.
    printer.store.SetCount(L"DefFontTableNum", 0);
    CHECK(LoadDefaultFontTable(kAnyPrinter, context));
    CHECK(context.fonts.substitution.empty());
}

TEST_CASE("tables equal to the saved copy are not written again by a context of kind 0") {
    DescribedPrinter printer;
    PrinterContext& context = printer.context;
    context.fonts.deviceFonts = {{5, Name(L"Mono")}};
    context.fonts.optionFonts = {{6, Name(L"Cart")}};
    context.fonts.substitution = Pairs(2);
    // The change test compares with this copy and not with the printer's data: the store is empty
    // here, and still nothing is written.
    context.savedFonts = context.fonts;
    const std::uint32_t skip = FontWrite::SkipUnchanged;

    CHECK(WriteDeviceFontTable(kAnyPrinter, context, skip));
    CHECK(WriteOptionFontTable(kAnyPrinter, context, skip));
    CHECK(WriteFontTable(kAnyPrinter, context, skip));
    CHECK(printer.store.log.empty());

    // One changed name has the whole substitution table written again, both pairs and both counts.
    // One changed identifier does the same for the option fonts, while the untouched device fonts
    // are skipped.
    context.fonts.substitution[1].deviceFont = Name(L"Other");
    context.fonts.optionFonts[0].fontId = 7;
    CHECK(WriteDeviceFontTable(kAnyPrinter, context, skip));
    CHECK(WriteOptionFontTable(kAnyPrinter, context, skip));
    CHECK(WriteFontTable(kAnyPrinter, context, skip));
    const std::vector<std::wstring> changed = {L"OptionFont",    L"OptionFontNum",   L"TTFontTable1",
                                               L"DevFontTable1", L"TTFontTable2",    L"DevFontTable2",
                                               L"FontTableNum",  L"LastFontTableNum"};
    CHECK(printer.store.Writes() == changed);

    printer.store.log.clear();
    // The device fonts still equal the saved copy, but a context of kind 1 writes them in spite of
    // the skip flag.
    context.work.kind = 1;
    CHECK(WriteDeviceFontTable(kAnyPrinter, context, skip));
    CHECK(printer.store.Writes() == std::vector<std::wstring>{L"DeviceFont", L"DeviceFontNum"});

    // The rows fail first, so the count is not attempted; the one log entry is the failed write
    // itself.
    printer.store.failingWrites = {L"DeviceFont"};
    printer.store.log.clear();
    CHECK_FALSE(WriteDeviceFontTable(kAnyPrinter, context, 0));
    CHECK(printer.store.Writes() == std::vector<std::wstring>{L"DeviceFont"});
}

TEST_CASE("the tables round-trip through a printer on the spooler") {
    REQUIRE(InstallTestDriver());
    TestPrinter spooled(L"fonts");
    REQUIRE(spooled.ready());
    std::vector<std::wstring> deleted;
    // Reads and writes go to the real spooler from here on, while deletes are just recorded. It
    // must stand before the first write that could delete.
    DeleteRecorder recorder(deleted);
    REQUIRE(recorder.active());

    // An empty description, so fonts that come back from the load can only have come from the
    // printer.
    OptionDbBuilder empty;
    PrinterContext context = MakeContextWith(&empty.database());
    context.fonts.deviceFonts = {{3, Name(L"Courier")}, {4, Name(L"Line Printer")}};
    context.fonts.optionFonts = {{9, Name(L"Cartridge")}};
    context.fonts.substitution = Pairs(3);
    const FontTables written = context.fonts;
    CHECK(WriteDeviceFontTable(spooled.handle(), context, 0));
    CHECK(WriteOptionFontTable(spooled.handle(), context, 0));
    CHECK(WriteFontTable(spooled.handle(), context, 0));
    // The tag makes the default table differ from the current one, so a mix-up of the two sets of
    // value names would show in the loads below.
    context.fonts.substitution = Pairs(1, L"d");
    CHECK(WriteFontTable(spooled.handle(), context, FontWrite::AsDefault));
    CHECK(deleted.empty());

    // Emptied so that the comparison with the copy proves a read.
    context.fonts = {};
    CHECK(LoadFontTables(spooled.handle(), context));
    CHECK(context.fonts == written);
    CHECK(LoadDefaultFontTable(spooled.handle(), context));
    CHECK(context.fonts.substitution == Pairs(1, L"d"));

    // One row over three stored ones asks for the deletion of pairs 2 and 3. RecordDelete does not
    // pass the calls on, so the names stay on the printer.
    context.fonts.substitution = Pairs(1);
    CHECK(WriteFontTable(spooled.handle(), context, 0));
    CHECK(deleted ==
          std::vector<std::wstring>{L"TTFontTable2", L"DevFontTable2", L"TTFontTable3", L"DevFontTable3"});
}

}  // namespace
}  // namespace kelm::test
