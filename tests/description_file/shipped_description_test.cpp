// The model description that ships with the driver: it compiles cleanly, and what it declares is
// what the driver relies on.
#include <doctest/doctest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kelm/model_ids.h"
#include "model/commands/command_table.h"
#include "model/description/description_compiler.h"
#include "model/description/description_file.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "model/options/option_access.h"
#include "model/rules/action_lists.h"
#include "model/rules/rule_queries.h"
#include "option_db_builder.h"
#include "test_library_traits.h"
#include "test_paths.h"

namespace kelm {

std::ostream& operator<<(std::ostream& out, const SkippedStatement& s) {
    return out << "line " << s.line << " " << s.keyword << " (reason " << static_cast<int>(s.reason) << ")";
}
std::ostream& operator<<(std::ostream& out, const UnresolvedName& n) {
    return out << "line " << n.line << " " << n.name << " (kind " << static_cast<int>(n.kind) << ")";
}

}  // namespace kelm

namespace kelm::test {
namespace {

const CompileResult& ShippedDescription() {
    static const CompileResult result = [] {
        const std::wstring path = std::wstring(kPackageDir) + L"\\TK2EM169.KMD";
        const MappedFile file(path.c_str());
        REQUIRE(file);
        std::optional<CompileResult> compiled = CompileDescription(file.Bytes(), AnsiCodePage());
        REQUIRE(compiled.has_value());
        return std::move(*compiled);
    }();
    return result;
}

TEST_CASE("the shipped description compiles without a skipped statement or an unresolved name") {
    const CompileResult& result = ShippedDescription();
    for (const SkippedStatement& skipped : result.skipped)
        FAIL_CHECK(skipped);
    for (const UnresolvedName& name : result.unresolved)
        FAIL_CHECK(name);
    CHECK(result.database.fileVersion == u"4.88");
    CHECK(result.database.resourceLibraryName == u"TK2EL1us.dll");
}

const OptionDatabase& Database() { return ShippedDescription().database; }

std::span<const ListValue> ValuesOf(ItemId item) {
    const OptionNode* option = FindOptionNode(Database(), item);
    REQUIRE(option != nullptr);
    REQUIRE(option->values != kNone);
    const auto* list = std::get_if<std::vector<ListValue>>(&Database().values[option->values]);
    REQUIRE(list != nullptr);
    return *list;
}

constexpr std::int32_t kTenthsPerInch = 254;
// Custom sizes give the size of the largest custom paper in 1/1200 inch, rounded into tenths of a
// millimetre, so their dots may stand off by a little more than one.
constexpr std::int32_t kDotTolerance = 2;

// The unconditional printable area of a paper for a resolution and orientation, or null.
const PageArea* StandardArea(const ListValue& paper, std::uint16_t resolution, std::uint16_t orientation) {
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
        CHECK(paper.paperLength > paper.paperWidth / 2);
        for (const Resolution& resolution : kResolutions) {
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
            CHECK(landscape->pageWidth == portrait->pageLength);
            CHECK(landscape->pageLength == portrait->pageWidth);
            for (const PageArea* area : {portrait, landscape}) {
                CHECK(area->left > 0);
                CHECK(area->top > 0);
                CHECK(area->left * 2 + area->width == area->pageWidth);
                CHECK(area->top * 2 + area->height == area->pageLength);
            }
        }
        // The maximum print area of a setting comes before its standard area, so that it is found first.
        for (std::size_t i = 0; i < paper.areas.size(); ++i) {
            const PageArea& area = paper.areas[i];
            if (area.conditionSymbol == 0)
                continue;
            CHECK(area.conditionSymbol == Symbol::KLX_IDC_INIT_CHOICE_PRINTAREA);
            CHECK(area.conditionValue == Value::IDS_PRINTAREA_MAXIMUM);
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
    auto isInFixedTray = [&](std::uint16_t id) {
        return std::ranges::any_of(trays, [&](const ListValue& tray) {
            return tray.valueId != Value::IDS_SOURCE_AUTO &&
                   std::ranges::find(tray.papers, id) != tray.papers.end();
        });
    };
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
        CHECK(DefaultStoredValue(context, row.item) == static_cast<std::uint32_t>(row.value));
    }
}

TEST_CASE("settings that no code sets have the defaults the driver relies on") {
    struct Expected {
        ItemId item;
        std::uint32_t value;  // value id, number or flag, as the option declares it
    };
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
        REQUIRE(FindOptionNode(Database(), row.item) != nullptr);
        CHECK(GetDatabaseOptionDefault(Database(), row.item) == row.value);
    }
    // Every tray that the printer data keeps has all five of its settings.
    constexpr ItemId kTrayIndexes[] = {0, 1, 2, 3, 4, 5, 6, 29};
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
            SetItemValue(context, option, 1);
            RunOptionTransact(context, node);
            CHECK(GetItemValue(context, mirror) == 1);
            SetItemValue(context, option, 0);
            RunOptionTransact(context, node);
            CHECK(GetItemValue(context, mirror) == 0);
        }
    }
}

