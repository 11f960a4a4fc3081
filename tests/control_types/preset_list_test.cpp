// The preset icon list: its rows, choosing a preset, the entries' texts, and thumbnails that write
// nothing.
#include <doctest/doctest.h>

#include <array>
#include <string>
#include <vector>

#include "control_fixture.h"
#include "controls/list_controls.h"
#include "engine/control_types.h"
#include "kelm/model_ids.h"
#include "list_printer.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/options/option_access.h"
#include "pages/presets/preset_list_entries.h"
#include "platform/files.h"
#include "settings/extensions/extension_events.h"
#include "settings/stored_lists/presets.h"
#include "test_files.h"
#include "test_library_traits.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

constexpr SymbolId kSymbol = 60400;
constexpr std::uint16_t kIconList = 2001;
// A value ID is this number plus the preset's index, so preset 2 has the value 121.
constexpr std::uint16_t kFirstPresetValue = 119;  // kdmPresetNo of preset 0; 16 presets follow on
// The stored and the current scale differ, so reading 150 or 90 tells whether the preset's
// settings or the former ones are in force.
constexpr std::uint32_t kDraftScale = 150;
constexpr std::uint32_t kCurrentScale = 90;

// The option offers a value for each slot, however many presets are stored. The sum is an int,
// hence the cast back to the 16-bit ID.
std::vector<std::uint16_t> PresetValues() {
    std::vector<std::uint16_t> values;
    for (std::uint16_t index = 0; index < kPresetSlots; ++index)
        values.push_back(static_cast<std::uint16_t>(kFirstPresetValue + index));
    return values;
}

LibraryTraits ShowingMessages() {
    LibraryTraits traits;
    traits.showsMessages = true;
    return traits;
}

// Collects the flags of the item states in order, so that a comparison before and after also
// catches a flag that was set or cleared on a single item.
std::vector<std::uint16_t> ChangeFlags(const PrinterContext& context) {
    std::vector<std::uint16_t> flags;
    for (const ItemState& state : context.itemStates)
        flags.push_back(state.flags);
    return flags;
}

// A function rather than a constant, so that a test can take a copy and link another control to
// it.
ControlRecord IconListRecord() {
    return MakeRecord(kIconList, ui::ControlType::PresetList, Item::kdmPresetNo);
}

// The preset icon list, alone on the fixture page.
PageControl IconList(const ControlRecord& record = IconListRecord()) {
    return {record, L"LISTBOX", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY, {0, 0, 200, 200}};
}

// A printer whose list holds a saved preset 0 "Draft", a preset 1 whose file this model refuses
// and a preset 2 without a file.
struct PresetPrinter {
    // Declared first, because the file names below are initialised from it and members are
    // initialised in the order of their declaration.
    ListPrinter printer;
    OptionDbBuilder builder;
    std::wstring draft = printer.File(L"draft.kst");
    std::wstring refused = printer.File(L"foreign.kst");

    PresetPrinter() {
        builder.AddList(kSymbol, Item::kdmPresetNo, PresetValues());
        PrinterContext& context = printer.context;
        // The context points into the builder, which is a member beside it; values added to the
        // builder later are therefore seen by the context too.
        context.options = &builder.database();
        UseResourceLibraries(context);
        // SavePresetByIndex gets just the index, so the key must name the file before the call.
        // The scale is set in between, because saving takes the settings as they stand at that
        // moment.
        printer.SetKey(FormatPresetKey(0), draft);
        SetItemValue(context, Item::kdmScaleH, kDraftScale);
        SavePresetByIndex(context, 0);
        printer.SetKey(L"PresetList0Name", L"Draft");
        printer.SetKey(L"PresetList0Comment", L"for proofs");
        // Writes a small file by hand, with a version entry under the printer's name. It exists
        // and can be read, which makes the refusal a different case from preset 2, for which no
        // file is named.
        WriteIniString(printer.printer.name(), L"KstVersion", L"1", refused);
        printer.SetKey(FormatPresetKey(1), refused);
        // The count makes three rows, presets 0 to 2, although the option offers a value for every
        // slot. No key is written for preset 2, so it is counted but names no file.
        printer.SetKey(L"Count", L"3");
        // Moves the scale away from the saved 150, so that choosing preset 0 makes a visible
        // change.
        SetItemValue(context, Item::kdmScaleH, kCurrentScale);
    }
};

}  // namespace

