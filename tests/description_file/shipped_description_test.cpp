// The shipped model description compiles cleanly and declares what the driver relies on: the
// papers and their areas, the trays, the defaults and the copies of the installed options.
#include <doctest/doctest.h>

#include <algorithm>
#include <cstdlib>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/rules/action_lists.h"
#include "option_db_builder.h"
#include "shipped_description.h"

namespace kelm::test {
namespace {

TEST_CASE("the shipped description compiles without a skipped statement or an unresolved name") {
    const CompileResult& result = ShippedDescription();
    // FAIL_CHECK records the failure and goes on, so one run lists every skipped statement and
    // unresolved name, printed by the operators in shipped_description.h.
    for (const SkippedStatement& skipped : result.skipped)
        FAIL_CHECK(skipped);
    for (const UnresolvedName& name : result.unresolved)
        FAIL_CHECK(name);
    CHECK(result.database.fileVersion == u"4.88");
    CHECK(result.database.resourceLibraryName == u"TK2EL1us.dll");
}

// An inch is 25.4 mm, that is 254 tenths of a millimetre, the unit of the paper sizes.
constexpr std::int32_t kTenthsPerInch = 254;
// Custom sizes give the size of the largest custom paper in 1/1200 inch, rounded into tenths of a
// millimetre, so their dots may stand off by a little more than one.
constexpr std::int32_t kDotTolerance = 2;

// The unconditional printable area of a paper for a resolution and orientation, or null.
const PageArea* StandardArea(const ListValue& paper, std::uint16_t resolution, std::uint16_t orientation) {
    // Areas with a condition are passed over, so the maximum print area that stands in front of a
    // standard one is not returned. The first match wins, and the pointer refers into the paper's
    // own list.
    for (const PageArea& area : paper.areas) {
        if (area.resolution == resolution && area.orientation == orientation && area.conditionSymbol == 0)
            return &area;
    }
    return nullptr;
}

TEST_CASE("every paper has its size and, for both resolutions and orientations, an area inside its page") {
    struct Resolution {
        std::uint16_t valueId;
        std::int32_t dpi;
    };
    constexpr Resolution kResolutions[] = {{Value::IDS_RESOLUTION_600DPI, 600},
                                           {Value::IDS_RESOLUTION_1200DPI, 1200}};
    const std::span<const ListValue> papers = ValuesOf(Item::dmPaperSize);
    CHECK(papers.size() == 31);
    for (const ListValue& paper : papers) {
        CAPTURE(paper.valueId);
        CHECK(paper.paperWidth > 0);
        // A paper may be shorter than it is wide, but its length must be more than half its width.
        CHECK(paper.paperLength > paper.paperWidth / 2);
        for (const Resolution& resolution : kResolutions) {
            // Multiplying before dividing keeps the precision: a width of 2100 at 600 dpi gives
            // 1260000 / 254 = 4960 dots, while 2100 / 254 first would give 8 and then 4800. The
            // division drops the fraction, which the tolerance has to cover as well.
            const std::int32_t width = paper.paperWidth * resolution.dpi / kTenthsPerInch;
            const std::int32_t length = paper.paperLength * resolution.dpi / kTenthsPerInch;
            const PageArea* portrait =
                StandardArea(paper, resolution.valueId, Value::IDS_ORIENTATION_PORTRAIT);
            const PageArea* landscape =
                StandardArea(paper, resolution.valueId, Value::IDS_ORIENTATION_LANDSCAPE);
            REQUIRE(portrait != nullptr);
            REQUIRE(landscape != nullptr);
            CHECK(std::abs(portrait->pageWidth - width) <= kDotTolerance);
            CHECK(std::abs(portrait->pageLength - length) <= kDotTolerance);
            // Landscape is compared with portrait and not with the computed size, so the swap has
            // to be exact and has no tolerance.
            CHECK(landscape->pageWidth == portrait->pageLength);
            CHECK(landscape->pageLength == portrait->pageWidth);
            for (const PageArea* area : {portrait, landscape}) {
                CHECK(area->left > 0);
                CHECK(area->top > 0);
                // The margins on opposite sides must be equal: a page 4960 dots wide with a left
                // margin of 100 must have a printable width of 4760.
                CHECK(area->left * 2 + area->width == area->pageWidth);
                CHECK(area->top * 2 + area->height == area->pageLength);
            }
        }
        // The maximum print area of a setting comes before its standard area, so that it is found first.
        for (std::size_t i = 0; i < paper.areas.size(); ++i) {
            const PageArea& area = paper.areas[i];
            if (area.conditionSymbol == 0)
                continue;
            // The print area setting at its maximum is the only condition accepted here, so a
            // description that makes an area depend on anything else fails this test.
            CHECK(area.conditionSymbol == Symbol::KLX_IDC_INIT_CHOICE_PRINTAREA);
            CHECK(area.conditionValue == Value::IDS_PRINTAREA_MAXIMUM);
            // A conditional area must not be the last one, since the next element is read as its
            // standard area. That area must have the same orientation and a smaller width.
            REQUIRE(i + 1 < paper.areas.size());
            const PageArea& standard = paper.areas[i + 1];
            CHECK(standard.conditionSymbol == 0);
            CHECK(standard.orientation == area.orientation);
            CHECK(standard.width < area.width);
        }
    }
}

TEST_CASE("the trays hold only papers the model has, and every paper has a tray") {
    const std::span<const ListValue> papers = ValuesOf(Item::dmPaperSize);
    const std::span<const ListValue> trays = ValuesOf(Item::dmDefaultSource);
    CHECK(trays.size() == 8);
    auto isPaper = [&](std::uint16_t id) {
        return std::ranges::any_of(papers, [&](const ListValue& paper) { return paper.valueId == id; });
    };
    // The automatic source is left out, because otherwise a paper listed only there would count as
    // having a tray.
    auto isInFixedTray = [&](std::uint16_t id) {
        return std::ranges::any_of(trays, [&](const ListValue& tray) {
            return tray.valueId != Value::IDS_SOURCE_AUTO &&
                   std::ranges::find(tray.papers, id) != tray.papers.end();
        });
    };
    // The checks run both ways: first every paper of a tray must be a paper of the model, then
    // every paper must lie in some fixed tray. The automatic source takes part in the first
    // direction only.
    for (const ListValue& tray : trays) {
        CAPTURE(tray.valueId);
        CHECK_FALSE(tray.papers.empty());
        CHECK_FALSE(tray.command.empty());
        for (const std::uint16_t paper : tray.papers)
            CHECK(isPaper(paper));
    }
    for (const ListValue& paper : papers) {
        CAPTURE(paper.valueId);
        CHECK(isInFixedTray(paper.valueId));
    }
}

// The stored value that the description's default gives an item: list defaults are value ids,
// which the item's value map turns into stored values.
std::uint32_t DefaultStoredValue(PrinterContext& context, ItemId item) {
    const OptionNode* option = FindOptionNode(context, item);
    REQUIRE(option != nullptr);
    const std::uint32_t value = GetOptionDefault(context, item);
    // Only the default of a list option is a value id. A number or flag is returned as declared,
    // since the value map would take it for an id.
    if (!(option->type & UiType::ListBit))
        return value;
    return MapValueIdToValue(context, FindItemRow(context, item), value);
}

TEST_CASE("the defaults of the public fields, resolutions, languages and driver type are the model's own") {
    PrinterContext context = MakeContextWith(&Database());
    const ModelRecord& model = *GetModelDescriptor().model;
    struct Expected {
        ItemId item;
        std::int32_t value;
    };
    // The values are read from the build's model record, so a changed default there shows up here
    // until the description declares the same one.
    const Expected expected[] = {
        {Item::dmOrientation, model.defaultOrientation},
        {Item::dmPaperSize, model.defaultPaperSize},
        {Item::dmScale, model.defaultScale},
        {Item::dmCopies, model.defaultCopies},
        {Item::dmDefaultSource, model.defaultSource},
        {Item::dmPrintQuality, model.defaultPrintQuality},
        {Item::dmColor, model.defaultColor},
        {Item::dmDuplex, model.defaultDuplex},
        {Item::dmYResolution, model.defaultYResolution},
        {Item::dmTTOption, model.defaultTTOption},
        {Item::dmCollate, model.defaultCollate},
        {Item::dmICMMethod, static_cast<std::int32_t>(model.defaultIcmMethod)},
        {Item::dmICMIntent, static_cast<std::int32_t>(model.defaultIcmIntent)},
        {Item::dmMediaType, static_cast<std::int32_t>(model.defaultMediaType)},
        {Item::dmDitherType, static_cast<std::int32_t>(model.defaultDitherType)},
        {Item::kdmDstResolutionW, model.defaultDstResolutionW},
        {Item::kdmDstResolutionH, model.defaultDstResolutionH},
        {Item::kdmLanguageID, model.defaultLanguageId},
        {Item::kdmDspLanguageID, model.defaultDspLanguageId},
        {Item::kdmDspUnit, model.defaultDspUnit},
        {Item::kdmExtPrintArea, model.defaultExtPrintArea},
        // Without the build's own driver type the driver refuses the DEVMODEs it wrote.
        {Item::kdmDriverType, model.driverType},
    };
    for (const Expected& row : expected) {
        CAPTURE(row.item);
        // Both sides compare as 32-bit unsigned numbers, so a model default of -3 needs a stored
        // default of 0xfffffffd.
        CHECK(DefaultStoredValue(context, row.item) == static_cast<std::uint32_t>(row.value));
    }
}

TEST_CASE("settings that no code sets have the defaults the driver relies on") {
    struct Expected {
        ItemId item;
        std::uint32_t value;  // value id, number or flag, as the option declares it
    };
    // No value map is applied to these rows, unlike in DefaultStoredValue: kdmDstResolutionW is
    // expected as the id IDS_RESOLUTION_600DPI and not in its stored form.
    constexpr Expected kExpected[] = {
        {Item::kdmDriverType, 1},
        {Item::kdmPresetNo, Value::IDS_PRESET_NONE},
        {Item::kdmDstResolutionW, Value::IDS_RESOLUTION_600DPI},
        {Item::kdmDstResolutionH, Value::IDS_RESOLUTION_600DPI},
        {Item::kdmOutPaperSize, Value::IDS_PAPERSIZE_SAME},
        {Item::kdmScaleH, 100},
        {Item::kdmScaleV, 100},
        {Item::wdmChapterMax, 50},
        {Item::wdmChapterTrayMax, 3},
        {Item::wdmInputFreeSizeType, 1},
        {Item::kdmMediaType, Value::IDS_MEDIATYPE_PLAIN},
        {Item::kdmOutputTrayID, Value::IDS_OUTPUT_PRINTER_DEFAULT},
        {Item::kdmTrayField0, 1},
        {Item::kdmTrayField1, 1},
        {Item::kdmTrayField2, 1},
        {Item::kdmTrayField3, 0},
        {Item::kdmTrayField6, 0},
        {Item::kdmTray1Paper, Value::IDS_PAPERSIZE_A4},
        {Item::kdmTray3Paper, Value::IDS_PAPERSIZE_A3},
        {Item::kdmTray30PaperExt1, Value::IDS_PAPERSIZE_A4},
        {Item::kdmTray7Media, Value::IDS_MEDIATYPE_PLAIN},
        {Item::kdmCoverDefTray, Value::IDS_SOURCE_TRAY2},
        {Item::kdmChapterDefTray3, Value::IDS_SOURCE_TRAY3},
    };
    for (const Expected& row : kExpected) {
        CAPTURE(row.item);
        // Presence is required first, so that a row expecting 0, such as kdmTrayField3, stands for
        // a declared default and not for an option that does not exist.
        REQUIRE(FindOptionNode(Database(), row.item) != nullptr);
        CHECK(GetDatabaseOptionDefault(Database(), row.item) == row.value);
    }
    // Every tray that the printer data keeps has all five of its settings.
    constexpr ItemId kTrayIndexes[] = {0, 1, 2, 3, 4, 5, 6, 29};
    // Each index is added to each base, which makes 5 times 8 or 40 options. This needs the ids of
    // a family to keep their distance from its base; index 29 lies apart from the run of 0 to 6.
    constexpr ItemId kTrayItemBases[] = {Item::kdmTrayField0, Item::kdmTrayOrient0, Item::kdmTray1Paper,
                                         Item::kdmTray1Media, Item::kdmTrayLock0};
    for (const ItemId base : kTrayItemBases) {
        for (const ItemId index : kTrayIndexes) {
            CAPTURE(base + index);
            CHECK(FindOptionNode(Database(), base + index) != nullptr);
        }
    }
}

TEST_CASE("the actions of every installed option copy it into its mirror in the device mode") {
    // The option first + n has its copy at mirror + n for n from 0 to 31, so both runs of ids must
    // keep the same order. The five ranges make 160 options.
    struct MirrorRange {
        ItemId first;   // the first option of a word of the printer configuration
        ItemId mirror;  // its copy in the device mode
    };
    constexpr MirrorRange kRanges[] = {
        {Item::kdmSourceOptionTypeDuplex, Item::kdmInOptionSupportDuplex},
        {Item::kdmOutputOptionTypeSimple, Item::kdmOutOptionSupportSimple},
        {Item::kdmOutputOption2TypeFin3000NA2, Item::kdmOutOption2SupportFin3000NA2},
        {Item::kdmOutputOption3TypeFoldingUnit, Item::kdmOutOption3SupportFoldingUnit},
        {Item::kdmOutputOption4Type0, Item::kdmOutOption4Support0},
    };
    constexpr ItemId kOptionsPerWord = 32;
    PrinterContext context = MakeContextWith(&Database());
    for (const MirrorRange& range : kRanges) {
        for (ItemId offset = 0; offset < kOptionsPerWord; ++offset) {
            const ItemId option = range.first + offset;
            const ItemId mirror = range.mirror + offset;
            CAPTURE(option);
            const OptionNode* node = FindOptionNode(context, option);
            REQUIRE(node != nullptr);
            CHECK(GetOptionDefault(context, option) == 0);
            // The value has to be set before the actions run, since they are what must carry it
            // into the mirror.
            SetItemValue(context, option, 1);
            RunOptionTransact(context, node);
            CHECK(GetItemValue(context, mirror) == 1);
            // The second round shows that the actions also clear the mirror and do not only set
            // it. It also puts the option back to 0 for the options that follow, which share this
            // context.
            SetItemValue(context, option, 0);
            RunOptionTransact(context, node);
            CHECK(GetItemValue(context, mirror) == 0);
        }
    }
}

}  // namespace
}  // namespace kelm::test
