// A context's copy of the page-extension table and the command and event loops over it.
#include <doctest/doctest.h>

#include <algorithm>
#include <vector>

#include "kelm/model_ids.h"
#include "model/extensions/item_table_copy.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/item_access.h"
#include "option_db_builder.h"
#include "test_library_traits.h"

namespace kelm::test {
namespace {

constexpr std::uint32_t kBlockSize = 4;
constexpr std::uint16_t kCommand = 114;
constexpr std::uint32_t kEvent = 26;

struct Call {
    int row;
    std::uint32_t what;  // command code or event number
    void* privateData;
};
std::vector<Call> calls;

template <int Row, bool Stop>
bool OnCommand(PrinterContext&, std::uint16_t command, void* privateData) {
    calls.push_back({Row, command, privateData});
    return Stop;
}
template <int Row, bool Stop>
bool OnEvent(PrinterContext&, std::uint32_t event, void*, void* privateData) {
    calls.push_back({Row, event, privateData});
    return Stop;
}

// Row 1 has no callbacks; row 2 stops commands; row 3 is never reached by a command.
const PageExtensionRow kRows[] = {
    {.privateDataSize = 0, .command = OnCommand<0, false>, .event = OnEvent<0, false>},
    {.privateDataSize = kBlockSize},
    {.privateDataSize = kBlockSize, .command = OnCommand<2, true>, .event = OnEvent<2, false>},
    {.privateDataSize = 0, .command = OnCommand<3, false>, .event = OnEvent<3, true>},
};

struct ExtensionsFixture {
    ExtensionsFixture() : scope(Traits()), context(MakeContextWith(nullptr)) {
        calls.clear();
        LoadPageExtensions(context);
    }
    static const LibraryTraits& Traits() {
        static LibraryTraits traits;
        traits.pageExtensions = kRows;
        return traits;
    }
    ScopedLibraryTraits scope;
    PrinterContext context;
};

TEST_CASE_FIXTURE(ExtensionsFixture, "every row is copied with zero-filled private data of its own") {
    const auto& copies = context.work.pageExtensions;
    REQUIRE(copies.size() == std::size(kRows));
    CHECK(copies[0].privateData.empty());
    CHECK(copies[2].privateData == std::vector<std::uint8_t>(kBlockSize, 0));
    CHECK(GetPageExtensionTable().size() == std::size(kRows));

    PrinterContext other = MakeContextWith(nullptr);
    LoadPageExtensions(other);
    CHECK(other.work.pageExtensions[2].privateData.data() != copies[2].privateData.data());
    UnloadPageExtensions(other);
    CHECK(other.work.pageExtensions.empty());
}

TEST_CASE_FIXTURE(ExtensionsFixture, "a command goes to the rows in order until one answers true") {
    DispatchPageCommand(context, kCommand);
    REQUIRE(calls.size() == 2);
    CHECK(calls[0].row == 0);
    CHECK(calls[0].what == kCommand);
    CHECK(calls[0].privateData == nullptr);
    CHECK(calls[1].row == 2);
    CHECK(calls[1].privateData == context.work.pageExtensions[2].privateData.data());
}

TEST_CASE_FIXTURE(ExtensionsFixture,
                  "events reach the rows until one stops them; events 1 and 2 reach none") {
    BroadcastPageEvent(context, kEvent);
    REQUIRE(calls.size() == 3);
    CHECK(calls[2].row == 3);
    calls.clear();
    BroadcastPageEvent(context, PageEvent::FirstReserved);
    BroadcastPageEvent(context, PageEvent::LastReserved);
    CHECK(calls.empty());
    UnloadPageExtensions(context);
    DispatchPageCommand(context, kCommand);
    CHECK(calls.empty());
}

TEST_CASE("the item table copy puts the change marks back; a null copy is passed over") {
    PrinterContext context = MakeContextWith(nullptr);
    SetItemValue(context, Item::dmCopies, 2);
    const ItemTableCopy copy = CopyItemTable(context);
    SetItemValue(context, Item::dmScale, 50);
    const std::vector<ItemState> changed = context.itemStates;

    RestoreItemTable(context, nullptr);
    CHECK(context.itemStates.size() == changed.size());
    CHECK(std::ranges::equal(context.itemStates, changed, {}, &ItemState::flags, &ItemState::flags));

    RestoreItemTable(context, &copy);
    CHECK(std::ranges::equal(context.itemStates, copy.states, {}, &ItemState::flags, &ItemState::flags));
    CHECK(GetItemValue(context, Item::dmScale) == 50);  // the values stay
}

}  // namespace
}  // namespace kelm::test
