// Every byte of the block of a small description that uses each kind of record once, worked out
// by hand from the file format: records at the offsets that the writing order gives them, fields
// at their offsets within the record, plain and encoded links.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "block_fixture.h"
#include "kelm/model_ids.h"
#include "model/cache/database_block.h"

namespace kelm {
namespace {

// One option of each kind of value data, a variant and an Identity option, two Judges, a block
// of each kind, two Exclusive statements, templates with a nested group and its Else, command
// strings and both font lists.
constexpr std::string_view kDescription =
    "*FileVersion: 4.88\n"
    "*UIResDLLName: \"ab\"\n"
    "*ExcDepDLLName: \"c\"\n"
    "*Judge 1=J1: KLX_dmCopies == 2\n"
    "*Judge 2: ! KLX_dmCollate\n"
    "*Item 1: { IDS_PAPERSIZE_A4 J1 Judge2 }\n"
    "*Action 1: { KLX_dmCopies 3 KLX_IDD_BASIC 0 }\n"
    "*Transact 1: { J1 Action1 }\n"
    "*AlertAction 1: { IDYESBUTTON Transact1 KLX_IDD_BASIC }\n"
    "*Alert 1: { J1 KLX_DuplexOnMessage MB_ICONSTOP MB_OK AlertAtOnce AlertAction1 }\n"
    "*Exclusive: { KLX_IDC_PRESET_CHOICE_PAPERSIZE J1 NULL Item1 Alert1 Transact1 NULL }\n"
    "*Exclusive: { KLX_dmCollate NULL Judge2 NULL NULL NULL Transact1 }\n"
    "*OpenUI *KLX_IDC_PRESET_CHOICE_PAPERSIZE: PickPage\n"
    "*OptionCommand: { \"p\" \"q\" }\n"
    "*DefaultKLX_IDC_PRESET_CHOICE_PAPERSIZE: IDS_PAPERSIZE_A3\n"
    "*KLX_IDC_PRESET_CHOICE_PAPERSIZE IDS_PAPERSIZE_A4: \"a4\"\n"
    "*KLX_IDC_PRESET_CHOICE_PAPERSIZE IDS_PAPERSIZE_A3:\n"
    "*PageMMValue Paper IDS_PAPERSIZE_A4: \"2100 2970\"\n"
    "*PageValue Paper IDS_PAPERSIZE_A4: 600 IDS_ORIENTATION_PORTRAIT \"1 2 3 4 5 6\"\n"
    "*PageValue Paper IDS_PAPERSIZE_A4: 300 IDS_ORIENTATION_LANDSCAPE KLX_dmCollate True \"7 8 9 10 11 12\"\n"
    "*CloseUI\n"
    "*OpenUI *KLX_IDC_PRESET_CHOICE_PAPERSIZE 2: PickPage\n"
    "*CloseUI\n"
    "*OpenUI *KLX_dmDefaultSource: PickSlot\n"
    "*KLX_dmDefaultSource IDS_SOURCE_TRAY1: \"t\"\n"
    "*SlotPaper Tray IDS_SOURCE_TRAY1: { IDS_PAPERSIZE_A4 IDS_PAPERSIZE_A3 }\n"
    "*CloseUI\n"
    "*OpenUI *KLX_dmTTOption: FontTbl\n"
    "*KLX_dmTTOption IDS_TTOPTION_SUBSTITUTE: \"s\"\n"
    "*TTFS Font IDS_TTOPTION_SUBSTITUTE: IDList { { \"Ar\" \"He\" } }\n"
    "*CloseUI\n"
    "*OpenUI *KLX_RADIOLIST_1: PickOne\n"
    "*KLX_RADIOLIST_1 IDS_ORIENTATION_PORTRAIT: \"po\"\n"
    "*CloseUI\n"
    "*OpenUI *KLX_dmDuplex: PickMany\n"
    "*KLX_dmDuplex IDS_DMDUPLEX_SIMPLEX:\n"
    "*CloseUI\n"
    "*OpenUI *KLX_dmCollate: Boolean\n"
    "*DefaultKLX_dmCollate: True\n"
    "*KLX_dmCollate True: \"on\"\n"
    "*KLX_dmCollate False: \"off\"\n"
    "*CloseUI\n"
    "*OpenUI *KLX_dmCopies: Numeric\n"
    "*NumericValue: 7 \"3 1 1 999 4 5 2 3\"\n"
    "*CloseUI\n"
    "*OpenUI *KLX_kdmIniFileName: String\n"
    "*DefaultKLX_kdmIniFileName: IDS_PAPERSIZE_A4\n"
    "*StringValue: 31 Capital | Password\n"
    "*CloseUI\n"
    "*OpenUI *KLX_dmColor: Identity *KLX_dmCollate\n"
    "*CloseUI\n"
    "*CommandString 1: \"x\"\n"
    "*CommandString 2: \"yz\"\n"
    "*CommandGroup: JobStart {\n"
    "  Type: StringType 1\n"
    "  Type: GroupType *KLX_dmCopies\n"
    "  Type: GroupType *KLX_IDC_PRESET_CHOICE_PAPERSIZE 2\n"
    "  Command: J1 { Type: StringType 2 } Else { Type: FontType }\n"
    "}\n"
    "*CommandGroup: PageEnd { Type: FontType }\n"
    "*DeviceFonts: IDList { { \"Cour\" 1 } { \"Lg\" 2 } }\n"
    "*FontCartridge: IDList { { \"G\" 10 } }\n";

constexpr std::uint32_t Encoded(std::uint32_t offset) { return offset * 16 + 1; }

constexpr std::uint16_t kTypeIdentityBoolean = UiType::Identity | UiType::Boolean;
constexpr std::uint16_t kCapital = 8;
constexpr std::uint16_t kPassword = 0x100;

// A zero-filled block that records are put into field by field, at the offsets of the format.
class ExpectedBlock {
public:
    explicit ExpectedBlock(std::uint32_t size) : bytes(size, 0) {}