TEST_CASE("the preset list has a row per stored preset, and a row's entry gives its name, comment and file") {
    PresetPrinter presets;
    REQUIRE(presets.printer.printer.ready());
    PrinterContext& context = presets.printer.context;
    ControlPage fixture(context, {IconList()});
    ui::ControlState& list = fixture.control(kIconList);
    ui::InitPresetList(context, fixture.page, list);
    // The number of rows follows the stored count of 3 and not the number of values in the option.
    REQUIRE(SendMessageW(list.window, LB_GETCOUNT, 0, 0) == 3);
    CHECK(SendMessageW(list.window, LB_GETITEMDATA, 2, 0) == kFirstPresetValue + 2);

    using ui::PresetEntryPart;
    CHECK(ui::ReadPresetEntryText(context, list, 0, PresetEntryPart::Name) == L"Draft");
    CHECK(ui::ReadPresetEntryText(context, list, 0, PresetEntryPart::Comment) == L"for proofs");
    // The key part of an entry is the path of the preset's file.
    CHECK(ui::ReadPresetEntryText(context, list, 0, PresetEntryPart::Key) == presets.draft);
    CHECK(ui::ReadPresetEntryText(context, list, 2, PresetEntryPart::Name).empty());
    // Row 7 lies beyond the three stored presets and gives an empty text, just as the unnamed row
    // 2 does.
    CHECK(ui::ReadPresetEntryText(context, list, 7, PresetEntryPart::Name).empty());

    SendMessageW(list.window, LB_SETCURSEL, 0, 0);
    // Choosing row 0 sets the preset's value, 119, and loads its file, which turns the scale from
    // 90 to 150.
    CHECK(ui::PresetListCommand(context, fixture.page, list, MAKEWPARAM(kIconList, LBN_SELCHANGE), 0));
    CHECK(GetItemValueId(context, Item::kdmPresetNo) == kFirstPresetValue);
    CHECK(GetItemValue(context, Item::kdmScaleH) == kDraftScale);
}

// To show a preset, its settings have to be in force for a moment, so drawing could easily leave
// traces. The test takes a copy of what might change, draws the three rows and compares.
TEST_CASE(
    "drawing the preset thumbnails writes nothing, shows nothing and leaves the settings as they were") {
    PresetPrinter presets;
    REQUIRE(presets.printer.printer.ready());
    PrinterContext& context = presets.printer.context;
    ControlPage fixture(context, {IconList()});
    ui::ControlState& list = fixture.control(kIconList);
    ui::InitPresetList(context, fixture.page, list);
    SendMessageW(list.window, LB_SETCURSEL, 1, 0);
    // Changed before the copies are taken, so this choice belongs to the state that drawing must
    // leave alone.
    SetItemValueId(context, Item::dmPaperSize, Value::IDS_PAPERSIZE_A5);

    MessageBoxCounter boxes;
    REQUIRE(boxes.active());
    // Messages are switched on so that a complaint about the refused file would be counted. With
    // messages off, an empty count would prove nothing.
    const LibraryTraits traits = ShowingMessages();
    ScopedLibraryTraits showing(traits);
    const std::string ini = ReadText(presets.printer.iniPath);
    const std::string draft = ReadText(presets.draft);
    const SettingsBuffer settings = *context.settings;
    const bool changed = context.work.settingsChanged;
    const std::vector<std::uint16_t> states = ChangeFlags(context);
    // An unreadable file would give an empty text both times, and the comparison at the end would
    // pass without having tested anything.
    REQUIRE_FALSE(ini.empty());

    // Six drawings in all: a preset that loads, one whose file is refused and one without a file,
    // each drawn in full and for a change of selection.
    for (UINT row = 0; row < 3; ++row) {
        for (UINT action : {UINT{ODA_DRAWENTIRE}, UINT{ODA_SELECT}}) {
            CAPTURE(row);
            DrawingSurface surface(100, 100);
            // Row 1 is the one selected in the list box, so the request carries the same state as
            // the window.
            const UINT state = row == 1 ? ODS_SELECTED : 0;
            DRAWITEMSTRUCT item =
                surface.Item(ODT_LISTBOX, list, row, action, state, kFirstPresetValue + row);
            CHECK(ui::PresetListMessage(context, fixture.page, list, WM_DRAWITEM, kIconList,
                                        reinterpret_cast<LPARAM>(&item)));
            if (row == 0 && action == ODA_DRAWENTIRE) {
                surface.Save(L"preset_cell");
                // The name's band at the bottom carries the name.
                CHECK(surface.CountOther({0, 80, 100, 100}, RGB(255, 255, 255)) > 0);
            }
        }
    }
    CHECK(ReadText(presets.printer.iniPath) == ini);
    CHECK(ReadText(presets.draft) == draft);
    // The key of the refused preset still names its file; drawing must not drop the entry because
    // the file could not be used.
    CHECK(presets.printer.Key(FormatPresetKey(1)) == presets.refused);
    CHECK(MessageBoxCounter::shown.empty());
    CHECK(context.settings->bytes == settings.bytes);
    CHECK(context.work.settingsChanged == changed);
    CHECK(ChangeFlags(context) == states);
}

