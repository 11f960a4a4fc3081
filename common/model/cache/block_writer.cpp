// The writer of the database block. The same code runs twice: once without a buffer to size the
// block, then into a zero-filled buffer of exactly that size, so the two can never disagree.
//
// Writing order: the rule region (all conditions, then the entries of the Item, Action,
// Transact, AlertAction and Alert lists, then the rule records), the option region (the options
// from the last to the first, each one's value data and command before it) and the command
// region; the header last. Lists of the option and command regions are written from their last
// record to their first, so each next link points at a record written before.
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <string_view>

#include "model/cache/block_format.h"
#include "model/cache/database_block.h"

namespace kelm {
namespace cache {
namespace {

template <class T>
const T* At(const std::vector<T>& items, std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < items.size() ? &items[index] : nullptr;
}

Link LinkAt(const std::vector<Link>& links, std::int32_t index) {
    const Link* link = At(links, index);
    return link ? *link : 0;
}

template <class Text>
Text UpToNul(Text text) {
    return text.substr(0, text.find(typename Text::value_type{}));
}

class BlockWriter {
public:
    // `block` is null while sizing.
    BlockWriter(const OptionDatabase& database, std::uint8_t* block) : db_(database), block_(block) {}

    // The size of the block; nothing when it does not fit.
    std::optional<std::uint32_t> Write();

private:
    std::uint32_t Take(std::size_t bytes);
    template <class Record>
    Link Put(const Record& record);
    Link PutBytes(const void* bytes, std::size_t size);
    template <class Element>
    Link PutArray(const std::vector<Element>& elements);
    Link PutText(std::string_view text);
    Link PutWideText(std::u16string_view text);

    void WriteRuleRegion();
    template <class Entry>
    std::vector<Link> PutEntryLists(const std::vector<std::vector<Entry>>& lists);
    ValueRuleRecord MakeRecord(const ValueRule& entry);
    ActionRecord MakeRecord(const Action& entry);
    TransactRecord MakeRecord(const Transact& entry);
    AlertActionRecord MakeRecord(const AlertReaction& entry);
    AlertRecord MakeRecord(const Alert& entry);
    Link ConditionLink(std::int32_t index) const { return LinkAt(conditions_, index); }

    void WriteOptionRegion();
    const ValueData* DataOfKind(const OptionNode& node) const;
    Link PutValueData(const OptionNode& node);
    Link PutListValue(const ListValue& value, ListLayout layout, Link next);
    Link PutCommand(std::int32_t index);

    void WriteCommandRegion();
    Link PutTemplateList(std::int32_t index, int depth);
    Link PutTemplateItems(const std::vector<TemplateItem>& items, int depth);
    void PutFonts(const std::vector<DescriptionFont>& fonts, std::uint32_t& count, Link& array);

