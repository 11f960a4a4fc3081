// One section of a settings file moved to and from the items of a context: the header and its
// refusals, the item sets of each kind of transfer, the secrets that preset files never carry,
// and the section order of a rewrite.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>

#include "engine_fixture.h"
#include "import_patch.h"
#include "kelm/library_traits.h"
#include "model/items/context_words.h"
#include "settings/context/context_open.h"
#include "settings/settings_files/settings_file_text.h"
#include "test_library_traits.h"

namespace kelm::test {
namespace {

using namespace SettingsFileFlag;

// The lines that a save with a full header is expected to put first for section Drv. Tests also
// place it before keys of their own to build files whose header a load accepts.
constexpr std::string_view kHeader =
    "[Drv]\r\nKstVersion=310\r\nKstMachine=169\r\nKstLanguage=3\r\nKstOSKind=0\r\n";

// Matches a whole line between two line ends, so neither the first line of a text nor a last line
// without a line end is found. A key given with nothing after the '=' matches only when its value
// is empty.
bool Has(const std::string& text, std::string_view line) {
    return text.find("\r\n" + std::string(line) + "\r\n") != std::string::npos;
}

// Counts the message boxes that the core shows, answering each at once.
class MessageCounter {
public:
    // The patch covers the import table of the test executable, so calls made through that table
    // are counted and no box opens. The count is reset here because it is static and outlives each
    // counter.
    MessageCounter() : patch_(GetModuleHandleW(nullptr), "user32.dll", "MessageBoxW", &Show) { shown = 0; }
    bool active() const { return patch_.active(); }
    // Static because Show is a plain callback without an object to count in.
    static inline int shown = 0;

private:
    static int WINAPI Show(HWND, LPCWSTR, LPCWSTR, UINT) {
        ++shown;
        return IDOK;
    }
    ImportPatch patch_;
};

TEST_CASE("a whole-settings save writes the header first and the walk's items; a load takes them back") {
    EnginePrinter printer;
    REQUIRE(printer.printer.printer.ready());
    // Each value is set away from what a load could leave by chance, so that the checks after the
    // load can tell it came from the file. wdmWmLinePitch is set as well, to show that the walk
    // leaves it out even with a value.
    SetItemValue(printer.context, Item::dmPaperSize, 11);
    SetItemValue(printer.context, Item::kdmTonerSave, 1);
    SetItemValue(printer.context, Item::wdmWmLinePitch, 7);
    printer.SetText(Item::kdmJOBPassword, L"4321");

    CHECK(printer.Save(0));
    CHECK(GetSettingsFileResult(printer.context) == SettingsFileResult::Done);
    const std::string text = EnginePrinter::Content(printer.file);
    CHECK(text.starts_with(kHeader));
    CHECK(Has(text, "dmPaperSize=11"));
    CHECK(Has(text, "kdmJOBPassword=4321"));  // the user's own file keeps it
    CHECK(text.find("dmPaperSize=") < text.find("kdmTonerSave=1"));
    CHECK(text.find("wdmWmLinePitch=") == std::string::npos);
    CHECK(text.find("kdmIniFileName=") == std::string::npos);
    // One save gives one notice, which carries the plain Save flag and the section's name.
    REQUIRE(printer.events.notices.size() == 1);
    CHECK(printer.events.notices[0].flags == Save);
    CHECK(printer.events.noticeSections[0] == L"Drv");

    // The three kinds of load must give the same result for this file, each in a newly opened
    // context, so that no value is left over from the saving one.
    for (std::uint32_t flags : {0u, std::uint32_t{Quiet}, std::uint32_t{DriverSectionOrPresetOnly}}) {
        CAPTURE(flags);
        PrinterContext loaded = printer.Open();
        // 77 and 5 are marks: if the load wrote these two fields, the checks below would find
        // other numbers.
        SetItemValue(loaded, Item::dmSize, 77);
        SetItemValue(loaded, Item::dmDriverExtra, 5);
        printer.Load(flags, L"Drv", &loaded);
        CHECK(GetSettingsFileResult(loaded) == SettingsFileResult::Done);
        CHECK(GetItemValue(loaded, Item::dmPaperSize) == 11);
        CHECK(GetItemValue(loaded, Item::kdmTonerSave) == 1);
        CHECK(printer.Text(Item::kdmJOBPassword, &loaded) == L"4321");
        CHECK(GetItemValue(loaded, Item::dmSize) == 77);  // the DEVMODE's own header fields stay
        CHECK(GetItemValue(loaded, Item::dmDriverExtra) == 5);
        // Only the low byte is compared, so a stored -1 and a stored 255 both pass.
        CHECK(static_cast<std::uint8_t>(GetItemValue(loaded, Item::kdmPresetNo)) == 255);
    }
}

TEST_CASE("a header for another model, language or major version refuses the file and changes nothing") {
    // Messages have to be switched on for this test, otherwise the count of one for a refused
    // plain load could not be reached. The scoped object must outlive the loads below.
    LibraryTraits traits;
    traits.showsMessages = true;
    ScopedLibraryTraits scoped(traits);
    MessageCounter messages;
    // Without a working patch a real message box would open and hold up the test run, so the test
    // stops here.
    REQUIRE(messages.active());
    EnginePrinter printer;
    REQUIRE(printer.printer.printer.ready());
    // The hundreds of the version decide: 305 shares major 3 with 310 and is accepted, and
    // wdmConvertVersion then records 310. An exact 310 leaves it at 0. 410 and 209 are refused, as
    // are another machine, another language and a header that lacks the language key.
    struct Case {
        std::string_view header;
        bool accepted;
        std::uint32_t convertedTo;  // wdmConvertVersion after the load
    } cases[] = {
        {"KstVersion=310\r\nKstMachine=169\r\nKstLanguage=3\r\n", true, 0},
        {"KstVersion=305\r\nKstMachine=169\r\nKstLanguage=3\r\n", true, 310},
        {"KstVersion=410\r\nKstMachine=169\r\nKstLanguage=3\r\n", false, 0},
        {"KstVersion=209\r\nKstMachine=169\r\nKstLanguage=3\r\n", false, 0},
        {"KstVersion=310\r\nKstMachine=170\r\nKstLanguage=3\r\n", false, 0},
        {"KstVersion=310\r\nKstMachine=169\r\nKstLanguage=4\r\n", false, 0},
        {"KstVersion=310\r\nKstMachine=169\r\n", false, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.header);
        test::WriteText(printer.file, "[Drv]\r\n" + std::string(c.header) + "dmPaperSize=11\r\n");
        for (std::uint32_t flags : {0u, std::uint32_t{Quiet}, std::uint32_t{QualityClass}}) {
            CAPTURE(flags);
            PrinterContext context = printer.Open();
            // 9 differs from the 11 in the file, so the item tells whether the load reached it.
            SetItemValue(context, Item::dmPaperSize, 9);
            messages.shown = 0;
            const bool result = printer.Load(flags, L"Drv", &context);
            if (c.accepted) {
                CHECK(GetSettingsFileResult(context) == SettingsFileResult::Done);
                // A quality load accepts the header but dmPaperSize is not among its items, so 9
                // stays although the result is Done.
                CHECK(GetItemValue(context, Item::dmPaperSize) == (flags == QualityClass ? 9 : 11));
                CHECK(GetItemValue(context, Item::wdmConvertVersion) == c.convertedTo);
            } else {
                // A refusal still returns true; only the result code tells it from a load that
                // went through.
                CHECK(result);
                CHECK(GetSettingsFileResult(context) == SettingsFileResult::HeaderRefused);
                CHECK(GetItemValue(context, Item::dmPaperSize) == 9);
                // Only the load without flags tells the user; both the quiet one and the one for a
                // quality set refuse in silence.
                CHECK(messages.shown == (flags == 0 ? 1 : 0));
            }
        }
    }
    // doctest runs the test case again from its start for each subcase, so the loop above has
    // rewritten the file before this deletes it.
    SUBCASE("a missing file is refused like a foreign one") {
        DeleteFileW(printer.file.c_str());
        CHECK(printer.Load(Quiet));
        CHECK(GetSettingsFileResult(printer.context) == SettingsFileResult::HeaderRefused);
    }
    SUBCASE("a load of the language section checks no header") {
        // The file holds nothing but [us] and no header keys. The value 13 can therefore arrive
        // only if the load turns to that section and skips the header check that refuses such a
        // file elsewhere.
        test::WriteText(printer.file, "[us]\r\ndmPaperSize=13\r\n");
        SetItemValue(printer.context, Item::kdmLanguageID, 1);
        printer.Load(LanguageSection);
        CHECK(GetSettingsFileResult(printer.context) == SettingsFileResult::Done);
        CHECK(GetItemValue(printer.context, Item::dmPaperSize) == 13);
    }
}

TEST_CASE("preset saves write every item but the secrets; preset loads take only preset items") {
    EnginePrinter printer;
    REQUIRE(printer.printer.printer.ready());
    SetItemValue(printer.context, Item::kdmMPInputTray, 2);
    SetItemValue(printer.context, Item::kdmTonerSave, 1);
    printer.SetText(Item::kdmJOBPassword, L"4321");
    printer.SetText(Item::kdmUserCode, L"777");

    // The password and the user code have values in the context, yet their keys are written empty.
    // Has finds "kdmJOBPassword=" only when nothing follows the '=', so these checks would fail if
    // a value got through.
    CHECK(printer.Save(PresetClass));
    std::string text = EnginePrinter::Content(printer.file);
    CHECK(text.starts_with(kHeader));
    CHECK(Has(text, "kdmMPInputTray=2"));
    CHECK(Has(text, "kdmTonerSave=1"));
    CHECK(Has(text, "kdmJOBPassword="));
    CHECK(Has(text, "kdmUserCode="));

    // The added flag narrows the save to the preset items: the tray stays and kdmTonerSave, which
    // the save above wrote, goes.
    CHECK(printer.Save(PresetClass | DriverSectionOrPresetOnly));
    text = EnginePrinter::Content(printer.file);
    CHECK(Has(text, "kdmMPInputTray=2"));
    CHECK(text.find("kdmTonerSave=") == std::string::npos);

    // This file carries values that a preset save does not write. The load must take the tray
    // alone and leave the toner setting and both secrets as the context had them, whatever the
    // file says.
    test::WriteText(printer.file,
                    std::string(kHeader) +
                        "kdmMPInputTray=5\r\nkdmTonerSave=0\r\nkdmJOBPassword=9999\r\nkdmUserCode=1\r\n");
    printer.Load(PresetClass);
    CHECK(GetSettingsFileResult(printer.context) == SettingsFileResult::Done);
    CHECK(GetItemValue(printer.context, Item::kdmMPInputTray) == 5);
    CHECK(GetItemValue(printer.context, Item::kdmTonerSave) == 1);
    CHECK(printer.Text(Item::kdmJOBPassword) == L"4321");
    CHECK(printer.Text(Item::kdmUserCode) == L"777");
}

TEST_CASE("an empty key empties only the item that tells it from an absent one") {
    EnginePrinter printer;
    REQUIRE(printer.printer.printer.ready());
    // Both texts start filled, so an item that the load empties can be told from one that it
    // leaves alone.
    printer.SetText(Item::kdmCopyProtectChar, L"COPY");
    printer.SetText(Item::kdmDocumentName, L"doc");
    test::WriteText(printer.file, std::string(kHeader) + "kdmDocumentName=\r\ndmPaperSize=11\r\n");
    // The load returns false here while the result is Done, so the return value must not be read
    // as success or failure.
    CHECK_FALSE(printer.Load(0));
    CHECK(GetSettingsFileResult(printer.context) == SettingsFileResult::Done);
    CHECK(GetItemValue(printer.context, Item::dmPaperSize) == 11);
    CHECK(printer.Text(Item::kdmDocumentName) == L"doc");
    CHECK(printer.Text(Item::kdmCopyProtectChar) == L"COPY");  // absent

    // Now the key is present without a value. For kdmCopyProtectChar this means an empty text,
    // where the same form left kdmDocumentName unchanged above.
    test::WriteText(printer.file, std::string(kHeader) + "kdmCopyProtectChar=\r\n");
    printer.Load(0);
    CHECK(printer.Text(Item::kdmCopyProtectChar).empty());
}

TEST_CASE("a saved section stands first, in place of its old text, under a name without brackets") {
    EnginePrinter printer;
    REQUIRE(printer.printer.printer.ready());
    test::WriteText(printer.file, "[A]\r\nx=1\r\n[Office ,2nd,]\r\ny=2\r\n");
    // Brackets in a section name become commas, so "Office [2nd]" is stored as "Office ,2nd,". It
    // replaces the section already under that name, and y=2 goes with the old text.
    CHECK(printer.Save(StampClass, L"Office [2nd]"));
    std::string text = EnginePrinter::Content(printer.file);
    CHECK(text.starts_with("[Office ,2nd,]\r\nKstVersion=310\r\n"));
    CHECK(text.ends_with("[A]\r\nx=1\r\n"));
    CHECK(text.find("y=2") == std::string::npos);
    // Saving A moves it to the front and drops its x=1, while the section saved before it stays
    // whole behind it.
    CHECK(printer.Save(StampClass, L"A"));
    text = EnginePrinter::Content(printer.file);
    CHECK(text.starts_with("[A]\r\nKstVersion=310\r\n"));
    CHECK(text.find("[Office ,2nd,]\r\nKstVersion=310\r\n") != std::string::npos);
    CHECK(text.find("x=1") == std::string::npos);
}

TEST_CASE("a page extension sees every row and may keep one out") {
    EnginePrinter printer;
    REQUIRE(printer.printer.printer.ready());
    // The item must be named before the save, because the extension is asked about each row while
    // the section is being written.
    printer.events.skipped = Item::dmPaperSize;
    CHECK(printer.Save(0));
    CHECK(printer.events.itemQueries > 0);
    const std::string text = EnginePrinter::Content(printer.file);
    CHECK(text.find("dmPaperSize=") == std::string::npos);
    // The neighbouring item is still written, so leaving one row out does not end the walk.
    CHECK(Has(text, "dmOrientation=0"));
}

TEST_CASE("a path without a drive is refused at once") {
    EnginePrinter printer;
    // Empty, relative and network paths all lack a drive letter. Both directions return false, and
    // the empty notice list below shows that this happens before a page extension hears of the
    // transfer.
    for (std::wstring_view path : {L"", L"user.kst", L"\\\\server\\share\\user.kst"}) {
        CHECK_FALSE(TransferSettingsSection(printer.context, path, {Save}));
        CHECK_FALSE(TransferSettingsSection(printer.context, path, {Load}));
    }
    CHECK(printer.events.notices.empty());
}

TEST_CASE("a custom-size transfer moves its five items under a version-only header") {
    EnginePrinter printer;
    REQUIRE(printer.printer.printer.ready());
    printer.SetText(Item::wdmFreeSizeName, L"Card");
    SetItemValue(printer.context, Item::wdmFreeSizeWidth, 1200);
    CHECK(printer.Save(CustomSize, L"FreeSize1us"));
    // The whole content is compared: the header is reduced to its version line, without machine,
    // language or OS kind, and the items that were not set appear as 0.
    CHECK(EnginePrinter::Content(printer.file) ==
          "[FreeSize1us]\r\nKstVersion=310\r\nwdmFreeSizeName=Card\r\nwdmFreeSizeWidth=1200\r\n"
          "wdmFreeSizeLength=0\r\nwdmFreeSizeTray=0\r\nwdmFreeSizeOrient=0\r\n");
    // A source custom size has no header line at all, its items following the section name
    // directly. The earlier section stays in the file behind it, which is why only the start is
    // compared.
    CHECK(printer.Save(SourceCustomSize, L"Src"));
    CHECK(EnginePrinter::Content(printer.file)
              .starts_with("[Src]\r\nwdmSrcFreeSizeName=\r\nwdmSrcFreeSizeWidth=0\r\n"));

    // A new context proves that the name and the width come from the file.
    PrinterContext loaded = printer.Open();
    CHECK(printer.Load(CustomSize, L"FreeSize1us", &loaded));
    CHECK(printer.Text(Item::wdmFreeSizeName, &loaded) == L"Card");
    CHECK(GetItemValue(loaded, Item::wdmFreeSizeWidth) == 1200);
}

TEST_CASE("each kind of save writes its own items") {
    EnginePrinter printer;
    REQUIRE(printer.printer.printer.ready());
    // A preset item, a quality item, a stamp item, a plain document item and a work-store item.
    const std::string_view keys[] = {"kdmMPInputTray", "kdmUserPrintMacro", "kdmWmKind", "kdmTonerSave",
                                     "wdmDspUnit"};
    // The five flags of written follow the order of keys, so the two must be changed together. A
    // package section writes all five kinds but no header, and the device text keeps only the
    // preset item of these five.
    struct Case {
        std::uint32_t flags;
        bool header;
        bool written[5];
    } cases[] = {
        {0, true, {true, true, true, true, true}},
        {PresetClass, true, {true, true, true, true, true}},
        {PresetClass | DriverSectionOrPresetOnly, true, {true, false, false, false, false}},
        {QualityClass, true, {false, true, false, false, false}},
        {StampClass, true, {false, false, true, false, false}},
        {WorkStoreOnly, true, {false, false, false, false, true}},
        {PackageSection, false, {true, true, true, true, true}},
        {DeviceText, true, {true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.flags);
        // A rewrite keeps other sections, so the old file is removed to make sure that each key
        // found comes from this save.
        DeleteFileW(printer.file.c_str());
        REQUIRE(printer.Save(c.flags));
        const std::string text = EnginePrinter::Content(printer.file);
        CHECK((text.find("\r\nKstVersion=310\r\n") != std::string::npos) == c.header);
        for (std::size_t at = 0; at < std::size(keys); ++at) {
            CAPTURE(keys[at]);
            // The line end in front and the '=' behind make the match an exact key name; the value
            // does not matter here.
            CHECK((text.find("\r\n" + std::string(keys[at]) + "=") != std::string::npos) == c.written[at]);
        }
    }
}

TEST_CASE("a text with a line break starts no key of its own") {
    EnginePrinter printer;
    REQUIRE(printer.printer.printer.ready());
    // Written out as it is, this text would put KstVer=9 on a line of its own, where a reader
    // would take it for a key. The save ends the value at the line break, leaving just "a".
    printer.SetText(Item::kdmDocumentName, L"a\r\nKstVer=9");
    CHECK(printer.Save(0));
    const std::string text = EnginePrinter::Content(printer.file);
    CHECK(Has(text, "kdmDocumentName=a"));
    CHECK(text.find("KstVer=9") == std::string::npos);
}

TEST_CASE("a whole-settings section with every text at its longest fits the section buffer") {
    EnginePrinter printer;
    REQUIRE(printer.printer.printer.ready());
    // Every text row is given as many characters as its size, one more than it keeps: the last
    // check expects size - 1 of them, which leaves room for the terminator. This makes the section
    // as long as its texts can make it.
    for (const ItemRow& row : printer.context.tables->items) {
        if (IsFieldType(row.type))
            SetRowString(printer.context, &row, std::wstring(row.size, L'x'));
    }
    REQUIRE(printer.Save(0));
    const std::string text = EnginePrinter::Content(printer.file);
    // The size must stay strictly below the buffer's, so a new or longer text item that no longer
    // fits shows up here.
    CHECK(text.size() < kSectionTextBytes);
    CHECK(Has(text, "kdmDocumentName=" +
                        std::string(FindItemRow(printer.context, Item::kdmDocumentName)->size - 1, 'x')));
}

TEST_CASE("what a file sets is checked against the printer's description") {
    EnginePrinter printer;
    REQUIRE(printer.printer.printer.ready());
    // This context is created from the printer's handle for property sheets, since the checks need
    // the values that the printer's own description allows.
    std::unique_ptr<PrinterContext> context = CreatePrinterContext(
        printer.printer.printer.handle(), nullptr, OpenFlag::NoLock, OpenMode::PropertySheets);
    REQUIRE(context);
    // The language is taken from the context, because a fixed number would have the header refused
    // wherever the printer uses another language.
    const std::string language = std::to_string(GetItemValue(*context, Item::kdmLanguageID));
    test::WriteText(printer.file, "[Drv]\r\nKstVersion=310\r\nKstMachine=169\r\nKstLanguage=" + language +
                                      "\r\ndmOrientation=2\r\ndmPaperSize=30000\r\nkdmTonerSave=77\r\n");
    TransferSettingsSection(*context, printer.file, {Load | Quiet, L"Drv"});
    CHECK(GetSettingsFileResult(*context) == SettingsFileResult::Done);
    CHECK(GetItemValue(*context, Item::dmOrientation) == 2);
    // The test asks only that the impossible numbers are gone, as the values put in their place
    // depend on the printer. dmOrientation=2 is valid and must survive the same check.
    CHECK(GetItemValue(*context, Item::dmPaperSize) != 30000);
    CHECK(GetItemValue(*context, Item::kdmTonerSave) != 77);
}

TEST_CASE("the system's ini cache and a rewrite see each other's changes") {
    EnginePrinter printer;
    REQUIRE(printer.printer.printer.ready());
    const wchar_t* path = printer.file.c_str();
    wchar_t value[16] = {};
    // The steps alternate between the system's profile functions and the rewrite, so that each
    // side has to read what the other wrote last.
    REQUIRE(WritePrivateProfileStringW(L"Other", L"k", L"1", path));
    REQUIRE(printer.Save(StampClass, L"A"));
    // The profile function must find the section that the save has just written, not an older
    // image of the file.
    GetPrivateProfileStringW(L"A", L"KstVersion", L"", value, 16, path);
    CHECK(std::wstring(value) == L"310");
    // The next save copies the other sections from the file, so it would bring back k=1 if it
    // worked from a state before this write.
    REQUIRE(WritePrivateProfileStringW(L"Other", L"k", L"2", path));
    REQUIRE(printer.Save(StampClass, L"B"));
    const std::string text = EnginePrinter::Content(printer.file);
    // Each save puts its section in front, so the file ends up in the order B, A, Other.
    CHECK(text.starts_with("[B]\r\nKstVersion=310\r\n"));
    CHECK(text.find("\r\n[A]\r\nKstVersion=310\r\n") != std::string::npos);
    CHECK(text.ends_with("\r\n[Other]\r\nk=2\r\n"));
}

TEST_CASE("a printer-configuration transfer walks the whole table for the items of its files") {
    EnginePrinter printer;
    REQUIRE(printer.printer.printer.ready());
    SetItemValue(printer.context, Item::kdmPrnFunc31, 1);
    REQUIRE(printer.Save(PrinterConfig));
    const std::string text = EnginePrinter::Content(printer.file);
    CHECK(text.starts_with(kHeader));
    CHECK(Has(text, "kdmPrnFunc31=1"));
    for (std::string_view absent :
         {"kdmLogCode=", "kdmFontTable=", "kdmTray9Paper=", "dmPaperSize=", "wdmCustomFunc0="})
        CHECK(text.find(absent) == std::string::npos);
    // The item is cleared first, so the 1 checked below can come only from the file.
    SetItemValue(printer.context, Item::kdmPrnFunc31, 0);
    printer.Load(PrinterConfig);
    CHECK(GetItemValue(printer.context, Item::kdmPrnFunc31) == 1);
}

TEST_CASE("the item filters of the transfers") {
    EnginePrinter printer;
    // In these rows the whole-file load is the narrower filter: whatever it takes, the package
    // section takes too, but kdmIniFileName or wdmDriverVersion pass only the package filter. The
    // first two rows, fields of the DEVMODE header, pass neither.
    struct Case {
        ItemId id;
        bool package, wholeFile;
    } cases[] = {
        {Item::dmDeviceName, false, false},   {Item::dmDriverExtra, false, false},
        {Item::dmFields, true, true},         {Item::kdmIniFileName, true, false},
        {Item::Derived751, true, false},      {Item::wdmFreeSizeName, true, true},
        {Item::wdmDspUnit, true, true},       {Item::wdmDriverVersion, true, false},
        {Item::wdmCustomFunc31, true, false}, {Item::kdmServerLogCode, true, false},
        {Item::kdmPrnFunc31, true, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.id);
        const ItemRow* row = FindItemRow(printer.context, c.id);
        REQUIRE(row != nullptr);
        CHECK(IsPackageSectionItem(*row) == c.package);
        CHECK(IsWholeFileLoadItem(*row) == c.wholeFile);
    }
    // Versions agree when their hundreds do: 305 and 310 are both major 3, while 410 and 209 are 4
    // and 2.
    CHECK(IsSameMajorVersion(305, 310));
    CHECK_FALSE(IsSameMajorVersion(410, 310));
    CHECK_FALSE(IsSameMajorVersion(209, 310));
    // The first argument works out to 310, and 399 is the last number of major 3, so the pair
    // tests the upper end of the range.
    CHECK(IsSameMajorVersion(0x10000 + 310 - 0x10000, 399));
}

}  // namespace
}  // namespace kelm::test
