// The bytes of the database block: header fields and slots at their offsets, the two link forms
// and the writing order of the regions.
#include <algorithm>
#include <string>

#include "block_fixture.h"
#include "kelm/model_ids.h"
#include "model/cache/database_block.h"

namespace kelm {
namespace {

using cache::HeaderRecord;
using cache::kHeaderSize;
using test::CompileDatabase;
using test::HeaderOf;
using test::RecordAt;

bool IsEncoded(cache::Link link) {
    return (link & cache::kEncodedLinkLowBits) == cache::kEncodedLinkMark && test::Decoded(link) % 4 == 0;
}

TEST_CASE("The header holds the version, the total size and every slot at its offset") {
    const OptionDatabase database = CompileDatabase(
        "*FileVersion: 4.88\n"
        "*OpenUI *KLX_dmDeviceName: Numeric\n*CloseUI\n"
        "*OpenUI *KLX_kdmTrackID: Numeric\n*CloseUI\n"
        "*OpenUI *KLX_kdmIniFileName: Numeric\n*CloseUI\n"
        "*OpenUI *KLX_wdmCustomFunc31: Numeric\n*CloseUI\n"
        "*OpenUI *KLX_kdmServerLogCode: Numeric\n*CloseUI\n"
        "*OpenUI *KLX_kdmPrnFunc31: Numeric\n*CloseUI\n"
        "*OpenUI *KLX_IDC_OPTION_CHOICE_PAPERSIZE: Numeric\n*CloseUI\n");
    const std::vector<std::uint8_t> block = WriteDatabaseBlock(database);
    REQUIRE(block.size() > kHeaderSize);
    CHECK(std::u16string(reinterpret_cast<const char16_t*>(block.data())) == u"4.88");
    CHECK(test::U32At(block, 32) == block.size());

    struct SlotCase {
        ItemId item;
        std::uint32_t offset;
    };
    // Items 1-598 at 36 + 4n, 10001-10385 at 4 (n - 9393), 599-1164 at 36 + 4 (n + 385).
    constexpr SlotCase kSlots[] = {
        {Item::dmDeviceName, 40},   {Item::kdmTrackID, 2428},     {Item::kdmServerLogCode, 2432},
        {Item::kdmPrnFunc31, 3968}, {Item::kdmIniFileName, 3972}, {Item::wdmCustomFunc31, 6232},
    };
    std::uint32_t filled = 0;
    for (std::uint32_t offset = 40; offset < 6236; offset += 4)
        filled += test::U32At(block, offset) != 0;
    CHECK(filled == std::size(kSlots));
    for (const SlotCase& slot : kSlots) {
        CAPTURE(slot.item);
        const std::uint32_t link = test::U32At(block, slot.offset);
        REQUIRE(link >= kHeaderSize);
        CHECK(RecordAt<cache::OptionRecord>(block, link).item == slot.item);
    }
    // The option without a slot is in the list all the same.
    CHECK(test::OptionsOf(block).size() == 7);
}

TEST_CASE("Links of the rule region and template conditions are encoded, all others plain") {
    const OptionDatabase database = CompileDatabase(test::kFullDescription);
    const std::vector<std::uint8_t> block = WriteDatabaseBlock(database);
    const HeaderRecord header = HeaderOf(block);

    // The rule records follow each other behind the conditions and entries, linked by plain links.
    REQUIRE(header.firstRule > kHeaderSize);
    CHECK(header.firstRule % 4 == 0);
    const auto first = RecordAt<cache::RuleRecordData>(block, header.firstRule);
    CHECK(first.option == Symbol::KLX_IDC_PRESET_CHOICE_PAPERSIZE);
    CHECK(first.next == header.firstRule + sizeof(cache::RuleRecordData));
    for (const cache::Link link :
         {first.hide, first.disable, first.valueRules, first.alerts, first.actions, first.secondActions}) {
        CHECK(IsEncoded(link));
        CHECK(test::Decoded(link) >= kHeaderSize);
        CHECK(test::Decoded(link) < header.firstRule);
    }
    const auto entry = RecordAt<cache::ValueRuleRecord>(block, test::Decoded(first.valueRules));
    CHECK(entry.next == cache::EncodeLink(test::Decoded(first.valueRules) + sizeof entry));
    CHECK(IsEncoded(entry.hide));
    CHECK(entry.disable == 0);

    // The option's link to its first rule record is plain; so are the links of the option region.
    const std::vector<test::OptionAt> options = test::OptionsOf(block);
    const auto paper = std::find_if(options.begin(), options.end(), [](const test::OptionAt& option) {
        return option.record.symbol == Symbol::KLX_IDC_PRESET_CHOICE_PAPERSIZE && option.record.variant == 0;
    });
    REQUIRE(paper != options.end());
    CHECK(paper->record.rule == header.firstRule);
    CHECK(paper->record.values > header.firstRule);
    CHECK(paper->record.values < paper->offset);

    // A template list's condition is encoded, its item links plain.
    const auto pageEnd = RecordAt<cache::TemplateListRecord>(block, header.templates[TemplateSlot::PageEnd]);
    const auto group = RecordAt<cache::TemplateItemHead>(block, pageEnd.whenTrue);
    REQUIRE(group.type == TemplateItemType::Group);
    const auto nested = RecordAt<cache::TemplateListRecord>(
        block, RecordAt<cache::GroupItemTail>(block, pageEnd.whenTrue + sizeof group).list);
    CHECK(IsEncoded(nested.condition));
    CHECK(nested.whenTrue < header.templates[TemplateSlot::PageEnd]);
    // An item naming a command string that does not exist has no text.
    const auto text = RecordAt<cache::TextItemTail>(block, nested.whenTrue + sizeof(cache::TemplateItemHead));
    CHECK(text.size == 0);
    CHECK(text.text == 0);
}

TEST_CASE("Options are written from the last to the first, each after its value data and command") {
    const OptionDatabase database = CompileDatabase(test::kFullDescription);
    const std::vector<std::uint8_t> block = WriteDatabaseBlock(database);
    const std::vector<test::OptionAt> options = test::OptionsOf(block);
    REQUIRE(options.size() == database.options.size());
    for (std::size_t i = 0; i < options.size(); ++i) {
        CAPTURE(i);
        CHECK(options[i].record.symbol == database.options[i].symbol);
        if (i + 1 < options.size())
            CHECK(options[i + 1].offset < options[i].offset);
        if (options[i].record.command != 0)
            CHECK(options[i].record.command + 8 == options[i].offset);
    }
    // Variants and Identity options stand in front and share the value data of their option.
    CHECK(options[0].record.symbol == Symbol::KLX_dmColor);
    CHECK(options[1].record.variant == 2);
    const auto sharedWith = [&](SymbolId symbol) {
        for (const test::OptionAt& option : options) {
            if (option.record.symbol == symbol && option.record.variant == 0)
                return option.record.values;
        }
        return cache::Link{0};
    };
    CHECK(options[0].record.values == sharedWith(Symbol::KLX_dmCollate));
    CHECK(options[1].record.values == sharedWith(Symbol::KLX_IDC_PRESET_CHOICE_PAPERSIZE));
    // The command region ends with the font lists: the cartridge list's array is the last thing.
    const HeaderRecord header = HeaderOf(block);
    CHECK(header.cartridgeFontCount == 1);
    CHECK(header.cartridgeFonts + 4 == block.size());
    CHECK(header.deviceFontCount == 2);
}

TEST_CASE("A description without options or rule records leaves their links 0") {
    SUBCASE("no OpenUI: option list and slots are 0") {
        const std::vector<std::uint8_t> block = WriteDatabaseBlock(CompileDatabase(
            "*FileVersion: 4.88\n*CommandString 1: \"x\"\n*CommandGroup: JobStart { Type: StringType 1 }\n"));
        REQUIRE(block.size() > kHeaderSize);
        const HeaderRecord header = HeaderOf(block);
        CHECK(header.optionList == 0);
        CHECK(std::all_of(std::begin(header.slots), std::end(header.slots),
                          [](cache::Link l) { return l == 0; }));
        REQUIRE(ReadDatabaseBlock(block).has_value());
        CHECK(ReadDatabaseBlock(block)->options.empty());
    }
    SUBCASE("Judges and templates without Exclusive: no rule record, options behind cells and entries") {
        const std::vector<std::uint8_t> block = WriteDatabaseBlock(
            CompileDatabase("*Judge 1=IsA4: KLX_IDC_PRESET_CHOICE_PAPERSIZE == IDS_PAPERSIZE_A4\n"
                            "*Item 1: { IDS_PAPERSIZE_A4 IsA4 NULL }\n"
                            "*CommandGroup: JobStart { Command: IsA4 { Type: FontType } }\n"
                            "*OpenUI *KLX_dmCopies: Numeric\n*NumericValue: \"3 1 1 9\"\n*CloseUI\n"));
        const HeaderRecord header = HeaderOf(block);
        CHECK(header.firstRule == 0);
        constexpr std::uint32_t kCells = 4 * sizeof(cache::CellRecord);  // item, value, ==, end
        const std::uint32_t optionRegion = kHeaderSize + kCells + sizeof(cache::ValueRuleRecord);
        const auto option = RecordAt<cache::OptionRecord>(block, header.optionList);
        CHECK(option.values == optionRegion);
        CHECK(header.optionList == optionRegion + sizeof(cache::NumericValueRecord));
        CHECK(option.rule == 0);
        const auto list =
            RecordAt<cache::TemplateListRecord>(block, header.templates[TemplateSlot::JobStart]);
        const auto group =
            RecordAt<cache::GroupItemTail>(block, list.whenTrue + sizeof(cache::TemplateItemHead));
        CHECK(RecordAt<cache::TemplateListRecord>(block, group.list).condition ==
              cache::EncodeLink(kHeaderSize));
    }
}

}  // namespace
}  // namespace kelm