struct Setting {
    ItemId item;
    std::uint32_t value;  // stored value
};

constexpr std::uint32_t kOn = 1;
constexpr std::uint32_t kPortrait = 1;   // dmOrientation
constexpr std::uint32_t kLandscape = 2;  // dmOrientation
constexpr std::uint32_t kTwoUp = 1;      // kdmNUPPOSTKind
constexpr std::uint32_t kFourUp = 2;     // kdmNUPPOSTKind

// A portrait 2-up document with the given settings on top.
PrinterContext ContextWith(std::initializer_list<Setting> settings) {
    PrinterContext context = MakeContextWith(&Database());
    SetItemValue(context, Item::dmOrientation, kPortrait);
    SetItemValue(context, Item::kdmNUPPOSTKind, kTwoUp);
    for (const Setting& setting : settings)
        SetItemValue(context, setting.item, setting.value);
    return context;
}

// The derived items as a test sets them; the driver computes them from the settings. Unset ones
// read 0.
std::vector<Setting> derivedValues;
std::uint32_t ReadDerivedItem(PrinterContext&, ItemId item) {
    const auto found = std::ranges::find(derivedValues, item, &Setting::item);
    return found == derivedValues.end() ? 0 : found->value;
}
const LibraryTraits& WithDerivedItems() {
    static const LibraryTraits traits = [] {
        LibraryTraits withHook;
        withHook.derivedItems = ReadDerivedItem;
        return withHook;
    }();
    return traits;
}