    void U16(std::uint32_t at, std::uint16_t value) { Put(at, &value, sizeof value); }
    void U32(std::uint32_t at, std::uint32_t value) { Put(at, &value, sizeof value); }
    void Text(std::uint32_t at, std::string_view text) { Put(at, text.data(), text.size()); }
    void Wide(std::uint32_t at, std::u16string_view text) { Put(at, text.data(), text.size() * 2); }

    void Cells(std::uint32_t at, std::initializer_list<std::uint16_t> kindsAndValues) {
        for (const std::uint16_t half : kindsAndValues) {
            U16(at, half);
            at += 2;
        }
    }
    void Option(std::uint32_t at, std::uint32_t next, SymbolId symbol, std::uint16_t variant, ItemId item,
                std::uint16_t type, std::uint16_t defaultIndex, std::uint32_t command, std::uint32_t rule,
                std::uint32_t values) {
        U32(at, next);
        U16(at + 4, symbol);
        U16(at + 6, variant);
        U16(at + 8, item);
        U16(at + 10, type);
        U16(at + 12, defaultIndex);
        U32(at + 16, command);
        U32(at + 20, rule);
        U32(at + 24, values);
    }
    // The head shared by list, paper, tray and font-table value records.
    void ValueHead(std::uint32_t at, std::uint32_t next, std::uint16_t valueId, std::uint32_t command) {
        U32(at, next);
        U16(at + 4, valueId);
        U32(at + 8, command);
    }
    void Area(std::uint32_t at, std::uint32_t next, std::uint16_t resolution, std::uint16_t orientation,
              SymbolId conditionSymbol, std::uint16_t conditionValue,
              std::initializer_list<std::int32_t> six) {
        U32(at, next);
        U16(at + 4, resolution);
        U16(at + 6, orientation);
        U16(at + 8, conditionSymbol);
        U16(at + 10, conditionValue);
        std::uint32_t field = at + 12;
        for (const std::int32_t number : six) {
            U32(field, static_cast<std::uint32_t>(number));
            field += 4;
        }
    }
    void TemplateList(std::uint32_t at, std::uint32_t condition, std::uint32_t whenTrue,
                      std::uint32_t whenFalse) {
        U32(at, condition);
        U32(at + 4, whenTrue);
        U32(at + 8, whenFalse);
    }
    void ItemHead(std::uint32_t at, std::uint32_t next, std::uint16_t type) {
        U32(at, next);
        U16(at + 4, type);
    }

