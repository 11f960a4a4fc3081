#include "settings/paper/option_actions.h"

#include "model/extensions/page_extension_dispatch.h"
#include "model/options/option_access.h"
#include "model/rules/action_lists.h"

namespace kelm {

void RunAllOptionActions(PrinterContext& context) {
    if (context.tables == nullptr)
        return;
    const std::size_t rows = context.tables->items.size();
    for (std::size_t index = 0; index < rows; ++index) {
        if (context.tables->items[index].id == 0)
            continue;
        if (const OptionNode* node = GetOptionNodeOfRow(context, index))
            RunOptionTransact(context, node);
    }
}

void RunItemActions(PrinterContext& context, ItemId item) {
    if (item == 0)
        return;
    if (const OptionNode* node = FindOptionNode(context, item))
        RunOptionTransact(context, node);
}

void BroadcastSettingsReplaced(PrinterContext& context) {
    BroadcastPageEvent(context, PaperEvent::SettingsReplaced);
}

void BroadcastMergeEvent(PrinterContext& context) { BroadcastPageEvent(context, PaperEvent::Merged); }

}  // namespace kelm
