// A context on a printer of the test's own whose settings ini and install list lie in the
// printer's test folder, with the English language library of the installed driver set.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "kelm/model_ids.h"
#include "kelm/printer_context.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "option_db_builder.h"
#include "platform/ini.h"
#include "test_printer.h"

namespace kelm::test {

inline constexpr wchar_t kAbsentKey[] = L"<absent>";
inline constexpr std::uint32_t kEnglishLanguage = 1;  // kdmLanguageID; its sections end in "us"

struct StampSizePrinter {
    TestPrinter printer{L"lists"};
    OptionDbBuilder builder;
    std::wstring iniPath = printer.folder().File(L"TK2ET170.ini");
    std::wstring installPath = printer.folder().File(L"TK2EI170.ini");
    PrinterContext context;

    StampSizePrinter() {
        REQUIRE(printer.ready());
        builder.database().resourceLibraryName = u"TK2EL1us.dll";
        // Without the driver mutex, which is machine-wide and which other test programs check.
        PrepareContextTables(context, OpenFlag::NoLock, OpenMode::PropertySheets);
        context.options = &builder.database();
        context.printer = printer.handle();
        context.model.settingsIniName = iniPath.c_str();
        context.model.installListName = installPath.c_str();
        SetItemValue(context, Item::kdmLanguageID, kEnglishLanguage);
    }

    std::wstring Text(ItemId id) const {
        wchar_t buffer[600] = {};
        GetRowString(context, FindItemRow(context, id), buffer);
        return buffer;
    }
    void SetText(ItemId id, std::wstring_view text) { SetRowString(context, FindItemRow(context, id), text); }

    std::wstring Key(std::wstring_view section, const wchar_t* key, const std::wstring& path) const {
        return ReadIniString(section, key, kAbsentKey, 600, path);
    }
    void SetKey(std::wstring_view section, const wchar_t* key, const wchar_t* value,
                const std::wstring& path) const {
        WriteIniString(section, key, value, path);
    }
};

}  // namespace kelm::test