    std::vector<std::uint8_t> bytes;

private:
    void Put(std::uint32_t at, const void* data, std::size_t size) {
        REQUIRE(at + size <= bytes.size());
        std::memcpy(bytes.data() + at, data, size);
    }
};

// The header at 0: version, size, option list, slots, library names, templates, fonts, rules.
void PutHeader(ExpectedBlock& e) {
    e.Wide(0, u"4.88");
    e.U32(32, 7216);
    e.U32(36, 7007);
    const auto slot = [&](ItemId item, std::uint32_t option) {
        e.U32(item <= 598 ? 36 + 4 * item : 36 + 4 * (item + 385), option);
    };
    slot(Item::dmPaperSize, 6939);  // the option itself, not its variant
    slot(Item::dmCopies, 6524);
    slot(Item::dmDefaultSource, 6776);
    slot(Item::dmColor, 7007);
    slot(Item::dmDuplex, 6611);
    slot(Item::dmOrientation, 6654);
    slot(Item::dmTTOption, 6722);
    slot(Item::dmCollate, 6571);
    slot(Item::kdmIniFileName, 6472);
    e.U32(6236, 7040);
    e.U32(6240, 7046);
    e.U32(6244, 7138);  // JobStart; JobEnd, DocReset and PageStart are 0
    e.U32(6260, 7158);  // PageEnd
    e.U32(6264, 2);
    e.U32(6268, 7194);
    e.U32(6272, 1);
    e.U32(6276, 7212);
    e.U32(6280, 6400);
}

// 6284-6464: the Judges' cells, the entries of each block kind in turn, the two rule records.
void PutRuleRegion(ExpectedBlock& e) {
    e.Cells(6284, {CellKind::Item, Item::dmCopies, CellKind::Literal, 2, CellKind::Operator, Op::Equal,
                   CellKind::Operator, Op::End});
    e.Cells(6300,
            {CellKind::Item, Item::dmCollate, CellKind::Operator, Op::Not, CellKind::Operator, Op::End});
    // Item 1
    e.U32(6312, 0);
    e.U16(6316, Value::IDS_PAPERSIZE_A4);
    e.U32(6320, Encoded(6284));
    e.U32(6324, Encoded(6300));
    // Action 1: an item, then a dialog
    e.U32(6328, Encoded(6340));
    e.U16(6332, Item::dmCopies);
    e.U16(6334, ActionTarget::Item);
    e.U32(6336, 3);
    e.U16(6344, Dialog::KLX_IDD_BASIC);
    e.U16(6346, ActionTarget::Dialog);
    // Transact 1
    e.U32(6356, Encoded(6284));
    e.U32(6360, Encoded(6328));
    // AlertAction 1, without a control to focus
    e.U16(6368, IDYES);
    e.U32(6372, Encoded(6352));
    e.U16(6376, Dialog::KLX_IDD_BASIC);
    // Alert 1
    e.U32(6384, Encoded(6284));
    e.U16(6388, Symbol::KLX_DuplexOnMessage);
    e.U16(6390, MB_ICONSTOP);
    e.U16(6392, MB_OK);
    e.U16(6394, 0);  // AlertAtOnce
    e.U32(6396, Encoded(6364));
    // The rule records; the next link is plain.
    e.U32(6400, 6432);
    e.U16(6404, Symbol::KLX_IDC_PRESET_CHOICE_PAPERSIZE);
    e.U32(6408, Encoded(6284));
    e.U32(6416, Encoded(6312));
    e.U32(6420, Encoded(6380));
    e.U32(6424, Encoded(6352));
    e.U16(6436, Symbol::KLX_dmCollate);
    e.U32(6444, Encoded(6300));
    e.U32(6460, Encoded(6352));
}

// 6464-7035: the options from the last of the list to the first, each behind its own data. The
// list is the Identity option and the variant (latest first), then the others as declared.
void PutOptionRegion(ExpectedBlock& e) {
    // String
    e.U16(6464, Value::IDS_PAPERSIZE_A4);
    e.U16(6466, 31);
    e.U16(6468, kCapital);
    e.U16(6470, kPassword);
    e.Option(6472, 0, Symbol::KLX_kdmIniFileName, 0, Item::kdmIniFileName, UiType::String, 0, 0, 0, 6464);
    // Numeric
    e.Cells(6500, {7, 3, 4, 5, 2, 3});
    e.U32(6512, 1);
    e.U32(6516, 1);
    e.U32(6520, 999);
    e.Option(6524, 6472, Symbol::KLX_dmCopies, 0, Item::dmCopies, UiType::Numeric, 0, 0, 0, 6500);
    // Boolean: true text, false text, record
    e.Text(6552, "on");
    e.Text(6555, "off");
    e.U32(6559, 1);
    e.U32(6563, 6552);
    e.U32(6567, 6555);
    e.Option(6571, 6524, Symbol::KLX_dmCollate, 0, Item::dmCollate, UiType::Boolean, 0, 0, 6432, 6559);
    // PickMany, a value without text
    e.ValueHead(6599, 0, Value::IDS_DMDUPLEX_SIMPLEX, 0);
    e.Option(6611, 6571, Symbol::KLX_dmDuplex, 0, Item::dmDuplex, UiType::PickMany, 0, 0, 0, 6599);
    // PickOne
    e.Text(6639, "po");
    e.ValueHead(6642, 0, Value::IDS_ORIENTATION_PORTRAIT, 6639);
    e.Option(6654, 6611, Symbol::KLX_RADIOLIST_1, 0, Item::dmOrientation, UiType::PickOne, 0, 0, 0, 6642);
    // FontTbl: face, font, the two arrays, command text, record
    e.Text(6682, "Ar");
    e.Text(6685, "He");
    e.U32(6688, 6682);
    e.U32(6692, 6685);
    e.Text(6696, "s");
    e.ValueHead(6698, 0, Value::IDS_TTOPTION_SUBSTITUTE, 6696);
    e.U32(6710, 1);
    e.U32(6714, 6688);
    e.U32(6718, 6692);
    e.Option(6722, 6654, Symbol::KLX_dmTTOption, 0, Item::dmTTOption, UiType::FontTbl, 0, 0, 0, 6698);
    // PickSlot: paper ids, command text, record
    e.U16(6750, Value::IDS_PAPERSIZE_A4);
    e.U16(6752, Value::IDS_PAPERSIZE_A3);
    e.Text(6754, "t");
    e.ValueHead(6756, 0, Value::IDS_SOURCE_TRAY1, 6754);
    e.U32(6768, 2);
    e.U32(6772, 6750);
    e.Option(6776, 6722, Symbol::KLX_dmDefaultSource, 0, Item::dmDefaultSource, UiType::PickSlot, 0, 0, 0,
             6756);
    // PickPage: A3 (the last value) first, then A4's areas from the last, its text and record;
    // the command's texts and record. The default is A3's position.
    e.ValueHead(6804, 0, Value::IDS_PAPERSIZE_A3, 0);
    e.Area(6828, 0, 300, Value::IDS_ORIENTATION_LANDSCAPE, Symbol::KLX_dmCollate, 1, {7, 8, 9, 10, 11, 12});
    e.Area(6864, 6828, 600, Value::IDS_ORIENTATION_PORTRAIT, 0, 0, {1, 2, 3, 4, 5, 6});
    e.Text(6900, "a4");
    e.ValueHead(6903, 6804, Value::IDS_PAPERSIZE_A4, 6900);
    e.U32(6915, 2100);
    e.U32(6919, 2970);
    e.U32(6923, 6864);
    e.Text(6927, "p");
    e.Text(6929, "q");
    e.U32(6931, 6927);
    e.U32(6935, 6929);
    e.Option(6939, 6776, Symbol::KLX_IDC_PRESET_CHOICE_PAPERSIZE, 0, Item::dmPaperSize, UiType::PickPage, 1,
             6931, 6400, 6903);
    // The variant: a command of its own, the option's value data and rule record.
    e.Text(6967, "p");
    e.Text(6969, "q");
    e.U32(6971, 6967);
    e.U32(6975, 6969);
    e.Option(6979, 6939, Symbol::KLX_IDC_PRESET_CHOICE_PAPERSIZE, 2, Item::dmPaperSize, UiType::PickPage, 1,
             6971, 6400, 6903);
    // The Identity option: the mirrored symbol, the mirrored type ORed in, the Boolean record.
    e.Option(7007, 6979, Symbol::KLX_dmColor, Symbol::KLX_dmCollate, Item::dmColor, kTypeIdentityBoolean, 0,
             0, 0, 6559);
}

// 7035-7216: command strings, library names, templates in header order, the font lists.
void PutCommandRegion(ExpectedBlock& e) {
    e.Text(7035, "x");
    e.Text(7037, "yz");
    e.Wide(7040, u"ab");
    e.Wide(7046, u"c");
    // JobStart, from its last item: the group's list (its two item lists, then the list), the
    // group, the option commands, the text.
    e.ItemHead(7050, 0, TemplateItemType::Text);
    e.U32(7058, 3);
    e.U32(7062, 7037);
    e.ItemHead(7066, 0, TemplateItemType::DeviceFonts);
    e.TemplateList(7074, Encoded(6284), 7050, 7066);
    e.ItemHead(7086, 0, TemplateItemType::Group);
    e.U32(7094, 7074);
    e.ItemHead(7098, 7086, TemplateItemType::OptionCommand);
    e.U16(7104, Symbol::KLX_IDC_PRESET_CHOICE_PAPERSIZE);
    e.U16(7106, 2);
    e.ItemHead(7110, 7098, TemplateItemType::OptionCommand);
    e.U16(7116, Symbol::KLX_dmCopies);
    e.ItemHead(7122, 7110, TemplateItemType::Text);
    e.U32(7130, 2);
    e.U32(7134, 7035);
    e.TemplateList(7138, 0, 7122, 0);
    // PageEnd
    e.ItemHead(7150, 0, TemplateItemType::DeviceFonts);
    e.TemplateList(7158, 0, 7150, 0);
    // DeviceFonts: name and entry each, then the array
    e.Text(7170, "Cour");
    e.U32(7175, 1);
    e.U32(7179, 7170);
    e.Text(7183, "Lg");
    e.U32(7186, 2);
    e.U32(7190, 7183);
    e.U32(7194, 7175);
    e.U32(7198, 7186);
    // FontCartridge
    e.Text(7202, "G");
    e.U32(7204, 10);
    e.U32(7208, 7202);
    e.U32(7212, 7204);
}

TEST_CASE("The block of a description has every record and link where the format puts it") {
    const std::optional<CompileResult> compiled =
        CompileDescription(test::BytesOf(kDescription), SingleByteCodePage());
    REQUIRE(compiled.has_value());
    REQUIRE(compiled->skipped.empty());
    REQUIRE(compiled->unresolved.empty());

    ExpectedBlock expected(7216);
    PutHeader(expected);
    PutRuleRegion(expected);
    PutOptionRegion(expected);
    PutCommandRegion(expected);

    const std::vector<std::uint8_t> block = WriteDatabaseBlock(compiled->database);
    CHECK(block.size() == expected.bytes.size());
    const std::size_t common = std::min(block.size(), expected.bytes.size());
    const auto difference = std::mismatch(block.begin(), block.begin() + common, expected.bytes.begin());
    const auto firstDifference = static_cast<std::size_t>(difference.first - block.begin());
    CAPTURE(firstDifference);
    CHECK(firstDifference == common);
    REQUIRE(ReadDatabaseBlock(block).has_value());
}

}  // namespace
}  // namespace kelm
