// Taking a caller's DEVMODE into a context: what is kept of the context, what of the incoming
// DEVMODE, and how its settings version decides about its private part.
#include <doctest/doctest.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "kelm/library_traits.h"
#include "model/devmode/devmode_fields.h"
#include "model/devmode/environment_bytes.h"
#include "model/options/option_access.h"
#include "settings/environment/registry_settings.h"
#include "stand_ins.h"
#include "takein_fixture.h"
#include "test_library_traits.h"

// The system's DeviceCapabilities macro would rename the take-in flag of that name.
#undef DeviceCapabilities

namespace kelm::test {
namespace {

// Runs TakeDevmode on contexts with known settings and checks what came from the caller and what
// stayed. Most tests follow one path: a TakeInContext builds the defaults, Incoming copies its
// DEVMODE under a chosen settings version, the test marks a few fields of the copy, and the marks
// are looked for in the context afterwards. An empty incoming DEVMODE leaves the context's own
// settings as the source. Where the description matters, an OptionDbBuilder supplies it; it owns
// the database and so has to outlive the contexts that use it.
constexpr std::uint32_t kModify = TakeInFlag::Modify;
constexpr std::uint32_t kCurrentVersion = 310;
constexpr std::uint32_t kConvertedMark = 7;  // what the description's conversion step writes
constexpr std::uint32_t kIncomingMark = 5;   // a private item of the incoming DEVMODE

// Describes the writing of a value to an item; nothing is written until a rule that holds the
// action runs.
Action SetItem(ItemId item, std::uint32_t value) { return {item, ActionTarget::Item, value}; }

// A description whose conversion entry marks kdmLanguageID and ends at the current version.
struct ConvertingDescription {
    // Both actions sit in one list behind a rule without a condition. The first leaves a visible
    // mark, and the second sets the conversion version to 310, which is what ends the conversion.
    ConvertingDescription() {
        const std::int32_t actions = builder.AddActions({SetItem(Item::kdmLanguageID, kConvertedMark),
                                                         SetItem(Item::wdmConvertVersion, kCurrentVersion)});
        builder.AddRule(
            {.option = Symbol::KLX_ConvertDevmode, .actions = builder.AddTransacts({{kNone, actions}})});
    }
    // Owns the database whose address the contexts are given.
    OptionDbBuilder builder;
};

TEST_CASE("a take-in without DM_MODIFY or the document-properties bit changes nothing") {
    TakeInContext fixture(nullptr);
    // An arbitrary value that no take-in here would produce, so a reset of the flags would show as
    // well as a new value.
    fixture.context.work.takeInFlags = 0x1234;
    // A copy of the buffer, not a reference, so that the comparison below sees a change in any
    // byte.
    const SettingsBuffer before = *fixture.context.settings;
    std::vector<std::uint8_t> incoming = fixture.Incoming(kCurrentVersion);
    PutItem(incoming, Item::kdmDspLanguageID, kIncomingMark);
    // Copy alone is not enough to start a take-in. The call still reports success, so the return
    // value does not tell whether anything was taken.
    CHECK(TakeDevmode(fixture.context, incoming, TakeInFlag::Copy));
    CHECK(fixture.context.work.takeInFlags == 0x1234);
    CHECK(fixture.context.settings->bytes == before.bytes);
}

TEST_CASE("the settings version of a private part of this model decides what is taken of it") {
    // What to expect for an incoming version: whether the private mark arrives, whether the
    // conversion ran, and the version the context ends with.
    struct Case {
        std::uint32_t version;
        bool privateTaken;
        bool converted;
        std::uint32_t versionAfter;
    };
    // 309 is taken and converted up to 310. 310 is taken as it is. 311 is newer, so it is taken
    // unconverted and keeps its number. 210 is too old: the private part is refused, and the 310
    // found afterwards is the context's own.
    const Case cases[] = {
        {309, true, true, kCurrentVersion},
        {kCurrentVersion, true, false, kCurrentVersion},
        {311, true, false, 311},
        {210, false, false, kCurrentVersion},
    };
    ConvertingDescription description;
    for (const Case& test : cases) {
        CAPTURE(test.version);
        TakeInContext fixture(&description.builder.database());
        std::vector<std::uint8_t> incoming = fixture.Incoming(test.version);
        PutItem(incoming, Item::kdmDspLanguageID, kIncomingMark);
        // Either of the two flags starts a take-in. The second pass works on what the first has
        // left and has to end in the same state, and the flags kept in the context are those of
        // the latest call.
        for (std::uint32_t flags : {kModify, std::uint32_t{TakeInFlag::DocumentProperties}}) {
            CHECK(TakeDevmode(fixture.context, incoming, flags));
            CHECK(fixture.context.work.takeInFlags == flags);
        }
        // Compared as a truth value, so the test fails when the mark arrives without being
        // expected as well as when it is missing.
        CHECK((ItemOf(fixture.context, Item::kdmDspLanguageID) == kIncomingMark) == test.privateTaken);
        CHECK((ItemOf(fixture.context, Item::kdmLanguageID) == kConvertedMark) == test.converted);
        CHECK(At<std::uint32_t>(fixture.Devmode(), DevmodeOffset::PrivateVersion) == test.versionAfter);
    }
}

TEST_CASE("a DEVMODE of another model, size or driver version keeps the context's private part") {
    TakeInContext fixture(nullptr);
    struct Case {
        const char* name;
        std::size_t offset;
        std::uint16_t value;
    };
    // One field is wrong in each case, while the version is current, so the refusal cannot be due
    // to the version.
    const Case cases[] = {
        {"another model code", DevmodeOffset::MachineId, static_cast<std::uint16_t>(Model().modelCode + 1)},
        {"another private size", DevmodeHeader::DriverExtra, 1000},
        {"another driver version", DevmodeHeader::DriverVersion, 0x0300},
    };
    for (const Case& test : cases) {
        CAPTURE(std::string_view(test.name));
        std::vector<std::uint8_t> incoming = fixture.Incoming(kCurrentVersion);
        // 64 spare bytes behind the DEVMODE: a refusal then comes from the changed field and not
        // from a buffer that is too short.
        incoming.resize(kDevmodeSize + 64);
        PutItem(incoming, Item::kdmDspLanguageID, kIncomingMark);
        // The model code is a single byte; a 16-bit write would change its neighbour too.
        if (test.offset == DevmodeOffset::MachineId)
            incoming[test.offset] = static_cast<std::uint8_t>(test.value);
        else
            Put<std::uint16_t>(std::span(incoming), test.offset, test.value);
        CHECK(TakeDevmode(fixture.context, incoming, kModify));
        CHECK(ItemOf(fixture.context, Item::kdmDspLanguageID) != kIncomingMark);
        // The context keeps a private part that still passes the strictest test, so nothing of the
        // refused one was mixed in.
        CHECK(IsCurrentPrivateDevmode(fixture.Devmode()));
    }
}

// The bytes that a take-in keeps from the context, by their offsets.
constexpr std::array kKeptBytes = {
    EnvironmentByte::CallSource,       EnvironmentByte::OsKind,
    EnvironmentByte::BatchInstall,     EnvironmentByte::PrintLog,
    EnvironmentByte::Bidirectional,    EnvironmentByte::NoPermission,
    EnvironmentByte::ServerClientMode, EnvironmentByte::PropertyType,
    EnvironmentByte::TerminalServer,   EnvironmentByte::Admin,
    EnvironmentByte::BidiFunctions,
};

TEST_CASE("a private part kept by model and version takes the driver's own size and area offsets") {
    TakeInContext fixture(nullptr);
    // The current version and the one after it, 310 and 311, are both taken without conversion.
    for (const std::uint32_t version : {kCurrentVersion, kCurrentVersion + 1}) {
        CAPTURE(version);
        std::vector<std::uint8_t> incoming = fixture.Incoming(version);
        PutItem(incoming, Item::kdmDspLanguageID, kIncomingMark);
        // 4242 and 7 do not fit this driver's layout. The private part is taken all the same, but
        // these header fields have to be written again; otherwise later readers would look for the
        // areas in the wrong place.
        Put<std::uint32_t>(std::span(incoming), DevmodeOffset::PrivateSize, 4242);
        Put<std::uint16_t>(std::span(incoming), DevmodeOffset::PrinterConfigOffset, 7);
        CHECK(TakeDevmode(fixture.context, incoming, kModify));
        CHECK(ItemOf(fixture.context, Item::kdmDspLanguageID) == kIncomingMark);
        CHECK(IsSameModelAndSizeDevmode(fixture.Devmode()));
        // The printer configuration area begins right behind a DEVMODE of kDevmodeSize bytes,
        // whatever the caller's header said.
        CHECK(At<std::uint16_t>(fixture.Devmode(), DevmodeOffset::PrinterConfigOffset) == kDevmodeSize);
    }
}

TEST_CASE("the context's environment bytes and front functions outlast a take-in of any version") {
    ConvertingDescription description;
    for (std::uint32_t version : {kCurrentVersion, 309u, 210u}) {
        CAPTURE(version);
        TakeInContext fixture(&description.builder.database());
        // A view of the live settings, so the checks after the take-in read the new state through
        // it.
        std::span<std::uint8_t> devmode = fixture.Devmode();
        Put<std::uint32_t>(devmode, DevmodeOffset::FrontFunc, 0x1234);
        std::vector<std::uint8_t> incoming = fixture.Incoming(version);
        // The fill comes before the single fields are written, so it cannot wipe them out if they
        // lie in its range.
        std::fill(incoming.begin() + EnvironmentByte::CallSource, incoming.end(), 0xa5);
        Put<std::uint32_t>(std::span(incoming), DevmodeOffset::FrontFunc, 0x9876);
        // An incoming public field that its dmFields does not name is not taken either.
        Put<std::uint32_t>(std::span(incoming), DevmodeHeader::FieldsEnd, 0);
        // With dmFields at zero no public field is declared valid, so this paper size must be
        // passed over.
        PutItem(incoming, Item::dmPaperSize, 999);
        // The kept bytes are recorded from the context before the call. They are compared with
        // themselves, so the test does not depend on what the machine put there.
        std::array<std::uint8_t, kKeptBytes.size()> before{};
        for (std::size_t i = 0; i < kKeptBytes.size(); ++i)
            before[i] = devmode[kKeptBytes[i]];
        const std::uint32_t paperBefore = ItemOf(fixture.context, Item::dmPaperSize);

        CHECK(TakeDevmode(fixture.context, incoming, kModify));
        for (std::size_t i = 0; i < kKeptBytes.size(); ++i) {
            CAPTURE(kKeptBytes[i]);
            CHECK(devmode[kKeptBytes[i]] == before[i]);
        }
        // 0x34 is the low part of the context's 0x1234. The incoming 0x9876 would have given 0x76.
        CHECK(GetDevmodeFrontFunc(devmode) == 0x34);
        CHECK(ItemOf(fixture.context, Item::dmPaperSize) == paperBefore);
        // The bytes that are not kept come with a private part that is taken.
        CHECK((devmode[EnvironmentByte::UserCodeFixed] == 0xa5) == (version != 210));
    }
}

TEST_CASE("every text of a DEVMODE taken in ends inside its field") {
    TakeInContext fixture(nullptr);
    std::vector<std::uint8_t> incoming = fixture.Incoming(kCurrentVersion);
    // One row is an ordinary text item and the other belongs to the private header, so both places
    // are covered.
    const ItemRow* ansi = FindItemRow(fixture.context, Item::kdmHFFontName);
    const ItemRow* header = FindItemRow(fixture.context, Item::kdmIniFileName);
    for (const ItemRow* row : {ansi, header})
        std::fill_n(incoming.begin() + row->offset, row->size, 'A');
    CHECK(TakeDevmode(fixture.context, incoming, kModify));
    for (const ItemRow* row : {ansi, header}) {
        CAPTURE(row->id);
        std::span<const std::uint8_t> field = GetRowValueAddress(std::as_const(fixture.context), row);
        CHECK(field.back() == 0);
        // Just the last byte is given up for the terminator: a field of 32 bytes filled with A
        // keeps 31 of them. A count this exact also shows that the text was taken and not emptied.
        CHECK(std::ranges::count(field, 'A') == row->size - 1);
    }
}

TEST_CASE("the shared-settings answer block is taken in whole: it holds codes, not text") {
    TakeInContext fixture(nullptr);
    std::vector<std::uint8_t> incoming = fixture.Incoming(kCurrentVersion);
    const ItemRow* caps = FindItemRow(fixture.context, Item::kdmTcomCaps);
    // Filled to the last byte, with no zero anywhere. Ending this field like a text would destroy
    // its last code, so all of its bytes must come through.
    std::fill_n(incoming.begin() + caps->offset, caps->size, 0x5a);
    CHECK(TakeDevmode(fixture.context, incoming, kModify));
    std::span<const std::uint8_t> field = GetRowValueAddress(std::as_const(fixture.context), caps);
    CHECK(std::ranges::count(field, 0x5a) == caps->size);
}

TEST_CASE("the text-bitmap support and the second hidden function follow the description's defaults") {
    constexpr std::uint32_t kHighBitsAndOne = 0xffff0001;
    // Whether the description has defaults for the two items, and what they must then read after
    // the take-in.
    struct Case {
        bool described;
        std::uint32_t textBitmap;
        std::uint32_t hidden2;
    };
    // Without a description the hidden flags pass unchanged as 0xffff0001. With one, the high half
    // is dropped, bit 0 stays and 0x80 is added, which gives 0x81.
    for (const Case& test : {Case{false, 0, kHighBitsAndOne}, Case{true, 1, 0x00000081}}) {
        CAPTURE(test.described);
        OptionDbBuilder builder;
        if (test.described) {
            builder.AddOption(
                {.symbol = 0, .item = Item::kdmQualityFuncTextBitmapSupport, .type = UiType::Boolean},
                ValueData(BooleanDefault(1)));
            builder.AddOption({.symbol = 0, .item = Item::wdmCustomFunc1, .type = UiType::Boolean},
                              ValueData(BooleanDefault(1)));
        }
        TakeInContext fixture(&builder.database());
        std::vector<std::uint8_t> incoming = fixture.Incoming(kCurrentVersion);
        // The input points away from the expected result: 0x2000 is handed in where the item must
        // end at 0, and 0 where it must end at 1. The answer can therefore only come from the
        // description.
        Put<std::uint16_t>(std::span(incoming), DevmodeOffset::QualityFlags, test.described ? 0 : 0x2000);
        Put<std::uint32_t>(std::span(incoming), DevmodeOffset::Hidden2Flags, kHighBitsAndOne);
        CHECK(TakeDevmode(fixture.context, incoming, kModify));
        CHECK(ItemOf(fixture.context, Item::kdmQualityFuncTextBitmapSupport) == test.textBitmap);
        CHECK(GetDevmodeHidden2Flags(fixture.Devmode()) == test.hidden2);
    }
}

TEST_CASE("the prompt bit and the companion application are taken from the call and the system") {
    FakeRegistry registry;
    // An install count of 1 makes the companion application present for the take-in to find.
    registry.SetDword(kJobBindingKey, kInstallCountValue, 1);
    for (bool checks : {true, false}) {
        CAPTURE(checks);
        LibraryTraits traits;
        traits.takeInChecksCompanionApp = checks;
        ScopedLibraryTraits scope(traits);
        TakeInContext fixture(nullptr);
        std::vector<std::uint8_t> incoming = fixture.Incoming(kCurrentVersion);
        // Cleared in the incoming DEVMODE, so a 1 afterwards was set by the take-in itself.
        incoming[EnvironmentByte::DrenkollInstalled] = 0;
        CHECK(TakeDevmode(fixture.context, incoming, kModify | TakeInFlag::Prompt));
        CHECK(fixture.Devmode()[EnvironmentByte::DrenkollInstalled] == (checks ? 1 : 0));
        CHECK(ItemOf(fixture.context, Item::wdmCtrlWorkPrompt) == 1);
        // A second take-in on the same context, without the prompt flag and without a DEVMODE: the
        // bit goes back to 0, so it does not stick from one call to the next.
        CHECK(TakeDevmode(fixture.context, {}, kModify));
        CHECK(ItemOf(fixture.context, Item::wdmCtrlWorkPrompt) == 0);
        CHECK(ItemOf(fixture.context, Item::wdmUIStart) == 0);
    }
}

TEST_CASE("a valid shared-settings request marks the take-in where the library applies it") {
    // The second byte of the request block says whether the request is valid.
    constexpr std::size_t kValidByte = DevmodeOffset::SharedSettingsRequest + 1;
    for (bool applies : {true, false}) {
        CAPTURE(applies);
        LibraryTraits traits;
        traits.takeInAppliesSharedSettings = applies;
        ScopedLibraryTraits scope(traits);
        TakeInContext fixture(nullptr);
        std::vector<std::uint8_t> incoming = fixture.Incoming(kCurrentVersion);
        incoming[kValidByte] = 1;
        CHECK(TakeDevmode(fixture.context, incoming, kModify));
        // The mark is added to the flags kept in the context; the caller did not pass it. With the
        // trait off, the same valid request leaves no mark.
        CHECK(((fixture.context.work.takeInFlags & TakeInFlag::SharedSettings) != 0) == applies);
        // Each take-in replaces the flags of the one before.
        incoming[kValidByte] = 0;
        CHECK(TakeDevmode(fixture.context, incoming, kModify));
        // Equality, not a bit test: the mark of the previous take-in must be gone and nothing else
        // added.
        CHECK(fixture.context.work.takeInFlags == kModify);
    }
}

TEST_CASE("a text item's default is the string of its id, never the id's bytes") {
    constexpr std::uint16_t kStringId = 0x4142;  // would read as text if it were stored
    OptionDbBuilder builder;
    builder.AddOption({.symbol = 0, .item = Item::kdmHFString, .type = UiType::String},
                      ValueData(StringValue{.defaultStringId = kStringId}));
    PrinterContext context = MakeContextWith(&builder.database());
    // The described default is the bare number of the string, which is why storing it directly
    // would put the bytes 0x42 and 0x41 into the text.
    REQUIRE(GetOptionDefault(context, Item::kdmHFString) == kStringId);
    std::span<std::uint8_t> devmode = GetCurrentDevmode(context);
    const ItemRow* row = FindItemRow(context, Item::kdmHFString);
    // Filled first, so that an empty text afterwards proves the defaults wrote the field and did
    // not skip it for want of a string.
    std::fill_n(devmode.begin() + row->offset, row->size, 'x');
    SetDefaultDevmode(context);
    // Without a language library the string cannot be had: the text is empty.
    std::span<const std::uint8_t> field = GetRowValueAddress(std::as_const(context), row);
    // The whole field is cleared, not just its first byte, so nothing of the old text stays behind
    // the terminator.
    CHECK(std::ranges::count(field, 0) == row->size);
}

}  // namespace
}  // namespace kelm::test

