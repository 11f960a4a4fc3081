// The table of printer-data values agrees with the item rows, and no two values share a name.
#include <doctest/doctest.h>

#include <cwctype>
#include <set>
#include <string>

#include "kelm/model.h"
#include "kelm/model_ids.h"
#include "settings/persistence/printer_data_values.h"

namespace kelm {
namespace {

// Holds the table of printer-data values against the model's item rows. One test asks the table
// for each printer-area row that has the default store and a value name, and compares size,
// registry type and name; it then walks the table itself for repeated names. Folded lower-cases a
// name first, because the registry does not tell value names apart by case.
std::wstring Folded(std::wstring text) {
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

TEST_CASE("every printer-data item has its value, its size and one name of its own") {
    int items = 0;
    for (const ItemRow& row : GetModelDescriptor().items) {
        if (row.area != Area::PrinterConfig || row.store != StoreKind::Default || row.valueName == nullptr)
            continue;
        CAPTURE(row.id);
        ++items;
        const PrinterDataValue* value = FindItemPrinterDataValue(row.id);
        REQUIRE(value != nullptr);
        // A bit item is stored in four bytes, whatever size its row gives.
        CHECK(value->size == (IsBitType(row.type) ? 4 : row.size));
        CHECK(value->registryType == (row.id == Item::kdmLogging ? REG_DWORD : REG_BINARY));
        const std::wstring expected = row.id == Item::wdmPrintPostTray7Name ? row.keyName : row.valueName;
        CHECK(std::wstring(value->name) == expected);
    }
    // The fixed count notices rows that drop out of the filter above, which the loop would pass
    // over silently.
    CHECK(items == 91);
    std::set<std::wstring> names;
    for (const PrinterDataValue& value : GetPrinterDataValues()) {
        CAPTURE(std::string(value.name, value.name + std::wcslen(value.name)));
        // The insert reports false when the folded name is already in the set.
        CHECK(names.insert(Folded(value.name)).second);
    }
    CHECK(FindItemPrinterDataValue(0) == nullptr);
    CHECK(FindItemPrinterDataValue(Item::dmPaperSize) == nullptr);
}

}  // namespace
}  // namespace kelm
