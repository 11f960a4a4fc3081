// The printer's help file: its path in the driver folder and the display language its name gives,
// from the printer data "HelpFileName" or the spooler's "Help File" value.
#include <doctest/doctest.h>

#include <windows.h>
#include <winspool.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kelm/model_ids.h"
#include "model/devmode/byte_fields.h"
#include "model/items/item_access.h"
#include "option_db_builder.h"
#include "platform/spooler.h"
#include "settings/resources/display_language.h"
#include "settings/resources/help_file.h"
#include "settings/resources/resource_libraries.h"
#include "test_files.h"
#include "test_library_traits.h"
#include "test_printer.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

// Finds the printer's help file and its language from two sources, the name in the printer data
// and the spooler's own value, and checks which one wins. HelpFileFixture gives each case its own
// test printer and a context bound to it; a case stores a name, then asks for path, index and
// code. GetHelpFileLanguageCode and CacheContextLanguageCode also leave their result in
// context.work.languageCode. The last case reads the packaged help file's header without a
// printer.
constexpr wchar_t kHelpFileValue[] = L"HelpFileName";
constexpr std::uint32_t kEnglish = 1;
constexpr std::uint32_t kItalian = 7;
constexpr std::uint16_t kSpoolerKind = 1;

struct HelpFileFixture {
    // The context uses this printer's handle and is built on the builder's database, so both are
    // declared before it and outlive it.
    TestPrinter printer{L"helpfile"};
    OptionDbBuilder builder;
    PrinterContext context;
    std::wstring folder;

    HelpFileFixture() {
        REQUIRE(printer.ready());
        // With no name stored, the help file takes this library's name with the extension hlp.
        builder.database().resourceLibraryName = u"TK2EL1us.dll";
        context = MakeContextWith(&builder.database());
        context.printer = printer.handle();
        SetItemValue(context, Item::kdmLanguageID, kEnglish);
        // The folder comes with its closing separator; the tests append file names to it directly.
        folder = GetDriverDirectoryOrSpool(printer.handle());
    }

    void SetHelpFileName(std::wstring_view name) {
        const std::wstring text(name);
        // The size is in bytes and counts the closing null: TK2EL1gm.hlp has 12 characters, so 13
        // * 2 = 26 bytes. The copy in text supplies that null, which a string_view need not have.
        REQUIRE(SetPrinterDataW(printer.handle(), const_cast<wchar_t*>(kHelpFileValue), REG_SZ,
                                reinterpret_cast<BYTE*>(const_cast<wchar_t*>(text.c_str())),
                                static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS);
    }
};

TEST_CASE_FIXTURE(HelpFileFixture,
                  "without a stored help-file name the help file is the language library's") {
    CHECK(GetHelpFilePath(context) == folder + L"TK2EL1us.hlp");
    CHECK(GetHelpFileLanguageIndex(context) == 1);
    CHECK(GetHelpFileLanguageCode(context) == L"us");
    CHECK(context.work.languageCode == L"us");
}

TEST_CASE_FIXTURE(HelpFileFixture, "only the file name of the stored help-file name counts") {
    struct Row {
        std::wstring_view stored;
        std::wstring_view path;  // in the driver folder
        std::uint16_t index;
        std::wstring_view code;
    };
    // The path keeps the stored spelling, FR.HLP, while the language is found regardless of case.
    // The unknown code xx changes the language to us but not the path.
    constexpr Row kRows[] = {
        {L"TK2EL1gm.hlp", L"TK2EL1gm.hlp", 4, L"gm"},
        {L"C:\\WINDOWS\\system32\\spool\\drivers\\x64\\3\\TK2EL1FR.HLP", L"TK2EL1FR.HLP", 6, L"fr"},
        {L"..\\..\\..\\Windows\\TK2EL1ru.hlp", L"TK2EL1ru.hlp", 15, L"ru"},
        {L"C:/temp/TK2EL1xx.hlp", L"TK2EL1xx.hlp", 1, L"us"},
    };
    for (const Row& row : kRows) {
        CAPTURE(ToUtf8(row.stored));
        // The rows share one context, so a path or language kept from the row before would show up
        // here.
        SetHelpFileName(row.stored);
        CHECK(GetHelpFilePath(context) == folder + std::wstring(row.path));
        CHECK(GetHelpFileLanguageIndex(context) == row.index);
        CHECK(GetHelpFileLanguageCode(context) == row.code);
        CHECK(context.work.languageCode == row.code);
    }
}

TEST_CASE_FIXTURE(HelpFileFixture, "a context of kind 1 takes the language of the spooler's help file") {
    // The two sources disagree on purpose: gm in the printer data, us at the spooler. The kind
    // moves the language code to the spooler's name, while GetHelpFileLanguageIndex still reads
    // the printer data and gives 4.
    SetHelpFileName(L"TK2EL1gm.hlp");
    context.work.kind = kSpoolerKind;
    // The test driver is installed with the package's help file.
    const std::optional<std::wstring> spooler = ReadSpoolerHelpFileName(context);
    REQUIRE(spooler);
    CHECK(HelpFileNamePart(*spooler) == L"TK2EL1us.hlp");
    CHECK(GetHelpFileLanguageCode(context) == L"us");
    CHECK(GetSpoolerHelpFileLanguageIndex(context) == 1);
    CHECK(GetHelpFileLanguageIndex(context) == 4);
}

TEST_CASE_FIXTURE(HelpFileFixture,
                  "the open caches the help file's language, or the settings' where the library says so") {
    SetHelpFileName(L"TK2EL1sp.hlp");
    // Italian in the settings against sp in the file name, so the cached code tells which source
    // was used.
    SetItemValue(context, Item::kdmLanguageID, kItalian);
    CacheContextLanguageCode(context);
    CHECK(context.work.languageCode == L"sp");

    LibraryTraits traits;
    traits.languageFromHelpFile = false;
    ScopedLibraryTraits scoped(traits);
    // The second call must replace the sp already cached, not keep it because the field is filled.
    CacheContextLanguageCode(context);
    CHECK(context.work.languageCode == L"it");
}

// A WinHelp file begins with its magic number, the offset of its internal directory, the first
// free block and its own length.
TEST_CASE("the packaged help file is a WinHelp file of its own length") {
    constexpr std::uint32_t kWinHelpMagic = 0x00035f3f;
    constexpr std::size_t kDirectoryAt = 4;
    constexpr std::size_t kLengthAt = 12;
    const std::vector<std::uint8_t> help = ReadBytes(PackageFile(L"TK2EL1us.hlp"));
    CHECK(LoadLittleEndian<std::uint32_t>(help, 0) == kWinHelpMagic);
    CHECK(LoadLittleEndian<std::uint32_t>(help, kDirectoryAt) < help.size());
    // A file cut short or with bytes added no longer matches the length in its own header.
    CHECK(LoadLittleEndian<std::uint32_t>(help, kLengthAt) == help.size());
}

}  // namespace
}  // namespace kelm::test
