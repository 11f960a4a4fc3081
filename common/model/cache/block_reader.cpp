// The checking reader: the header, the byte access and the rule region.
#include "model/cache/block_reader.h"

#include <algorithm>
#include <limits>
#include <new>
#include <numeric>

#include "model/cache/database_block.h"
#include "model/description/conditions.h"

namespace kelm {
namespace cache {
namespace {

// Moves a pool's things into `out` in block order; gives each old index its new one.
template <class T>
std::vector<std::int32_t> TakeInBlockOrder(Pool<T>& pool, std::vector<T>& out) {
    std::vector<std::int32_t> order(pool.items.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](std::int32_t a, std::int32_t b) { return pool.offsets[a] < pool.offsets[b]; });
    std::vector<std::int32_t> newIndex(order.size());
    out.clear();
    out.reserve(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        newIndex[order[k]] = static_cast<std::int32_t>(k);
        out.push_back(std::move(pool.items[order[k]]));
    }
    return newIndex;
}

void Remap(std::int32_t& index, const std::vector<std::int32_t>& newIndex) {
    if (index != kNone)
        index = newIndex[index];
}

}  // namespace

bool BlockReader::Claim(std::uint64_t offset, std::uint64_t length) {
    if (failed_)
        return false;
    if (!Inside(offset, length)) {
        Fail();
        return false;
    }
    const auto begin = claimed_.begin() + static_cast<std::ptrdiff_t>(offset);
    const auto end = begin + static_cast<std::ptrdiff_t>(length);
    if (std::find(begin, end, std::uint8_t{1}) != end) {
        Fail();
        return false;
    }
    std::fill(begin, end, std::uint8_t{1});
    return true;
}

std::string BlockReader::TakeText(Link link) {
    if (link == 0 || failed_)
        return {};
    if (link >= block_.size()) {
        Fail();
        return {};
    }
    const auto* begin = reinterpret_cast<const char*>(block_.data() + link);
    const auto* nul = static_cast<const char*>(std::memchr(begin, 0, block_.size() - link));
    if (!nul) {
        Fail();
        return {};
    }
    const auto length = static_cast<std::size_t>(nul - begin);
    if (!Claim(link, length + 1))
        return {};
    return std::string(begin, length);
}

std::u16string BlockReader::TakeWideText(Link link) {
    if (link == 0 || failed_)
        return {};
    std::u16string text;
    for (std::uint64_t at = link;; at += sizeof(char16_t)) {
        if (!Inside(at, sizeof(char16_t)) || claimed_[at] != 0) {
            Fail();
            return {};
        }
        char16_t unit = 0;
        Copy(at, unit);
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    if (!Claim(link, (text.size() + 1) * sizeof(char16_t)))
        return {};
    return text;
}

// The offset of an encoded link, 0 for none. A link of the wrong form, or one that is not
// 4-aligned, is a fault.
std::uint32_t BlockReader::DecodeRuleLink(Link encoded) {
    if (encoded == 0)
        return 0;
    const std::uint32_t offset = encoded >> kEncodedLinkShift;
    if ((encoded & kEncodedLinkLowBits) != kEncodedLinkMark || offset % kRuleRegionAlignment != 0) {
        Fail();
        return 0;
    }
    return offset;
}

// Cells up to and including the end cell, which must come before the block or the unclaimed
// bytes end.
std::int32_t BlockReader::ReadCondition(Link encoded) {
    const std::uint32_t offset = DecodeRuleLink(encoded);
    if (offset == 0 || failed_)
        return kNone;
    if (const std::int32_t found = conditions_.Find(offset); found != kNone)
        return found;
    Condition cells;
    for (std::uint64_t at = offset;; at += sizeof(CellRecord)) {
        if (!Inside(at, sizeof(CellRecord)) || claimed_[at] != 0) {
            Fail();
            return kNone;
        }
        CellRecord cell{};
        Copy(at, cell);
        cells.push_back({cell.kind, cell.value});
        if (cell.kind == CellKind::Operator && cell.value == Op::End)
            break;
    }
    if (!Claim(offset, cells.size() * sizeof(CellRecord)))
        return kNone;
    if (!description::IsValidCondition(cells)) {
        Fail();
        return kNone;
    }
    return conditions_.Add(offset, std::move(cells));
}

// The entries of a list follow each other, each linking the next by an encoded link.
template <class Record, class Entry>
std::int32_t BlockReader::ReadEntryList(Pool<std::vector<Entry>>& pool, Link encoded) {
    const std::uint32_t first = DecodeRuleLink(encoded);
    if (first == 0 || failed_)
        return kNone;
    if (const std::int32_t found = pool.Find(first); found != kNone)
        return found;
    std::vector<Entry> entries;
    for (std::uint32_t at = first; at != 0 && !failed_;) {
        Record record{};
        if (!Take(at, record))
            break;
        entries.push_back(MakeEntry(record));
        at = DecodeRuleLink(record.next);
    }
    return pool.Add(first, std::move(entries));
}

ValueRule BlockReader::MakeEntry(const ValueRuleRecord& record) {
    const std::int32_t hide = ReadCondition(record.hide);
    return {record.valueId, hide, ReadCondition(record.disable)};
}

Action BlockReader::MakeEntry(const ActionRecord& record) {
    return {record.target, record.targetKind, record.value};
}

Transact BlockReader::MakeEntry(const TransactRecord& record) {
    const std::int32_t condition = ReadCondition(record.condition);
    return {condition, ReadEntryList<ActionRecord>(actions_, record.actions)};
}

AlertReaction BlockReader::MakeEntry(const AlertActionRecord& record) {
    return {record.button, ReadEntryList<TransactRecord>(transacts_, record.transacts), record.dialogId,
            record.controlId};
}

Alert BlockReader::MakeEntry(const AlertRecord& record) {
    const std::int32_t condition = ReadCondition(record.condition);
    return {condition,      record.message, record.icon,
            record.buttons, record.timing,  ReadEntryList<AlertActionRecord>(reactions_, record.reactions)};
}

// The rule records, linked one to the next by plain links.
void BlockReader::ReadRules(Link first) {
    for (Link at = first; at != 0 && !failed_;) {
        RuleRecordData record{};
        if (at % kRuleRegionAlignment != 0)
            Fail();
        if (!Take(at, record))
            break;
        rules_.emplace(at, static_cast<std::int32_t>(db_.rules.size()));
        RuleRecord rule;
        rule.option = record.option;
        rule.hide = ReadCondition(record.hide);
        rule.disable = ReadCondition(record.disable);
        rule.valueRules = ReadEntryList<ValueRuleRecord>(valueRules_, record.valueRules);
        rule.alerts = ReadEntryList<AlertRecord>(alerts_, record.alerts);
        rule.actions = ReadEntryList<TransactRecord>(transacts_, record.actions);
        rule.secondActions = ReadEntryList<TransactRecord>(transacts_, record.secondActions);
        db_.rules.push_back(rule);
        at = record.next;
    }
}

std::optional<OptionDatabase> BlockReader::Read() {
    HeaderRecord header{};
    if (block_.size() <= kHeaderSize || block_.size() > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    Copy(0, header);
    if (header.totalSize != block_.size())
        return std::nullopt;
    Claim(0, kHeaderSize);
    const std::u16string_view version(header.fileVersion, kFileVersionUnits);
    const std::size_t versionLength = version.find(u'\0');
    if (versionLength > kMaxFileVersionChars)
        return std::nullopt;
    db_.fileVersion = version.substr(0, versionLength);

    ReadRules(header.firstRule);
    ReadOptions(header.optionList);
    ReadSlots(header);
    db_.resourceLibraryName = TakeWideText(header.resourceLibrary);
    db_.secondLibraryName = TakeWideText(header.secondLibrary);
    for (std::size_t slot = 0; slot < kTemplateCount; ++slot) {
        db_.templates[slot] = ReadTemplateList(header.templates[slot], 0);
    }
    db_.deviceFonts = ReadFonts(header.deviceFontCount, header.deviceFonts);
    db_.cartridgeFonts = ReadFonts(header.cartridgeFontCount, header.cartridgeFonts);
    if (failed_)
        return std::nullopt;
    PutInBlockOrder();
    return std::move(db_);
}

// Conditions, rule lists and command strings were numbered as they were met; they are given
// back in block order, which is the order they were declared in.
void BlockReader::PutInBlockOrder() {
    const std::vector<std::int32_t> conditions = TakeInBlockOrder(conditions_, db_.conditions);
    const std::vector<std::int32_t> valueRules = TakeInBlockOrder(valueRules_, db_.valueRuleLists);
    const std::vector<std::int32_t> actions = TakeInBlockOrder(actions_, db_.actionLists);
    const std::vector<std::int32_t> transacts = TakeInBlockOrder(transacts_, db_.transactLists);
    const std::vector<std::int32_t> reactions = TakeInBlockOrder(reactions_, db_.reactionLists);
    const std::vector<std::int32_t> alerts = TakeInBlockOrder(alerts_, db_.alertLists);
    const std::vector<std::int32_t> strings = TakeInBlockOrder(commandStrings_, db_.commandStrings);
    for (std::vector<ValueRule>& list : db_.valueRuleLists) {
        for (ValueRule& entry : list) {
            Remap(entry.hide, conditions);
            Remap(entry.disable, conditions);
        }
    }
    for (std::vector<Transact>& list : db_.transactLists) {
        for (Transact& entry : list) {
            Remap(entry.condition, conditions);
            Remap(entry.actions, actions);
        }
    }
    for (std::vector<AlertReaction>& list : db_.reactionLists) {
        for (AlertReaction& entry : list)
            Remap(entry.transacts, transacts);
    }
    for (std::vector<Alert>& list : db_.alertLists) {
        for (Alert& entry : list) {
            Remap(entry.condition, conditions);
            Remap(entry.reactions, reactions);
        }
    }
    for (RuleRecord& rule : db_.rules) {
        Remap(rule.hide, conditions);
        Remap(rule.disable, conditions);
        Remap(rule.valueRules, valueRules);
        Remap(rule.alerts, alerts);
        Remap(rule.actions, transacts);
        Remap(rule.secondActions, transacts);
    }
    for (TemplateList& list : db_.templateLists) {
        Remap(list.condition, conditions);
        for (TemplateItem& item : list.whenTrue)
            Remap(item.text, strings);
        for (TemplateItem& item : list.whenFalse)
            Remap(item.text, strings);
    }
}

}  // namespace cache

std::optional<OptionDatabase> ReadDatabaseBlock(std::span<const std::uint8_t> block) {
    try {
        return cache::BlockReader(block).Read();
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace kelm
