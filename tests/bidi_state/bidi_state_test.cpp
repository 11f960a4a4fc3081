// The record of the bidirectional query results: printer data for a caller who may change it,
// otherwise the printer's section of the per-user TK00C171.ini.
#include <doctest/doctest.h>

#include <windows.h>

#include <winspool.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cwchar>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "model/devmode/environment_bytes.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "platform/ini.h"
#include "settings/bidi/bidi_state.h"
#include "settings/context/context_open.h"
#include "settings/environment/names.h"
#include "settings/environment/registry_settings.h"
#include "settings/environment/settings_paths.h"
#include "settings/extensions/extension_events.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/resources/display_language.h"
#include "settings/takein/environment_setters.h"
#include "stand_ins.h"
#include "test_files.h"
#include "test_library_traits.h"
#include "test_printer.h"

namespace kelm::test {
namespace {

// Checks where the results of a bidirectional printer query are kept, read back and moved. The
// cases build a fixture with a test printer, a fake registry and an open context, then put
// contradicting values into printer data and the per-user ini, so that the outcome tells which
// store was used. Whether the caller counts as able to change printer data is steered through the
// size of one printer value. Later cases cover the tray defaults taken from the results, the state
// a property sheet starts with, the font tables and the creation of the ini.
constexpr wchar_t kStateIni[] = L"TK00C171.ini";

// Members are destroyed in reverse order, so the context goes before the registry and the printer
// whose handle it was opened with. Keep the context declared after both.
struct BidiFixture {
    TestPrinter printer;
    FakeRegistry registry;
    std::unique_ptr<PrinterContext> context;
    std::wstring ini;

    explicit BidiFixture(TestPrinterOptions options = {}) : printer(L"bidistate", options) {
        REQUIRE(printer.ready());
        // The work folder must be in the registry before the ini path is made from it. The last
        // check of the constructor proves that the path lies in the test printer's own folder and
        // not in a real machine folder.
        registry.SetText(kDriverKey, kMachineWorkFolderValue, printer.folder().path());
        context = OpenPrinterContextEx(printer.handle(), printer.handle(), OpenFlag::NoLock,
                                       OpenMode::PropertySheets);
        REQUIRE(context != nullptr);
        ini = MakeMachineWorkFilePath(kStateIni, *context);
        REQUIRE(ini == printer.folder().File(kStateIni));
    }

