// The collation pair of the public DEVMODE. The model collates in the printer itself, with or
// without a finisher, so collation is always available here.
#include <doctest/doctest.h>

#include <string>

#include "merge_fixture.h"
#include "model/items/item_access.h"
#include "settings/merge/collation.h"

namespace kelm::test {
namespace {

// Checks how dmCollate is filled along two paths: Merge, which takes an incoming record, and
// RepairCollation, which works on the context's own DEVMODE. Both tables use a context without an
// option database and set kdmFuncSelectSort first, since that item supplies the value whenever
// DM_COLLATE is clear. On both paths the field must end up named.
constexpr std::uint32_t kOn = 1;

TEST_CASE("a merge names the collation, with the incoming value or else the sort switch") {
    struct Case {
        const char* name;
        bool incomingNamed;
        std::int16_t incomingCollate;
        std::uint32_t sortSwitch;
        std::int16_t expected;
    };
    // The named-on row and both unnamed rows set value and switch against each other, so reading
    // the wrong source fails: "unnamed, not sorting" sends DMCOLLATE_TRUE with the bit clear and
    // expects DMCOLLATE_FALSE from a switch of 0. A named 2 becomes DMCOLLATE_FALSE although the
    // switch is on, so an unknown named value does not fall back to the switch.
    const Case cases[] = {
        {"named on", true, DMCOLLATE_TRUE, 0, DMCOLLATE_TRUE},
        {"named other", true, 2, kOn, DMCOLLATE_FALSE},
        {"unnamed, sorting", false, DMCOLLATE_FALSE, kOn, DMCOLLATE_TRUE},
        {"unnamed, not sorting", false, DMCOLLATE_TRUE, 0, DMCOLLATE_FALSE},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        PrinterContext context = RepairedContext(nullptr);
        SetItemValue(context, Item::kdmFuncSelectSort, c.sortSwitch);
        DEVMODEW incoming = Incoming(c.incomingNamed ? DM_COLLATE : 0);
        incoming.dmCollate = c.incomingCollate;
        Merge(context, incoming);
        CHECK(PublicPart(context).dmCollate == c.expected);
        CHECK(HasDevmodeFields(GetCurrentDevmode(context), DM_COLLATE));
    }
}

TEST_CASE("a default DEVMODE keeps a named collation and takes the sort switch for an unnamed one") {
    struct Case {
        const char* name;
        bool named;
        std::int16_t expected;
        bool namedAfter;
    };
    const Case cases[] = {
        {"named", true, DMCOLLATE_TRUE, true},
        {"unnamed", false, DMCOLLATE_FALSE, true},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        PrinterContext context = RepairedContext(nullptr);
        SetItemValue(context, Item::kdmFuncSelectSort, 0);
        const std::span<std::uint8_t> devmode = GetCurrentDevmode(context);
        // Both rows start from DMCOLLATE_TRUE with the switch at 0. The unnamed row must therefore
        // drop the stored value, while the named row must not look at the switch.
        PublicField::Collate.Set(devmode, DMCOLLATE_TRUE);
        SetDevmodeFieldBits(devmode, DM_COLLATE, c.named);
        RepairCollation(context, devmode);
        CHECK(PublicField::Collate.Get(devmode) == c.expected);
        CHECK(HasDevmodeFields(devmode, DM_COLLATE) == c.namedAfter);
    }
}

}  // namespace
}  // namespace kelm::test
