// The paper, source and resolution lists over options built record by record.
#include <doctest/doctest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "kelm/model_ids.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "option_db_builder.h"
#include "settings/capabilities/device_capabilities.h"
#include "settings/stored_lists/custom_sizes.h"
#include "test_library_traits.h"

namespace kelm {
namespace {

using test::MakeContextWith;
using test::OptionDbBuilder;

// Option symbols of the tests' own, kept distinct because some cases put the dpi option and the
// code option into one database.
constexpr SymbolId kPaperSymbol = 20001;
constexpr SymbolId kSourceSymbol = 20002;
constexpr SymbolId kResolutionSymbol = 20003;
constexpr SymbolId kResolutionCodeSymbol = 20004;
constexpr std::uint16_t kNoValueName = 4000;  // a value id without a value-name row
// Any value but 0 lifts what Hide sets up, since its condition is dmCopies equal to 0.
constexpr std::uint32_t kCopies = 1;

// Sizes are in tenths of a millimetre: A4, 210 by 297 mm, is given as 2100 by 2970.
struct Paper {
    std::uint16_t valueId;
    std::int32_t width;
    std::int32_t length;
};

// Options whose listed values the tests choose; a value marked hidden is hidden while dmCopies is 0.
struct ListFixture {
    // Context() passes on the address of this builder's database, so the cases add their options
    // and rules first and ask for the context last.
    OptionDbBuilder builder;

