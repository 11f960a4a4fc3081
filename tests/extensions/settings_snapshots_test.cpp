// The snapshot history: nested dialogs to any depth, restoring and dropping pops, the change
// marks, the page-request word, the font tables and the events of the page extensions.
#include <doctest/doctest.h>

#include <algorithm>
#include <vector>

#include "kelm/model_ids.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/extensions/settings_snapshots.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "option_db_builder.h"
#include "test_library_traits.h"

namespace kelm::test {
namespace {

constexpr int kDepth = 5;  // deeper than any fixed history of three

std::vector<std::uint32_t> events;
bool RecordEvent(PrinterContext&, std::uint32_t event, void*, void*) {
    events.push_back(event);
    return false;
}
const PageExtensionRow kRecorder[] = {{.event = RecordEvent}};

struct SnapshotFixture {
    SnapshotFixture() : scope(Traits()), context(MakeContextWith(nullptr)) {
        events.clear();
        LoadPageExtensions(context);
    }
    static const LibraryTraits& Traits() {
        static LibraryTraits traits;
        traits.pageExtensions = kRecorder;
        return traits;
    }
    bool AnyRowMarked() const {
        return std::ranges::any_of(context.itemStates, [](const ItemState& state) {
            return (state.flags & ItemStateFlag::ChangeMask) != 0;
        });
    }
    ScopedLibraryTraits scope;
    PrinterContext context;
};

FontSubstitutionRow RowNamed(wchar_t first) {
    FontSubstitutionRow row;
    row.faceName[0] = first;
    return row;
}

TEST_CASE_FIXTURE(SnapshotFixture, "each restoring pop gives back the state of its own push, at any depth") {
    for (int copies = 1; copies <= kDepth; ++copies) {
        SetItemValue(context, Item::dmCopies, copies);
        PostPageRequest(context, static_cast<std::uint32_t>(copies));
        context.fonts.substitution = {RowNamed(static_cast<wchar_t>(L'A' + copies))};
        PushSettingsSnapshot(context);
    }
    SetItemValue(context, Item::dmCopies, 99);
    CHECK(context.work.snapshots.size() == kDepth);

    for (int copies = kDepth; copies >= 1; --copies) {
        CAPTURE(copies);
        PopSettingsSnapshot(context, true);
        CHECK(GetItemValue(context, Item::dmCopies) == static_cast<std::uint32_t>(copies));
        CHECK(GetPageRequests(context) == static_cast<std::uint32_t>(copies));
        REQUIRE(context.fonts.substitution.size() == 1);
        CHECK(context.fonts.substitution[0].faceName[0] == L'A' + copies);
    }
    CHECK(context.work.snapshots.empty());
    std::vector<std::uint32_t> expected(kDepth, PageEvent::SnapshotPushed);
    expected.insert(expected.end(), kDepth, PageEvent::SnapshotRestored);
    CHECK(events == expected);

    // An unpaired pop finds nothing to restore and changes nothing.
    SetItemValue(context, Item::dmCopies, 7);
    events.clear();
    PopSettingsSnapshot(context, true);
    CHECK(GetItemValue(context, Item::dmCopies) == 7);
    CHECK(events.empty());
}

TEST_CASE_FIXTURE(SnapshotFixture,
                  "a restoring pop clears every change mark, also those made before the push") {
    SetItemValue(context, Item::dmScale, 50);
    PushSettingsSnapshot(context);
    SetItemValue(context, Item::dmCopies, 3);
    REQUIRE(context.work.settingsChanged);
    PopSettingsSnapshot(context, true);
    CHECK_FALSE(AnyRowMarked());
    CHECK_FALSE(context.work.settingsChanged);
    CHECK(GetItemValue(context, Item::dmScale) == 50);
    CHECK(GetItemValue(context, Item::dmCopies) == 0);
}

TEST_CASE_FIXTURE(SnapshotFixture,
                  "a pop without restore keeps the settings and gives up the stashed font table") {
    PushSettingsSnapshot(context);
    SetItemValue(context, Item::dmCopies, 3);
    context.work.stashedFontTable = std::vector<FontSubstitutionRow>{RowNamed(L'S')};
    context.fonts.substitution = {RowNamed(L'N')};
    PopSettingsSnapshot(context, false);
    CHECK(GetItemValue(context, Item::dmCopies) == 3);
    CHECK(context.fonts.substitution[0].faceName[0] == L'N');
    CHECK(AnyRowMarked());
    CHECK_FALSE(context.work.stashedFontTable.has_value());
    CHECK(context.work.snapshots.empty());
    CHECK(events == std::vector<std::uint32_t>{PageEvent::SnapshotPushed});

    PushSettingsSnapshot(context);
    context.work.stashedFontTable = std::vector<FontSubstitutionRow>{RowNamed(L'N')};
    context.fonts.substitution = {RowNamed(L'R')};
    PopSettingsSnapshot(context, true);
    CHECK(context.fonts.substitution[0].faceName[0] == L'N');
    CHECK_FALSE(context.work.stashedFontTable.has_value());
}

TEST_CASE_FIXTURE(SnapshotFixture,
                  "the table stashed for an outer dialog outlives the Cancel of an inner one") {
    context.fonts.substitution = {RowNamed(L'P')};
    PushSettingsSnapshot(context);
    context.work.stashedFontTable = context.fonts.substitution;
    context.fonts.substitution = {RowNamed(L'N')};
    PushSettingsSnapshot(context);

    PopSettingsSnapshot(context, true);
    CHECK(context.fonts.substitution[0].faceName[0] == L'N');
    REQUIRE(context.work.stashedFontTable.has_value());
    CHECK((*context.work.stashedFontTable)[0].faceName[0] == L'P');

    PopSettingsSnapshot(context, true);
    CHECK(context.fonts.substitution[0].faceName[0] == L'P');
    CHECK_FALSE(context.work.stashedFontTable.has_value());
}

TEST_CASE("a context without settings keeps no snapshots") {
    PrinterContext context;
    PrepareContextTables(context, 4, OpenMode::PropertySheets);
    PushSettingsSnapshot(context);
    CHECK(context.work.snapshots.empty());
    PopSettingsSnapshot(context, true);
}

}  // namespace
}  // namespace kelm::test
