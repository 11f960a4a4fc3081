// Packing: the database as the block of the description cache holds it. The option list is
// rearranged (variants and Identity options in front, the latest first), every option gets its
// item's slot by the block's rule, rule records are linked to their options, and references by
// number become indexes; a reference to a block that does not exist, or to an empty one, becomes
// kNone.
#include <string>
#include <utility>

#include "model/description/compile_state.h"

namespace kelm::description {
namespace {

template <class Key>
using FirstIndex = std::unordered_map<Key, std::int32_t>;

template <class Entry>
FirstIndex<std::uint16_t> FirstBlockOfNumber(const std::vector<Block<Entry>>& blocks) {
    FirstIndex<std::uint16_t> first;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        first.emplace(static_cast<std::uint16_t>(blocks[i].number), static_cast<std::int32_t>(i));
    }
    return first;
}

class Packer {
public:
    explicit Packer(CompileState& state)
        : state_(state),
          items_(FirstBlockOfNumber(state.itemBlocks)),
          actions_(FirstBlockOfNumber(state.actionBlocks)),
          transacts_(FirstBlockOfNumber(state.transactBlocks)),
          reactions_(FirstBlockOfNumber(state.reactionBlocks)),
          alerts_(FirstBlockOfNumber(state.alertBlocks)) {}

    OptionDatabase Pack() {
        OptionDatabase& database = state_.database;
        PackOptions(database);
        PackRules(database);
        PackTemplates(database);
        ReportMissingBlocks();
        return std::move(database);
    }

private:
    static std::uint16_t NumberOf(BlockReference reference) {
        return static_cast<std::uint16_t>(reference & ReferenceCode::NumberMask);
    }

    template <class Entry>
    static std::int32_t Resolve(const FirstIndex<std::uint16_t>& first,
                                const std::vector<Block<Entry>>& blocks, BlockReference reference) {
        const std::uint16_t number = NumberOf(reference);
        if (number == 0)
            return kNone;
        const auto found = first.find(number);
        if (found == first.end() || blocks[found->second].entries.empty())
            return kNone;
        return found->second;
    }

    std::int32_t JudgeIndex(BlockReference reference) const {
        const std::uint16_t number = NumberOf(reference);
        if (number == 0)
            return kNone;
        const auto found = state_.firstJudgeOfNumber.find(number);
        return found == state_.firstJudgeOfNumber.end() ? kNone : found->second;
    }
    std::int32_t ValueRules(BlockReference r) const { return Resolve(items_, state_.itemBlocks, r); }
    std::int32_t Actions(BlockReference r) const { return Resolve(actions_, state_.actionBlocks, r); }
    std::int32_t Transacts(BlockReference r) const { return Resolve(transacts_, state_.transactBlocks, r); }
    std::int32_t Reactions(BlockReference r) const { return Resolve(reactions_, state_.reactionBlocks, r); }
    std::int32_t Alerts(BlockReference r) const { return Resolve(alerts_, state_.alertBlocks, r); }

    void PackOptions(OptionDatabase& database);
    void PackRules(OptionDatabase& database);
    void PackTemplates(OptionDatabase& database);
    std::int32_t PackTemplateList(OptionDatabase& database, std::int32_t raw);
    std::vector<TemplateItem> PackTemplateItems(OptionDatabase& database,
                                                const std::vector<RawTemplateItem>& raw);
    void ReportMissingBlocks();