    // The default type is the one the paper lists accept; a case passes another type to see them
    // fail. Values keep the order of the papers, and the lists are expected back in that order.
    void AddPapers(const std::vector<Paper>& papers, std::uint16_t type = UiType::PickPage) {
        std::vector<ListValue> values;
        for (const Paper& paper : papers) {
            ListValue value;
            value.valueId = paper.valueId;
            value.paperWidth = paper.width;
            value.paperLength = paper.length;
            values.push_back(value);
        }
        builder.AddOption({.symbol = kPaperSymbol, .item = Item::dmPaperSize, .type = type},
                          ValueData(std::move(values)));
    }
    void AddList(SymbolId symbol, ItemId item, std::vector<std::uint16_t> ids,
                 std::uint16_t type = UiType::PickOne) {
        builder.AddList(symbol, item, std::move(ids), 0, type);
    }
    // The option has no values to list. Its current number is an item value, set with SetItemValue
    // once the context exists; a case that sets none has the number 0.
    void AddNumber(SymbolId symbol, ItemId item) {
        builder.AddOption({.symbol = symbol, .item = item, .type = UiType::Numeric},
                          ValueData(NumericValue{}));
    }
    // The rule is tied to one value of the option and holds while dmCopies is 0, as it is in a new
    // context. Setting dmCopies to 1 brings the value back without touching the database.
    void Hide(SymbolId symbol, std::uint16_t valueId) {
        const std::int32_t condition = builder.AddCondition(test::ItemEquals(Item::dmCopies, 0));
        builder.AddRule(
            {.option = symbol, .valueRules = builder.AddValueRules({{valueId, condition, kNone}})});
    }
    PrinterContext Context() { return MakeContextWith(&builder.database()); }
};

// Copies the first entries out, so that a comparison covers exactly what was listed. A negative
// count gives an empty vector, as max(count, 0) keeps the end from falling before the beginning; a
// count above Size is not caught, so callers keep within their buffer.
template <class Entry, std::size_t Size>
std::vector<Entry> Entries(const std::array<Entry, Size>& buffer, std::int32_t count) {
    return std::vector<Entry>(buffer.begin(), buffer.begin() + std::max(count, 0));
}

TEST_CASE_FIXTURE(ListFixture, "a hidden paper is missing from the codes and the sizes alike") {
    AddPapers({{Value::IDS_PAPERSIZE_A3, 2970, 4200},
               {Value::IDS_PAPERSIZE_A4, 2100, 2970},
               {Value::IDS_PAPERSIZE_CUSTOM, 1000, 1500},
               {Value::IDS_FREESIZE1, 1200, 1800}});
    Hide(kPaperSymbol, Value::IDS_PAPERSIZE_A4);
    PrinterContext context = Context();
    // The stored custom size 384 is named and measured (in 1/1200 inch) by its table row.
    context.work.customSizes[0] = {.userName = L"Invoice", .width = 7000, .length = 10001};
    PostPageRequest(context, kFreeSizeTableLoaded);  // the table stands as set here

    std::array<std::uint16_t, 6> codes;
    // A value that is none of the expected codes, so the fourth entry shows whether anything was
    // written past the count of 3.
    codes.fill(0xffff);
    std::array<PaperSizePoint, 6> sizes{};
    // With a null buffer the functions only count. The calls with buffers must give the same 3, as
    // a caller sizes its buffer by the first answer.
    CHECK(ListPaperCodes(context, nullptr, Item::dmPaperSize) == 3);
    CHECK(ListPaperSizes(context, nullptr, Item::dmPaperSize) == 3);
    CHECK(ListPaperCodes(context, codes.data(), Item::dmPaperSize) == 3);
    CHECK(ListPaperSizes(context, sizes.data(), Item::dmPaperSize) == 3);
    CHECK(Entries(codes, 4) == std::vector<std::uint16_t>{8, 256, 384, 0xffff});
    // IDS_PAPERSIZE_CUSTOM is measured by its own listed value, unlike the next entry, which takes
    // its size from the table row.
    CHECK(sizes[1].width == 1000);
    // 7000 * 254 / 1200 is 1481.67 and 10001 * 254 / 1200 is 2116.88, listed as 1482 and 2117. The
    // 1200 by 1800 given for IDS_FREESIZE1 above plays no part.
    CHECK(sizes[2].width == 1482);  // rounded up
    CHECK(sizes[2].length == 2117);
    // Room for four names while three are listed, so the last slot serves as the guard.
    std::array<wchar_t, 4 * kPaperNameChars> names;
    names.fill(L'?');
    CHECK(ListPaperNames(context, names.data(), kPaperNameChars, Item::dmPaperSize) == 3);
    CHECK(std::wstring(names.data() + 2 * kPaperNameChars) == L"Invoice");
    // The last character of the third slot is zero although the buffer was filled with question
    // marks, and the first character of the fourth slot is still one: a name fills its own slot
    // and no more.
    CHECK(names[3 * kPaperNameChars - 1] == L'\0');
    CHECK(names[3 * kPaperNameChars] == L'?');

    // The rules are evaluated anew at each call, so the same context now lists A4 as well, in its
    // place between A3 and the custom paper and not at the end.
    SetItemValue(context, Item::dmCopies, kCopies);
    CHECK(ListPaperCodes(context, codes.data(), Item::dmPaperSize) == 4);
    CHECK(codes[1] == 9);
}

// doctest runs the case once for each subcase with a new fixture, so the papers of one subcase are
// not in the database of the next.
TEST_CASE_FIXTURE(ListFixture, "paper lists fail for another item, another type, or a paper without a code") {
    SUBCASE("another type") {
        // The paper and the item would do; the type alone makes both lists fail.
        AddPapers({{Value::IDS_PAPERSIZE_A4, 2100, 2970}}, UiType::PickOne);
        PrinterContext context = Context();
        CHECK(ListPaperCodes(context, nullptr, Item::dmPaperSize) == kNoCapabilityList);
        CHECK(ListPaperSizes(context, nullptr, Item::dmPaperSize) == kNoCapabilityList);
    }
    SUBCASE("another item, or none") {
        AddPapers({{Value::IDS_PAPERSIZE_A4, 2100, 2970}});
        PrinterContext context = Context();
        CHECK(ListPaperCodes(context, nullptr, Item::dmDefaultSource) == kNoCapabilityList);
        CHECK(ListPaperCodes(context, nullptr, Item::kdmOutPaperSize) == kNoCapabilityList);
        // A context without any option database gives the same answer as one without a matching
        // option.
        PrinterContext empty = MakeContextWith(nullptr);
        CHECK(ListPaperCodes(empty, nullptr, Item::dmPaperSize) == kNoCapabilityList);
    }
    SUBCASE("a paper without a code fails the codes only") {
        // The unnamed value comes second on purpose: A4 is written before the failure, which lets
        // the check of codes[0] see that it is not taken back. The sizes need no name, as they are
        // read from the value itself, so both papers are counted.
        AddPapers({{Value::IDS_PAPERSIZE_A4, 2100, 2970}, {kNoValueName, 10, 20}});
        PrinterContext context = Context();
        std::array<std::uint16_t, 2> codes{};
        CHECK(ListPaperCodes(context, codes.data(), Item::dmPaperSize) == kNoCapabilityList);
        CHECK(codes[0] == 9);  // what was written before the failure stands
        CHECK(ListPaperSizes(context, nullptr, Item::dmPaperSize) == 2);
    }
}

// Shared by the test and the extension callback below; the test sets it before each listing.
std::uint32_t gSourceListAnswer = 0;

// Writes the answer for the one event only, because what argument points to depends on the event.
// Returning false leaves the answer to travel through argument alone.
bool AnswerSourceList(PrinterContext&, std::uint32_t event, void* argument, void*) {
    if (event == 33)
        *static_cast<std::uint32_t*>(argument) = gSourceListAnswer;
    return false;
}

constexpr PageExtensionRow kSourceListModule[] = {{.event = AnswerSourceList}};
constexpr LibraryTraits kSourceListTraits{.pageExtensions = kSourceListModule};

TEST_CASE_FIXTURE(ListFixture, "a page extension keeps the hidden sources in the list") {
    AddList(kSourceSymbol, Item::dmDefaultSource,
            {Value::IDS_SOURCE_AUTO, Value::IDS_OPTION_TRAY7, Value::IDS_SOURCE_TRAY1}, UiType::PickSlot);
    Hide(kSourceSymbol, Value::IDS_OPTION_TRAY7);
    // The traits have to be in place before LoadPageExtensions, which is how the module gets into
    // the context.
    const test::ScopedLibraryTraits traits(kSourceListTraits);
    PrinterContext context = Context();
    LoadPageExtensions(context);

    std::array<std::uint16_t, 4> codes{};
    gSourceListAnswer = 0;
    // The source lists read dmDefaultSource whatever item they are given.
    CHECK(ListBinCodes(context, codes.data(), Item::dmPaperSize) == 2);
    CHECK(Entries(codes, 2) == std::vector<std::uint16_t>{7, 1});
    // Only the answer changes between the two listings. With 0 the hidden tray, code 263, is left
    // out; with 1 it is back between its neighbours, although its rule still holds.
    gSourceListAnswer = 1;
    CHECK(ListBinCodes(context, codes.data(), Item::dmDefaultSource) == 3);
    CHECK(Entries(codes, 3) == std::vector<std::uint16_t>{7, 263, 1});
}

// Lists into a buffer of four entries of both forms, filled with a guard value first.
struct ResolutionAnswer {
    // The same for pairs, for codes and for a null buffer; ListBoth checks this.
    std::int32_t count;
    std::vector<ResolutionPair> pairs;
    std::vector<std::uint32_t> codes;
    bool guardIntact;
};

// The top bit is clear, so the same four bytes fit the signed fields of a pair and the unsigned
// codes.
constexpr std::int32_t kGuard = 0x5a5a5a5a;

// Asks for the pairs, the codes and the bare count, and expects one count from all three. A list
// that repeats a resolution in a row has fewer pairs than codes and cannot go through here. The
// count must lie between 0 and 4, as it is used as an offset into the pairs.
ResolutionAnswer ListBoth(PrinterContext& context) {
    std::array<ResolutionPair, 4> pairs;
    pairs.fill({kGuard, kGuard});
    // Eight codes take the room of four pairs, so entries written two numbers wide in the code
    // form would land in the guard and be noticed.
    std::array<std::uint32_t, 8> codes;
    codes.fill(kGuard);
    const std::int32_t count = ListResolutionValues(context, pairs.data(), ResolutionForm::Pairs);
    CHECK(ListResolutionValues(context, codes.data(), ResolutionForm::Codes) == count);
    CHECK(ListResolutionValues(context, nullptr, ResolutionForm::Pairs) == count);
    // Compares the first four bytes of each entry, which is a whole code but only the first number
    // of a pair.
    const auto unused = [](auto begin, auto end) {
        return std::all_of(begin, end,
                           [](const auto& entry) { return std::memcmp(&entry, &kGuard, 4) == 0; });
    };
    return {count, Entries(pairs, count), Entries(codes, count),
            unused(pairs.begin() + count, pairs.end()) && unused(codes.begin() + count, codes.end())};
}

TEST_CASE_FIXTURE(ListFixture,
                  "resolutions are listed from the dpi values, or from the codes while dpi is a number") {
    SUBCASE("dpi values, the hidden one left out") {
        AddList(kResolutionSymbol, Item::kdmDstResolutionW,
                {Value::IDS_RESOLUTION_300DPI, Value::IDS_RESOLUTION_600DPI, Value::IDS_RESOLUTION_1200DPI});
        // A hidden value is skipped and the rest still count as a list; compare the value without
        // a name further down, which spoils the whole list.
        Hide(kResolutionSymbol, Value::IDS_RESOLUTION_300DPI);
        PrinterContext context = Context();
        const ResolutionAnswer answer = ListBoth(context);
        CHECK(answer.count == 2);
        CHECK(answer.pairs == std::vector<ResolutionPair>{{600, 600}, {1200, 1200}});
        CHECK(answer.codes == std::vector<std::uint32_t>{3, 4});
        CHECK(answer.guardIntact);
    }
    SUBCASE("codes while the dpi is a number") {
        AddNumber(kResolutionSymbol, Item::kdmDstResolutionW);
        AddList(kResolutionCodeSymbol, Item::kdmDstResolutionBoth,
                {Value::DMRESO_600DPI, Value::DMRESO_1200DPI, Value::DMRESO_300DPI});
        PrinterContext context = Context();
        // The current dpi does not narrow the list: all three codes come back, in the order of the
        // option and not sorted.
        SetItemValue(context, Item::kdmDstResolutionW, 1200);
        const ResolutionAnswer answer = ListBoth(context);
        CHECK(answer.pairs == std::vector<ResolutionPair>{{600, 600}, {1200, 1200}, {300, 300}});
        CHECK(answer.codes == std::vector<std::uint32_t>{3, 4, 1});
        CHECK(answer.guardIntact);
    }
    // Only neighbours are merged: 600, 600, 1200, 600 gives the pairs 600, 1200, 600, while the
    // codes keep all four entries. As the counts differ, 3 against 4, the function is called
    // directly and not through ListBoth.
    SUBCASE("codes of one resolution in a row make one pair") {
        AddNumber(kResolutionSymbol, Item::kdmDstResolutionW);
        AddList(kResolutionCodeSymbol, Item::kdmDstResolutionBoth,
                {Value::DMRESO_600DPI, Value::DMRESO_600DPI, Value::DMRESO_1200DPI, Value::DMRESO_600DPI});
        PrinterContext context = Context();
        SetItemValue(context, Item::kdmDstResolutionW, 600);
        std::array<ResolutionPair, 4> pairs{};
        std::array<std::uint32_t, 4> codes{};
        CHECK(ListResolutionValues(context, pairs.data(), ResolutionForm::Pairs) == 3);
        CHECK(Entries(pairs, 3) == std::vector<ResolutionPair>{{600, 600}, {1200, 1200}, {600, 600}});
        CHECK(ListResolutionValues(context, codes.data(), ResolutionForm::Codes) == 4);
        CHECK(Entries(codes, 4) == std::vector<std::uint32_t>{3, 3, 4, 3});
    }
    SUBCASE("one entry of the current dpi while both are numbers") {
        AddNumber(kResolutionSymbol, Item::kdmDstResolutionW);
        AddNumber(kResolutionCodeSymbol, Item::kdmDstResolutionBoth);
        PrinterContext context = Context();
        // With no list in either option the number itself becomes the only entry: 1200 gives the
        // pair 1200 by 1200 and the code 4.
        SetItemValue(context, Item::kdmDstResolutionW, 1200);
        const ResolutionAnswer answer = ListBoth(context);
        CHECK(answer.pairs == std::vector<ResolutionPair>{{1200, 1200}});
        CHECK(answer.codes == std::vector<std::uint32_t>{4});
        CHECK(answer.guardIntact);
    }
}

// Each subcase only prepares the database; the checks after them are shared. The expected answer
// is always 600 dpi, code 3, even where the option names 1200.
TEST_CASE_FIXTURE(ListFixture,
                  "without a usable list the one resolution is the model's default, one code wide") {
    SUBCASE("no option") {}
    SUBCASE("a number of 0") { AddNumber(kResolutionSymbol, Item::kdmDstResolutionW); }
    SUBCASE("a value without a name") {
        // The first value is good, yet one value without a name makes the whole list unusable, so
        // 1200 is not listed either.
        AddList(kResolutionSymbol, Item::kdmDstResolutionW, {Value::IDS_RESOLUTION_1200DPI, kNoValueName});
    }
    SUBCASE("every value hidden") {
        AddList(kResolutionSymbol, Item::kdmDstResolutionW, {Value::IDS_RESOLUTION_1200DPI});
        Hide(kResolutionSymbol, Value::IDS_RESOLUTION_1200DPI);
    }
    PrinterContext context = Context();
    const ResolutionAnswer answer = ListBoth(context);
    CHECK(answer.count == 1);
    CHECK(answer.pairs == std::vector<ResolutionPair>{{600, 600}});
    CHECK(answer.codes == std::vector<std::uint32_t>{3});
    // With a count of 1 this covers the second code, which a pair written by mistake would
    // overwrite.
    CHECK(answer.guardIntact);
}

// The return value packs the length into the high 16 bits and the width into the low 16, as the
// maximum shows: 4580 by 3050. The minimum has both sides equal and could not tell the two apart.
TEST_CASE("the extents are the model's limits in tenths of a millimetre, clamped inward") {
    ModelRecord model = *GetModelDescriptor().model;
    PaperExtentPoint extent{};
    CHECK(GetMinPaperExtent(model, &extent) == (1397u << 16 | 1397u));
    CHECK(GetMaxPaperExtent(model, &extent) == (4580u << 16 | 3050u));
    CHECK(extent.width == 3050);
    CHECK(extent.length == 4580);
    // The out parameter may be null; the packed value is the same.
    CHECK(GetMaxPaperExtent(model, nullptr) == (4580u << 16 | 3050u));
}

}  // namespace
}  // namespace kelm