TEST_CASE("the rules offer trays, output trays, job types and finishing only with their units") {
    struct Case {
        ItemId item;
        std::uint32_t valueId;  // 0: the option itself
        std::initializer_list<Setting> settings;
        bool hidden;
        std::initializer_list<Setting> derived = {};
    };
    const Case cases[] = {
        {Item::dmDefaultSource, Value::IDS_SOURCE_LCT_TRAY4, {}, true},
        {Item::dmDefaultSource, Value::IDS_SOURCE_LCT_TRAY4, {{Item::kdmSourceOptionTypeLCT1, kOn}}, false},
        {Item::dmDefaultSource, Value::IDS_OPTION_TRAY7, {{Item::kdmSourceOptionTypeLCT1, kOn}}, true},
        {Item::dmDefaultSource, Value::IDS_OPTION_TRAY7, {{Item::kdmSourceOptionType31, kOn}}, false},
        {Item::kdmCoverInputTray, Value::IDS_SOURCE_COVERFEEDER, {}, true},
        {Item::kdmCoverInputTray,
         Value::IDS_SOURCE_COVERFEEDER,
         {{Item::kdmOutputOption2TypeCvrFeeder, kOn}},
         false},
        {Item::kdmFuncSelectDuplex, 0, {}, true},
        {Item::kdmFuncSelectDuplex, 0, {{Item::kdmSourceOptionTypeDuplex, kOn}}, false},
        {Item::dmDuplex, Value::IDS_DMDUPLEX_LONG_EDGE, {}, true},
        {Item::kdmPrnMethod, Value::IDS_PRNMETHOD_STORED, {}, true},
        {Item::kdmPrnMethod, Value::IDS_PRNMETHOD_STORED, {{Item::kdmOutputOptionTypeHDD, kOn}}, false},
        {Item::kdmPrnMethod, Value::IDS_PRNMETHOD_SECURE, {}, false},
        {Item::kdmOutputTrayID,
         Value::IDS_OUTPUT_FINMF_PROOF,
         {{Item::kdmOutputOption2TypeFIN1NA, kOn}},
         false},
        {Item::kdmOutputTrayID,
         Value::IDS_OUTPUT_FINMF_PROOF,
         {{Item::kdmOutputOption2TypeFIN2NA, kOn}},
         true},
        {Item::kdmOutputTrayID,
         Value::IDS_OUTPUT_FINISHER_SHIFT,
         {{Item::kdmOutputOption2TypeFIN3NA, kOn}},
         false},
        {Item::kdmOutputTrayID,
         Value::IDS_OUTPUT_FINISHER_SHIFT,
         {{Item::kdmOutputOption2TypeFIN3NA, kOn}, {Item::kdmOutputOptionTypeFinBF, kOn}},
         true},
        {Item::kdmSortType, Value::IDS_SORT_SHIFT, {}, true},
        {Item::kdmFuncSelectStaple, 0, {}, true},
        {Item::kdmFuncSelectStaple, 0, {{Item::kdmOutputOption2TypeFIN1NoPunch, kOn}}, false},
        {Item::kdmStapleType, Value::IDB_E_STP_1L_P, {{Item::kdmOutputOption2TypeFIN2NA, kOn}}, false},
        {Item::kdmStapleType, Value::IDB_E_STP_1L_L, {{Item::kdmOutputOption2TypeFIN2NA, kOn}}, true},
        {Item::kdmStapleType,
         Value::IDB_E_STP_1L_L,
         {{Item::kdmOutputOption2TypeFIN2NA, kOn}},
         false,
         {{Item::KLX_PrintPaperOrient, kOn}}},
        {Item::kdmStapleType,
         Value::IDB_E_STP_1L_P,
         {{Item::kdmOutputOption2TypeFIN2NA, kOn}, {Item::kdmOutputOptionTypeFinBF, kOn}},
         true},
        {Item::kdmStapleType, Value::IDB_E_STP_2M_L, {{Item::kdmOutputOption2TypeFIN2NA, kOn}}, true},
        {Item::kdmStapleType,
         Value::IDB_E_STP_2M_L,
         {{Item::kdmOutputOption2TypeFIN2NA, kOn}, {Item::kdmOutputOptionTypeFinBF, kOn}},
         false},
        {Item::kdmFuncSelectPunch, 0, {{Item::kdmOutputOption2TypeFIN1NoPunch, kOn}}, true},
        {Item::kdmFuncSelectPunch, 0, {{Item::kdmOutputOption2TypeFIN1NE, kOn}}, false},
        {Item::kdmPunchType, Value::IDB_E_PUN4B_L_P, {{Item::kdmOutputOption2TypeFIN1NE, kOn}}, false},
        {Item::kdmPunchType, Value::IDB_E_PUN_L_P, {{Item::kdmOutputOption2TypeFIN1NE, kOn}}, true},
        {Item::kdmPunchType, Value::IDB_E_PUN3_L_P, {{Item::kdmOutputOption2TypeFIN3NA, kOn}}, false},
        {Item::kdmPunchType, Value::IDB_E_PUN3_L_L, {{Item::kdmOutputOption2TypeFIN3NA, kOn}}, true},
        {Item::kdmPunchType,
         Value::IDB_E_PUN3_L_P,
         {{Item::kdmOutputOption2TypeFIN3NA, kOn}},
         true,
         {{Item::KLX_PrintPaperOrient, kOn}}},
        {Item::kdmFuncSelectFold, 0, {}, true},
        {Item::kdmFuncSelectFold, 0, {{Item::kdmOutputOption3TypeFoldingUnit, kOn}}, false},
        {Item::kdmDuplexType,
         Value::IDS_DUPLEX_FOLDED_BOOKLET_LEFT,
         {{Item::kdmSourceOptionTypeDuplex, kOn}},
         true},
        {Item::kdmDuplexType,
         Value::IDS_DUPLEX_FOLDED_BOOKLET_LEFT,
         {{Item::kdmSourceOptionTypeDuplex, kOn}, {Item::kdmOutputOptionTypeFinBF, kOn}},
         false},
        {Item::kdmDuplexType, Value::IDS_DUPLEX_LEFT_LAND, {}, true},
        {Item::kdmDuplexType, Value::IDS_DUPLEX_LEFT_LAND, {{Item::dmOrientation, kLandscape}}, false},
        {Item::kdmDuplexType, Value::IDS_DUPLEX_LEFT, {{Item::dmOrientation, kLandscape}}, true},
        {Item::kdmNUPType, Value::IDS_NUP_2IN1_LR, {}, false},
        {Item::kdmNUPType, Value::IDS_NUP_4IN1_RD, {}, true},
        {Item::kdmNUPType, Value::IDS_NUP_4IN1_RD, {{Item::kdmNUPPOSTKind, kFourUp}}, false},
        {Item::kdmNUPType, Value::IDS_NUP_4IN1_RD_LAND, {{Item::kdmNUPPOSTKind, kFourUp}}, true},
        {Item::kdmNUPType,
         Value::IDS_NUP_4IN1_RD_LAND,
         {{Item::kdmNUPPOSTKind, kFourUp}, {Item::dmOrientation, kLandscape}},
         false},
    };
    const ScopedLibraryTraits scope(WithDerivedItems());
    for (const Case& c : cases) {
        CAPTURE(c.item);
        CAPTURE(c.valueId);
        derivedValues.assign(c.derived.begin(), c.derived.end());
        PrinterContext context = ContextWith(c.settings);
        CHECK(IsValueHidden(context, FindOptionNode(context, c.item), c.valueId) == c.hidden);
    }
}