    CompileState& state_;
    FirstIndex<std::uint16_t> items_, actions_, transacts_, reactions_, alerts_;
    FirstIndex<std::int32_t> commandStrings_;
};

// Variants and Identity options (variant field not 0) in front, each one met moved to the very
// front, so they stand in the reverse of their declaration order.
std::vector<OptionNode> RearrangedOptions(const std::vector<OptionNode>& declared) {
    std::vector<OptionNode> options;
    options.reserve(declared.size());
    for (auto node = declared.rbegin(); node != declared.rend(); ++node) {
        if (node->variant != 0)
            options.push_back(*node);
    }
    for (const OptionNode& node : declared) {
        if (node.variant == 0)
            options.push_back(node);
    }
    return options;
}

bool HoldsKind(const ValueData& data, std::uint16_t type) {
    const ValueKind kind = ValueKindOfType(type);
    return kind != ValueKind::None && data.index() == ValueDataIndex(kind);
}

// Each option that owns its value data (variant field 0) gets a copy of it; variants and Identity
// options share the copy of the option they took their data from, and have none when that option
// had none when they were declared.
void Packer::PackOptions(OptionDatabase& database) {
    database.options = RearrangedOptions(database.options);
    FirstIndex<std::int32_t> copyOfHandle;
    for (OptionNode& node : database.options) {
        if (node.variant != 0 || node.values == kNone)
            continue;
        const std::int32_t handle = std::exchange(node.values, kNone);
        const auto earlier = copyOfHandle.find(handle);
        const bool first = earlier == copyOfHandle.end();
        if (!HoldsKind(first ? state_.valuePool[handle] : database.values[earlier->second], node.type))
            continue;
        node.values = static_cast<std::int32_t>(database.values.size());
        if (first) {
            database.values.push_back(std::move(state_.valuePool[handle]));
            copyOfHandle.emplace(handle, node.values);
        } else {
            database.values.push_back(ValueData(database.values[earlier->second]));
        }
    }
    for (OptionNode& node : database.options) {
        if (node.variant == 0 || node.values == kNone)
            continue;
        const auto copy = copyOfHandle.find(node.values);
        const bool shared = copy != copyOfHandle.end() && HoldsKind(database.values[copy->second], node.type);
        node.values = shared ? copy->second : kNone;
    }
    for (OptionNode& node : database.options) {
        if (node.command == kNone)
            continue;
        database.commands.push_back(state_.commandPool[node.command]);
        node.command = static_cast<std::int32_t>(database.commands.size() - 1);
    }
    FirstIndex<SymbolId> firstRule;
    for (std::size_t i = 0; i < state_.rules.size(); ++i) {
        firstRule.emplace(state_.rules[i].option, static_cast<std::int32_t>(i));
    }
    // The block is written from the last option to the first: an option with variant field 0
    // takes its slot, any other one only an empty slot.
    database.itemSlots.assign(kItemSlotCount, kNone);
    for (std::size_t i = database.options.size(); i-- > 0;) {
        OptionNode& node = database.options[i];
        const auto rule = firstRule.find(node.symbol);
        node.rule = rule == firstRule.end() ? kNone : rule->second;
        const std::int32_t slot = ItemSlotIndex(node.item);
        if (slot != kNone && (node.variant == 0 || database.itemSlots[slot] == kNone)) {
            database.itemSlots[slot] = static_cast<std::int32_t>(i);
        }
    }
}

void Packer::PackRules(OptionDatabase& database) {
    database.conditions.reserve(state_.judges.size());
    for (Judge& judge : state_.judges)
        database.conditions.push_back(std::move(judge.cells));
    for (const Block<RawValueRule>& block : state_.itemBlocks) {
        std::vector<ValueRule>& list = database.valueRuleLists.emplace_back();
        for (const RawValueRule& e : block.entries)
            list.push_back({e.valueId, JudgeIndex(e.hide), JudgeIndex(e.disable)});
    }
    for (const Block<Action>& block : state_.actionBlocks)
        database.actionLists.push_back(block.entries);
    for (const Block<RawTransact>& block : state_.transactBlocks) {
        std::vector<Transact>& list = database.transactLists.emplace_back();
        for (const RawTransact& e : block.entries)
            list.push_back({JudgeIndex(e.condition), Actions(e.actions)});
    }
    for (const Block<RawReaction>& block : state_.reactionBlocks) {
        std::vector<AlertReaction>& list = database.reactionLists.emplace_back();
        for (const RawReaction& e : block.entries) {
            list.push_back({e.button, Transacts(e.transacts), e.dialogId, e.controlId});
        }
    }
    for (const Block<RawAlert>& block : state_.alertBlocks) {
        std::vector<Alert>& list = database.alertLists.emplace_back();
        for (const RawAlert& e : block.entries) {
            list.push_back(
                {JudgeIndex(e.condition), e.message, e.icon, e.buttons, e.timing, Reactions(e.reactions)});
        }
    }
    database.rules.reserve(state_.rules.size());
    for (const RawRule& e : state_.rules) {
        database.rules.push_back({e.option, JudgeIndex(e.hide), JudgeIndex(e.disable),
                                  ValueRules(e.valueRules), Alerts(e.alerts), Transacts(e.actions),
                                  Transacts(e.secondActions)});
    }
}

std::vector<TemplateItem> Packer::PackTemplateItems(OptionDatabase& database,
                                                    const std::vector<RawTemplateItem>& raw) {
    std::vector<TemplateItem> items;
    items.reserve(raw.size());
    for (const RawTemplateItem& r : raw) {
        TemplateItem item;
        item.type = r.type;
        item.symbol = r.symbol;
        item.variant = r.variant;
        if (r.type == TemplateItemType::Text) {
            const auto text = commandStrings_.find(r.stringNumber);
            if (text != commandStrings_.end()) {
                item.text = text->second;
            } else {
                ReportUnresolvedAt(state_, r.offset, "CommandString" + std::to_string(r.stringNumber),
                                   NameKind::CommandString);
            }
        }
        if (r.type == TemplateItemType::Group)
            item.group = PackTemplateList(database, r.group);
        items.push_back(item);
    }
    return items;
}

// A list goes before the lists nested in it, which follow in the order of its items.
std::int32_t Packer::PackTemplateList(OptionDatabase& database, std::int32_t raw) {
    const RawTemplateList& source = state_.templateLists[raw];
    const auto index = static_cast<std::int32_t>(database.templateLists.size());
    database.templateLists.emplace_back().condition = JudgeIndex(source.judge);
    std::vector<TemplateItem> whenTrue = PackTemplateItems(database, source.whenTrue);
    std::vector<TemplateItem> whenFalse = PackTemplateItems(database, source.whenFalse);
    database.templateLists[index].whenTrue = std::move(whenTrue);
    database.templateLists[index].whenFalse = std::move(whenFalse);
    return index;
}

void Packer::PackTemplates(OptionDatabase& database) {
    database.commandStrings.reserve(state_.commandStrings.size());
    for (CommandStringEntry& entry : state_.commandStrings) {
        commandStrings_.emplace(entry.number, static_cast<std::int32_t>(database.commandStrings.size()));
        database.commandStrings.push_back(std::move(entry.text));
    }
    for (std::size_t slot = 0; slot < TemplateSlot::Count; ++slot) {
        const std::int32_t raw = state_.templates[slot];
        database.templates[slot] = raw == kNone ? kNone : PackTemplateList(database, raw);
    }
}

void Packer::ReportMissingBlocks() {
    constexpr std::string_view kPrefixes[kBlockKinds] = {"Judge",    "Item",        "Action",
                                                         "Transact", "AlertAction", "Alert"};
    constexpr NameKind kKinds[kBlockKinds] = {
        NameKind::Judge,         NameKind::ItemBlock,        NameKind::ActionBlock,
        NameKind::TransactBlock, NameKind::AlertActionBlock, NameKind::AlertBlock};
    for (const NumberedReference& reference : state_.numberedReferences) {
        bool exists = false;
        switch (reference.kind) {
            case BlockKind::Judge:
                exists = state_.firstJudgeOfNumber.contains(reference.number);
                break;
            case BlockKind::Item:
                exists = items_.contains(reference.number);
                break;
            case BlockKind::Action:
                exists = actions_.contains(reference.number);
                break;
            case BlockKind::Transact:
                exists = transacts_.contains(reference.number);
                break;
            case BlockKind::AlertAction:
                exists = reactions_.contains(reference.number);
                break;
            case BlockKind::Alert:
                exists = alerts_.contains(reference.number);
                break;
        }
        if (exists)
            continue;
        const auto kind = static_cast<std::size_t>(reference.kind);
        ReportUnresolvedAt(state_, reference.offset,
                           std::string(kPrefixes[kind]) + std::to_string(reference.number), kKinds[kind]);
    }
}

}  // namespace

OptionDatabase PackDatabase(CompileState& state) { return Packer(state).Pack(); }

}  // namespace kelm::description
