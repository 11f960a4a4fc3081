// Items kept in the per-printer settings ini: the job type as one "kdmAction" value and its older
// single keys, the kinds and modes that read no ini item, and the items that page extensions move
// into the ini under their key names.
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "persistence_fixture.h"
#include "platform/ini.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/persistence/settings_ini_items.h"

namespace kelm::test {
namespace {

// Drives loads and saves of printer settings against a test printer and its ini file, and checks
// both sides: what the context holds afterwards and what text the ini or the printer's registry
// data holds. The tests plant keys with WriteKey, run a load or save, and look at the result
// through Key, GetItemValue or JobType. Most open a second context for a reload, or plant
// different values in two places, so that the number found tells which source it came from.
constexpr int kDocumentArea = static_cast<int>(Area::Document);
constexpr int kWorkArea = static_cast<int>(Area::WorkStore);
constexpr int kPrinterArea = static_cast<int>(Area::PrinterConfig);
// As decimal text this bit is "2", which is what the ini shows after the load.
constexpr std::uint32_t kProofBit = 1u << 1;
// Bits 2 and 6 give 4 + 64 = 68, the number that a subcase writes as text.
constexpr std::uint32_t kStoredAndOverlay = (1u << 2) | (1u << 6);

std::wstring Key(const PersistencePrinter& printer, const wchar_t* key, const wchar_t* section = nullptr) {
    return ReadIniString(section != nullptr ? section : printer.printer.name().c_str(), key, L"<none>", 64,
                         printer.iniPath);
}

// Stops the test when the write fails, since the load under test would then have nothing to find.
void WriteKey(const PersistencePrinter& printer, const wchar_t* key, const wchar_t* value) {
    REQUIRE(WriteIniString(printer.printer.name(), key, value, printer.iniPath));
}

// Packs the run of action items into one number, each item at the bit given by its distance from
// the first id. An item one past the first that holds 1 gives 1 << 1 = 2. This needs the ids to be
// consecutive and the items to hold 0 or 1; a larger value would run into its neighbours' bits.
std::uint32_t JobType(const PrinterContext& context) {
    std::uint32_t bits = 0;
    for (ItemId id = Item::kdmActionSecurity; id <= Item::kdmAction15; ++id)
        bits |= GetItemValue(context, id) << (id - Item::kdmActionSecurity);
    return bits;
}

TEST_CASE("the job type loads from the older single keys once and is then kept as kdmAction") {
    PersistencePrinter printer;
    REQUIRE(printer.printer.ready());
    // Only the older keys exist at this point, so the load has no kdmAction value to prefer.
    WriteKey(printer, L"ACT_PROOFPRINT", L"1");
    WriteKey(printer, L"PrnMethod", L"2");

    CHECK(LoadDeviceSettings(printer.printer.handle(), DeviceSettingsKind::Document, printer.context));
    CHECK(JobType(printer.context) == kProofBit);
    CHECK(GetItemValue(printer.context, Item::kdmPrnMethod) == 2);
    // The load itself has written this key; no save was called.
    CHECK(Key(printer, L"kdmAction") == L"2");

    SUBCASE("kdmAction then wins over the single keys") {
        // ACT_PROOFPRINT is still 1 in the ini. If the load still listened to it, bit 1 would be
        // added and the result would be 70, not 68.
        WriteKey(printer, L"kdmAction", L"68");
        // A fresh context, so that the bits can only come from this load and not from the one
        // before.
        PrinterContext again = printer.Open();
        LoadDeviceSettingsArea(printer.printer.handle(), again, kDocumentArea, StoreMode::Plain);
        CHECK(JobType(again) == kStoredAndOverlay);
    }
    SUBCASE("a save writes the whole field and the document items") {
        SetItemValue(printer.context, Item::kdmActionProof, 0);
        SetItemValue(printer.context, Item::kdmActionStored, 1);
        SetItemValue(printer.context, Item::kdmActionOverlay, 1);
        // A value above the signed range shows that the number is written unsigned, as 4294967294
        // and not as -2, and survives the way back.
        SetItemValue(printer.context, Item::kdmFrontFunc, 0xfffffffe);
        SetRowString(printer.context, FindItemRow(printer.context, Item::wdmOvlPath), L"C:\\overlays");
        CHECK(SaveDocumentAreaSettings(printer.printer.handle(), printer.context));
        CHECK(Key(printer, L"kdmAction") == std::to_wstring(kStoredAndOverlay));
        CHECK(Key(printer, L"ACT_PROOFPRINT") == L"1");  // the older keys are only read
        CHECK(Key(printer, L"FrontFunc") == L"4294967294");
        CHECK(Key(printer, L"OverlayDataPath") == L"C:\\overlays");
        PrinterContext again = printer.Open();
        LoadDeviceSettings(printer.printer.handle(), DeviceSettingsKind::Document, again);
        CHECK(JobType(again) == kStoredAndOverlay);
        CHECK(GetItemValue(again, Item::kdmFrontFunc) == 0xfffffffe);
    }
}

TEST_CASE("contexts of kind 1 and those without a sheet read no ini item") {
    PersistencePrinter printer;
    REQUIRE(printer.printer.ready());
    WriteKey(printer, L"PrnMethod", L"3");
    WriteKey(printer, L"ChapterMax", L"9");
    const struct {
        std::uint16_t kind;
        std::uint32_t mode;
        bool reads;
    } cases[] = {
        {0, OpenMode::PropertySheets, true},
        {1, OpenMode::PropertySheets, false},
        {0, OpenMode::DocumentPropertiesNoUi, false},
        {0, 0x1000000, false},
        {0, OpenMode::Rendering, false},
        {3, OpenMode::ApplicationInterface, true},
    };
    // Both keys are in the ini for every case, so the kind and the mode alone decide whether the
    // items pick them up.
    for (const auto& c : cases) {
        CAPTURE(c.kind);
        CAPTURE(c.mode);
        PrinterContext context = printer.Open(c.kind, c.mode);
        // The load looks at the context's working mode, so the case's mode is set there too,
        // whatever Open has put in it.
        context.work.mode = c.mode;
        LoadDeviceSettingsArea(printer.printer.handle(), context, kAllAreas, StoreMode::Plain);
        // Compares two truths: the item holds the planted number exactly when the case reads. For
        // the cases that do not read, this relies on the default not being 3 here or 9 below.
        CHECK((GetItemValue(context, Item::kdmPrnMethod) == 3) == c.reads);
        CHECK((GetItemValue(context, Item::wdmChapterMax) == 9) == c.reads);
    }
}

TEST_CASE("numbers are read as decimal text and cut to the item's type; an empty key changes nothing") {
    PersistencePrinter printer;
    REQUIRE(printer.printer.ready());
    PrinterContext& context = printer.context;
    const struct {
        ItemId item;
        const wchar_t* text;
        std::uint32_t expected;
    } cases[] = {
        {Item::kdmPrnMethod, L"258", 2},    {Item::wdmChapterUseTray1, L"-2", 0xfffffffe},
        {Item::wdmChapterMax, L"12x4", 12}, {Item::kdmFrontFunc, L"-1", 0xffffffff},
        {Item::kdmAPIUseFlag, L"+7", 7},    {Item::wdmChapterTrayMax, L"abc", 0},
    };
    // All cases share one context. 258 is 0x102 and keeps only its low byte, 2; "-2" wraps to
    // 0xfffffffe; "12x4" ends at the first character that is no digit; "abc" has no digits and
    // gives 0, yet still counts as read.
    for (const auto& c : cases) {
        CAPTURE(c.item);
        const ItemRow* row = FindItemRow(context, c.item);
        WriteKey(printer, row->valueName, c.text);
        CHECK(ReadItemFromIni(context, row, IniPlaceOf(*row), printer.iniPath));
        CHECK(GetItemValue(context, c.item) == c.expected);
    }
    const ItemRow* method = FindItemRow(context, Item::kdmPrnMethod);
    WriteKey(printer, L"PrnMethod", L"");
    CHECK_FALSE(ReadItemFromIni(context, method, IniPlaceOf(*method), printer.iniPath));
    // The 2 is left from the first case above, "258" cut to one byte; the empty key has not
    // replaced it with 0.
    CHECK(GetItemValue(context, Item::kdmPrnMethod) == 2);
    CHECK(ReadItemFromIni(context, method, IniPlaceOf(*method), L"relative.ini"));
    CHECK(WriteItemToIni(context, method, IniPlaceOf(*method), L"\\\\server\\share.ini"));
}

TEST_CASE("a text with a line break starts no key of its own in the ini") {
    PersistencePrinter printer;
    REQUIRE(printer.printer.ready());
    PrinterContext& context = printer.context;
    const ItemRow* row = FindItemRow(context, Item::wdmOvlPath);
    // Written as it stands, this text would put "Readonly=1" and "kdmAction=0" on lines of their
    // own, where the next read would take them for keys.
    REQUIRE(SetRowString(context, row, L"C:\\overlays\r\nReadonly=1\nkdmAction=0"));
    CHECK(WriteItemToIni(context, row, IniPlaceOf(*row), printer.iniPath));
    // The text is cut at its first line break; the rest is dropped, not joined on.
    CHECK(Key(printer, L"OverlayDataPath") == L"C:\\overlays");
    CHECK(Key(printer, L"Readonly") == L"<none>");
    CHECK(Key(printer, L"kdmAction") == L"<none>");
}

// Plays the part of a page extension that claims one item, the printer memory, and notes each
// finished load or save of an area. The list is static because Event is handed over as a plain
// function pointer, so a test has to clear it before it counts.
struct ExtensionRecord {
    static inline std::vector<AreaStoreNotice> notices;
    static bool Event(PrinterContext&, std::uint32_t event, void* argument, void*) {
        if (event == StoreEvent::LoadingItem || event == StoreEvent::SavingItem) {
            auto* query = static_cast<ItemStoreQuery*>(argument);
            // 0 lets the item through to the ini, 1 keeps every other item out of it.
            query->skip = query->row->id == Item::kdmPrinterMemory ? 0 : 1;
        }
        if (event == StoreEvent::AreaLoaded || event == StoreEvent::AreaSaved)
            notices.push_back(*static_cast<AreaStoreNotice*>(argument));
        return false;
    }
};

TEST_CASE("an item that the page extensions let through is kept in the ini under its key name") {
    PersistencePrinter printer;
    REQUIRE(printer.printer.ready());
    PrinterContext& context = printer.context;
    context.work.pageExtensions = {{PageExtensionRow{.event = &ExtensionRecord::Event}, {}}};
    ExtensionRecord::notices.clear();
    // The row's own section holds the key; only rows without one use the printer's section.
    const wchar_t* section = FindItemRow(context, Item::kdmPrinterMemory)->section;
    REQUIRE(section != nullptr);
    REQUIRE(WriteIniString(section, L"kdmPrinterMemory", L"640", printer.iniPath));
    // The registry says 320 and the ini 640, so the loaded number shows which of the two was
    // asked.
    REQUIRE(printer.Set(L"RAM", LittleEndian(320, 4)));

    LoadDeviceSettingsArea(printer.printer.handle(), context, kPrinterArea, StoreMode::ExtensionItems);
    CHECK(GetItemValue(context, Item::kdmPrinterMemory) == 640);
    REQUIRE(ExtensionRecord::notices.size() == 1);
    CHECK(ExtensionRecord::notices[0].area == 2);
    CHECK(ExtensionRecord::notices[0].modeOrFlags == 2);

    SetItemValue(context, Item::kdmPrinterMemory, 1024);
    // The memory type is not let through, so it serves as the counterpart that must still go to
    // the registry.
    SetItemValue(context, Item::kdmMemoryType, 5);
    SaveDeviceSettingsArea(printer.printer.handle(), context, kPrinterArea, SaveFlag::WriteUnchanged);
    CHECK(Key(printer, L"kdmPrinterMemory", section) == L"1024");
    // Still the 320 planted before the load: the new 1024 went to the ini alone.
    CHECK(printer.Value(L"RAM") == LittleEndian(320, 4));
    CHECK(printer.Value(L"RAMType") == LittleEndian(5, 1));
    CHECK(ExtensionRecord::notices.back().area == 2);
    CHECK(ExtensionRecord::notices.back().modeOrFlags == 0);

    SUBCASE("a plain save of the work store is followed by one for the extensions") {
        // Drops the notices of the load and save above, so that the two counted next both stem
        // from this one call.
        ExtensionRecord::notices.clear();
        SaveDeviceSettingsArea(printer.printer.handle(), context, kWorkArea, 0);
        REQUIRE(ExtensionRecord::notices.size() == 2);
        CHECK(ExtensionRecord::notices[0].modeOrFlags == 0);
        CHECK(ExtensionRecord::notices[1].modeOrFlags == 2);
        CHECK(ExtensionRecord::notices[1].area == 3);
    }
}

}  // namespace
}  // namespace kelm::test
