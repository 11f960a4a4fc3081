// Printer-configuration items in real printer data: each encoding written and read back, the
// output-tray name beside the tray-7 option bit, short and long values, the change test and
// failed writes.
#include <doctest/doctest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "persistence_fixture.h"
#include "settings/context/saved_settings.h"
#include "settings/persistence/printer_data_store.h"
#include "stand_ins.h"

namespace kelm::test {
namespace {

constexpr int kPrinterArea = static_cast<int>(Area::PrinterConfig);
constexpr std::uint32_t kMemory = 0x12345678;
constexpr std::uint32_t kLogging = 3;
constexpr std::uint32_t kTrayPaper = 0x0102;
constexpr std::uint32_t kCoverTray = 0xffff;  // -1 as a signed 16-bit tray
constexpr std::uint32_t kRamType = 7;

std::wstring TextOf(const PrinterContext& context, ItemId item) {
    wchar_t buffer[64] = {};
    GetRowString(context, FindItemRow(context, item), buffer);
    return buffer;
}

void FillConfiguration(PrinterContext& context) {
    SetItemValue(context, Item::kdmPrinterMemory, kMemory);
    SetItemValue(context, Item::kdmMemoryType, kRamType);
    SetItemValue(context, Item::kdmLogging, kLogging);
    SetItemValue(context, Item::kdmTray1Paper, kTrayPaper);
    SetItemValue(context, Item::kdmCoverDefTray, kCoverTray);
    SetItemValue(context, Item::kdmSourceOptionTypeDuplex, 1);
    SetItemValue(context, Item::kdmSourceOptionType31, 1);
    SetRowString(context, FindItemRow(context, Item::wdmPrintPostTray1Name), L"Upper bin");
    SetRowString(context, FindItemRow(context, Item::wdmPrintPostTray7Name), L"Seventh bin");
}

TEST_CASE("printer-configuration items go through printer data in their own encodings") {
    PersistencePrinter printer;
    REQUIRE(printer.printer.ready());
    FillConfiguration(printer.context);
    CHECK(SaveDeviceSettingsArea(printer.printer.handle(), printer.context, kPrinterArea,
                                 SaveFlag::WriteUnchanged));

    DWORD type = 0;
    CHECK(printer.Value(L"RAM", &type) == LittleEndian(kMemory, 4));
    CHECK(type == REG_BINARY);
    CHECK(printer.Value(L"RAMType") == LittleEndian(kRamType, 1));
    CHECK(printer.Value(L"Tray1Paper") == LittleEndian(kTrayPaper, 2));
    CHECK(printer.Value(L"CoverTray") == LittleEndian(kCoverTray, 2));
    CHECK(printer.Value(L"Duplex") == LittleEndian(1, 4));
    CHECK(printer.Value(L"LCT1") == LittleEndian(0, 4));
    CHECK(printer.Value(L"Logging", &type) == LittleEndian(kLogging, 4));
    CHECK(type == REG_DWORD);
    const std::optional<std::vector<std::uint8_t>> tray1 = printer.Value(L"Tray1");
    REQUIRE(tray1);
    REQUIRE(tray1->size() == 17);
    CHECK(std::memcmp(tray1->data(), "Upper bin\0", 10) == 0);
    // The tray-7 option keeps "Tray7"; the name of output tray 7 is kept under its key name.
    CHECK(printer.Value(L"Tray7") == LittleEndian(1, 4));
    CHECK(printer.Value(L"wdmPrintPostTray7Name")->size() == 17);
    // The font-table items are the font-table store's alone.
    CHECK_FALSE(printer.Value(L"kdmFontTableNum"));

    PrinterContext loaded = printer.Open();
    {
        // One enumeration reads the whole area.
        GetPrinterDataCounter counter;
        REQUIRE(counter.active());
        CHECK(LoadDeviceSettingsArea(printer.printer.handle(), loaded, kPrinterArea, StoreMode::Plain));
        CHECK(counter.calls == 0);
    }
    CHECK(GetItemValue(loaded, Item::kdmPrinterMemory) == kMemory);
    CHECK(GetItemValue(loaded, Item::kdmMemoryType) == kRamType);
    CHECK(GetItemValue(loaded, Item::kdmLogging) == kLogging);
    CHECK(GetItemValue(loaded, Item::kdmTray1Paper) == kTrayPaper);
    CHECK(static_cast<std::int32_t>(GetItemValue(loaded, Item::kdmCoverDefTray)) == -1);
    CHECK(GetItemValue(loaded, Item::kdmSourceOptionTypeDuplex) == 1);
    CHECK(GetItemValue(loaded, Item::kdmSourceOptionType31) == 1);
    CHECK(TextOf(loaded, Item::wdmPrintPostTray1Name) == L"Upper bin");
    CHECK(TextOf(loaded, Item::wdmPrintPostTray7Name) == L"Seventh bin");

    SUBCASE("the single reads and writes, also under the key name") {
        PrinterContext single = printer.Open();
        const ItemRow* memory = FindItemRow(single, Item::kdmPrinterMemory);
        CHECK(ReadItemFromPrinterData(printer.printer.handle(), single, memory));
        CHECK(GetItemValue(single, Item::kdmPrinterMemory) == kMemory);
        CHECK(WriteItemToPrinterDataByKey(printer.printer.handle(), single, memory));
        CHECK(printer.Value(L"kdmPrinterMemory") == LittleEndian(kMemory, 4));
        SetItemValue(single, Item::kdmPrinterMemory, 0);
        CHECK(ReadItemFromPrinterDataByKey(printer.printer.handle(), single, memory));
        CHECK(GetItemValue(single, Item::kdmPrinterMemory) == kMemory);
        const ItemRow* unnamed = FindItemRow(single, Item::dmPaperSize);
        CHECK(ReadItemFromPrinterData(printer.printer.handle(), single, unnamed));
        CHECK(WriteItemToPrinterData(printer.printer.handle(), single, unnamed));
        CHECK_FALSE(ReadItemFromPrinterDataByKey(printer.printer.handle(), single,
                                                 FindItemRow(single, Item::KLX_kdmBidiFunc)));
    }
}

TEST_CASE("a short value is read zero-filled, a longer one leaves the item as it was") {
    PersistencePrinter printer;
    REQUIRE(printer.printer.ready());
    REQUIRE(printer.Set(L"RAM", {0x05}));
    REQUIRE(printer.Set(L"Tray1", {'a', 'b'}));
    REQUIRE(printer.Set(L"Tray1Paper", {1, 2, 3}));
    std::vector<std::uint8_t> unterminated(17, 'x');
    REQUIRE(printer.Set(L"Tray2", unterminated));
    PrinterContext& context = printer.context;
    SetItemValue(context, Item::kdmPrinterMemory, 0xffffffff);
    SetRowString(context, FindItemRow(context, Item::wdmPrintPostTray1Name), L"longer old name");
    SetItemValue(context, Item::kdmTray1Paper, kTrayPaper);

    for (bool single : {false, true}) {
        CAPTURE(single);
        if (single) {
            for (ItemId item :
                 {Item::kdmPrinterMemory, Item::wdmPrintPostTray1Name, Item::wdmPrintPostTray2Name})
                CHECK(ReadItemFromPrinterData(printer.printer.handle(), context, FindItemRow(context, item)));
            CHECK_FALSE(ReadItemFromPrinterData(printer.printer.handle(), context,
                                                FindItemRow(context, Item::kdmTray1Paper)));
        } else {
            CHECK(LoadDeviceSettingsArea(printer.printer.handle(), context, kPrinterArea, StoreMode::Plain));
        }
        CHECK(GetItemValue(context, Item::kdmPrinterMemory) == 5);
        CHECK(TextOf(context, Item::wdmPrintPostTray1Name) == L"ab");
        CHECK(TextOf(context, Item::wdmPrintPostTray2Name) == std::wstring(16, L'x'));
        CHECK(GetItemValue(context, Item::kdmTray1Paper) == kTrayPaper);
    }
}

TEST_CASE("a save writes only the values that differ from the saved copy, unless told otherwise") {
    PersistencePrinter printer;
    REQUIRE(printer.printer.ready());
    PrinterContext& context = printer.context;
    FillConfiguration(context);
    SaveSettingsCopy(context);
    SetPrinterDataRecorder recorder;
    REQUIRE(recorder.active());

    CHECK(SaveDeviceSettingsArea(printer.printer.handle(), context, kPrinterArea, 0));
    CHECK(recorder.written.empty());

    SetItemValue(context, Item::kdmPrinterMemory, kMemory + 1);
    SetItemValue(context, Item::kdmSourceOptionTypeLCT1, 1);
    CHECK(SaveDeviceSettingsArea(printer.printer.handle(), context, kPrinterArea, 0));
    CHECK(recorder.written == std::vector<std::wstring>{L"RAM", L"LCT1"});

    recorder.written.clear();
    CHECK(SaveDeviceSettingsArea(printer.printer.handle(), context, kPrinterArea, SaveFlag::WriteUnchanged));
    CHECK(recorder.written.size() == 91);
}

TEST_CASE("on a printer connection the user-code use is saved only while the server logs user codes") {
    PersistencePrinter printer;
    REQUIRE(printer.printer.ready());
    PrinterContext& context = printer.context;
    SetItemValue(context, Item::kdmLogCodeUse, 1);
    SetPrinterDataRecorder recorder;
    REQUIRE(recorder.active());
    const auto wroteUserCodeUse = [&] {
        recorder.written.clear();
        SaveDeviceSettingsArea(printer.printer.handle(), context, kPrinterArea, SaveFlag::WriteUnchanged);
        return std::ranges::find(recorder.written, L"UserCodeUse") != recorder.written.end();
    };

    CHECK(wroteUserCodeUse());
    ServerConnectionStandIn connection(printer.printer.handle());
    CHECK_FALSE(wroteUserCodeUse());
    SetItemValue(context, Item::kdmServerLogCode, 1);
    CHECK(wroteUserCodeUse());
}

TEST_CASE("a refused printer-data write is reported, and the other values are still written") {
    PersistencePrinter printer;
    REQUIRE(printer.printer.ready());
    PrinterContext& context = printer.context;
    FillConfiguration(context);
    SetPrinterDataRecorder recorder(true);
    REQUIRE(recorder.active());

    CHECK_FALSE(WriteItemToPrinterData(printer.printer.handle(), context,
                                       FindItemRow(context, Item::kdmPrinterMemory)));
    CHECK_FALSE(SetPrinterDataBinary(printer.printer.handle(), std::as_bytes(std::span("x", 1)), L"Other"));
    recorder.written.clear();
    CHECK_FALSE(
        SaveDeviceSettingsArea(printer.printer.handle(), context, kPrinterArea, SaveFlag::WriteUnchanged));
    CHECK(recorder.written.size() == 91);
    CHECK_FALSE(SaveDeviceAreaSettings(printer.printer.handle(), context));
    CHECK_FALSE(SaveInitialDeviceSettings(printer.printer.handle(), context));
    CHECK_FALSE(printer.Value(L"RAM"));

    recorder.failing = false;
    CHECK(SaveDeviceAreaSettings(printer.printer.handle(), context));
    CHECK(printer.Value(L"RAM") == LittleEndian(kMemory, 4));
}

TEST_CASE("plain printer-data access refuses empty buffers and names and keeps the buffer on a failed read") {
    PersistencePrinter printer;
    REQUIRE(printer.printer.ready());
    const HANDLE handle = printer.printer.handle();
    std::byte data[4] = {std::byte(1), std::byte(2), std::byte(3), std::byte(4)};
    CHECK_FALSE(SetPrinterDataBinary(handle, {}, L"BatchInstallDone"));
    CHECK_FALSE(SetPrinterDataBinary(handle, data, nullptr));
    CHECK(SetPrinterDataBinary(handle, std::span(data).first(2), L"BatchInstallDone"));
    std::byte read[4] = {std::byte(9), std::byte(9), std::byte(9), std::byte(9)};
    CHECK_FALSE(GetPrinterDataValue(handle, read, nullptr));
    CHECK_FALSE(GetPrinterDataValue(handle, std::span(read).first(1), L"BatchInstallDone"));
    CHECK(read[0] == std::byte(9));
    CHECK(GetPrinterDataValue(handle, read, L"BatchInstallDone"));
    CHECK(read[1] == std::byte(2));
    CHECK(read[2] == std::byte(0));
    CHECK(read[3] == std::byte(0));
    CHECK(SetPrinterPermission(handle, data));
    DWORD type = 0;
    CHECK(printer.Value(L"Permission", &type) == std::vector<std::uint8_t>{1, 2, 3, 4});
    CHECK(type == REG_DWORD);
}

}  // namespace
}  // namespace kelm::test
