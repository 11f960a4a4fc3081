// The colour-profile row without its dialogs, and the interface library's colour-profile query
// and built-in support masks.
#include <doctest/doctest.h>

#include <array>
#include <string>

#include "api/colour_profile_query.h"
#include "extensions_fixture.h"
#include "kelm/model_ids.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "platform/ini.h"
#include "settings/colour_profiles/colour_profiles.h"
#include "settings/extensions/extension_events.h"
#include "settings/resources/display_language.h"
#include "settings/resources/resource_libraries.h"
#include "status/support_masks.h"

namespace kelm::test {
namespace {

// Bounds both the ini reads and the item texts, so the names and paths used here have to stay
// shorter than 64 characters, terminator included.
constexpr std::size_t kNameChars = 64;

// Each test starts from two stored profiles out of at most 16. The member language is declared
// below the constructor but is still initialised before its body runs, from the context that the
// base has already prepared, so SetLimits can use it as the section name.
struct ProfileFixture : WindowlessContext {
    ProfileFixture() {
        SetLimits(2, 16);
        StoreProfile(0, L"Office colours");
        StoreProfile(1, L"Photographs");
    }
    std::wstring language{GetLanguageSectionName(context)};

    void SetLimits(int count, int maximum) {
        WriteIniString(language, L"CmmCount", std::to_wstring(count).c_str(), iniPath);
        WriteIniString(language, L"CmmMax", std::to_wstring(maximum).c_str(), iniPath);
    }
    // The index counts from zero and picks the section, so index 0 with "Office colours" also
    // stores C:\profiles\Office colours.icc as the path. CmmCount is not touched, so a caller that
    // adds an entry sets the count apart with SetLimits.
    void StoreProfile(int index, const wchar_t* name) {
        WriteIniString(FormatProfileSection(context, index), L"kdmColorMatchingMode", name, iniPath);
        const std::wstring path = std::wstring(L"C:\\profiles\\") + name + L".icc";
        WriteIniString(FormatProfileSection(context, index), L"wdmColorProfilePath", path.c_str(), iniPath);
    }
    // The -1 tells a missing key from a stored count of 0.
    int Count() { return static_cast<int>(ReadIniInt(language, L"CmmCount", -1, iniPath)); }
    // The "-" comes back for a missing key, which keeps it apart from a key that is there with an
    // empty value.
    std::wstring Key(int index, const wchar_t* key) {
        return ReadIniString(FormatProfileSection(context, index), key, L"-", kNameChars, iniPath);
    }
    bool HasEntry(int index) { return Key(index, L"kdmColorMatchingMode") != L"-"; }
    // The profile being edited, in the items of the add-profile dialog's edits.
    void Edit(const wchar_t* name, const wchar_t* path) {
        SetRowString(context, FindItemRow(context, Item::wdmCmmProfileName), name);
        SetRowString(context, FindItemRow(context, Item::wdmCmmProfilePath), path);
    }
    std::wstring Edited(ItemId item) {
        std::array<wchar_t, kNameChars> text{};
        GetRowString(context, FindItemRow(context, item), text);
        return text.data();
    }
};

TEST_CASE_FIXTURE(ProfileFixture,
                  "adding a profile stores the edited one as the last entry until the list is full") {
    // The name edit of the add-profile dialog edits the item that its symbol names.
    REQUIRE(FindProfileNameRow(context) == FindItemRowBySymbol(context, Symbol::KLX_IDC_CMM_EDIT_NAME));
    // Both commands have to add a profile in the same way, so the second pass repeats the first
    // from the same limits of 2 and 16.
    for (const std::uint16_t command : {std::uint16_t{111}, std::uint16_t{123}}) {
        CAPTURE(command);
        SetLimits(2, 16);
        Edit(L"Posters", L"C:\\posters.kcm");
        DispatchPageCommand(context, command);
        // The new entry takes the old count as its index: with two profiles stored it becomes
        // entry 2, and the count goes to 3.
        CHECK(Count() == 3);
        CHECK(Key(2, L"kdmColorMatchingMode") == L"Posters");
        CHECK(Key(2, L"wdmColorProfilePath") == L"C:\\posters.kcm");

        // Only the count is raised to the maximum, the entries 3 to 15 are never written. The
        // command must go by the count, leave it at 16 and write no entry 16.
        SetLimits(16, 16);
        DispatchPageCommand(context, command);
        CHECK(Count() == 16);
        CHECK_FALSE(HasEntry(16));
        // Takes away the entry that this pass added. Otherwise the second command would find
        // "Posters" in place and its checks would pass without it having stored anything.
        WriteIniString(FormatProfileSection(context, 2), nullptr, nullptr, iniPath);
    }
}

TEST_CASE_FIXTURE(ProfileFixture,
                  "the selected or a named profile is saved, loaded and deleted through the items") {
    // Item values count the profiles from 200, so 201 selects entry 1. Command 122 must overwrite
    // that entry and not the first one.
    SetItemValue(context, Item::kdmColorMatchingMode, 201);
    Edit(L"Renamed", L"C:\\renamed.kcm");
    DispatchPageCommand(context, 122);
    CHECK(Key(1, L"kdmColorMatchingMode") == L"Renamed");
    CHECK(Key(1, L"wdmColorProfilePath") == L"C:\\renamed.kcm");

    // The matching mode still says 201 while the line item says 200. That entry 0 is loaded by
    // command 116 and saved by command 120 shows that both go by the line item.
    SetItemValue(context, Item::wdmColorMatchingLine, 200);
    DispatchPageCommand(context, 116);
    CHECK(Edited(Item::wdmCmmProfileName) == L"Office colours");
    CHECK(Edited(Item::wdmCmmProfilePath) == L"C:\\profiles\\Office colours.icc");
    Edit(L"Lines", L"C:\\lines.kcm");
    DispatchPageCommand(context, 120);
    CHECK(Key(0, L"kdmColorMatchingMode") == L"Lines");

    // Command 115 goes by the text item. With a value that selects nothing it has to empty both
    // edits, which still hold "Lines" and its path from the step before.
    SetItemValue(context, Item::wdmColorMatchingText, 7);  // names no profile
    DispatchPageCommand(context, 115);
    CHECK(Edited(Item::wdmCmmProfileName).empty());
    CHECK(Edited(Item::wdmCmmProfilePath).empty());

    // Deleting entry 0 closes the gap: the profile that was entry 1 moves down to 0 and the count
    // drops from 2 to 1. The name expected there is the one command 122 stored above, so these
    // steps depend on their order.
    SetItemValue(context, Item::kdmColorMatchingMode, 200);
    DispatchPageCommand(context, 112);
    CHECK(Count() == 1);
    CHECK(Key(0, L"kdmColorMatchingMode") == L"Renamed");
}

TEST_CASE_FIXTURE(ProfileFixture,
                  "the query counts the stored profiles and names one, profile 0 past the list") {
    // Query 0 takes no input. It returns 1 for an answered query and leaves the number of stored
    // profiles in the number field.
    ColorProfileQuery count;
    CHECK(QueryColorProfiles(context, 0, count) == 1);
    CHECK(count.number == 2);

    struct Case {
        std::uint32_t number;
        const wchar_t* name;
    };
    // With two profiles, 0 and 1 are the valid numbers. 2 is the first one past the list, and
    // 0xffffffff would turn into -1 in a signed comparison and slip below the count; both have to
    // fall back to profile 0.
    const Case cases[] = {
        {1, L"Photographs"}, {0, L"Office colours"}, {2, L"Office colours"}, {0xffffffff, L"Office colours"}};
    for (const Case& c : cases) {
        CAPTURE(c.number);
        // The buffer starts with "?" so that a query which returns 1 without writing a name fails
        // the comparison.
        std::array<wchar_t, kNameChars> name{L'?'};
        ColorProfileQuery query{c.number, name};
        CHECK(QueryColorProfiles(context, 1, query) == 1);
        CHECK(std::wstring(name.data()) == c.name);
    }
    // A query kind other than 0 and 1 is refused with 0.
    ColorProfileQuery other;
    CHECK(QueryColorProfiles(context, 2, other) == 0);
}

TEST_CASE_FIXTURE(ProfileFixture, "the value texts of stored profiles carry their names") {
    std::array<wchar_t, kNameChars> text{L'?'};
    // The value identifiers count from one and the stored entries from zero, so IDS_COLORPROFILE2
    // stands for entry 1, "Photographs".
    ValueTextRequest profile{Value::IDS_COLORPROFILE2, text};
    BroadcastPageEvent(context, kValueTextEvent, &profile);
    CHECK(std::wstring(text.data()) == L"Photographs");

    // The identifier just past the sixteenth profile belongs to no entry, so the row must leave
    // the caller's buffer as it was. The "?" is put back first because the previous request
    // overwrote it.
    text = {L'?'};
    ValueTextRequest other{Value::IDS_COLORPROFILE16 + 1, text};
    BroadcastPageEvent(context, kValueTextEvent, &other);
    CHECK(std::wstring(text.data()) == L"?");
}

TEST_CASE_FIXTURE(ProfileFixture,
                  "a migrated settings ini takes the profile limits and, unless it keeps it, the count") {
    // The source ini has a maximum and a default but no CmmCount, so a count of 6 in the target
    // can only have come from CmmDefault.
    const std::wstring source = folder.File(L"install.ini");
    WriteIniString(language, L"CmmMax", L"20", source);
    WriteIniString(language, L"CmmDefault", L"6", source);
    struct Case {
        std::uint32_t keepCount;
        const wchar_t* targetCount;  // null: no key
        const wchar_t* count;
    };
    // A stored 9 survives when the count is kept and becomes 6 when it is not. Without the key
    // there is nothing to keep, so the default 6 is written even then. An empty value counts as
    // present and stays empty, so the test for presence cannot be one for a number.
    const Case cases[] = {{1, L"9", L"9"}, {0, L"9", L"6"}, {1, nullptr, L"6"}, {1, L"", L""}};
    for (const Case& c : cases) {
        CAPTURE(c.keepCount);
        CAPTURE(c.targetCount != nullptr);
        // Each case sets the key anew, since the migration before it may have written one; null
        // leaves the target without it.
        WriteIniString(language, L"CmmCount", c.targetCount, iniPath);
        SettingsIniMigration migration{source, iniPath, c.keepCount};
        BroadcastPageEvent(context, ExtensionEvent::SettingsIniMigrated, &migration);
        CHECK(ReadIniInt(language, L"CmmMax", 0, iniPath) == 20);
        CHECK(ReadIniInt(language, L"CmmDefault", 0, iniPath) == 6);
        // Read as text because a number could not tell the empty value of the last case from a
        // stored 0.
        CHECK(ReadIniString(language, L"CmmCount", L"-", kNameChars, iniPath) == c.count);
    }
}

// Identifiers count from one, the highest bit of a byte first: 1 is bit 0x80 of byte 0, and 10 is
// bit 0x40 of byte 1, since 9 / 8 is 1 and 9 % 8 is 1. An id of 0 must not be passed, as the
// unsigned subtraction would wrap and index far outside the mask.
bool HasIdentifier(const SupportMask& mask, unsigned id) {
    return (mask[(id - 1) / 8] & (0x80 >> ((id - 1) % 8))) != 0;
}

TEST_CASE("the built-in masks hold the supported capability and status identifiers") {
    const SupportMask& capabilities = BuiltInSupportMasks(0);
    const SupportMask& status = BuiltInSupportMasks(1);
    // Compares addresses: an index such as 7 has to yield the very status mask that index 1 does.
    CHECK(&BuiltInSupportMasks(7) == &status);
    CHECK(capabilities[0] == 0xff);
    // These are the edges of the supported ranges, and the next loop takes the identifiers just
    // outside them: 57 is held but 58 and 59 are not, and 60 is held again. A mask shifted by one
    // bit therefore fails.
    for (const unsigned id : {1u, 57u, 60u, 67u, 69u, 79u, 257u, 272u, 274u, 282u})
        CHECK_MESSAGE(HasIdentifier(capabilities, id), id);
    for (const unsigned id : {58u, 59u, 68u, 80u, 256u, 273u, 283u, 512u})
        CHECK_MESSAGE(!HasIdentifier(capabilities, id), id);
    for (const unsigned id : {1u, 36u, 38u, 43u, 45u, 51u, 257u, 262u, 264u, 269u})
        CHECK_MESSAGE(HasIdentifier(status, id), id);
    // The gaps of the status mask: 37 lies between the held 36 and 38, 44 between 43 and 45, and
    // 263 between 262 and 264.
    for (const unsigned id : {37u, 44u, 52u, 256u, 263u, 270u})
        CHECK_MESSAGE(!HasIdentifier(status, id), id);
}

}  // namespace
}  // namespace kelm::test