namespace kelm::test {

// With no incoming DEVMODE, the paper size and its two measures come from the context's own
// settings. Width and length are different numbers, so a mix-up of the two would fail. The source
// items must then hold 1234 and 2345, while the paper size itself stays as it was.
TEST_CASE("a take-in copies a custom source paper's size into the source custom-size items") {
    constexpr std::uint32_t kUserSize = DMPAPER_USER;
    constexpr std::uint32_t kWidth = 1234;
    constexpr std::uint32_t kLength = 2345;
    TakeInContext fixture(nullptr);
    SetItemValue(fixture.context, Item::dmPaperSize, kUserSize);
    SetItemValue(fixture.context, Item::kdmPaperFreeSizeWidth, kWidth);
    SetItemValue(fixture.context, Item::kdmPaperFreeSizeLength, kLength);
    REQUIRE(TakeDevmode(fixture.context, {}, kModify));
    CHECK(ItemOf(fixture.context, Item::dmPaperSize) == kUserSize);
    CHECK(ItemOf(fixture.context, Item::wdmSrcFreeSizeWidth) == kWidth);
    CHECK(ItemOf(fixture.context, Item::wdmSrcFreeSizeLength) == kLength);
}

// The print-area option's actions mark kdmDspLanguageID, so they show whether they ran.
TEST_CASE("a take-in runs every option's actions only for the callers that ask for them") {
    constexpr std::uint32_t kActionMark = 5;
    OptionDbBuilder builder;
    // The action writes to an item that has nothing to do with the print area, so the mark can
    // only come from the action and not from the option's own value.
    const std::int32_t mark = builder.AddActions({SetItem(Item::kdmDspLanguageID, kActionMark)});
    builder.AddList(Symbol::KLX_IDC_INIT_CHOICE_PRINTAREA, Item::kdmExtPrintArea,
                    {Value::IDS_PRINTAREA_STANDARD, Value::IDS_PRINTAREA_MAXIMUM});
    // The rule ties the action to the print-area option and has no condition, so it applies
    // whichever of the two values is chosen.
    builder.AddRule(
        {.option = Symbol::KLX_IDC_INIT_CHOICE_PRINTAREA, .actions = builder.AddTransacts({{kNone, mark}})});
    struct Case {
        std::uint32_t flags;
        bool runs;
    };
    // The first three rows must not run the actions: plain modify, the document-properties bit
    // alone, and modify with flags that do not ask for it. Each later row adds a single flag to
    // modify, so each of those flags is shown to be enough by itself.
    const Case cases[] = {
        {kModify, false},
        {TakeInFlag::DocumentProperties, false},
        {kModify | TakeInFlag::Copy | TakeInFlag::DeviceEnabled | TakeInFlag::WithoutSheet, false},
        {kModify | TakeInFlag::Prompt, true},
        {kModify | TakeInFlag::DocumentStart, true},
        {kModify | TakeInFlag::ApplicationInterface, true},
        {kModify | TakeInFlag::DeviceCapabilities, true},
        {kModify | TakeInFlag::DeviceSheets, true},
        {kModify | TakeInFlag::JobCheck, true},
        {kModify | TakeInFlag::SettingsFileFixUps, true},
    };
    for (const Case& test : cases) {
        CAPTURE(test.flags);
        // A new context for each row; a mark left by an earlier row would otherwise make a later
        // one pass.
        TakeInContext fixture(&builder.database());
        // Rules out that the built defaults already hold the mark, which would make the check
        // below meaningless.
        REQUIRE(ItemOf(fixture.context, Item::kdmDspLanguageID) != kActionMark);
        CHECK(TakeDevmode(fixture.context, {}, test.flags));
        CHECK((ItemOf(fixture.context, Item::kdmDspLanguageID) == kActionMark) == test.runs);
    }
}

}  // namespace kelm::test
