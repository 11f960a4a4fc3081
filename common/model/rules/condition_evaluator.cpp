#include "model/rules/condition_evaluator.h"

#include <algorithm>
#include <array>
#include <optional>

#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "model/derived/derived_items.h"
#include "model/items/item_access.h"
#include "model/items/item_text.h"
#include "model/options/database_records.h"

namespace kelm {
namespace {

// Longer than any text field of the model (the longest holds 521 bytes).
constexpr std::size_t kConditionTextChars = kActionTextChars;

bool IsDerivedItem(ItemId item) { return item >= Item::Derived624 && item <= Item::Derived751; }

bool IsPageExtensionItem(ItemId item) {
    return item >= Item::wdmJudgeHookUcf00 && item <= Item::wdmJudgeHookUcf915;
}

std::uint32_t TextLength(const PrinterContext& context, const ItemRow* row) {
    std::array<wchar_t, kConditionTextChars> text;
    std::span<wchar_t> buffer(text.data(), std::min<std::size_t>(text.size(), row->size + 1u));
    if (!GetRowString(context, row, buffer))
        return 0;
    return static_cast<std::uint32_t>(std::find(buffer.begin(), buffer.end(), L'\0') - buffer.begin());
}

bool Compare(std::uint16_t op, std::uint32_t left, std::uint32_t right) {
    switch (op) {
        case Op::Equal:
            return left == right;
        case Op::NotEqual:
            return left != right;
        case Op::And:
            return left != 0 && right != 0;
        case Op::Or:
            return left != 0 || right != 0;
        case Op::Greater:
            return left > right;
        case Op::Less:
            return left < right;
        case Op::GreaterEqual:
            return left >= right;
        default:  // Op::LessEqual
            return left <= right;
    }
}

bool IsBinaryOperator(std::uint16_t op) { return op >= Op::Equal && op <= Op::LessEqual && op != Op::Not; }

// One evaluation on the context's stack, above the depth it found.
class Evaluation {
public:
    explicit Evaluation(PrinterContext& context)
        : context_(context), stack_(context.work.evaluator), base_(stack_.depth), depth_(base_) {}
    ~Evaluation() { stack_.depth = base_; }

    std::uint32_t Run(std::span<const ConditionCell> cells) {
        for (const ConditionCell& cell : cells) {
            if (cell.kind == CellKind::Item) {
                if (!PushItem(cell.value))
                    return 0;
            } else if (cell.kind == CellKind::Literal) {
                if (!Push(cell.value))
                    return 0;
            } else if (cell.kind == CellKind::Operator) {
                if (cell.value == Op::End)
                    return depth_ > base_ ? stack_.values[depth_ - 1] : 0;
                if (!Apply(cell.value))
                    return 0;
            }
        }
        return 0;
    }

private:
    bool Push(std::uint32_t value) {
        if (depth_ >= stack_.values.size())
            return false;
        stack_.values[depth_++] = value;
        return true;
    }

    bool Apply(std::uint16_t op) {
        if (op == Op::Not) {
            if (depth_ == base_)
                return false;
            std::uint32_t& top = stack_.values[depth_ - 1];
            top = top == 0 ? 1 : 0;
            return true;
        }
        if (!IsBinaryOperator(op))
            return true;
        if (depth_ - base_ < 2)
            return false;
        const std::uint32_t right = stack_.values[--depth_];
        std::uint32_t& left = stack_.values[depth_ - 1];
        left = Compare(op, left, right) ? 1 : 0;
        return true;
    }

    bool PushItem(ItemId item) {
        if (!hasLastItem_ || item != lastItem_) {
            std::optional<std::uint32_t> value = ReadItem(item);
            if (!value)
                return false;
            lastItem_ = item;
            lastValue_ = *value;
            hasLastItem_ = true;
        }
        return Push(lastValue_);
    }

    std::optional<std::uint32_t> ReadItem(ItemId item) {
        const ItemRow* row = FindItemRow(context_, item);
        if (!row)
            return std::nullopt;
        if (IsDerivedItem(item))
            return EvaluateDerivedItem(item, context_);
        if (IsPageExtensionItem(item))
            return CallHook(GetLibraryTraits().pageExtensionItems, item);
        if (IsAnsiTextType(row->type) || IsWideTextType(row->type))
            return TextLength(context_, row);
        return GetRowValueId(context_, row);
    }

    // A hook may evaluate conditions itself: they start above the values pushed so far.
    std::optional<std::uint32_t> CallHook(PageItemHook hook, ItemId item) {
        if (!hook)
            return std::nullopt;
        stack_.depth = depth_;
        return hook(context_, item);
    }

    PrinterContext& context_;
    EvaluatorStack& stack_;
    const std::uint16_t base_;
    std::uint16_t depth_;
    bool hasLastItem_ = false;
    ItemId lastItem_ = 0;
    std::uint32_t lastValue_ = 0;
};

}  // namespace

std::uint32_t EvaluateCondition(std::span<const ConditionCell> cells, PrinterContext& context) {
    if (cells.empty())
        return 0;
    return Evaluation(context).Run(cells);
}

std::uint32_t EvaluateConditionAt(std::int32_t condition, PrinterContext& context) {
    return context.options ? EvaluateCondition(ConditionAt(*context.options, condition), context) : 0;
}

void PushEvaluatorValue(PrinterContext& context, std::uint32_t value) {
    EvaluatorStack& stack = context.work.evaluator;
    if (stack.depth < stack.values.size())
        stack.values[stack.depth++] = value;
}

std::uint32_t PopEvaluatorValue(PrinterContext& context) {
    EvaluatorStack& stack = context.work.evaluator;
    return stack.depth > 0 ? stack.values[--stack.depth] : 0;
}

bool ConditionUsesChangedItem(const PrinterContext& context, std::span<const ConditionCell> cells) {
    if (!context.tables)
        return false;
    for (const ConditionCell& cell : cells) {
        if (cell.kind == CellKind::Operator && cell.value == Op::End)
            break;
        if (cell.kind != CellKind::Item)
            continue;
        const ItemRow* row = FindItemRow(context, cell.value);
        if (!row)
            continue;
        const auto index = static_cast<std::size_t>(row - context.tables->items.data());
        if (index < context.itemStates.size() &&
            (context.itemStates[index].flags & ItemStateFlag::ChangeMask) == ItemStateFlag::Changed)
            return true;
    }
    return false;
}

}  // namespace kelm