    const OptionDatabase& db_;
    std::uint8_t* block_;
    std::uint64_t position_ = kHeaderSize;
    bool overflow_ = false;
    HeaderRecord header_{};
    // Links of what was written, by index in the database; 0 for none. Rule-region links are
    // kept encoded, the rule records' plain.
    std::vector<Link> conditions_, valueRuleLists_, actionLists_, transactLists_, reactionLists_, alertLists_;
    std::vector<Link> rules_, options_, values_, commandStrings_, templateLists_;
    std::vector<bool> templateOpen_;
};

std::optional<std::uint32_t> BlockWriter::Write() {
    const std::u16string_view version = UpToNul(std::u16string_view(db_.fileVersion));
    version.substr(0, kMaxFileVersionChars).copy(header_.fileVersion, kMaxFileVersionChars);
    WriteRuleRegion();
    if (position_ > kEncodedOffsetLimit)
        return std::nullopt;
    WriteOptionRegion();
    WriteCommandRegion();
    if (overflow_)
        return std::nullopt;
    header_.totalSize = static_cast<std::uint32_t>(position_);
    if (block_)
        std::memcpy(block_, &header_, sizeof header_);
    return header_.totalSize;
}

std::uint32_t BlockWriter::Take(std::size_t bytes) {
    const std::uint64_t offset = position_;
    position_ += bytes;
    if (position_ > std::numeric_limits<std::uint32_t>::max())
        overflow_ = true;
    return overflow_ ? 0 : static_cast<std::uint32_t>(offset);
}

Link BlockWriter::PutBytes(const void* bytes, std::size_t size) {
    const std::uint32_t offset = Take(size);
    if (block_ && !overflow_ && size != 0)
        std::memcpy(block_ + offset, bytes, size);
    return offset;
}

template <class Record>
Link BlockWriter::Put(const Record& record) {
    static_assert(kIsBlockRecord<Record>);
    return PutBytes(&record, sizeof record);
}

template <class Element>
Link BlockWriter::PutArray(const std::vector<Element>& elements) {
    if (elements.empty())
        return 0;
    return PutBytes(elements.data(), elements.size() * sizeof(Element));
}

// The text and its NUL (the buffer is zero-filled); none for an empty text.
Link BlockWriter::PutText(std::string_view text) {
    text = UpToNul(text);
    if (text.empty())
        return 0;
    const std::uint32_t offset = Take(text.size() + 1);
    if (block_ && !overflow_)
        std::memcpy(block_ + offset, text.data(), text.size());
    return offset;
}

Link BlockWriter::PutWideText(std::u16string_view text) {
    text = UpToNul(text);
    if (text.empty())
        return 0;
    const std::uint32_t offset = Take((text.size() + 1) * sizeof(char16_t));
    if (block_ && !overflow_)
        std::memcpy(block_ + offset, text.data(), text.size() * sizeof(char16_t));
    return offset;
}

// Each list's entries follow each other; a list is linked by its first entry, an empty one not
// at all.
template <class Entry>
std::vector<Link> BlockWriter::PutEntryLists(const std::vector<std::vector<Entry>>& lists) {
    std::vector<Link> first(lists.size(), 0);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const std::vector<Entry>& list = lists[i];
        for (std::size_t k = 0; k < list.size(); ++k) {
            auto record = MakeRecord(list[k]);
            const auto offset = static_cast<std::uint32_t>(position_);
            record.next =
                k + 1 < list.size() ? EncodeLink(offset + static_cast<std::uint32_t>(sizeof record)) : 0;
            Put(record);
            if (k == 0)
                first[i] = EncodeLink(offset);
        }
    }
    return first;
}

ValueRuleRecord BlockWriter::MakeRecord(const ValueRule& entry) {
    return {0, entry.valueId, 0, ConditionLink(entry.hide), ConditionLink(entry.disable)};
}
ActionRecord BlockWriter::MakeRecord(const Action& entry) {
    return {0, entry.target, entry.targetKind, entry.value};
}
TransactRecord BlockWriter::MakeRecord(const Transact& entry) {
    return {0, ConditionLink(entry.condition), LinkAt(actionLists_, entry.actions)};
}
AlertActionRecord BlockWriter::MakeRecord(const AlertReaction& entry) {
    return {0, entry.button, 0, LinkAt(transactLists_, entry.transacts), entry.dialogId, entry.controlId};
}
AlertRecord BlockWriter::MakeRecord(const Alert& entry) {
    return {0,
            ConditionLink(entry.condition),
            entry.message,
            entry.icon,
            entry.buttons,
            entry.timing,
            LinkAt(reactionLists_, entry.reactions)};
}

void BlockWriter::WriteRuleRegion() {
    conditions_.assign(db_.conditions.size(), 0);
    for (std::size_t i = 0; i < db_.conditions.size(); ++i) {
        const Condition& cells = db_.conditions[i];
        if (!cells.empty())
            conditions_[i] = EncodeLink(PutArray(cells));
    }
    valueRuleLists_ = PutEntryLists(db_.valueRuleLists);
    actionLists_ = PutEntryLists(db_.actionLists);
    transactLists_ = PutEntryLists(db_.transactLists);
    reactionLists_ = PutEntryLists(db_.reactionLists);
    alertLists_ = PutEntryLists(db_.alertLists);
    rules_.assign(db_.rules.size(), 0);
    for (std::size_t i = 0; i < db_.rules.size(); ++i) {
        const RuleRecord& rule = db_.rules[i];
        const auto offset = static_cast<std::uint32_t>(position_);
        const Link next =
            i + 1 < db_.rules.size() ? offset + static_cast<std::uint32_t>(sizeof(RuleRecordData)) : 0;
        rules_[i] = Put(RuleRecordData{next, rule.option, 0, ConditionLink(rule.hide),
                                       ConditionLink(rule.disable), LinkAt(valueRuleLists_, rule.valueRules),
                                       LinkAt(alertLists_, rule.alerts), LinkAt(transactLists_, rule.actions),
                                       LinkAt(transactLists_, rule.secondActions)});
    }
    header_.firstRule = rules_.empty() ? 0 : rules_.front();
}

void BlockWriter::WriteOptionRegion() {
    const std::vector<OptionNode>& options = db_.options;
    options_.assign(options.size(), 0);
    values_.assign(db_.values.size(), 0);
    for (std::size_t i = options.size(); i-- > 0;) {
        const OptionNode& node = options[i];
        Link values = 0;
        if (node.variant == 0) {
            values = PutValueData(node);
        } else if (DataOfKind(node)) {
            values = LinkAt(values_, node.values);
        }
        const Link command = PutCommand(node.command);
        const Link next = i + 1 < options.size() ? options_[i + 1] : 0;
        options_[i] = Put(OptionRecord{next, node.symbol, node.variant, node.item, node.type,
                                       node.defaultIndex, 0, command, LinkAt(rules_, node.rule), values});
    }
    header_.optionList = options_.empty() ? 0 : options_.front();
    for (std::size_t slot = 0; slot < kItemSlotCount; ++slot) {
        const std::int32_t option = slot < db_.itemSlots.size() ? db_.itemSlots[slot] : kNone;
        header_.slots[SlotPosition(slot)] = LinkAt(options_, option);
    }
}

const ValueData* BlockWriter::DataOfKind(const OptionNode& node) const {
    const ValueData* data = At(db_.values, node.values);
    const ValueKind kind = ValueKindOfType(node.type);
    if (!data || kind == ValueKind::None || data->index() != ValueDataIndex(kind))
        return nullptr;
    return data;
}

// Value data are written once, by the first option written that owns them.
Link BlockWriter::PutValueData(const OptionNode& node) {
    const ValueData* data = DataOfKind(node);
    if (!data)
        return 0;
    Link& written = values_[node.values];
    if (written != 0)
        return written;
    if (const auto* list = std::get_if<std::vector<ListValue>>(data)) {
        const ListLayout layout = ListLayoutOfType(node.type);
        for (std::size_t k = list->size(); k-- > 0;)
            written = PutListValue((*list)[k], layout, written);
    } else if (const auto* boolean = std::get_if<BooleanValue>(data)) {
        const Link onTrue = PutText(boolean->commandTrue);
        const Link onFalse = PutText(boolean->commandFalse);
        written = Put(BooleanValueRecord{boolean->defaultValue, onTrue, onFalse});
    } else if (const auto* numeric = std::get_if<NumericValue>(data)) {
        written = Put(NumericValueRecord{numeric->unitStringId, numeric->maxDigits, numeric->extra1,
                                         numeric->extra2, numeric->multiplier, numeric->divisor,
                                         numeric->defaultValue, numeric->minimum, numeric->maximum});
    } else if (const auto* text = std::get_if<StringValue>(data)) {
        written = Put(StringValueRecord{text->defaultStringId, text->maxLength, text->characterClasses,
                                        text->displayFlags});
    }
    return written;
}

Link BlockWriter::PutListValue(const ListValue& value, ListLayout layout, Link next) {
    switch (layout) {
        case ListLayout::Paper: {
            Link areas = 0;
            for (std::size_t j = value.areas.size(); j-- > 0;) {
                const PageArea& a = value.areas[j];
                areas = Put(PageAreaRecord{areas, a.resolution, a.orientation, a.conditionSymbol,
                                           a.conditionValue, a.left, a.top, a.width, a.height, a.pageWidth,
                                           a.pageLength});
            }
            const Link command = PutText(value.command);
            return Put(PaperValueRecord{next, value.valueId, 0, command, value.paperWidth, value.paperLength,
                                        areas});
        }
        case ListLayout::Slot: {
            const Link papers = PutArray(value.papers);
            const Link command = PutText(value.command);
            return Put(SlotValueRecord{next, value.valueId, 0, command,
                                       static_cast<std::uint32_t>(value.papers.size()), papers});
        }
        case ListLayout::FontTable: {
            std::vector<Link> faces, fonts;
            faces.reserve(value.fontPairs.size());
            fonts.reserve(value.fontPairs.size());
            for (const FontPair& pair : value.fontPairs) {
                faces.push_back(PutText(pair.faceName));
                fonts.push_back(PutText(pair.deviceFont));
            }
            const Link faceArray = PutArray(faces);
            const Link fontArray = PutArray(fonts);
            const Link command = PutText(value.command);
            return Put(FontTableValueRecord{next, value.valueId, 0, command,
                                            static_cast<std::uint32_t>(value.fontPairs.size()), faceArray,
                                            fontArray});
        }
        case ListLayout::Plain:
            break;
    }
    const Link command = PutText(value.command);
    return Put(ListValueRecord{next, value.valueId, 0, command});
}

Link BlockWriter::PutCommand(std::int32_t index) {
    const OptionCommand* command = At(db_.commands, index);
    if (!command)
        return 0;
    const Link prefix = PutText(command->prefix);
    const Link suffix = PutText(command->suffix);
    return Put(OptionCommandRecord{prefix, suffix});
}

void BlockWriter::WriteCommandRegion() {
    commandStrings_.assign(db_.commandStrings.size(), 0);
    for (std::size_t i = 0; i < db_.commandStrings.size(); ++i) {
        const std::string& text = db_.commandStrings[i];
        commandStrings_[i] = Take(text.size() + 1);
        if (block_ && !overflow_)
            std::memcpy(block_ + commandStrings_[i], text.data(), text.size());
    }
    header_.resourceLibrary = PutWideText(db_.resourceLibraryName);
    header_.secondLibrary = PutWideText(db_.secondLibraryName);
    templateLists_.assign(db_.templateLists.size(), 0);
    templateOpen_.assign(db_.templateLists.size(), false);
    for (std::size_t slot = 0; slot < kTemplateCount; ++slot) {
        header_.templates[slot] = PutTemplateList(db_.templates[slot], 0);
    }
    PutFonts(db_.deviceFonts, header_.deviceFontCount, header_.deviceFonts);
    PutFonts(db_.cartridgeFonts, header_.cartridgeFontCount, header_.cartridgeFonts);
}

// A list is written once; a list nested in itself gets no link there.
Link BlockWriter::PutTemplateList(std::int32_t index, int depth) {
    const TemplateList* list = At(db_.templateLists, index);
    if (!list || templateOpen_[index])
        return 0;
    if (templateLists_[index] != 0)
        return templateLists_[index];
    if (depth > kMaxTemplateNesting)
        return 0;
    templateOpen_[index] = true;
    const Link whenTrue = PutTemplateItems(list->whenTrue, depth);
    const Link whenFalse = PutTemplateItems(list->whenFalse, depth);
    templateOpen_[index] = false;
    templateLists_[index] = Put(TemplateListRecord{ConditionLink(list->condition), whenTrue, whenFalse});
    return templateLists_[index];
}

Link BlockWriter::PutTemplateItems(const std::vector<TemplateItem>& items, int depth) {
    Link next = 0;
    for (std::size_t k = items.size(); k-- > 0;) {
        const TemplateItem& item = items[k];
        const Link group = item.type == TemplateItemType::Group ? PutTemplateList(item.group, depth + 1) : 0;
        const bool isOption = item.type == TemplateItemType::OptionCommand;
        const Link offset = Put(TemplateItemHead{next, item.type, isOption ? item.symbol : SymbolId{0}});
        if (isOption) {
            Put(OptionCommandItemTail{item.variant, 0});
        } else if (item.type == TemplateItemType::Text) {
            const std::string* text = At(db_.commandStrings, item.text);
            Put(text ? TextItemTail{static_cast<std::uint32_t>(text->size() + 1), commandStrings_[item.text]}
                     : TextItemTail{0, 0});
        } else if (item.type == TemplateItemType::Group) {
            Put(GroupItemTail{group});
        }
        next = offset;
    }
    return next;
}

void BlockWriter::PutFonts(const std::vector<DescriptionFont>& fonts, std::uint32_t& count, Link& array) {
    if (fonts.empty())
        return;
    std::vector<Link> entries;
    entries.reserve(fonts.size());
    for (const DescriptionFont& font : fonts) {
        const Link name = PutText(font.name);
        entries.push_back(Put(FontEntryRecord{font.id, name}));
    }
    count = static_cast<std::uint32_t>(fonts.size());
    array = PutArray(entries);
}

}  // namespace
}  // namespace cache

std::vector<std::uint8_t> WriteDatabaseBlock(const OptionDatabase& database) {
    try {
        const std::optional<std::uint32_t> size = cache::BlockWriter(database, nullptr).Write();
        if (!size)
            return {};
        std::vector<std::uint8_t> block(*size);
        cache::BlockWriter(database, block.data()).Write();
        return block;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace kelm