    // The bytes are taken by value because SetPrinterDataW wants a pointer to non-const data. It
    // wants a non-const name too, hence the cast.
    void SetPrinterBinary(const wchar_t* name, std::vector<BYTE> bytes) {
        REQUIRE(SetPrinterDataW(printer.handle(), const_cast<LPWSTR>(name), REG_BINARY, bytes.data(),
                                static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS);
    }
    // A "BidiFlag" that cannot be read as 4 bytes stands for a printer whose data the caller may
    // not change: the read-back test fails at the read.
    void MakeReadOnly() { SetPrinterBinary(L"BidiFlag", {0, 0, 0, 0, 0, 0, 0, 0}); }
    // This also resets the flag's value to 0, so a test that needs the flag on must write it after
    // this call. A flag found on later was therefore written by the code under test.
    void MakeWritable() { SetPrinterBinary(L"BidiFlag", {0, 0, 0, 0}); }

    // The default 7 is a value that no test stores, so an answer of 7 means that the key is
    // absent, which a default of 0 could not tell from a stored 0.
    UINT UserKey(const wchar_t* key, INT defaultValue = 7) {
        return ReadIniInt(printer.name(), key, defaultValue, ini);
    }
    // The names in a list of texts each ended by a NUL, as the profile functions answer.
    static std::vector<std::wstring> Names(const std::vector<wchar_t>& buffer, DWORD length) {
        std::vector<std::wstring> names;
        // Each step skips one text and its NUL. For "a", NUL, "bc", NUL with length 5, i goes 0,
        // 2, 5 and the loop ends with two names. The test for a NUL at i ends the walk at once for
        // an empty list.
        for (DWORD i = 0; i < length && buffer[i] != L'\0'; i += static_cast<DWORD>(wcslen(&buffer[i])) + 1)
            names.emplace_back(&buffer[i]);
        return names;
    }
    // The number of keys in the printer's section of the per-user record (brackets of the name
    // stand as commas in a section name).
    std::size_t UserKeyCount() {
        // The lookup must use the converted name, as a closing bracket would end the section
        // header early: "x [2nd floor]" is looked up as "x ,2nd floor,".
        std::wstring section = printer.name();
        std::ranges::replace_if(
            section, [](wchar_t c) { return c == L'[' || c == L']'; }, L',');
        std::vector<wchar_t> buffer(1 << 16);
        const DWORD length = GetPrivateProfileSectionW(section.c_str(), buffer.data(),
                                                       static_cast<DWORD>(buffer.size()), ini.c_str());
        return Names(buffer, length).size();
    }
    // Lists the sections of the whole file, not just the printer's, so a record split over two
    // names shows up as a second entry.
    std::vector<std::wstring> UserSections() {
        std::vector<wchar_t> buffer(1 << 16);
        const DWORD length =
            GetPrivateProfileSectionNamesW(buffer.data(), static_cast<DWORD>(buffer.size()), ini.c_str());
        return Names(buffer, length);
    }
};

TEST_CASE("a query by a user who may not change the printer's data goes into the per-user record") {
    BidiFixture f;
    f.MakeReadOnly();
    SetServerClientModeServer(*f.context);
    SetBidiFunctions(*f.context, 0x25);
    REQUIRE(SaveUserBidiResults(*f.context));
    CHECK(f.UserKey(L"BidiFlag") == 1);
    CHECK(f.UserKey(L"BidiFunc") == 0x25);
    CHECK(f.UserKey(L"BidiExFlag") == 1);
    CHECK(f.UserKeyCount() > 3);  // the configuration items beside the three keys
    CHECK(HasUserBidiFlag(*f.context));
    CHECK(IsUserBidiFlagOn(*f.context));

    // Clears the bits in memory, so the 0x25 found after the load can only have come from the ini.
    SetBidiFunctions(*f.context, 0);
    CHECK(LoadUserBidiResults(*f.context));
    CHECK(GetBidiFunctions(*f.context) == 0x25);

    // A later caller who may change the printer's data keeps the results there only.
    f.MakeWritable();
    // The context still holds the 0x25 loaded above, and making the printer writable has just set
    // its flag to 0. The flag and bits found in printer data below are therefore the work of this
    // call.
    RecordBidiResults(*f.context);
    CHECK(GetItemValue(*f.context, Item::KLX_kdmBiDirect) != 0);
    CHECK(f.UserKey(L"BidiFlag") == 7);
    CHECK(f.UserKeyCount() == 0);
    CHECK(IsPrinterBidiFlagOn(f.context->printer));
    CHECK(ReadPrinterBidiFunctions(f.context->printer) == std::optional<std::uint8_t>{0x25});
}

TEST_CASE("a context of a user who may change the printer's data moves the per-user record there") {
    BidiFixture f;
    f.MakeReadOnly();
    SetServerClientModeServer(*f.context);
    SetBidiFunctions(*f.context, 0x31);
    REQUIRE(SaveUserBidiResults(*f.context));
    REQUIRE(f.UserKeyCount() > 3);

    // A user who still may not: the record is taken in and kept.
    SetBidiFunctions(*f.context, 0);
    CHECK(LoadDeviceSettingsAndBidi(*f.context));
    CHECK(GetBidiFunctions(*f.context) == 0x31);
    CHECK(f.UserKeyCount() > 3);

    f.MakeWritable();
    CHECK(LoadDeviceSettingsAndBidi(*f.context));
    CHECK(GetBidiFunctions(*f.context) == 0x31);
    CHECK(f.UserKeyCount() == 0);

    // A record whose items cannot be loaded is not deleted as if they had been.
    REQUIRE(WriteIniString(f.printer.name(), L"BidiFlag", L"1", f.ini));
    // The move above emptied the section, so BidiFlag now stands there without any configuration
    // items. The call still reports success, but the key has to survive.
    CHECK(LoadDeviceSettingsAndBidi(*f.context));
    CHECK(f.UserKey(L"BidiFlag") == 1);
}

TEST_CASE("a printer name with brackets keeps its whole per-user record in one section") {
    BidiFixture f{{.nameSuffix = L" [2nd floor]"}};
    f.MakeReadOnly();
    SetServerClientModeServer(*f.context);
    SetBidiFunctions(*f.context, 0x25);
    REQUIRE(SaveUserBidiResults(*f.context));
    // A single section means that the three keys and the configuration items were written under
    // the same converted name.
    CHECK(f.UserSections().size() == 1);
    CHECK(f.UserKeyCount() > 3);
    CHECK(IsUserBidiFlagOn(*f.context));

    SetBidiFunctions(*f.context, 0);
    f.MakeWritable();
    CHECK(LoadDeviceSettingsAndBidi(*f.context));
    CHECK(GetBidiFunctions(*f.context) == 0x25);
    // Stricter than a key count of 0, which an empty section header left in the file would also
    // satisfy.
    CHECK(f.UserSections().empty());
}

TEST_CASE("on a printer connection the per-user tray-default flag is neither read nor written") {
    BidiFixture f;
    SetServerClientModeClient(*f.context);
    REQUIRE(WriteIniString(f.printer.name(), L"BidiExFlag", L"1", f.ini));
    f.SetPrinterBinary(L"BidiFlag", {0, 0, 0, 0});
    f.SetPrinterBinary(L"BidiExFlag", {0, 0, 0, 0});
    // The two stores disagree, 1 in the ini and 0 in printer data, so a clear answer shows that
    // printer data was read.
    CHECK_FALSE(GetBidiExFlag(*f.context));
    SetBidiExFlag(*f.context);
    CHECK(GetBidiExFlag(*f.context));
    CHECK(f.UserKey(L"BidiExFlag") == 1);
}

TEST_CASE("the tray-default flag is read from the store that holds the record") {
    struct Case {
        const char* name;
        const wchar_t* userKey;  // null: no key in the section
        // Becomes the lowest of the four bytes written, so 1 is stored as the little-endian number
        // 1.
        BYTE printerBit;
        bool writable;
        bool taken;
    };
    // In the first two rows the stores contradict each other and the user's key wins. In the last
    // row both are clear, yet the flag reads as set because the caller could not record it.
    const Case cases[] = {
        {"the user's key clear", L"0", 1, true, false},
        {"the user's key set", L"1", 0, true, true},
        {"printer data clear", nullptr, 0, true, false},
        {"printer data set", nullptr, 1, true, true},
        {"a clear flag for a user who cannot record it", L"0", 0, false, true},
    };
    BidiFixture f;
    SetServerClientModeServer(*f.context);
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // One fixture serves all rows, so each pass sets both stores and the writability anew. A
        // null value deletes the key that an earlier row left.
        REQUIRE(WriteIniString(f.printer.name(), L"BidiExFlag", c.userKey, f.ini));
        f.SetPrinterBinary(L"BidiExFlag", {c.printerBit, 0, 0, 0});
        if (c.writable)
            f.MakeWritable();
        else
            f.MakeReadOnly();
        CHECK(GetBidiExFlag(*f.context) == c.taken);
    }

