// The designated pages' items: the items the module keeps, the default trays by tray class, the
// description's corrections of the entries, the list's limits and device settings, and the media
// types of the special pages.
#include <doctest/doctest.h>

#include <algorithm>
#include <vector>

#include "chapter_fixture.h"
#include "kelm/page_extensions.h"
#include "option_db_builder.h"
#include "settings/designated_pages/designated_pages.h"
#include "settings/paper/option_actions.h"

namespace kelm::test {
namespace {

constexpr SymbolId kTrayOption = 60001;
constexpr SymbolId kPrintOption = 60002;

TEST_CASE("the module keeps items 833 to 845") {
    // The probes sit at the ends of the range: wdmChapterTrayMax must fall outside, wdmChapterNum
    // and wdmChapterUseTray7 inside, and the id after the latter outside again.
    CHECK_FALSE(IsChapterItem(Item::wdmChapterTrayMax));
    CHECK(IsChapterItem(Item::wdmChapterNum));
    CHECK(IsChapterItem(Item::wdmChapterTray));
    CHECK(IsChapterItem(Item::wdmChapterUseTray7));
    CHECK_FALSE(IsChapterItem(Item::wdmChapterUseTray7 + 1));
}

TEST_CASE("a tray's class flags serve the default trays of their classes") {
    struct Case {
        std::uint32_t flags, kind;
        bool serves;
    };
    // Kind 1 answers to 0x20, kind 2 to 0x40 and kind 3 to 0x80, so 0x60, which is 0x40 and 0x20,
    // does not serve kind 3. Kind 0 takes 0x20 or 0x80 but not 0x1f, which has none of the three
    // bits. Kind 4 is refused even with all three set, as 0xe0.
    for (const Case& c : {Case{0x20, 0, true}, Case{0x80, 0, true}, Case{0x1f, 0, false}, Case{0x20, 1, true},
                          Case{0x40, 1, false}, Case{0x40, 2, true}, Case{0x80, 3, true},
                          Case{0xe0, 4, false}, Case{0x60, 3, false}}) {
        CAPTURE(c.flags);
        CAPTURE(c.kind);
        CHECK(MatchChapterTrayKind(c.flags, c.kind) == c.serves);
    }
}

TEST_CASE("the first class flag of a tray chooses the default tray it sets and the function bit") {
    struct Case {
        std::uint32_t flags;
        ItemId item;  // 0: none set
        std::uint8_t bit;
    };
    // The lowest of the three class bits decides: 0x60 holds 0x20 and 0x40 and sets only the first
    // default tray, 0xc0 holds 0x40 and 0x80 and sets only the second. 0x1f has no class bit and
    // sets nothing.
    for (const Case& c :
         {Case{0x60, Item::kdmChapterDefTray1, 0x04}, Case{0xc0, Item::kdmChapterDefTray2, 0x08},
          Case{0x80, Item::kdmChapterDefTray3, 0x10}, Case{0x1f, 0, 0}}) {
        CAPTURE(c.flags);
        ChapterContext chapters;
        // The mask starts with a bit of its own to show that the call adds its bit and keeps the
        // others: flags of 0x60 turn 0x01 into 0x05.
        std::uint8_t mask = 0x01;
        SetChapterDefaultTray(chapters.context, c.flags, 261, mask);
        CHECK(mask == (0x01 | c.bit));
        for (ItemId item : {Item::kdmChapterDefTray1, Item::kdmChapterDefTray2, Item::kdmChapterDefTray3})
            CHECK(GetItemValue(chapters.context, item) == (item == c.item ? 261u : 0u));
    }
}

TEST_CASE("a media type of a special page goes to the other special pages") {
    ChapterContext chapters;
    // An input tray is no media type, so its 3 must survive the copy.
    SetItemValue(chapters.context, Item::kdmReverseCoverInputTray, 3);
    SetItemValue(chapters.context, Item::kdmChapterMediaType, 0xfffe);
    CopyMediaTypeToSiblings(chapters.context, Item::kdmChapterMediaType);
    // Read as a signed 16-bit number 0xfffe is -2, so the check holds whether an item comes back
    // as 0xfffe or as 0xfffffffe.
    for (ItemId item : {Item::kdmCoverMediaType, Item::kdmBackCoverMediaType, Item::kdmMPInputMediaType,
                        Item::kdmChapterMediaType, Item::kdmReverseCoverMediaType})
        CHECK(static_cast<std::int16_t>(GetItemValue(chapters.context, item)) == -2);
    CHECK(GetItemValue(chapters.context, Item::kdmReverseCoverInputTray) == 3);
}

constexpr std::uint16_t kTray1 = 1;  // stored wdmChapterTray values
constexpr std::uint16_t kTray2 = 3;
constexpr std::uint16_t kTray7 = 263;
constexpr std::uint8_t kPrintOn = 1;  // stored wdmChapterPrint values
constexpr std::uint8_t kPrintDuplex = 2;

// Tray 7 is no longer allowed and becomes tray 1; duplex printing becomes one-sided.
struct CorrectingRules {
    OptionDbBuilder builder;
    CorrectingRules() {
        Correct(kTrayOption, Item::wdmChapterTray, Value::IDS_OPTION_TRAY7, Value::IDS_SOURCE_TRAY1);
        Correct(kPrintOption, Item::wdmChapterPrint, Value::IDS_CHAPTER_PRINT_DUPLEX,
                Value::IDS_CHAPTER_PRINT_ON);
    }
    // Builds a rule that replaces one value of an item with another. The condition and the actions
    // come first because the transact takes their indexes, and the rule takes the transact's. The
    // arguments are value ids, while the entries hold stored values, such as 263 for tray 7.
    void Correct(SymbolId option, ItemId item, std::uint16_t from, std::uint16_t to) {
        builder.AddList(option, item, {from, to});
        const std::int32_t condition = builder.AddCondition(ItemEquals(item, from));
        const std::int32_t actions = builder.AddActions({{item, ActionTarget::Item, to}});
        builder.AddRule({.option = option, .actions = builder.AddTransacts({{condition, actions}})});
    }
};

TEST_CASE("the description's rules correct each entry's tray and printing, and the trays in use follow") {
    CorrectingRules rules;
    ChapterContext chapters;
    // The context only points to the rules' database, so the rules are declared first and
    // destroyed last.
    chapters.context.options = &rules.builder.database();
    // Three of four entries are in use, so entries[3] lies beyond the count and must keep even the
    // values that the rules would correct.
    chapters.SetList(4, 3);
    const std::span<DesignatedPageEntry> entries = GetDesignatedPages(chapters.context);
    entries[0] = {2, kTray7, 0, kPrintDuplex};
    entries[1] = {4, kTray2, 1, kPrintOn};
    entries[2] = {6, kTray7, 0, 0};
    entries[3] = {8, kTray7, 0, kPrintDuplex};  // not in use
    SetItemValue(chapters.context, Item::wdmChapterUseTray1, kTray2);
    SetItemValue(chapters.context, Item::wdmChapterUseTray2, kTray7);
    SetItemValue(chapters.context, Item::wdmChapterUseTray5, kTray7);
    // These two items hold values of their own, and the print value is one that the rules would
    // change. Both must read the same after the entries have been corrected.
    SetItemValue(chapters.context, Item::wdmChapterTray, kTray2);
    SetItemValue(chapters.context, Item::wdmChapterPrint, kPrintDuplex);

    RevalidateChapterEntries(chapters.context);
    CHECK(entries[0].tray == kTray1);
    CHECK(entries[0].print == kPrintOn);
    CHECK(entries[1].tray == kTray2);
    CHECK(entries[1].print == kPrintOn);
    CHECK(entries[2].tray == kTray1);
    CHECK(entries[2].print == 0);
    CHECK(entries[3].tray == kTray7);
    CHECK(entries[3].print == kPrintDuplex);
    CHECK(GetItemValue(chapters.context, Item::wdmChapterUseTray1) == kTray2);
    // The first tray in use that held tray 7 follows entry 0, the next one entry 2.
    CHECK(GetItemValue(chapters.context, Item::wdmChapterUseTray2) == kTray1);
    CHECK(GetItemValue(chapters.context, Item::wdmChapterUseTray5) == kTray1);
    CHECK(GetItemValue(chapters.context, Item::wdmChapterTray) == kTray2);
    CHECK(GetItemValue(chapters.context, Item::wdmChapterPrint) == kPrintDuplex);
}

// The recorder is a plain function without captures, so its list lives outside the test and is
// cleared before each count.
std::vector<std::uint32_t> events;
bool RecordEvents(PrinterContext&, std::uint32_t event, void*, void*) {
    events.push_back(event);
    return false;
}

TEST_CASE("the list's limits and device settings are loaded once a context") {
    ChapterContext chapters;
    WriteIniString(kChapterPrinter, L"ChapterMax", L"12", chapters.iniPath);
    WriteIniString(kChapterPrinter, L"ChapterTrayMax", L"3", chapters.iniPath);
    WriteIniString(kChapterPrinter, L"wdmChapterNum", L"2", chapters.iniPath);
    chapters.context.work.pageExtensions = {{PageExtensionRow{.event = &RecordEvents}, {}}};

    events.clear();
    LoadChapterSettingsOnce(chapters.context);
    CHECK(GetItemValue(chapters.context, Item::wdmChapterMax) == 12);
    CHECK(GetItemValue(chapters.context, Item::wdmChapterTrayMax) == 3);
    CHECK(GetItemValue(chapters.context, Item::wdmChapterNum) == 2);
    CHECK(std::ranges::count(events, PaperEvent::SettingsReplaced) == 1);

    // The new limit in the file shows that the second call does not load it: the item stays at 12
    // and no event is sent.
    WriteIniString(kChapterPrinter, L"ChapterMax", L"20", chapters.iniPath);
    events.clear();
    CHECK(LoadChapterSettingsOnce(chapters.context));
    CHECK(GetItemValue(chapters.context, Item::wdmChapterMax) == 12);
    CHECK(events.empty());

    // A direct call reads the limits again even after the one load, so the 20 arrives now.
    LoadChapterLimits(chapters.context);
    CHECK(GetItemValue(chapters.context, Item::wdmChapterMax) == 20);
}

}  // namespace
}  // namespace kelm::test
