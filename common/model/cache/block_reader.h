// The checking reader of the database block, shared by the files that hold its steps: the rule
// region and the header (block_reader.cpp), options, templates and fonts (block_reader_options.cpp).
//
// Every record read claims its bytes; a record that would leave the block or touch bytes that are
// claimed already is a fault. So every list ends, no byte is read as two things, and what the
// reader builds stays in proportion to the block. What may be linked from several places
// (conditions, rule lists, shared value data, command strings, template lists) is read once and
// found again by its offset. A fault only marks the read as failed: the steps then stop claiming,
// so they end soon, and the result is nothing.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "kelm/option_database.h"
#include "model/cache/block_format.h"

namespace kelm::cache {

using OffsetIndex = std::unordered_map<std::uint32_t, std::int32_t>;

// Things read once each, in the order they were met, with the offsets they came from.
template <class T>
struct Pool {
    std::vector<T> items;
    std::vector<std::uint32_t> offsets;
    OffsetIndex indexOf;

    std::int32_t Find(std::uint32_t offset) const {
        const auto found = indexOf.find(offset);
        return found == indexOf.end() ? kNone : found->second;
    }
    std::int32_t Add(std::uint32_t offset, T item) {
        const auto index = static_cast<std::int32_t>(items.size());
        items.push_back(std::move(item));
        offsets.push_back(offset);
        indexOf.emplace(offset, index);
        return index;
    }
};

class BlockReader {
public:
    explicit BlockReader(std::span<const std::uint8_t> block) : block_(block), claimed_(block.size(), 0) {}

    std::optional<OptionDatabase> Read();

private:
    // Access to the bytes.
    void Fail() { failed_ = true; }
    bool Inside(std::uint64_t offset, std::uint64_t length) const {
        return offset <= block_.size() && length <= block_.size() - offset;
    }
    template <class Record>
    void Copy(std::uint64_t offset, Record& record) const {
        static_assert(kIsBlockRecord<Record>);
        std::memcpy(&record, block_.data() + offset, sizeof record);
    }
    bool Claim(std::uint64_t offset, std::uint64_t length);
    // The record at a link that must not be 0.
    template <class Record>
    bool Take(Link link, Record& record) {
        if (link == 0)
            Fail();
        if (!Claim(link, sizeof record))
            return false;
        Copy(link, record);
        return true;
    }
    // An array of `count` elements; the link of an empty array is not followed.
    template <class Element>
    std::vector<Element> TakeArray(Link link, std::uint32_t count) {
        if (count == 0)
            return {};
        if (link == 0)
            Fail();
        if (!Claim(link, std::uint64_t{count} * sizeof(Element)))
            return {};
        std::vector<Element> elements(count);
        std::memcpy(elements.data(), block_.data() + link, elements.size() * sizeof(Element));
        return elements;
    }
    std::string TakeText(Link link);
    std::u16string TakeWideText(Link link);
    std::uint32_t DecodeRuleLink(Link encoded);

    // The rule region.
    std::int32_t ReadCondition(Link encoded);
    template <class Record, class Entry>
    std::int32_t ReadEntryList(Pool<std::vector<Entry>>& pool, Link encoded);
    ValueRule MakeEntry(const ValueRuleRecord& record);
    Action MakeEntry(const ActionRecord& record);
    Transact MakeEntry(const TransactRecord& record);
    AlertReaction MakeEntry(const AlertActionRecord& record);
    Alert MakeEntry(const AlertRecord& record);
    void ReadRules(Link first);

    // The option and command regions.
    void ReadOptions(Link first);
    std::int32_t ReadCommand(Link link);
    std::int32_t ReadValueData(Link link, std::uint16_t type);
    std::int32_t SharedValueData(Link link, std::uint16_t type);
    std::vector<ListValue> ReadListValues(Link first, ListLayout layout);
    std::vector<PageArea> ReadAreas(Link first);
    void ReadSlots(const HeaderRecord& header);
    std::int32_t ReadTemplateList(Link link, int depth);
    std::vector<TemplateItem> ReadTemplateItems(Link first, int depth);
    std::int32_t ReadCommandString(const TextItemTail& tail);
    std::vector<DescriptionFont> ReadFonts(std::uint32_t count, Link array);

    void PutInBlockOrder();

    std::span<const std::uint8_t> block_;
    std::vector<std::uint8_t> claimed_;  // a mark for each byte
    bool failed_ = false;
    OptionDatabase db_;
    Pool<Condition> conditions_;
    Pool<std::vector<ValueRule>> valueRules_;
    Pool<std::vector<Action>> actions_;
    Pool<std::vector<Transact>> transacts_;
    Pool<std::vector<AlertReaction>> reactions_;
    Pool<std::vector<Alert>> alerts_;
    Pool<std::string> commandStrings_;
    OffsetIndex rules_, options_, values_, templateLists_;  // offset -> index in db_
    std::vector<bool> templateOpen_;                        // template lists being read, by index
};

}  // namespace kelm::cache