    // Setting the flag writes the user's key when there is one, else printer data.
    f.MakeWritable();
    REQUIRE(WriteIniString(f.printer.name(), L"BidiExFlag", L"0", f.ini));
    f.SetPrinterBinary(L"BidiExFlag", {0, 0, 0, 0});
    SetBidiExFlag(*f.context);
    CHECK(f.UserKey(L"BidiExFlag") == 1);
    std::array<std::byte, 4> flag{};
    REQUIRE(GetPrinterDataValue(f.context->printer, flag, L"BidiExFlag"));
    // Printer data stays 0 while the user's key turned to 1, so just one store was written. Once
    // the key is deleted below, the same call must reach printer data instead.
    CHECK(flag[0] == std::byte{0});
    REQUIRE(WriteIniString(f.printer.name(), L"BidiExFlag", nullptr, f.ini));
    SetBidiExFlag(*f.context);
    REQUIRE(GetPrinterDataValue(f.context->printer, flag, L"BidiExFlag"));
    CHECK(flag[0] == std::byte{1});
}

TEST_CASE("the derived default trays are taken only while the tray-default flag is clear") {
    struct Copy {
        ItemId from;
        ItemId to;
    };
    const Copy copies[] = {
        {Item::kdmCoverDefTray, Item::kdmCoverInputTray},
        {Item::kdmCoverDefTray, Item::kdmBackCoverInputTray},
        {Item::kdmMPDefTray, Item::kdmMPInputTray},
        {Item::kdmReverseCoverDefTray, Item::kdmReverseCoverInputTray},
        {Item::kdmChapterDefTray1, Item::wdmChapterTray},
    };
    // Lies outside the tray numbers 1 to 6 used here, so it can only mean that the key is missing.
    constexpr INT kNoKey = 7777;
    BidiFixture f;
    SetServerClientModeServer(*f.context);
    // A clear flag reads as set for a caller who cannot change printer data, so the pass with flag
    // 0 needs a writable printer.
    f.MakeWritable();
    const std::wstring& settingsIni = GetSettingsIniPath(*f.context);
    const wchar_t* chapterKey = GetItemKeyName(*f.context, Item::wdmChapterTray);
    REQUIRE(chapterKey != nullptr);
    REQUIRE(WriteIniString(f.printer.name(), chapterKey, nullptr, settingsIni));
    // The order matters: the pass with flag 0 writes the chapter key to the settings ini, and the
    // pass with flag 1 expects that key to be absent.
    for (const BYTE flag : {BYTE{1}, BYTE{0}}) {
        CAPTURE(int{flag});
        f.SetPrinterBinary(L"BidiExFlag", {flag, 0, 0, 0});
        std::uint32_t tray = 2;
        for (const Copy& copy : copies) {
            // The cover default is the source of the first two rows, so its 2 is overwritten by 3
            // and both cover targets expect 3. The other sources get 4, 5 and 6. The expected
            // value is read back from the source item for this reason, not taken from the counter.
            SetItemValue(*f.context, copy.from, tray++);
            // No source holds 1, so a target still at 1 was not copied to.
            SetItemValue(*f.context, copy.to, 1);
        }
        ApplyBidiTrayResults(*f.context);
        for (const Copy& copy : copies) {
            CAPTURE(copy.to);
            const std::uint32_t expected = flag != 0 ? 1 : GetItemValue(*f.context, copy.from);
            CHECK(GetItemValue(*f.context, copy.to) == expected);
        }
        // The chapter tray also goes into the printer's section of the settings ini.
        const UINT stored = ReadIniInt(f.printer.name(), chapterKey, kNoKey, settingsIni);
        CHECK(stored ==
              (flag != 0 ? static_cast<UINT>(kNoKey) : GetItemValue(*f.context, Item::wdmChapterTray)));
    }
}

TEST_CASE("the printer's function bits are read from one byte or from four, and no longer value") {
    BidiFixture f;
    f.SetPrinterBinary(L"BidiFunc", {0x13});
    CHECK(ReadPrinterBidiFunctions(f.context->printer) == std::optional<std::uint8_t>{0x13});
    // Of four bytes the lowest carries the bits, so this reads as 0x42.
    f.SetPrinterBinary(L"BidiFunc", {0x42, 0, 0, 0});
    CHECK(ReadPrinterBidiFunctions(f.context->printer) == std::optional<std::uint8_t>{0x42});
    // Five bytes must give no value at all rather than the first byte, 1.
    f.SetPrinterBinary(L"BidiFunc", {1, 2, 3, 4, 5});
    CHECK_FALSE(ReadPrinterBidiFunctions(f.context->printer).has_value());
}

TEST_CASE("a per-user record that cannot be loaded leaves the function bits as they were") {
    BidiFixture f;
    // A nonzero start value makes a load that resets the bits before failing visible.
    SetBidiFunctions(*f.context, 0x11);
    CHECK_FALSE(LoadUserBidiResults(*f.context));  // no file at all
    CHECK(GetBidiFunctions(*f.context) == 0x11);
}

// A page extension that answers the fallback question with the owner it was given plus one.
bool AnswerFallback(PrinterContext&, std::uint32_t event, void* argument, void*) {
    // The argument is cast according to the event, so other events have to be turned away before
    // the cast. Returning false leaves them unanswered.
    if (event != ExtensionEvent::BidiFallback)
        return false;
    auto* query = static_cast<BidiFallbackQuery*>(argument);
    query->answer = query->owner + 1;
    return true;
}
// The traits hold a span to this row and do not copy it, so it needs to outlive them.
constexpr PageExtensionRow kFallbackRow{.event = AnswerFallback};

TEST_CASE("the state a property sheet opens with") {
    const LibraryTraits traits{.pageExtensions = std::span(&kFallbackRow, 1)};
    // The traits have to be in place before the page extensions are loaded into the context.
    // Doctest runs the case from the top for each subcase, so each one starts with a new printer
    // and context.
    ScopedLibraryTraits scoped(traits);
    BidiFixture f;
    LoadPageExtensions(*f.context);
    SetServerClientModeServer(*f.context);
    const std::wstring& settingsIni = GetSettingsIniPath(*f.context);
    const std::wstring section(GetLanguageCode(*f.context));

    SUBCASE("printer data decides without a user's record") {
        f.SetPrinterBinary(L"BidiFlag", {1, 0, 0, 0});
        f.SetPrinterBinary(L"BidiFunc", {0x41});
        CHECK(RestoreBidiState(*f.context, 0));
        CHECK(GetItemValue(*f.context, Item::KLX_kdmBiDirect) == Value::KDMBIDIRECT_ON);
        CHECK(GetBidiFunctions(*f.context) == 0x41);

        f.SetPrinterBinary(L"BidiFlag", {0, 0, 0, 0});
        // Owner 4 gives 5, which shows that the owner reaches the extension. With owner 0 the
        // answer is 1, and the restore below reports true although the flag is clear.
        CHECK(AskModulesBidiFallback(*f.context, 4) == 5);
        CHECK(RestoreBidiState(*f.context, 0));  // the extension's answer 1
    }
    SUBCASE("the user's record decides where it exists") {
        f.SetPrinterBinary(L"BidiFlag", {1, 0, 0, 0});
        REQUIRE(WriteIniString(f.printer.name(), L"BidiFlag", L"0", f.ini));
        // Starts from a known off state. The printer's flag is 1, so the item staying off shows
        // that the user's 0 overruled it, while the true result comes from the extension.
        SetBidirectionalOff(*f.context);
        CHECK(RestoreBidiState(*f.context, 0));  // the fallback
        CHECK(GetItemValue(*f.context, Item::KLX_kdmBiDirect) == Value::KDMBIDIRECT_OFF);
        REQUIRE(WriteIniString(f.printer.name(), L"BidiFlag", L"1", f.ini));
        CHECK(RestoreBidiState(*f.context, 0));
        CHECK(GetItemValue(*f.context, Item::KLX_kdmBiDirect) == Value::KDMBIDIRECT_ON);
    }
    SUBCASE("switched off in the settings ini nothing changes") {
        REQUIRE(WriteIniString(section, L"bIsBIDISupportForKELM", L"0", settingsIni));
        f.SetPrinterBinary(L"BidiFlag", {1, 0, 0, 0});
        SetBidirectionalOff(*f.context);
        // True does not mean that the item is on here: it stays off even though the printer's flag
        // is 1.
        CHECK(RestoreBidiState(*f.context, 0));
        CHECK(GetItemValue(*f.context, Item::KLX_kdmBiDirect) == Value::KDMBIDIRECT_OFF);
    }
    SUBCASE("the interface library's form lets the flag decide and asks no page extension") {
        // A copy that still holds the extension row, so the extension could answer if it were
        // asked. It is declared before the scope object that uses it and so outlives it.
        LibraryTraits own = traits;
        own.bidiRestoreQueriesItself = true;
        ScopedLibraryTraits scopedOwn(own);
        f.SetPrinterBinary(L"BidiFlag", {1, 0, 0, 0});
        f.SetPrinterBinary(L"BidiFunc", {0x41});
        // With 0 in memory and 0x41 in printer data, the 0 found after the restore shows that this
        // form does not take in the function bits.
        SetBidiFunctions(*f.context, 0);
        CHECK(RestoreBidiState(*f.context, 0));
        CHECK(GetItemValue(*f.context, Item::KLX_kdmBiDirect) == Value::KDMBIDIRECT_ON);
        CHECK(GetBidiFunctions(*f.context) == 0);
        f.SetPrinterBinary(L"BidiFlag", {0, 0, 0, 0});
        // The extension would have answered 1 for owner 0, as in the first subcase, so false shows
        // that it was not asked.
        CHECK_FALSE(RestoreBidiState(*f.context, 0));
        CHECK(GetItemValue(*f.context, Item::KLX_kdmBiDirect) == Value::KDMBIDIRECT_OFF);
        // With the query flag the printer itself is asked; this one has no bidirectional attribute.
        CHECK_FALSE(RestoreBidiState(*f.context, 1));
    }
}

TEST_CASE("freeing the font tables empties them and leaves empty ones alone") {
    BidiFixture f;
    f.context->fonts.substitution.resize(2);
    f.context->fonts.deviceFonts.resize(3);
    f.context->fonts.optionFonts.resize(1);
    // A copy taken beforehand, compared at the end to show that freeing the tables leaves the
    // settings bytes alone.
    const std::vector<std::uint8_t> settings(f.context->settings->bytes.begin(),
                                             f.context->settings->bytes.end());
    FreeFontTableItems(*f.context);
    CHECK(f.context->fonts == FontTables{});
    // The second call runs on tables that are already empty and must change nothing.
    FreeFontTableItems(*f.context);
    CHECK(f.context->fonts == FontTables{});
    CHECK(std::equal(settings.begin(), settings.end(), f.context->settings->bytes.begin()));
}

TEST_CASE("the per-user record is made for every user, keeping what it holds") {
    BidiFixture f;
    // The fixture only works out the path. The file must not exist yet, so that the two bytes
    // found next are known to come from the call.
    REQUIRE(GetFileAttributesW(f.ini.c_str()) == INVALID_FILE_ATTRIBUTES);
    SecureBidiStateIni(*f.context);
    CHECK(ReadBytes(f.ini) == std::vector<std::uint8_t>{'\r', '\n'});
    REQUIRE(WriteIniString(f.printer.name(), L"BidiFlag", L"1", f.ini));
    const std::vector<std::uint8_t> kept = ReadBytes(f.ini);
    // The file now has content, and a second call must keep it byte for byte instead of starting
    // again with an empty line.
    SecureBidiStateIni(*f.context);
    CHECK(ReadBytes(f.ini) == kept);
}

}  // namespace
}  // namespace kelm::test
