// The designated-page row answering the stores: a save or load of the work store's extension
// items, and a plain save of it, carry the list to and from the settings ini.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>

#include "extensions_fixture.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "platform/ini.h"
#include "settings/designated_pages/designated_pages.h"
#include "settings/persistence/printer_data_store.h"

namespace kelm::test {
namespace {

constexpr wchar_t kPrinter[] = L"Office Printer";
constexpr int kWorkStore = static_cast<int>(Area::WorkStore);

TEST_CASE("the work store's extension items carry the designated pages to the settings ini and back") {
    WindowlessContext windowless;
    PrinterContext& context = windowless.context;
    context.work.printerName = kPrinter;
    SetItemValue(context, Item::wdmChapterMax, 10);
    SetItemValue(context, Item::wdmChapterNum, 2);
    GetDesignatedPages(context)[0] = {.page = 5, .tray = 3, .kind = 0, .print = 1};
    GetDesignatedPages(context)[1] = {.page = 9, .tray = 0, .kind = 1, .print = 0};

    SaveDeviceSettingsArea(nullptr, context, kWorkStore, StoreMode::ExtensionItems);
    const auto stored = [&](const wchar_t* key) { return ReadIniInt(kPrinter, key, -1, windowless.iniPath); };
    CHECK(stored(L"wdmChapterPage1") == 5);
    CHECK(stored(L"wdmChapterTray1") == 3);
    CHECK(stored(L"wdmChapterPrint1") == 1);
    CHECK(stored(L"wdmChapterPage2") == 9);
    CHECK(stored(L"wdmChapterKind2") == 1);
    CHECK(stored(L"wdmChapterPage3") == -1);

    // A plain save of the work store is followed by one of its extension items.
    WriteIniString(kPrinter, L"wdmChapterPage1", L"7", windowless.iniPath);
    SaveDeviceSettingsArea(nullptr, context, kWorkStore, 0);
    CHECK(stored(L"wdmChapterPage1") == 5);

    WriteIniString(kPrinter, L"wdmChapterPage1", L"7", windowless.iniPath);
    GetDesignatedPages(context)[0] = {};
    GetDesignatedPages(context)[1] = {};
    LoadDeviceSettingsArea(nullptr, context, kWorkStore, StoreMode::ExtensionItems);
    CHECK(GetDesignatedPages(context)[0].page == 7);
    CHECK(GetDesignatedPages(context)[0].tray == 3);
    CHECK(GetDesignatedPages(context)[1].page == 9);
    CHECK(GetDesignatedPages(context)[1].kind == 1);
}

}  // namespace
}  // namespace kelm::test