// The items a thumbnail keeps from the current settings on the selected row, as they stand while the
// preview picture announces its page.
constexpr std::array<ItemId, 4> kKeptItems{Item::dmDefaultSource, Item::dmMediaType, Item::kdmOutputTrayID,
                                           Item::dmColor};
using KeptValues = std::array<std::uint32_t, kKeptItems.size()>;
// The recorder is a plain function and gets nothing of the test's own, so its results go here.
// They outlast a drawing and must be cleared before the next one.
std::vector<KeptValues> seenWhileDrawn;

bool RecordKeptValues(PrinterContext& context, std::uint32_t event, void*, void*) {
    // Other events pass by unrecorded. At this one the settings being drawn are in force, so
    // reading the items here shows what the thumbnail really uses; after the drawing they would
    // already be back to the current ones.
    if (event == ExtensionEvent::PagePictureDrawn) {
        KeptValues values{};
        for (std::size_t index = 0; index < kKeptItems.size(); ++index)
            values[index] = GetItemValue(context, kKeptItems[index]);
        seenWhileDrawn.push_back(values);
    }
    return false;
}

TEST_CASE("the selected preset's thumbnail keeps the current tray, media, output tray and colour") {
    constexpr SymbolId kPreviewSymbol = 60401;
    constexpr std::uint16_t kPreviewControl = 2039;
    constexpr std::uint16_t kPortraitPagePicture = 6001;
    // The values stand in the order of kKeptItems. Stored and current differ in all four places,
    // so each value read tells where it came from. The mixture that the preset shows is {1, 1, 39,
    // 2}: its own two trays with the media type and colour chosen now.
    constexpr KeptValues kStored{1, 257, 39, 1};  // tray 1, thick paper, upper tray, black and white
    constexpr KeptValues kCurrent{3, 1, 40, 2};   // tray 2, plain paper, shift tray, colour
    // A preset stores the trays but not the media type or the colour mode, which stay as chosen.
    constexpr KeptValues kPresetShown{kStored[0], kCurrent[1], kStored[2], kCurrent[3]};
    PresetPrinter presets;
    REQUIRE(presets.printer.printer.ready());
    PrinterContext& context = presets.printer.context;
    const auto setAll = [&](const KeptValues& values) {
        for (std::size_t index = 0; index < kKeptItems.size(); ++index)
            SetItemValue(context, kKeptItems[index], values[index]);
    };
    // Preset 2 had no file until here. The key comes first, then the stored values, then the save,
    // and last the current values, since saving later would put the current ones into the file.
    presets.printer.SetKey(FormatPresetKey(2), presets.printer.File(L"office.kst"));
    setAll(kStored);
    REQUIRE(SavePresetByIndex(context, 2));
    setAll(kCurrent);

    // The thumbnail is the preview picture of the sheet's pages, here one page picture.
    presets.builder.AddList(kPreviewSymbol, Item::wdmUserSetType, {kPortraitPagePicture}, 0,
                            UiType::PickMany);
    ui::ControlState* preview = nullptr;
    // The sheet's pages are searched until one holds the preview control. If none does, the
    // pointer is still null after the loop and the test stops there.
    for (ui::PageState& page : ui::Sheet(context).pages) {
        if ((preview = ui::FindControlState(page, kPreviewControl)) != nullptr)
            break;
    }
    REQUIRE(preview != nullptr);
    // Ties the preview control to the list added above. That list holds a single page picture,
    // which is why one drawing is expected to announce one page.
    preview->option = FindOptionNode(context, Item::wdmUserSetType);
    preview->itemRow = FindItemRow(context, Item::wdmUserSetType);
    context.work.pageExtensions = {{PageExtensionRow{.event = &RecordKeptValues}, {}}};

    ControlRecord record = IconListRecord();
    // The link names the preview control by its ID, and the thumbnail is drawn with that control's
    // picture.
    record.linkedControl = kPreviewControl;
    ControlPage fixture(context, {IconList(record)});
    ui::ControlState& list = fixture.control(kIconList);
    ui::InitPresetList(context, fixture.page, list);
    constexpr int kOffice = 2;
    struct Case {
        int selected;
        UINT action;
        KeptValues shown;
    };
    // Only the selected row drawn in full keeps what is chosen now; a selection change alone, or
    // the row while another is selected, shows what the preset stores.
    for (const Case& c : {Case{kOffice, ODA_DRAWENTIRE, kCurrent}, Case{kOffice, ODA_SELECT, kPresetShown},
                          Case{0, ODA_DRAWENTIRE, kPresetShown}}) {
        CAPTURE(c.selected);
        CAPTURE(c.action);
        // The selection in the window and the state in the request are set to agree: ODS_SELECTED
        // is passed just when the drawn row is the selected one.
        SendMessageW(list.window, LB_SETCURSEL, static_cast<WPARAM>(c.selected), 0);
        seenWhileDrawn.clear();
        DrawingSurface surface(100, 100);
        DRAWITEMSTRUCT item =
            surface.Item(ODT_LISTBOX, list, kOffice, c.action, c.selected == kOffice ? ODS_SELECTED : 0,
                         kFirstPresetValue + kOffice);
        CHECK(ui::PresetListMessage(context, fixture.page, list, WM_DRAWITEM, kIconList,
                                    reinterpret_cast<LPARAM>(&item)));
        // Exactly one record is needed before the first one is read. More would mean that the page
        // was drawn twice, none that the picture was not drawn.
        REQUIRE(seenWhileDrawn.size() == 1);
        for (std::size_t index = 0; index < kKeptItems.size(); ++index) {
            CAPTURE(index);
            CHECK(seenWhileDrawn[0][index] == c.shown[index]);
        }
        // Whatever the thumbnail showed, the four current values must be back in place after each
        // drawing.
        for (std::size_t index = 0; index < kKeptItems.size(); ++index)
            CHECK(GetItemValue(context, kKeptItems[index]) == kCurrent[index]);
    }
}

