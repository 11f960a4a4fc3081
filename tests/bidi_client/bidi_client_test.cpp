// The bidirectional query against the scripted stand-in library: what the printer reports becomes
// the printer configuration, failures leave it as it was, and nonsense answers are read within
// their buffers.
#include <doctest/doctest.h>

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bidi_fixture.h"
#include "kelm/model_ids.h"
#include "model/devmode/devmode_layout.h"
#include "model/devmode/environment_bytes.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "settings/bidi/bidi_client.h"
#include "settings/bidi/bidi_state.h"
#include "settings/common_settings/common_settings.h"
#include "settings/common_settings/common_settings_block.h"
#include "settings/environment/names.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/takein/environment_setters.h"

namespace kelm::test {
namespace {

using bidi::kDeviceDataGroup;
using bidi::kNoGroup;
using bidi::SetBytes;
using bidi::SetEntries;

constexpr std::uint32_t kTrayList = 1;
constexpr std::uint32_t kOptionList = 2;
constexpr std::uint32_t kDeviceInformation = 8;
constexpr std::uint32_t kMemory = 11;
constexpr std::uint32_t kTrayPapers = 20;
constexpr std::uint32_t kTrayMedia = 21;
constexpr std::uint32_t kTrayFlags = 23;
constexpr std::uint32_t kEmulation = 2;
constexpr std::uint32_t kMemoryType = 258;
constexpr std::uint32_t kDeviceText = 259;

constexpr std::uint32_t kFullQueryFlags = 0x2011C;
constexpr std::uint32_t kQuickQueryFlags = 0x104;

// Device codes the stand-in reports.
constexpr std::uint32_t kA4Portrait = 9;
// Both A4 codes become paper kA4 in the tray's paper item. The difference goes to its orientation
// item: code 9 gives 0, code 8 gives kLandscape.
constexpr std::uint32_t kA4Landscape = 8;
constexpr std::uint32_t kPlainMedia = 1;
// An answer of 0 does not reach the item as 0: a tray with nothing loaded is expected to read 1,
// the same value as plain media.
constexpr std::uint32_t kNoMediaLoaded = 0;
constexpr std::uint32_t kFinisher100 = 21;
// This code changes how the finisher is stored. Reported together with kFinisher100 it sets
// kdmOutputOption2TypeFIN3NA, and kdmOutputOption2TypeFin100 stays 0.
constexpr std::uint32_t kPunchNorthAmerica = 132;
constexpr std::uint32_t kFoldingUnit = 113;
constexpr std::uint32_t kLargeCapacityTray = 104;
// Tray flag words: locked, cover, bypass and first-chapter-class candidates.
constexpr std::uint32_t kLocked = 0x1;
// The flag words are bit sets, so one tray can be several candidates at once: kCover | kBypass is
// 0xC.
constexpr std::uint32_t kCover = 0x4;
constexpr std::uint32_t kBypass = 0x8;
constexpr std::uint32_t kChapterClass1 = 0x20;

constexpr std::uint32_t kA4 = 9;  // DMPAPER_A4
constexpr std::uint32_t kLandscape = 1;

constexpr char kSystemText[] = "SYS 1.02";
constexpr char kEmulationText[] = "PCL 5e";
constexpr char kDeviceTextValue[] = "Finisher 100";

// Returns a copy of the item's field, so the bytes stay as they were read even when a later query
// rewrites the context.
std::vector<std::uint8_t> ItemBytes(PrinterContext& context, ItemId item) {
    const std::span<const std::uint8_t> field =
        GetRowValueAddress(static_cast<const PrinterContext&>(context), FindItemRow(context, item));
    return {field.begin(), field.end()};
}

// The item's field starts with the text and is zero behind it.
bool HoldsText(PrinterContext& context, ItemId item, const char* text) {
    const std::vector<std::uint8_t> field = ItemBytes(context, item);
    const std::size_t length = std::strlen(text);
    // The field has to be strictly longer than the text, so at least one zero byte must follow it.
    // The eight characters of "SYS 1.02" need a field of nine bytes or more.
    return field.size() > length && std::memcmp(field.data(), text, length) == 0 &&
           std::all_of(field.begin() + static_cast<std::ptrdiff_t>(length), field.end(),
                       [](std::uint8_t byte) { return byte == 0; });
}

// An empty field does not count as zero. std::all_of is true for an empty range, so without the
// first test a field of no bytes would pass as emptied.
bool IsZero(PrinterContext& context, ItemId item) {
    const std::vector<std::uint8_t> field = ItemBytes(context, item);
    return !field.empty() && std::all_of(field.begin(), field.end(), [](std::uint8_t b) { return b == 0; });
}

// The texts are scripted without their terminator (sizeof minus 1), so the zeros HoldsText looks
// for do not come from the answer. The device information belongs to the plain query, the other
// three blocks to the device data group.
void ScriptDeviceBlocks(bidi::State& state) {
    SetBytes(state, kNoGroup, kDeviceInformation, kSystemText, sizeof kSystemText - 1);
    SetEntries(state, kDeviceDataGroup, kMemoryType, {2});
    SetBytes(state, kDeviceDataGroup, kEmulation, kEmulationText, sizeof kEmulationText - 1);
    SetBytes(state, kDeviceDataGroup, kDeviceText, kDeviceTextValue, sizeof kDeviceTextValue - 1);
}

// Trays 3, 4 and 101 with papers, media and flags, a finisher with punch and folding unit, a
// large-capacity tray and 256 MB of memory.
void ScriptPrinter(bidi::State& state) {
    // The four tray answers are parallel lists joined by position. Position 1 is tray 4: paper
    // code 8, no media, flags 0x5 (locked and cover). Position 2 is tray 101: paper code 0, plain
    // media, flags 0xC. Adding a tray means adding an entry to all four lists.
    SetEntries(state, kNoGroup, kTrayList, {3, 4, 101});
    SetEntries(state, kNoGroup, kTrayPapers, {kA4Portrait, kA4Landscape, 0});
    SetEntries(state, kNoGroup, kTrayMedia, {kPlainMedia, kNoMediaLoaded, kPlainMedia});
    SetEntries(state, kNoGroup, kTrayFlags, {kChapterClass1, kLocked | kCover, kCover | kBypass});
    SetEntries(state, kNoGroup, kOptionList,
               {kFinisher100, kPunchNorthAmerica, kFoldingUnit, kLargeCapacityTray});
    // The printer reports bytes and the item holds kilobytes: 268435456 / 1024 = 262144, the value
    // the tests expect.
    SetEntries(state, kNoGroup, kMemory, {268435456});
    ScriptDeviceBlocks(state);
}

// This function shares its name with the scope of the item value constants. Both work side by side
// because the name in front of :: is looked up among namespaces and types, so
// Value::KDMBIDIRECT_ON never finds the function.
std::uint32_t Value(BidiFixture& f, ItemId item) { return GetItemValue(*f.context, item); }

TEST_CASE("a full query takes the printer's trays, options, memory and device blocks") {
    BidiFixture f;
    ScriptPrinter(*f.state);
    // Starting from 1 makes the 0 expected below a result of the query and not of the item's
    // initial value.
    SetItemValue(*f.context, Item::kdmTrayField2, 1);  // a tray the printer no longer reports
    REQUIRE(QueryBidi(*f.context, nullptr, BidiQueryFlag::Shared));

    CHECK(std::wstring(f.state->openedPrinter) == f.printer.name());
    // Zero here means that the printer, query and group handles opened on the way were all given
    // back.
    CHECK(f.state->openHandles == 0);
    const std::vector<bidi::Call> opened = f.CallsTo(bidi::Slot::OpenQuery);
    // The count has to be settled before opened[0] is read; a REQUIRE ends the test case where a
    // CHECK would go on to index an empty vector.
    REQUIRE(opened.size() == 1);
    CHECK(opened[0].id == kFullQueryFlags);

    // The item numbers do not follow the device codes: tray 3 is field 0, tray 4 is field 1 and
    // tray 101 is field 29.
    CHECK(Value(f, Item::kdmTrayField0) == 1);
    CHECK(Value(f, Item::kdmTrayField1) == 1);
    CHECK(Value(f, Item::kdmTrayField29) == 1);
    CHECK(Value(f, Item::kdmTrayField2) == 0);
    // Tray 3 reported code 9 and tray 4 code 8. Both read as A4, and the orientation items,
    // counted from 0 where the paper items count from 1, keep portrait and landscape apart.
    CHECK(Value(f, Item::kdmTray1Paper) == kA4);
    CHECK(Value(f, Item::kdmTrayOrient0) == 0);
    CHECK(Value(f, Item::kdmTray2Paper) == kA4);
    CHECK(Value(f, Item::kdmTrayOrient1) == kLandscape);
    CHECK(Value(f, Item::kdmTray1Media) == kPlainMedia);
    CHECK(Value(f, Item::kdmTray2Media) == 1);  // none loaded
    CHECK(Value(f, Item::kdmTrayLock0) == 0);
    CHECK(Value(f, Item::kdmTrayLock1) == 1);

    // Cover candidates 4 and 101: tray 4 comes first in the preferred order. No reverse-cover
    // candidate: the first tray's source.
    CHECK(Value(f, Item::kdmCoverDefTray) == MapBidiTrayCode(4));
    // Tray 101 is the one tray whose flags hold kBypass, so no preferred order is involved here.
    CHECK(Value(f, Item::kdmMPDefTray) == MapBidiTrayCode(101));
    CHECK(Value(f, Item::kdmReverseCoverDefTray) == MapBidiTrayCode(3));
    CHECK(Value(f, Item::kdmTrayChapterSep1) == 1);  // bit 0: kdmTrayLock0, tray 3
    CHECK(Value(f, Item::kdmTrayChapterSep2) == 0);
    CHECK(Value(f, Item::kdmChapterDefTray1) == MapBidiTrayCode(3));
    // The bits add up as 1 for cover, 2 for bypass and 4 for chapter class 1. A default found
    // through a flagged tray sets its bit; the reverse-cover fallback above adds none.
    CHECK(GetBidiFunctions(*f.context) == 0x07);  // cover, bypass, chapter class 1

    // Finisher and punch unit are judged together: codes 21 and 132 in one answer select the
    // FIN3NA item and leave the plain finisher item at 0.
    CHECK(Value(f, Item::kdmOutputOption2TypeFin100) == 0);
    CHECK(Value(f, Item::kdmOutputOption2TypeFIN3NA) == 1);
    CHECK(Value(f, Item::kdmOutputOption3TypeFoldingUnit) == 1);
    CHECK(Value(f, Item::kdmSourceOptionTypeLCT1) == 1);
    CHECK(Value(f, Item::kdmPrinterMemory) == 262144);
    // Memory type 2 is stored as 0. The memory test below shows the other answers, and a missing
    // one, stored as 1.
    CHECK(Value(f, Item::kdmMemoryType) == 0);
    CHECK(HoldsText(*f.context, Item::kdmSystemVersion, kSystemText));
    CHECK(HoldsText(*f.context, Item::kdmEmulationVersion, kEmulationText));
    CHECK(HoldsText(*f.context, Item::kdmOther, kDeviceTextValue));

    CHECK(Value(f, Item::KLX_kdmBiDirect) == Value::KDMBIDIRECT_ON);
    CHECK(IsPrinterBidiFlagOn(f.printer.handle()));
    // The same function bits must be stored with the printer, because RestoreBidiState later takes
    // them from there without asking the device.
    CHECK(ReadPrinterBidiFunctions(f.printer.handle()) == std::optional<std::uint8_t>{0x07});

    // What went to printer data is what a new context of the printer reads.
    auto fresh = OpenPrinterContextEx(f.printer.handle(), f.printer.handle(), OpenFlag::NoLock,
                                      OpenMode::PropertySheets);
    REQUIRE(fresh != nullptr);
    CHECK(GetItemValue(*fresh, Item::kdmTrayField29) == 1);
    CHECK(GetItemValue(*fresh, Item::kdmOutputOption3TypeFoldingUnit) == 1);
    CHECK(GetItemValue(*fresh, Item::kdmPrinterMemory) == 262144);
}

// Device code 2 is a bypass feed that this model keeps no tray items for: it is still a
// candidate default tray, and its flags reach the page extensions.
TEST_CASE("a tray without items of its own can be the default bypass tray") {
    constexpr std::uint32_t kBypassFeed = 2;
    BidiFixture f;
    ScriptPrinter(*f.state);
    // These four answers take the place of the ones ScriptPrinter set, while its options, memory
    // and device blocks stay in force. All four are replaced together so that the lists keep
    // matching by position.
    SetEntries(*f.state, kNoGroup, kTrayList, {3, kBypassFeed});
    SetEntries(*f.state, kNoGroup, kTrayPapers, {kA4Portrait, kA4Portrait});
    SetEntries(*f.state, kNoGroup, kTrayMedia, {kPlainMedia, kPlainMedia});
    SetEntries(*f.state, kNoGroup, kTrayFlags, {0, kBypass | kChapterClass1});
    REQUIRE(QueryBidi(*f.context, nullptr, BidiQueryFlag::Shared));

    CHECK(Value(f, Item::kdmTrayField0) == 1);
    CHECK(Value(f, Item::kdmMPDefTray) == MapBidiTrayCode(kBypassFeed));
    // No tray has the cover flag here, so the cover default falls back to tray 3's source. That is
    // why bit 0 is missing from the function bits below.
    CHECK(Value(f, Item::kdmCoverDefTray) == MapBidiTrayCode(3));
    CHECK(Value(f, Item::kdmChapterDefTray1) == MapBidiTrayCode(kBypassFeed));
    // Bypass, and the chapter default tray found; without a lock item the tray has no bit in the
    // class sets.
    CHECK(GetBidiFunctions(*f.context) == 0x06);
    CHECK(Value(f, Item::kdmTrayChapterSep1) == 0);
}

TEST_CASE("memory and memory-type answers") {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> memory;  // empty: no answer
        bool memoryFails;                  // the read answers -1
        std::vector<std::uint8_t> memoryType;
        std::uint32_t expectedMemory;
        std::uint32_t expectedType;
    };
    // A value that no answer in the table converts to, so finding it afterwards shows that the
    // query did not write the item.
    constexpr std::uint32_t kKept = 77;
    // The byte lists are little-endian 32-bit numbers. {0, 0, 0, 0x10} is 0x10000000, 268435456
    // bytes or 262144 KB; {0, 0, 0x10, 0} is 0x100000, 1048576 bytes or 1024 KB. Two bytes do not
    // make up an entry, so that answer is passed over.
    const Case cases[] = {
        {"256 MB, type 2", {0, 0, 0, 0x10}, false, {2, 0, 0, 0}, 262144, 0},
        {"type 1", {0, 0, 0x10, 0}, false, {1, 0, 0, 0}, 1024, 1},
        {"type 7 counts as 1", {0, 0, 0x10, 0}, false, {7, 0, 0, 0}, 1024, 1},
        {"no type answer", {0, 0, 0x10, 0}, false, {}, 1024, 1},
        {"a short memory answer leaves the item", {0, 0x10}, false, {2, 0, 0, 0}, kKept, 0},
        {"a memory answer of -1 leaves the item", {0, 0, 0x10, 0}, true, {2, 0, 0, 0}, kKept, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        BidiFixture f;
        // The device information is the one block the query cannot do without; the failure test
        // below shows it failing when the block is missing. A missing tray list, as here, does not
        // stop it.
        SetBytes(*f.state, kNoGroup, kDeviceInformation, kSystemText, sizeof kSystemText - 1);
        if (!c.memory.empty()) {
            bidi::Answer& memory = SetBytes(*f.state, kNoGroup, kMemory, c.memory.data(), c.memory.size());
            // The override concerns the read that fetches the data. The size request before it
            // still answers 4, so the failure shows up after a buffer has been provided.
            memory.overrideResult = c.memoryFails;
            // Set for all cases with a memory answer, but without effect while overrideResult is
            // false, as in the cases that expect a converted size.
            memory.result = -1;
        }
        if (!c.memoryType.empty())
            SetBytes(*f.state, kDeviceDataGroup, kMemoryType, c.memoryType.data(), c.memoryType.size());
        SetItemValue(*f.context, Item::kdmPrinterMemory, kKept);
        REQUIRE(QueryBidi(*f.context, nullptr, 0));
        CHECK(Value(f, Item::kdmPrinterMemory) == c.expectedMemory);
        CHECK(Value(f, Item::kdmMemoryType) == c.expectedType);
    }
}

TEST_CASE("a query that fails leaves the configuration, switches bidirectional off and empties the blocks") {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; whatever
        // they change they reach through the fixture.
        void (*script)(BidiFixture&);
        bool succeeds;
    };
    // Two of the cases succeed in spite of a deviation: a foreign model name once the model check
    // is switched off, and a query opening that reports error 102, which still hands out a usable
    // query.
    const Case cases[] = {
        {"the printer does not open", [](BidiFixture& f) { f.state->open.fail = true; }, false},
        {"the printer is not ready", [](BidiFixture& f) { f.state->ready = 0; }, false},
        {"the model name cannot be read", [](BidiFixture& f) { f.state->modelNameOutcome.fail = true; },
         false},
        {"another model", [](BidiFixture& f) { std::copy_n(L"Other", 6, f.state->modelName); }, false},
        {"another model without the model check",
         [](BidiFixture& f) {
             // Six characters are copied: the five letters and the terminator, which cuts off the
             // rest of the longer name set by the fixture.
             std::copy_n(L"Other", 6, f.state->modelName);
             f.SetSwitch(L"bIsBIDISupportForKELMModel", L"0");
         },
         true},
        {"the query does not open", [](BidiFixture& f) { f.state->openQuery.fail = true; }, false},
        {"the query opens with error 102",
         [](BidiFixture& f) {
             f.state->openQuery = bidi::Outcome{true, bidi::kAlreadyOpenError};
         },
         true},
        {"the library fills no slot", [](BidiFixture& f) { f.state->leaveTableEmpty = true; }, false},
        {"no device information after the trays",
         [](BidiFixture& f) { f.state->answers[0] = bidi::Answer{}; }, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        BidiFixture f;
        // This has to be the first answer scripted. The last case above clears answers[0] and
        // relies on finding the device information there.
        SetBytes(*f.state, kNoGroup, kDeviceInformation, kSystemText, sizeof kSystemText - 1);
        SetEntries(*f.state, kNoGroup, kTrayList, {3});
        SetEntries(*f.state, kNoGroup, kTrayPapers, {kA4Portrait});
        SetEntries(*f.state, kNoGroup, kTrayMedia, {kPlainMedia});
        SetEntries(*f.state, kNoGroup, kTrayFlags, {0});
        // The case's script runs after the common answers so that it can take one of them away
        // again.
        c.script(f);
        // The two tray items start out as the opposite of what the scripted list gives. Success
        // turns 0 and 1 into 1 and 0, since tray 3 alone is reported; failure must leave them
        // alone.
        SetItemValue(*f.context, Item::kdmTrayField0, 0);
        SetItemValue(*f.context, Item::kdmTrayField2, 1);
        // Four non-zero bytes go into the emulation field first, so that finding it zero after a
        // failed query proves that it was emptied.
        SetRowValue(*f.context, FindItemRow(*f.context, Item::kdmEmulationVersion),
                    std::span(reinterpret_cast<const std::uint8_t*>(kEmulationText), 4));
        SetBidirectionalOn(*f.context);

        CHECK(QueryBidi(*f.context, nullptr, 0) == c.succeeds);
        CHECK(f.state->openHandles == 0);
        CHECK(Value(f, Item::KLX_kdmBiDirect) ==
              (c.succeeds ? Value::KDMBIDIRECT_ON : Value::KDMBIDIRECT_OFF));
        CHECK(Value(f, Item::kdmTrayField0) == (c.succeeds ? 1u : 0u));
        CHECK(Value(f, Item::kdmTrayField2) == (c.succeeds ? 0u : 1u));
        CHECK(IsZero(*f.context, Item::kdmSystemVersion) == !c.succeeds);
        CHECK(IsPrinterBidiFlagOn(f.printer.handle()) == c.succeeds);
        // No emulation block is scripted in this test, so nothing is said about the field after a
        // successful query.
        if (!c.succeeds)
            CHECK(IsZero(*f.context, Item::kdmEmulationVersion));
    }
}

TEST_CASE("answers that make no sense are read within their buffers") {
    BidiFixture f;
    // The name delivered below has no terminator and cannot match the model. With the check
    // switched off the query goes on, and the later answers are reached.
    f.SetSwitch(L"bIsBIDISupportForKELMModel", L"0");
    f.state->modelNameUnterminated = true;
    // Claims 1000 trays for two entries; an unknown tray code 77 among them.
    bidi::Answer& trays = SetEntries(*f.state, kNoGroup, kTrayList, {77, 4});
    // The size request still tells the true 8 bytes; the read then claims 1000 entries. The driver
    // has to bound the count by what its buffer can hold.
    trays.overrideResult = true;
    trays.result = 1000;
    // Per-tray answers shorter than the tray list, one claiming a huge size.
    SetEntries(*f.state, kNoGroup, kTrayPapers, {kA4Portrait}).claimedSize = 0x7fffffff;
    // Each per-tray answer has a single entry, which belongs to position 0 and so to the unknown
    // code 77. Tray 4 at position 1 finds no paper, media or flags.
    SetEntries(*f.state, kNoGroup, kTrayMedia, {kPlainMedia});
    SetEntries(*f.state, kNoGroup, kTrayFlags, {kCover});
    // Options: a count of -1 is a failure, unknown codes pass.
    bidi::Answer& options = SetEntries(*f.state, kNoGroup, kOptionList, {kFoldingUnit, 9999});
    // The folding unit is in the data that comes back, but a result of -1 makes the whole answer
    // void, so its item is expected to stay 0.
    options.overrideResult = true;
    options.result = -1;
    // A size that reads as negative is no answer.
    SetEntries(*f.state, kNoGroup, kMemory, {268435456}).claimedSize = 0xfffffff0;
    // The claimed size 0xfffffff0 is -16 as a signed 32-bit number. The answer is dropped, and
    // this 5 must still be there afterwards.
    SetItemValue(*f.context, Item::kdmPrinterMemory, 5);
    // The claim of 3 bytes is smaller than the eight characters of the text, yet the whole text is
    // expected in the item: the claim must not cut the block short.
    SetBytes(*f.state, kNoGroup, kDeviceInformation, kSystemText, sizeof kSystemText - 1).claimedSize = 3;
    SetEntries(*f.state, kDeviceDataGroup, kMemoryType, {1}).denySizeRequest = true;
    // As long as an answer can be and without a single zero byte, so the driver can rely neither
    // on a terminator nor on the text fitting the item.
    std::vector<std::uint8_t> longText(bidi::kAnswerBytes, 'x');
    SetBytes(*f.state, kDeviceDataGroup, kEmulation, longText.data(), longText.size());

    REQUIRE(QueryBidi(*f.context, nullptr, 0));
    // The unknown code marks no tray; tray 4 takes its place in the per-tray answers' order.
    CHECK(Value(f, Item::kdmTrayField1) == 1);
    // Tray 3 is not in the list, so its item is 0. Its source is still the cover default checked
    // below, so that fallback does not depend on the tray being reported.
    CHECK(Value(f, Item::kdmTrayField0) == 0);
    CHECK(Value(f, Item::kdmTray2Paper) == 0);                     // beyond the papers answer
    CHECK(Value(f, Item::kdmTray2Media) == 1);                     // beyond the media answer
    CHECK(Value(f, Item::kdmCoverDefTray) == MapBidiTrayCode(3));  // tray 4's flags are beyond too
    CHECK(Value(f, Item::kdmOutputOption3TypeFoldingUnit) == 0);
    CHECK(Value(f, Item::kdmPrinterMemory) == 5);
    CHECK(HoldsText(*f.context, Item::kdmSystemVersion, kSystemText));
    CHECK(Value(f, Item::kdmMemoryType) == 1);
    // The long block fills the item's field and no more; a text keeps its terminator.
    const std::vector<std::uint8_t> emulation = ItemBytes(*f.context, Item::kdmEmulationVersion);
    // Guards the range below: end() - 1 needs at least one byte, and with just one the check would
    // pass without looking at anything.
    REQUIRE(emulation.size() > 1);
    CHECK(std::all_of(emulation.begin(), emulation.end() - 1, [](std::uint8_t b) { return b == 'x'; }));
    CHECK(f.state->openHandles == 0);
}

TEST_CASE(
    "switched off in the settings ini or by the spooler, or without the library, the printer is not asked") {
    SUBCASE("the settings ini") {
        BidiFixture f;
        f.SetSwitch(L"bIsBIDISupportForKELM", L"0");
        SetBidirectionalOn(*f.context);
        // Switched off in the ini, both queries return true without a single call to the library.
        // The spooler's attribute and a missing library make them return false instead, so the
        // result alone does not tell whether the printer was asked.
        CHECK(QueryBidi(*f.context, nullptr, 0));
        CHECK(QueryBidiDeviceData(*f.context, nullptr));
        CHECK(f.state->callCount == 0);
        CHECK(Value(f, Item::KLX_kdmBiDirect) == Value::KDMBIDIRECT_OFF);
        CHECK_FALSE(IsBidiIniEnabled(*f.context));
        // Working out the availability again must not turn the item back on while the ini switch
        // is 0.
        UpdateBidiAvailable(*f.context);
        CHECK(Value(f, Item::KLX_kdmBiDirect) == Value::KDMBIDIRECT_OFF);
    }
    SUBCASE("no library in the system folder or the driver folder") {
        BidiFixture f;
        // Windows does not delete a library file that is loaded, so the fixture's own reference
        // has to go first. The handle is then cleared to keep the destructor from freeing it a
        // second time, and the state pointer because it pointed into the unloaded module.
        FreeLibrary(f.library);
        f.library = nullptr;
        f.state = nullptr;
        REQUIRE(DeleteFileW(f.drivers.File(bidi::kLibraryFile).c_str()));
        SetBidirectionalOn(*f.context);
        CHECK_FALSE(QueryBidi(*f.context, nullptr, 0));
        CHECK(Value(f, Item::KLX_kdmBiDirect) == Value::KDMBIDIRECT_OFF);
    }
    SUBCASE("the spooler's attribute") {
        BidiFixture f;
        // The context was opened while the attribute was still set. The query has to notice the
        // change made since then.
        SetSpoolerBidi(f.printer.handle(), false);
        CHECK_FALSE(QueryBidi(*f.context, nullptr, 0));
        CHECK_FALSE(QueryBidiDeviceData(*f.context, nullptr));
        CHECK(f.state->callCount == 0);
    }
}

TEST_CASE("the quick query reads the two identification blocks and nothing else") {
    BidiFixture f;
    ScriptPrinter(*f.state);
    // Switched off beforehand, so the item and the printer's flag show at the end that a
    // successful quick query does not switch bidirectional on.
    SetBidirectionalOff(*f.context);
    REQUIRE(QueryBidiDeviceData(*f.context, nullptr));
    const std::vector<bidi::Call> opened = f.CallsTo(bidi::Slot::OpenQuery);
    REQUIRE(opened.size() == 1);
    CHECK(opened[0].id == kQuickQueryFlags);
    CHECK(HoldsText(*f.context, Item::kdmSystemVersion, kSystemText));
    CHECK(HoldsText(*f.context, Item::kdmEmulationVersion, kEmulationText));
    // Tray 101 and the memory are scripted and would be taken by a full query; the quick one must
    // not touch their items.
    CHECK(Value(f, Item::kdmTrayField29) == 0);
    CHECK(Value(f, Item::kdmPrinterMemory) != 262144);
    CHECK(Value(f, Item::KLX_kdmBiDirect) == Value::KDMBIDIRECT_OFF);
    CHECK_FALSE(IsPrinterBidiFlagOn(f.printer.handle()));

    // The index follows the order of ScriptPrinter: tray list 0, papers 1, media 2, flags 3,
    // options 4, memory 5, device information 6. Scripting another answer before it there shifts
    // this number.
    f.state->answers[std::size_t{6}] = bidi::Answer{};  // the device information
    CHECK_FALSE(QueryBidiDeviceData(*f.context, nullptr));
    // The emulation block is still scripted, but without the device information the quick query
    // fails as a whole and both fields are emptied.
    CHECK(IsZero(*f.context, Item::kdmSystemVersion));
    CHECK(IsZero(*f.context, Item::kdmEmulationVersion));
}

TEST_CASE("without valid results the page extensions run the query when the sheet opens") {
    BidiFixture f;
    ScriptPrinter(*f.state);
    SetBidirectionalOff(*f.context);
    CHECK(RestoreBidiState(*f.context, 0));
    // The recorded calls add up over the test case. The same count of 1 further down therefore
    // means that the second restore opened no query.
    CHECK(f.CallsTo(bidi::Slot::OpenQuery).size() == 1);
    CHECK(Value(f, Item::KLX_kdmBiDirect) == Value::KDMBIDIRECT_ON);

    // Valid results now: the printer's flag and function bits decide, without a query.
    SetBidirectionalOff(*f.context);
    // Clearing the bits in the context makes the 0x07 at the end a value brought back from the
    // printer's stored results.
    SetBidiFunctions(*f.context, 0);
    CHECK(RestoreBidiState(*f.context, 0));
    CHECK(f.CallsTo(bidi::Slot::OpenQuery).size() == 1);
    CHECK(Value(f, Item::KLX_kdmBiDirect) == Value::KDMBIDIRECT_ON);
    CHECK(GetBidiFunctions(*f.context) == 0x07);
}

TEST_CASE("a shared-settings refresh asks the printer and hands back the DEVMODE it leaves") {
    BidiFixture f;
    ScriptPrinter(*f.state);
    SetBidirectionalOff(*f.context);
    // The current DEVMODE is copied because the call below both reads its request from this buffer
    // and writes its answer into it.
    const std::span<const std::uint8_t> current = GetCurrentDevmode(*f.context).first(GetDevmodeSize());
    std::vector<std::uint8_t> devmode(current.begin(), current.end());
    // The span looks into the copy, so the two bytes set through it become part of the DEVMODE
    // that is passed on.
    const std::span<std::uint8_t> request = std::span(devmode).subspan(DevmodeOffset::SharedSettingsRequest);
    request[CommonSettings::RequestByte::Valid] = CommonSettings::kValidRequest;
    request[CommonSettings::RequestByte::Mode] = CommonSettings::RequestMode::RefreshFromPrinter;
    REQUIRE(ApplyCommonSettings(*f.context, devmode));
    CHECK(f.CallsTo(bidi::Slot::OpenQuery).size() == 1);
    CHECK(Value(f, Item::KLX_kdmBiDirect) == Value::KDMBIDIRECT_ON);
    // Fetched anew after the call: the comparison is between the DEVMODE the context holds now and
    // the one handed back, over the full DEVMODE size.
    const std::span<const std::uint8_t> after = GetCurrentDevmode(*f.context).first(GetDevmodeSize());
    CHECK(std::equal(after.begin(), after.end(), devmode.begin()));
}

TEST_CASE("device tray codes map to paper sources") {
    // The mapping does not keep the order of the codes: 4 becomes 3 and 5 becomes 2. A code
    // without a source, such as the 77 of the nonsense answers, gives 0.
    CHECK(MapBidiTrayCode(3) == 1);
    CHECK(MapBidiTrayCode(4) == 3);
    CHECK(MapBidiTrayCode(5) == 2);
    CHECK(MapBidiTrayCode(6) == 256);
    CHECK(MapBidiTrayCode(101) == 286);
    CHECK(MapBidiTrayCode(77) == 0);
}

}  // namespace
}  // namespace kelm::test
