// The reader refuses a damaged block, and no bytes at all make it fault or give a database that
// breaks its own indexes.
#include <algorithm>
#include <functional>
#include <string>

#include "block_fixture.h"
#include "kelm/model_ids.h"
#include "model/cache/database_block.h"
#include "model/description/conditions.h"

namespace kelm {
namespace {

using cache::HeaderRecord;
using cache::Link;
using test::HeaderOf;
using test::OptionAt;
using test::PutRecord;
using test::RecordAt;
using Block = std::vector<std::uint8_t>;

// Compiled and written once, on the first call, then shared by the tests in this file. It is
// const, so a test that changes bytes has to work on its own copy.
const Block& FullBlock() {
    static const Block block = WriteDatabaseBlock(test::CompileDatabase(test::kFullDescription));
    return block;
}

// Both symbol and variant must match, because a variant carries the same symbol as its base
// option; the default 0 picks the base. The result holds a copy of the record, so a change reaches
// the block only through PutOption.
OptionAt OptionOf(const Block& block, SymbolId symbol, std::uint16_t variant = 0) {
    for (const OptionAt& option : test::OptionsOf(block)) {
        if (option.record.symbol == symbol && option.record.variant == variant)
            return option;
    }
    // FAIL ends the test case by throwing, so the empty return below is there just to give the
    // function a value on each path.
    FAIL("no such option");
    return {};
}

void PutOption(Block& block, const OptionAt& option) { PutRecord(block, option.offset, option.record); }

void PutHeader(Block& block, const HeaderRecord& header) { PutRecord(block, 0, header); }

// The first template item of a type in a list's first item list.
std::uint32_t FindTemplateItem(const Block& block, Link list, std::uint16_t type) {
    // Follows the next links until 0, which ends a list. It looks neither into whenFalse nor into
    // nested groups, so a wanted item must stand directly in the first branch.
    for (Link at = RecordAt<cache::TemplateListRecord>(block, list).whenTrue; at != 0;) {
        const auto head = RecordAt<cache::TemplateItemHead>(block, at);
        if (head.type == type)
            return at;
        at = head.next;
    }
    FAIL("no such item");
    return 0;
}

// One way to break a well-formed block. The function changes the block in place and may also
// resize it.
struct Damage {
    const char* name;
    std::function<void(Block&)> apply;
};

// The entries break one rule at a time and leave the rest of the block as written, so that an
// earlier check does not hide the one meant. Offset 32 holds the 32-bit total size, which has to
// be rewritten wherever a resize should not be noticed by the size check alone.
const Damage kDamages[] = {
    {"total size differs from the size", [](Block& b) { PutRecord<std::uint32_t>(b, 32, b.size() + 1); }},
    {"cut short", [](Block& b) { b.resize(b.size() - 1); }},
    {"cut short with a matching size",
     [](Block& b) {
         // The size word is set after the resize and agrees with the shorter block, so the refusal
         // has to come from content that now runs past the end.
         b.resize(b.size() - 4);
         PutRecord<std::uint32_t>(b, 32, b.size());
     }},
    {"header only",
     [](Block& b) {
         // The header still links an option list, but the bytes it points to are gone.
         b.resize(cache::kHeaderSize);
         PutRecord<std::uint32_t>(b, 32, b.size());
     }},
    {"option list beyond the block",
     [](Block& b) {
         HeaderRecord header = HeaderOf(b);
         // Sixteen bytes past the end: not 0, which would just mean an empty list, and not inside
         // the block.
         header.optionList = static_cast<Link>(b.size() + 16);
         PutHeader(b, header);
     }},
    {"option list in a circle",
     [](Block& b) {
         // The chain is collected before it is bent. The last option then leads back to the first,
         // so a reader that waits for a 0 link would not stop.
         std::vector<OptionAt> options = test::OptionsOf(b);
         options.back().record.next = options.front().offset;
         PutOption(b, options.back());
     }},
    {"value list in a circle",
     [](Block& b) {
         const Link first = OptionOf(b, Symbol::KLX_RADIOLIST_1).record.values;
         Link last = first;
         // Finds the last value by its 0 link; that link is then pointed back at the first value.
         while (RecordAt<cache::ListValueRecord>(b, last).next != 0)
             last = RecordAt<cache::ListValueRecord>(b, last).next;
         auto record = RecordAt<cache::ListValueRecord>(b, last);
         record.next = first;
         PutRecord(b, last, record);
     }},
    {"text without its NUL",
     [](Block& b) {
         Link value = OptionOf(b, Symbol::KLX_RADIOLIST_1).record.values;
         // The first value, IDS_ORIENTATION_PORTRAIT, has no command and so a 0 link. The loop
         // passes on to the one that carries "land".
         while (RecordAt<cache::ListValueRecord>(b, value).command == 0)
             value = RecordAt<cache::ListValueRecord>(b, value).next;
         const Link text = RecordAt<cache::ListValueRecord>(b, value).command;
         // Makes sure that the byte at text + 4 really is the terminator: "land" fills bytes 0 to
         // 3. With another text the change below would hit a different byte and test something
         // else.
         REQUIRE(std::string(reinterpret_cast<const char*>(b.data() + text)) == "land");
         b[text + 4] = 'x';
     }},
    {"plain link where an encoded one belongs",
     [](Block& b) {
         auto rule = RecordAt<cache::RuleRecordData>(b, HeaderOf(b).firstRule);
         // The offset is right and shifted as in an encoded link, but it has not gone through
         // EncodeLink. What is left to notice is the missing encoding.
         rule.hide = test::Decoded(rule.hide) << cache::kEncodedLinkShift;
         PutRecord(b, HeaderOf(b).firstRule, rule);
     }},
    {"encoded link off the 4-byte grid",
     [](Block& b) {
         auto rule = RecordAt<cache::RuleRecordData>(b, HeaderOf(b).firstRule);
         // Properly encoded, but two bytes past the start of the cells, so that just the alignment
         // is wrong.
         rule.hide = cache::EncodeLink(test::Decoded(rule.hide) + 2);
         PutRecord(b, HeaderOf(b).firstRule, rule);
     }},
    {"condition without its end cell",
     [](Block& b) {
         // The first rule hides on IsA4, a single comparison. Its cells are two operands at 0 and
         // 1, the operator at 2 and the end cell at 3; the literal written below replaces cell 3,
         // so the condition runs on.
         const std::uint32_t cells =
             test::Decoded(RecordAt<cache::RuleRecordData>(b, HeaderOf(b).firstRule).hide);
         PutRecord(b, cells + 3 * sizeof(cache::CellRecord), cache::CellRecord{CellKind::Literal, 1});
     }},
    {"condition with an unknown operator",
     [](Block& b) {
         const std::uint32_t cells =
             test::Decoded(RecordAt<cache::RuleRecordData>(b, HeaderOf(b).firstRule).hide);
         // Cell 2 is the comparison operator. It gets the code that follows Op::End, while the end
         // cell behind it stays in place.
         PutRecord(b, cells + 2 * sizeof(cache::CellRecord),
                   cache::CellRecord{CellKind::Operator, Op::End + 1});
     }},
    {"rule link to something that is no rule record",
     [](Block& b) {
         OptionAt paper = OptionOf(b, Symbol::KLX_IDC_PRESET_CHOICE_PAPERSIZE);
         // The offset lies inside the block and starts a real record, but a value record and not
         // one of the rule chain. A mere bounds check would let it through.
         paper.record.rule = paper.record.values;
         PutOption(b, paper);
     }},
    {"rule link to the rule record of another option",
     [](Block& b) {
         OptionAt copies = OptionOf(b, Symbol::KLX_dmCopies);
         // If copies already used the first rule, the assignment below would change nothing and
         // the block would still be well formed.
         REQUIRE(copies.record.rule != HeaderOf(b).firstRule);
         copies.record.rule = HeaderOf(b).firstRule;
         PutOption(b, copies);
     }},
    {"slot linking the option of another item",
     [](Block& b) {
         // The target is a genuine option, so the reader has to compare the option with the item
         // that the slot stands for, not just check that the link hits an option.
         HeaderRecord header = HeaderOf(b);
         header.slots[cache::SlotPosition(ItemSlotIndex(Item::dmCopies))] =
             OptionOf(b, Symbol::KLX_IDC_PRESET_CHOICE_PAPERSIZE).offset;
         PutHeader(b, header);
     }},
    {"slot linking something that is no option",
     [](Block& b) {
         HeaderRecord header = HeaderOf(b);
         // Right item, wrong target: the slot leads to the value data of its option instead of the
         // option record.
         header.slots[cache::SlotPosition(ItemSlotIndex(Item::dmPaperSize))] =
             OptionOf(b, Symbol::KLX_IDC_PRESET_CHOICE_PAPERSIZE).record.values;
         PutHeader(b, header);
     }},
    {"FileVersion without NUL",
     [](Block& b) {
         HeaderRecord header = HeaderOf(b);
         // Fills the whole array, which leaves no element for the terminator.
         std::fill(std::begin(header.fileVersion), std::end(header.fileVersion), u'9');
         PutHeader(b, header);
     }},
    {"wide text without NUL",
     [](Block& b) {
         const Link text = HeaderOf(b).resourceLibrary;
         // Two bytes for each char16_t: the name has 12 characters, so its terminator is 24 bytes
         // in. The literal must stay the same as *UIResDLLName in the description, or the x lands
         // elsewhere.
         PutRecord<char16_t>(
             b, text + 2 * static_cast<std::uint32_t>(std::char_traits<char16_t>::length(u"TK2EL1us.dll")),
             u'x');
     }},
    {"font count beyond the block",
     [](Block& b) {
         HeaderRecord header = HeaderOf(b);
         // Times 4, this count is exactly 2 to the power 32, so a 32-bit product with a record
         // size divisible by 4 wraps to 0. A bounds check made on such a product would pass.
         header.deviceFontCount = 0x40000000;
         PutHeader(b, header);
     }},
    {"variant linking value data that no option owns",
     [](Block& b) {
         OptionAt variant = OptionOf(b, Symbol::KLX_IDC_PRESET_CHOICE_PAPERSIZE, 2);
         // A variant may only share value data that a base option owns. Here it gets the offset of
         // its own command record, which is in the block but belongs to no value list.
         variant.record.values = variant.record.command;
         PutOption(b, variant);
     }},
    {"value data of another kind",
     [](Block& b) {
         OptionAt collate = OptionOf(b, Symbol::KLX_dmCollate);
         // The numeric data of copies is well formed in itself; it just does not fit the Boolean
         // type of collate.
         collate.record.values = OptionOf(b, Symbol::KLX_dmCopies).record.values;
         PutOption(b, collate);
     }},
    {"two options linking one command record",
     [](Block& b) {
         OptionAt variant = OptionOf(b, Symbol::KLX_IDC_PRESET_CHOICE_PAPERSIZE, 2);
         // The writer gives each option a command record of its own, so the same offset showing up
         // twice is a fault even though the record is intact.
         variant.record.command = OptionOf(b, Symbol::KLX_IDC_PRESET_CHOICE_PAPERSIZE).record.command;
         PutOption(b, variant);
     }},
    {"template list nested in itself",
     [](Block& b) {
         const Link list = HeaderOf(b).templates[TemplateSlot::JobStart];
         const std::uint32_t group = FindTemplateItem(b, list, TemplateItemType::Group);
         // The link of a group item directly follows its head. Pointing it at the list that holds
         // the item makes the nesting endless for a reader that simply recurses.
         PutRecord(b, group + sizeof(cache::TemplateItemHead), cache::GroupItemTail{list});
     }},
    {"command string beyond the block",
     [](Block& b) {
         const Link list = HeaderOf(b).templates[TemplateSlot::JobStart];
         const std::uint32_t item = FindTemplateItem(b, list, TemplateItemType::Text);
         auto text = RecordAt<cache::TextItemTail>(b, item + sizeof(cache::TemplateItemHead));
         // The text link stays good and only the length is far too large for the block.
         text.size = 0x7fffffff;
         PutRecord(b, item + sizeof(cache::TemplateItemHead), text);
     }},
    {"a variant behind the options that own value data",
     [](Block& b) {
         const std::vector<OptionAt> options = test::OptionsOf(b);
         // The front and the back must be different records, because both are copied first and
         // written back separately below.
         REQUIRE(options.size() > 2);
         REQUIRE(options.front().record.variant != 0);
         OptionAt variant = options.front();
         OptionAt last = options.back();
         auto header = HeaderOf(b);
         // Takes the variant off the front, hangs it behind the last option and ends the chain
         // there. The chain is intact and holds the same options; only their order, variants
         // first, is broken.
         header.optionList = variant.record.next;
         PutHeader(b, header);
         last.record.next = variant.offset;
         PutOption(b, last);
         variant.record.next = 0;
         PutOption(b, variant);
     }},
    {"tray paper count beyond the block",
     [](Block& b) {
         const Link tray = OptionOf(b, Symbol::KLX_dmDefaultSource).record.values;
         auto record = RecordAt<cache::SlotValueRecord>(b, tray);
         record.paperCount = 0xffffffff;
         // The link is set to a place inside the block, so that the count alone is what cannot be
         // right.
         record.papers = tray;
         PutRecord(b, tray, record);
     }},
};

TEST_CASE("A damaged block is refused") {
    // Without this, a reader that refused everything would pass the whole loop.
    REQUIRE(ReadDatabaseBlock(FullBlock()).has_value());
    for (const Damage& damage : kDamages) {
        const std::string name = damage.name;
        CAPTURE(name);
        // A fresh copy for each damage, so that one does not add to the next.
        Block block = FullBlock();
        damage.apply(block);
        CHECK_FALSE(ReadDatabaseBlock(block).has_value());
    }
}

// True for an index from 0 to size - 1, and for kNone where an absent link is allowed. With three
// items, 2 passes and 3 does not.
template <class T>
bool InRange(const std::vector<T>& items, std::int32_t index, bool noneAllowed = true) {
    return (noneAllowed && index == kNone) || (index >= 0 && static_cast<std::size_t>(index) < items.size());
}

// Every index of the database in range and every option's value data of its type's kind: what
// the code behind the reader relies on.
bool IsSound(const OptionDatabase& db) {
    for (const OptionNode& node : db.options) {
        // These checks come first and return at once, because the kind check below indexes
        // db.values with node.values.
        if (!InRange(db.commands, node.command) || !InRange(db.rules, node.rule) ||
            !InRange(db.values, node.values)) {
            return false;
        }
        // The position of the active alternative in the variant must be the one that belongs to
        // the option's type, since code that picks the alternative by type would otherwise ask for
        // the wrong one.
        if (node.values != kNone &&
            db.values[node.values].index() != ValueDataIndex(ValueKindOfType(node.type))) {
            return false;
        }
    }
    for (const std::int32_t slot : db.itemSlots) {
        if (!InRange(db.options, slot))
            return false;
    }
    for (const Condition& cells : db.conditions) {
        if (!description::IsValidCondition(cells))
            return false;
    }
    // The slot table must have its full length, not just good entries, as it is looked up by item
    // position. From here on the result is gathered in one flag that stays false once a check
    // fails.
    bool sound = db.itemSlots.size() == kItemSlotCount;
    for (const RuleRecord& r : db.rules) {
        sound = sound && InRange(db.conditions, r.hide) && InRange(db.conditions, r.disable) &&
                InRange(db.valueRuleLists, r.valueRules) && InRange(db.alertLists, r.alerts) &&
                InRange(db.transactLists, r.actions) && InRange(db.transactLists, r.secondActions);
    }
    for (const auto& list : db.valueRuleLists) {
        for (const ValueRule& e : list)
            sound = sound && InRange(db.conditions, e.hide) && InRange(db.conditions, e.disable);
    }
    for (const auto& list : db.transactLists) {
        for (const Transact& e : list)
            sound = sound && InRange(db.conditions, e.condition) && InRange(db.actionLists, e.actions);
    }
    for (const auto& list : db.reactionLists) {
        for (const AlertReaction& e : list)
            sound = sound && InRange(db.transactLists, e.transacts);
    }
    for (const auto& list : db.alertLists) {
        for (const Alert& e : list)
            sound = sound && InRange(db.conditions, e.condition) && InRange(db.reactionLists, e.reactions);
    }
    for (const TemplateList& list : db.templateLists) {
        sound = sound && InRange(db.conditions, list.condition);
        for (const auto* items : {&list.whenTrue, &list.whenFalse}) {
            for (const TemplateItem& item : *items) {
                // Both links are checked whatever the type of the item; a link that an item does
                // not use has to be kNone or still in range.
                sound =
                    sound && InRange(db.commandStrings, item.text) && InRange(db.templateLists, item.group);
            }
        }
    }
    for (const std::int32_t slot : db.templates)
        sound = sound && InRange(db.templateLists, slot);
    return sound;
}

TEST_CASE("No change of one byte makes the reader fault or give an unsound database") {
    const Block& whole = FullBlock();
    REQUIRE(IsSound(*ReadDatabaseBlock(whole)));
    // Counts the changed blocks that still read. At zero, the soundness check below would never
    // have run.
    std::size_t accepted = 0;
    for (std::size_t offset = 0; offset < whole.size(); ++offset) {
        // Flips the lowest bit, bit 4 or all bits: 0x04 becomes 0x05, 0x14 and 0xfb. No mask is 0,
        // so the byte always changes.
        for (const std::uint8_t mask : {0x01, 0x10, 0xff}) {
            Block block = whole;
            block[offset] ^= mask;
            const std::optional<OptionDatabase> read = ReadDatabaseBlock(block);
            if (!read)
                continue;
            ++accepted;
            // FAIL_CHECK records the failure and goes on, so one run lists all the offsets that
            // break.
            if (!IsSound(*read))
                FAIL_CHECK("unsound database after changing byte " << offset);
        }
    }
    // Changed ids, counts and texts are data like any other: many changes still read.
    CHECK(accepted > 0);
}

TEST_CASE("Random bytes behind a fitting header give a database or a refusal") {
    // A fixed seed gives the same blocks on each run, so a failure can be repeated. The generator
    // relies on unsigned arithmetic wrapping at 32 bits.
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    for (int round = 0; round < 300; ++round) {
        // From 1 to 4096 bytes behind the header, often not a multiple of 4; the last one to three
        // bytes then stay 0.
        const std::size_t size = cache::kHeaderSize + 1 + next() % 4096;
        Block block(size);
        // Small words, so that many of them are links into the block.
        for (std::size_t i = 0; i + 4 <= size; i += 4) {
            // One word in four is any 32-bit value. The others stay below size * 16 + 2: for a
            // size of 5000 that is 0 to 80001, so about one in sixteen of them is an offset inside
            // the block.
            const std::uint32_t word = next() % 4 == 0 ? next() : next() % (size * 16 + 2);
            PutRecord(block, static_cast<std::uint32_t>(i), word);
        }
        // The version text and the size are set after the random fill, which would overwrite them.
        // With both in order the reader gets past these checks and on to the random links.
        std::fill(block.begin(), block.begin() + sizeof(HeaderRecord::fileVersion), std::uint8_t{0});
        PutRecord<std::uint32_t>(block, 32, static_cast<std::uint32_t>(size));
        const std::optional<OptionDatabase> read = ReadDatabaseBlock(block);
        if (read)
            CHECK(IsSound(*read));
    }
}

}  // namespace
}  // namespace kelm
