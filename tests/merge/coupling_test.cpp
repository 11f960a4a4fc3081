// The coupling of merged fields into the items and back: duplex switch and binding, media type,
// the events of the merge, kdmOther's default text and the default DEVMODE's finish.
#include <doctest/doctest.h>

#include <cstring>
#include <string>

#include "merge_fixture.h"
#include "model/devmode/environment_bytes.h"
#include "model/items/item_access.h"
#include "model/lists/settings_fixups.h"
#include "settings/paper/option_actions.h"

namespace kelm::test {
namespace {

// Stored values of kdmDuplexType.
constexpr std::uint32_t kTop = 1, kRight = 2, kLeft = 3;
// The booklet and folded groups repeat the three edges in the order top, right, left. A turn stays
// inside its group: a booklet bound right (18) that has to bind at the top becomes 17, not 1.
constexpr std::uint32_t kBookletTop = 17, kBookletRight = 18, kBookletLeft = 19;
constexpr std::uint32_t kFoldedTop = 20, kFoldedRight = 21, kFoldedLeft = 22;

// Calls the coupling directly, without a merge before it. The tests put the values into the
// current DEVMODE and pass a record that merely names fields: its dmDuplex is 0, yet the items are
// expected to follow the current DEVMODE's value.
void Couple(PrinterContext& context, const DEVMODEW& incoming) {
    CouplePublicFieldsToItems(GetCurrentDevmode(context), BytesOf(incoming), context);
}

std::string OtherText(const PrinterContext& context) {
    const std::span<const std::uint8_t> field =
        GetRowValueAddress(context, FindItemRow(context, Item::kdmOther));
    // strnlen stops at the end of the field, so a text that fills it without a terminator is still
    // read within bounds.
    return std::string(reinterpret_cast<const char*>(field.data()),
                       strnlen(reinterpret_cast<const char*>(field.data()), field.size()));
}

TEST_CASE("dmDuplex switches duplex and turns the binding to the edge it flips on") {
    struct Case {
        const char* name;
        std::int16_t duplex;
        std::int16_t orientation;
        std::uint32_t switchBefore, bindingBefore;
        std::uint32_t switchAfter, bindingAfter;
    };
    // Long edge in portrait and short edge in landscape need a side binding; the other two pairs
    // need the top. A binding that already suits is kept, so right stays right for long edge,
    // portrait. One that does not suit moves to the top of its group or, when it was the top, to
    // the left: folded top (20) becomes 22 for long edge, portrait, and folded right (21) becomes
    // 20 for long edge, landscape.
    const Case cases[] = {
        {"long edge, portrait, off", DMDUP_VERTICAL, DMORIENT_PORTRAIT, 0, kTop, 1, kLeft},
        {"long edge, landscape, off", DMDUP_VERTICAL, DMORIENT_LANDSCAPE, 0, kLeft, 1, kTop},
        {"short edge, portrait, off", DMDUP_HORIZONTAL, DMORIENT_PORTRAIT, 0, kLeft, 1, kTop},
        {"short edge, landscape, off", DMDUP_HORIZONTAL, DMORIENT_LANDSCAPE, 0, kTop, 1, kLeft},
        {"short edge, portrait, booklet right", DMDUP_HORIZONTAL, DMORIENT_PORTRAIT, 1, kBookletRight, 1,
         kBookletTop},
        {"short edge, landscape, booklet right", DMDUP_HORIZONTAL, DMORIENT_LANDSCAPE, 1, kBookletRight, 1,
         kBookletRight},
        {"short edge, portrait, folded left", DMDUP_HORIZONTAL, DMORIENT_PORTRAIT, 1, kFoldedLeft, 1,
         kFoldedTop},
        {"short edge, portrait, right", DMDUP_HORIZONTAL, DMORIENT_PORTRAIT, 1, kRight, 1, kTop},
        {"long edge, portrait, booklet top", DMDUP_VERTICAL, DMORIENT_PORTRAIT, 1, kBookletTop, 1,
         kBookletLeft},
        {"long edge, portrait, folded top", DMDUP_VERTICAL, DMORIENT_PORTRAIT, 1, kFoldedTop, 1, kFoldedLeft},
        {"long edge, portrait, top", DMDUP_VERTICAL, DMORIENT_PORTRAIT, 1, kTop, 1, kLeft},
        {"long edge, portrait, right", DMDUP_VERTICAL, DMORIENT_PORTRAIT, 1, kRight, 1, kRight},
        {"long edge, landscape, folded right", DMDUP_VERTICAL, DMORIENT_LANDSCAPE, 1, kFoldedRight, 1,
         kFoldedTop},
        {"simplex", DMDUP_SIMPLEX, DMORIENT_PORTRAIT, 1, kLeft, 0, kLeft},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        PrinterContext context = RepairedContext(nullptr);
        const std::span<std::uint8_t> current = GetCurrentDevmode(context);
        PublicField::Duplex.Set(current, c.duplex);
        PublicField::Orientation.Set(current, c.orientation);
        // DM_DUPLEX has to be named on both sides for the coupling to act. This sets it in the
        // current DEVMODE, and the record passed to Couple below names it on the other.
        SetDevmodeFieldBits(current, DM_DUPLEX);
        SetItemValue(context, Item::kdmFuncSelectDuplex, c.switchBefore);
        SetItemValue(context, Item::kdmDuplexType, c.bindingBefore);
        Couple(context, Incoming(DM_DUPLEX));
        CHECK(GetItemValue(context, Item::kdmFuncSelectDuplex) == c.switchAfter);
        // In the simplex row the switch drops to 0 but the binding stays kLeft, so turning duplex
        // off does not lose the chosen edge.
        CHECK(GetItemValue(context, Item::kdmDuplexType) == c.bindingAfter);
    }
}

TEST_CASE("only fields both DEVMODEs name reach the items") {
    PrinterContext context = RepairedContext(nullptr);
    const std::span<std::uint8_t> current = GetCurrentDevmode(context);
    PublicField::MediaType.Set(current, DMMEDIA_TRANSPARENCY);
    PublicField::Duplex.Set(current, DMDUP_VERTICAL);
    SetDevmodeFieldBits(current, DM_MEDIATYPE | DM_DUPLEX);
    Couple(context, Incoming(DM_DUPLEX));
    // The current DEVMODE names both fields, but the first record names duplex alone, so the media
    // type item must still be 0. It follows only after the second call, whose record names
    // DM_MEDIATYPE.
    CHECK(GetItemValue(context, Item::kdmMediaType) == 0);
    CHECK(GetItemValue(context, Item::kdmFuncSelectDuplex) == 1);
    Couple(context, Incoming(DM_MEDIATYPE));
    CHECK(GetItemValue(context, Item::kdmMediaType) == DMMEDIA_TRANSPARENCY);
}

TEST_CASE("the coupling tells the page extensions and gives kdmOther its default text") {
    PrinterContext context = ShippedContext();
    ScopedEventLog events(context);
    // The expected text below is looked up by context.model.driverType, so the item gets the same
    // value first and the two cannot disagree.
    SetItemValue(context, Item::kdmDriverType, context.model.driverType);
    // Starts at 1 so that the check below can see the coupling clear it, which happens even for a
    // record that names no field.
    SetItemValue(context, Item::wdmUIStart, 1);
    Couple(context, Incoming(0));
    CHECK(events.log.Saw(MergeEvent::ColorMatchingChanged));
    CHECK(events.log.Saw(PaperEvent::Merged));
    CHECK(OtherText(context) == GetDefaultOtherText(context.model.driverType));
    CHECK(GetItemValue(context, Item::wdmUIStart) == 0);

    // A text of the user's own stays.
    constexpr char kOwnText[] = "own";
    // The length leaves out the literal's terminator, so just the three letters are passed as the
    // value.
    SetRowValue(context, FindItemRow(context, Item::kdmOther),
                std::span(reinterpret_cast<const std::uint8_t*>(kOwnText), sizeof kOwnText - 1));
    Couple(context, Incoming(0));
    CHECK(OtherText(context) == kOwnText);
    // Re-deriving at a take-in keeps it too; a default DEVMODE's gives the default again.
    RecoupleDerivedItems(GetCurrentDevmode(context), context, RecoupleMode::TakeIn);
    CHECK(OtherText(context) == kOwnText);
    RecoupleDerivedItems(GetCurrentDevmode(context), context, RecoupleMode::DefaultDevmode);
    CHECK(OtherText(context) != kOwnText);
}

TEST_CASE("the environment bytes follow the user-interface mode") {
    // Both modes run, because a result stuck at one value would pass a test of that mode alone.
    for (const std::uint32_t mode : {0u, 1u}) {
        CAPTURE(mode);
        PrinterContext context = ShippedContext();
        SetItemValue(context, Item::kdmUIModeChange, mode);
        // The item has to be set before this call: the check expects the finish to pass on the
        // mode it finds there.
        FinishDefaultDevmode(context);
        CHECK(GetPresentUiMode(context) == mode);
        // A context without a printer has neither bidirectional support nor a server.
        CHECK(GetServerClientMode(context) == 0);
    }
}

TEST_CASE("the DEVMODE's duplex and media type are rebuilt from the items") {
    PrinterContext context = RepairedContext(nullptr);
    SetItemValue(context, Item::kdmFuncSelectDuplex, 1);
    SetItemValue(context, Item::kdmDuplexType, kTop);
    SetItemValue(context, Item::kdmMediaType, DMMEDIA_TRANSPARENCY);
    // Here the items are the source and the DEVMODE is the target, with no incoming record
    // involved. Switch 1 with a top binding means a flip on the short edge of a portrait page, the
    // same pairing as in the duplex table, so DMDUP_HORIZONTAL is expected.
    SyncPublicFieldsFromItems(GetCurrentDevmode(context), context, RecoupleMode::TakeIn);
    CHECK(PublicPart(context).dmDuplex == DMDUP_HORIZONTAL);
    CHECK(PublicPart(context).dmMediaType == DMMEDIA_TRANSPARENCY);
}

TEST_CASE("an empty DEVMODE on either side couples nothing") {
    PrinterContext context = ShippedContext();
    SetItemValue(context, Item::wdmUIStart, 1);
    const DEVMODEW incoming = Incoming(DM_DUPLEX);
    // wdmUIStart serves as the probe. A coupling that runs sets it to 0 even when no field is
    // named, so finding 1 after both calls shows that neither an empty current nor an empty
    // incoming DEVMODE got that far.
    CouplePublicFieldsToItems({}, BytesOf(incoming), context);
    CouplePublicFieldsToItems(GetCurrentDevmode(context), {}, context);
    CHECK(GetItemValue(context, Item::wdmUIStart) == 1);
}

}  // namespace
}  // namespace kelm::test
