// The merge of incoming public fields into a context on the shipped description.
#include <doctest/doctest.h>

#include <string>

#include "merge_fixture.h"
#include "model/items/item_access.h"
#include "validation_fixture.h"

namespace kelm::test {
namespace {

// Sends single fields through Merge: each test prepares the context's DEVMODE, passes a record
// whose dmFields says which members count, and reads back both the value and its bit. Named values
// are held against the option description or, without one, against the model's own ranges, and
// refused ones give way to a default. What happens to the bit differs from field to field, so the
// tables list it beside the value. Some fields change even when the record names nothing; the
// first test pins these down by comparing all the other bytes.
TEST_CASE("a DEVMODE that names nothing changes only the coupled fields") {
    PrinterContext context = ShippedContext();
    // Puts the coupled fields out of step on purpose: DM_SCALE is set, and the vertical resolution
    // is 300 with its bit clear. The merge must then be seen correcting them. The snapshot is
    // taken after this, so it holds the disturbed state.
    SetDevmodeFieldBits(GetCurrentDevmode(context), DM_SCALE);
    PublicField::YResolution.Set(GetCurrentDevmode(context), 300);
    SetDevmodeFieldBits(GetCurrentDevmode(context), DM_YRESOLUTION, false);
    const DEVMODEW before = PublicPart(context);

    DEVMODEW incoming = Incoming(0);
    // Orientation and copies carry values while their bits are clear. Taking either one would show
    // up in the byte comparison at the end.
    incoming.dmOrientation = DMORIENT_LANDSCAPE;
    incoming.dmCopies = 9;
    Merge(context, incoming);

    DEVMODEW after = PublicPart(context);
    CHECK(after.dmYResolution == after.dmPrintQuality);
    CHECK((after.dmFields & DM_YRESOLUTION) != 0);
    CHECK((after.dmFields & DM_SCALE) == 0);
    // Apart from those and the collation pair, every byte stays.
    constexpr std::uint32_t kCoupled = DM_YRESOLUTION | DM_SCALE | DM_COLLATE;
    CHECK((after.dmFields & ~kCoupled) == (before.dmFields & ~kCoupled));
    // Both records are byte copies of the context's DEVMODE. Once the excepted members are
    // overwritten from the snapshot, memcmp can hold everything else to it, including members that
    // no bit names.
    after.dmYResolution = before.dmYResolution;
    after.dmCollate = before.dmCollate;
    after.dmFields = before.dmFields;
    CHECK(std::memcmp(&after, &before, sizeof after) == 0);
}

// One named field in, the field and its bit out.
struct FieldCase {
    const char* name;
    std::uint32_t bit;
    // One accessor serves both records: it writes the incoming value and reads the merged one, so
    // a row need not know the member's offset.
    ShortDevmodeField field;
    std::int16_t incoming;
    std::int16_t expected;
    bool named;  // the bit in the result
};

TEST_CASE("each named field is taken when valid and falls back when not") {
    // The upper limits are tried from both sides: 999 copies pass and 1000 fall to 1, scale 1000
    // passes and 1001 falls to 100. A refused value still leaves its field named, as orientation 3
    // gives portrait with DM_ORIENTATION set. Scale differs: its value is stored, but DM_SCALE
    // ends up clear in both rows.
    const FieldCase cases[] = {
        {"source", DM_DEFAULTSOURCE, PublicField::DefaultSource, DMBIN_MIDDLE, DMBIN_MIDDLE, true},
        {"unknown source", DM_DEFAULTSOURCE, PublicField::DefaultSource, DMBIN_ENVELOPE, DMBIN_AUTO, true},
        {"orientation", DM_ORIENTATION, PublicField::Orientation, DMORIENT_LANDSCAPE, DMORIENT_LANDSCAPE,
         true},
        {"bad orientation", DM_ORIENTATION, PublicField::Orientation, 3, DMORIENT_PORTRAIT, true},
        {"copies", DM_COPIES, PublicField::Copies, 999, 999, true},
        {"no copies", DM_COPIES, PublicField::Copies, 0, 1, true},
        {"too many copies", DM_COPIES, PublicField::Copies, 1000, 1, true},
        {"scale", DM_SCALE, PublicField::Scale, 1000, 1000, false},
        {"too large a scale", DM_SCALE, PublicField::Scale, 1001, 100, false},
        {"duplex", DM_DUPLEX, PublicField::Duplex, DMDUP_SIMPLEX, DMDUP_SIMPLEX, true},
        // The description hides 2-sided printing while no duplex unit is installed.
        {"duplex without the unit", DM_DUPLEX, PublicField::Duplex, DMDUP_HORIZONTAL, DMDUP_SIMPLEX, true},
        {"bad duplex", DM_DUPLEX, PublicField::Duplex, 4, DMDUP_SIMPLEX, true},
        {"colour not offered", DM_COLOR, PublicField::Color, DMCOLOR_COLOR, DMCOLOR_MONOCHROME, true},
        {"TrueType", DM_TTOPTION, PublicField::TTOption, DMTT_BITMAP, DMTT_BITMAP, true},
    };
    for (const FieldCase& c : cases) {
        INFO(std::string(c.name));
        PrinterContext context = ShippedContext();
        // Clears the bit and the value first. The repaired defaults could otherwise already match
        // the row, and the check would pass without the merge having done anything.
        SetDevmodeFieldBits(GetCurrentDevmode(context), c.bit, false);
        c.field.Set(GetCurrentDevmode(context), 0);
        DEVMODEW incoming = Incoming(c.bit);
        c.field.Set({reinterpret_cast<std::uint8_t*>(&incoming), sizeof incoming}, c.incoming);
        Merge(context, incoming);
        CHECK(c.field.Get(GetCurrentDevmode(context)) == c.expected);
        CHECK(HasDevmodeFields(GetCurrentDevmode(context), c.bit) == c.named);
    }
}

TEST_CASE("a refused TrueType option takes the default and leaves DM_TTOPTION as it was") {
    // Both starting states are needed: with one alone, a merge that forced the bit to that state
    // would pass. In the table above, by contrast, a refused orientation or copy count leaves its
    // bit set even though it started clear.
    for (const bool named : {false, true}) {
        CAPTURE(named);
        PrinterContext context = RepairedContext(nullptr);
        SetDevmodeFieldBits(GetCurrentDevmode(context), DM_TTOPTION, named);
        DEVMODEW incoming = Incoming(DM_TTOPTION);
        incoming.dmTTOption = 7;
        Merge(context, incoming);
        CHECK(PublicPart(context).dmTTOption == DMTT_SUBDEV);
        CHECK(HasDevmodeFields(GetCurrentDevmode(context), DM_TTOPTION) == named);
    }
}

TEST_CASE("the 32-bit fields are named only with a valid value") {
    struct Case {
        const char* name;
        std::uint32_t bit;
        LongDevmodeField field;
        std::uint32_t incoming;
        std::uint32_t expected;
        bool named;
    };
    // A refused value leaves the bit clear here, unlike most of the 16-bit fields above. Media
    // type stands apart: DMMEDIA_TRANSPARENCY is stored, yet DM_MEDIATYPE comes out clear, so the
    // value alone does not tell whether the field is named.
    const Case cases[] = {
        {"intent", DM_ICMINTENT, PublicField::IcmIntent, DMICM_COLORIMETRIC, DMICM_COLORIMETRIC, true},
        {"bad intent", DM_ICMINTENT, PublicField::IcmIntent, 9, DMICM_SATURATE, false},
        {"method not offered", DM_ICMMETHOD, PublicField::IcmMethod, DMICMMETHOD_DEVICE, DMICMMETHOD_NONE,
         false},
        {"dither", DM_DITHERTYPE, PublicField::DitherType, DMDITHER_GRAYSCALE, DMDITHER_GRAYSCALE, true},
        {"media", DM_MEDIATYPE, PublicField::MediaType, DMMEDIA_TRANSPARENCY, DMMEDIA_TRANSPARENCY, false},
        {"bad media", DM_MEDIATYPE, PublicField::MediaType, 3, DMMEDIA_STANDARD, false},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        PrinterContext context = ShippedContext();
        DEVMODEW incoming = Incoming(c.bit);
        c.field.Set({reinterpret_cast<std::uint8_t*>(&incoming), sizeof incoming}, c.incoming);
        Merge(context, incoming);
        CHECK(c.field.Get(GetCurrentDevmode(context)) == c.expected);
        CHECK(HasDevmodeFields(GetCurrentDevmode(context), c.bit) == c.named);
    }
}

TEST_CASE("a refused field the description describes takes the description's default") {
    ValidationDatabase db;
    // The default is the list's second entry, DMBIN_MIDDLE. That tells it apart from DMBIN_AUTO,
    // which a refused source gets in the table above, so the result shows where the fallback came
    // from. DMBIN_LOWER is not in the list and is therefore refused.
    db.AddStoredList(Item::dmDefaultSource, {DMBIN_AUTO, DMBIN_MIDDLE}, 1, UiType::PickSlot);
    PrinterContext context = RepairedContext(&db.builder.database());
    DEVMODEW incoming = Incoming(DM_DEFAULTSOURCE);
    incoming.dmDefaultSource = DMBIN_LOWER;
    Merge(context, incoming);
    CHECK(PublicPart(context).dmDefaultSource == DMBIN_MIDDLE);
}

TEST_CASE("the scale and copies ranges are the model's without a Numeric option") {
    PrinterContext context = RepairedContext(nullptr);
    DEVMODEW incoming = Incoming(DM_SCALE | DM_COPIES);
    incoming.dmScale = 1000;
    incoming.dmCopies = 999;
    Merge(context, incoming);
    CHECK(PublicPart(context).dmScale == 1000);
    CHECK(PublicPart(context).dmCopies == 999);
    // One past each limit. The refused values fall to 100 and 1, not back to the 1000 and 999 that
    // the first merge left in the DEVMODE.
    incoming.dmScale = 1001;
    incoming.dmCopies = 1000;
    Merge(context, incoming);
    CHECK(PublicPart(context).dmScale == 100);
    CHECK(PublicPart(context).dmCopies == 1);
    // A description's range replaces the model's.
    ValidationDatabase db;
    db.AddNumeric(Item::dmScale, 25, 400, 100);
    context = RepairedContext(&db.builder.database());
    // 401 lies within the model's range, which took 1000 above, and just past the 400 described
    // here. Getting 100 shows that the description's limit was the one applied.
    incoming.dmScale = 401;
    Merge(context, incoming);
    CHECK(PublicPart(context).dmScale == 100);
}

TEST_CASE("a form name is taken only into a DEVMODE that has one") {
    struct Case {
        const char* name;
        const wchar_t* current;
        const wchar_t* incoming;
        const wchar_t* expected;
        bool named;
    };
    // The current name decides first: when it is empty, the incoming "Letter" is dropped. An empty
    // incoming name clears the current "A4". DM_FORMNAME ends up clear in both cases. "No Such
    // Form" is accepted, so the name is not held against a list of known forms.
    const Case cases[] = {
        {"replaced", L"A4", L"No Such Form", L"No Such Form", true},
        {"current empty", L"", L"Letter", L"", false},
        {"incoming empty", L"A4", L"", L"", false},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        PrinterContext context = ShippedContext();
        // The starting name decides whether an incoming one is accepted, so each row writes its
        // own instead of relying on the repaired defaults.
        WriteWideField(FormNameField(GetCurrentDevmode(context)), c.current);
        DEVMODEW incoming = Incoming(DM_FORMNAME);
        std::wcscpy(incoming.dmFormName, c.incoming);
        Merge(context, incoming);
        const DEVMODEW result = PublicPart(context);
        CHECK(std::wstring_view(result.dmFormName) == c.expected);
        CHECK(((result.dmFields & DM_FORMNAME) != 0) == c.named);
        // The name selects no paper.
        CHECK(result.dmPaperSize == DMPAPER_A4);
    }
}

TEST_CASE("an empty DEVMODE on either side merges nothing") {
    PrinterContext context = ShippedContext();
    const DEVMODEW before = PublicPart(context);
    const DEVMODEW incoming = Incoming(DM_COPIES);
    // Each call empties one side. The record names DM_COPIES with a count of 0, which a merge that
    // ran would have to handle. The comparison below makes no exception for the coupled fields,
    // since with an empty side they must stay as well.
    MergePublicFields({}, BytesOf(incoming), context);
    MergePublicFields(GetCurrentDevmode(context), {}, context);
    const DEVMODEW after = PublicPart(context);
    CHECK(std::memcmp(&after, &before, sizeof after) == 0);
}

}  // namespace
}  // namespace kelm::test
