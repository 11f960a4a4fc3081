#include "header/job_header.h"

#include <span>

#include "header/option_lookup.h"
#include "header/value_emitters.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/rules/condition_evaluator.h"

namespace kelm::rendering {
namespace {

// The option command of a template item: a special kind of the item's row first, else the
// emitter of the option's type.
int EmitOptionCommand(PrinterContext& context, const TemplateItem& item, std::string& output) {
    const ItemRow* row = FindItemRowBySymbol(context, item.symbol);
    const OptionNode* option =
        FindOptionNodeVariant(item.symbol, static_cast<std::uint16_t>(item.variant), context);
    if (row == nullptr || option == nullptr)
        return kTemplateFailed;
    const OptionValue value{row, option, GetRowValueId(context, row)};
    if (row->special != SpecialHandling::None && EmitSpecialValue(context, value, output))
        return 0;
    if ((option->type & UiType::TypeUnknown) != 0)
        return 0;
    return EmitTypedValue(context, value, output);
}

// A literal of the command strings; an index outside them writes nothing.
void AppendLiteral(const OptionDatabase& database, std::int32_t text, std::string& output) {
    if (text >= 0 && static_cast<std::size_t>(text) < database.commandStrings.size())
        output += database.commandStrings[text];
}

int RunTemplateItems(PrinterContext& context, std::span<const TemplateItem> items, std::string& output) {
    int result = 0;
    for (const TemplateItem& item : items) {
        switch (item.type) {
            case TemplateItemType::OptionCommand:
                result = EmitOptionCommand(context, item, output);
                break;
            case TemplateItemType::Text:
                AppendLiteral(*context.options, item.text, output);
                break;
            case TemplateItemType::Group:
                result = RunTemplateList(context, item.group, output);
                break;
            case TemplateItemType::DeviceFonts:
                EmitDeviceFontIdLine(context, output);
                result = 0;
                break;
            default:
                return kTemplateFailed;
        }
        if (result == kTemplateFailed)
            return kTemplateFailed;
    }
    return result;
}

}  // namespace

int RunTemplateList(PrinterContext& context, std::int32_t list, std::string& output) {
    if (context.options == nullptr || list < 0 ||
        static_cast<std::size_t>(list) >= context.options->templateLists.size())
        return 0;
    const TemplateList& templateList = context.options->templateLists[list];
    const bool holds =
        templateList.condition == kNone || EvaluateConditionAt(templateList.condition, context) != 0;
    return RunTemplateItems(context, holds ? templateList.whenTrue : templateList.whenFalse, output);
}

std::optional<std::string> RunTemplateRoot(PrinterContext& context, std::size_t slot) {
    std::string output;
    if (context.options == nullptr || slot >= TemplateSlot::Count)
        return output;
    if (RunTemplateList(context, context.options->templates[slot], output) == kTemplateFailed)
        return std::nullopt;
    return output;
}

}  // namespace kelm::rendering