TEST_CASE("the actions switch off a function whose unit is not installed, and keep it with the unit") {
    struct Case {
        ItemId function;
        ItemId unit;
    };
    constexpr Case kCases[] = {
        {Item::kdmFuncSelectDuplex, Item::kdmSourceOptionTypeDuplex},
        {Item::kdmFuncSelectStaple, Item::kdmOutputOption2TypeFIN3NoPunch},
        {Item::kdmFuncSelectPunch, Item::kdmOutputOption2TypeFIN3EU},
        {Item::kdmFuncSelectFold, Item::kdmOutputOption3TypeFoldingUnit},
    };
    for (const Case& c : kCases) {
        CAPTURE(c.function);
        PrinterContext without = ContextWith({{c.function, kOn}});
        RunOptionTransact(without, FindOptionNode(without, c.function));
        CHECK(GetItemValue(without, c.function) == 0);
        PrinterContext with = ContextWith({{c.function, kOn}, {c.unit, kOn}});
        RunOptionTransact(with, FindOptionNode(with, c.function));
        CHECK(GetItemValue(with, c.function) == kOn);
    }
}

TEST_CASE("alerts name their messages and their OK reactions repair the setting") {
    const ScopedLibraryTraits scope(WithDerivedItems());
    derivedValues.clear();  // the page-size limit (KLX_ResolutionOverCheck) reads 0: over the limit
    PrinterContext context = ContextWith({{Item::kdmDstResolutionW, 1200}, {Item::dmPrintQuality, 1200}});
    const OptionNode* resolution = FindOptionNode(context, Item::kdmDstResolutionW);
    REQUIRE(GetActiveAlert(context, resolution) == Symbol::KLX_ResolutionSizeOverMessage);
    RunAlertAction(context, resolution, Symbol::KLX_ResolutionSizeOverMessage, IDOK);
    CHECK(GetItemValue(context, Item::kdmDstResolutionW) == 600);
    CHECK(GetItemValue(context, Item::dmPrintQuality) == 600);
    CHECK(GetActiveAlert(context, resolution) == 0);

    PrinterContext locked = ContextWith({{Item::kdmPrnMethod, 1}});
    const OptionNode* jobType = FindOptionNode(locked, Item::kdmPrnMethod);
    CHECK(GetActiveAlert(locked, jobType) == Symbol::KLX_SecurityUserIDNullMessage);
    REQUIRE(SetRowString(locked, FindItemRow(locked, Item::kdmUserID), L"ANNA"));
    CHECK(GetActiveAlert(locked, jobType) == Symbol::KLX_SecurityPasswordNullMessage);
    REQUIRE(SetRowString(locked, FindItemRow(locked, Item::kdmJOBPassword), L"1234"));
    CHECK(GetActiveAlert(locked, jobType) == 0);
}