TEST_CASE("a preset that the rules refuse is not kept: the settings come back, a beep, and preset 0") {
    constexpr std::uint32_t kPhotoScale = 120;
    constexpr SymbolId kCopiesMessage = 317;  // a message of the model's table
    PresetPrinter presets;
    REQUIRE(presets.printer.printer.ready());
    PrinterContext& context = presets.printer.context;
    const std::wstring photo = presets.printer.File(L"photo.kst");
    // As before, the file is named first and the settings saved next; the scale returns to 90 so
    // that loading this preset is what brings in 120.
    presets.printer.SetKey(FormatPresetKey(2), photo);
    SetItemValue(context, Item::kdmScaleH, kPhotoScale);
    REQUIRE(SavePresetByIndex(context, 2));
    SetItemValue(context, Item::kdmScaleH, kCurrentScale);
    // A warning with OK alone undoes what it warns of.
    OptionDbBuilder& builder = presets.builder;
    // The condition holds at a scale of 120, so it is loading this preset that raises the warning;
    // neither 90 nor the 150 of preset 0 does.
    const std::int32_t photoScale = builder.AddCondition(ItemEquals(Item::kdmScaleH, kPhotoScale));
    builder.AddRule(
        {.option = kSymbol,
         .alerts = builder.AddAlerts({{photoScale, kCopiesMessage, MB_ICONWARNING, MB_OK, 0, kNone}})});
    ControlPage fixture(context, {IconList()});
    ui::ControlState& list = fixture.control(kIconList);
    ui::InitPresetList(context, fixture.page, list);
    MessageBoxCounter boxes;
    REQUIRE(boxes.active());
    const LibraryTraits traits = ShowingMessages();
    ScopedLibraryTraits showing(traits);

    // Row 2 loads a scale of 120, the warning appears once and the preset is given up. The list
    // then goes on to preset 0, so the scale ends at the 150 stored there and not at the 90 from
    // before the pick. The value ID and the selected row follow to preset 0 as well, and the
    // command still counts as handled.
    SendMessageW(list.window, LB_SETCURSEL, 2, 0);
    CHECK(ui::PresetListCommand(context, fixture.page, list, MAKEWPARAM(kIconList, LBN_SELCHANGE), 0));
    CHECK(MessageBoxCounter::shown.size() == 1);
    CHECK(GetItemValue(context, Item::kdmScaleH) == kDraftScale);
    CHECK(GetItemValueId(context, Item::kdmPresetNo) == kFirstPresetValue);
    CHECK(SendMessageW(list.window, LB_GETCURSEL, 0, 0) == 0);
}

}  // namespace kelm::test