// The items of a template list and of the lists nested in it, groups left out.
void CollectTemplateItems(const OptionDatabase& database, std::int32_t list,
                          std::vector<TemplateItem>& items) {
    if (list == kNone)
        return;
    const TemplateList& templateList = database.templateLists[list];
    for (const auto* side : {&templateList.whenTrue, &templateList.whenFalse}) {
        for (const TemplateItem& item : *side) {
            if (item.type == TemplateItemType::Group) {
                CollectTemplateItems(database, item.group, items);
            } else {
                items.push_back(item);
            }
        }
    }
}

std::vector<TemplateItem> HeaderItems(const OptionDatabase& database, std::uint16_t type) {
    std::vector<TemplateItem> items;
    for (const std::size_t slot : {TemplateSlot::JobStart, TemplateSlot::PageStart})
        CollectTemplateItems(database, database.templates[slot], items);
    std::erase_if(items, [&](const TemplateItem& item) { return item.type != type; });
    return items;
}

TEST_CASE("every option the job header writes is declared, so that no header fails") {
    const OptionDatabase& database = Database();
    REQUIRE(database.templates[TemplateSlot::JobStart] != kNone);
    REQUIRE(database.templates[TemplateSlot::PageStart] != kNone);
    for (const TemplateItem& item : HeaderItems(database, TemplateItemType::OptionCommand)) {
        CAPTURE(item.symbol);
        CHECK(std::ranges::any_of(database.options, [&](const OptionNode& option) {
            return option.symbol == item.symbol && option.variant == static_cast<std::uint16_t>(item.variant);
        }));
    }
}

// "@PJL SET NAME = VALUE \r\n" split into its name and value; the value may be empty (an
// option's prefix).
struct PjlLine {
    std::string_view name;
    std::string_view value;
};
std::optional<PjlLine> ParsePjlLine(std::string_view text) {
    constexpr std::string_view kStart = "@PJL SET ";
    constexpr std::string_view kEquals = " = ";
    constexpr std::string_view kEnd = " \r\n";
    if (!text.starts_with(kStart))
        return std::nullopt;
    text.remove_prefix(kStart.size());
    const std::size_t equals = text.find(kEquals);
    if (equals == std::string_view::npos)
        return std::nullopt;
    std::string_view value = text.substr(equals + kEquals.size());
    if (value.ends_with(kEnd))
        value.remove_suffix(kEnd.size());
    return PjlLine{text.substr(0, equals), value};
}

const CommandEntry* FindCommandByName(std::string_view name) {
    for (const CommandEntry& entry : GetCommandTable()) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

bool IsKeywordOf(const CommandEntry& entry, std::string_view keyword) {
    return std::ranges::any_of(entry.values,
                               [&](const CommandValue& value) { return value.keyword == keyword; });
}

// The texts that an option writes as values of its line.
std::vector<std::string> ValueTexts(const OptionDatabase& database, const OptionNode& option) {
    std::vector<std::string> texts;
    if (option.values == kNone)
        return texts;
    const ValueData& data = database.values[option.values];
    if (const auto* list = std::get_if<std::vector<ListValue>>(&data)) {
        for (const ListValue& value : *list) {
            if (!value.command.empty())
                texts.push_back(value.command);
        }
    } else if (const auto* flag = std::get_if<BooleanValue>(&data)) {
        texts = {flag->commandTrue, flag->commandFalse};
    }
    return texts;
}

TEST_CASE("the job header writes every job setting of the printer language, with its keywords") {
    const OptionDatabase& database = Database();
    std::vector<std::string_view> written;
    for (const TemplateItem& item : HeaderItems(database, TemplateItemType::OptionCommand)) {
        const auto option = std::ranges::find(database.options, item.symbol, &OptionNode::symbol);
        REQUIRE(option != database.options.end());
        if (option->command == kNone)
            continue;
        const std::optional<PjlLine> line = ParsePjlLine(database.commands[option->command].prefix);
        REQUIRE(line.has_value());
        written.push_back(line->name);
        const CommandEntry* entry = FindCommandByName(line->name);
        if (!entry || !(entry->kind & CommandKind::Enumerated))
            continue;
        CAPTURE(line->name);
        for (const std::string& text : ValueTexts(database, *option)) {
            CAPTURE(text);
            CHECK(IsKeywordOf(*entry, text));
        }
    }
    // Every literal line is reached, through whichever Else or ElseIf it stands in.
    std::vector<std::int32_t> texts;
    for (const TemplateItem& item : HeaderItems(database, TemplateItemType::Text))
        texts.push_back(item.text);
    for (std::size_t i = 0; i < database.commandStrings.size(); ++i)
        CHECK(std::ranges::find(texts, static_cast<std::int32_t>(i)) != texts.end());
    for (const std::string& text : database.commandStrings) {
        const std::optional<PjlLine> line = ParsePjlLine(text);
        REQUIRE(line.has_value());
        written.push_back(line->name);
        const CommandEntry* entry = FindCommandByName(line->name);
        REQUIRE(entry != nullptr);
        CAPTURE(text);
        // FORCEFEED has no value table; its writer knows its keywords.
        if (entry->kind & CommandKind::Enumerated)
            CHECK(IsKeywordOf(*entry, line->value));
    }
    for (const CommandEntry& entry : GetCommandTable()) {
        if (!(entry.category & CommandCategory::JobSettings))
            continue;
        CAPTURE(entry.name);
        CHECK(std::ranges::find(written, std::string_view(entry.name)) != written.end());
    }
}

TEST_CASE("the commands that the interface library formats through the description frame PJL lines") {
    struct Expected {
        ItemId item;
        std::string_view prefix;
        std::string_view suffix;
    };
    constexpr Expected kExpected[] = {
        {Item::dmCopies, "@PJL SET COPIES = ", " \r\n"},
        {Item::kdmScaleV, "@PJL SET PAPERSCALEH = ", " \r\n"},
        {Item::kdmScaleH, "@PJL SET PAPERSCALEW = ", " \r\n"},
        {Item::kdmMarginOdd, "@PJL SET MARGINODD = ", " \r\n"},
        {Item::kdmMarginEven, "@PJL SET MARGINEVEN = ", " \r\n"},
        {Item::kdmPrinterMemory, "@PJL SET MEMORYSIZE = ", " \r\n"},
        {Item::kdmLogCode, "@PJL SET USERCODE = ", " \r\n"},
        // The stamp list: texts come with their own quotes, which the list drops from the frame.
        {Item::wdmWmChar, "@PJL SET WMKCHAR = \"", "\" \r\n"},
        {Item::wdmWmPage, "@PJL SET WMKPAGERANGE = ", " \r\n"},
        {Item::wdmWmStartPage, "@PJL SET WMKSTARTPAGE = ", " \r\n"},
        {Item::wdmWmPosi, "@PJL SET WMKPOSITION = ", " \r\n"},
        {Item::wdmWmFontName, "@PJL SET WMKFONTNAME = \"", "\" \r\n"},
        {Item::wdmWmColorB, "@PJL SET WMKCOLORB = ", " \r\n"},
    };
    const OptionDatabase& database = Database();
    for (const Expected& row : kExpected) {
        CAPTURE(row.item);
        const OptionNode* option = FindOptionNode(database, row.item);
        REQUIRE(option != nullptr);
        REQUIRE(option->command != kNone);
        CHECK(database.commands[option->command].prefix == row.prefix);
        CHECK(database.commands[option->command].suffix == row.suffix);
    }
}

}  // namespace
}  // namespace kelm::test
