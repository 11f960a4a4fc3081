#include "model/extensions/settings_snapshots.h"

#include <utility>

#include "kelm/page_extensions.h"
#include "model/extensions/page_extension_dispatch.h"

namespace kelm {

void PushSettingsSnapshot(PrinterContext& context) {
    if (!context.settings)
        return;
    context.work.snapshots.push_back(
        {*context.settings, context.fonts, context.work.pageRequests, context.work.designatedPages});
    BroadcastPageEvent(context, PageEvent::SnapshotPushed);
}

void PopSettingsSnapshot(PrinterContext& context, bool restore) {
    auto& snapshots = context.work.snapshots;
    if (snapshots.empty() || !context.settings)
        return;
    SettingsSnapshot top = std::move(snapshots.back());
    snapshots.pop_back();
    auto& stash = context.work.stashedFontTable;
    // Cancel gives up the replacement only for the snapshot that holds the stashed table: a table
    // replaced before an inner dialog opened is still the stash of the outer one.
    if (!restore || (stash && *stash == top.fonts.substitution))
        stash.reset();
    if (!restore)
        return;
    *context.settings = top.settings;
    context.fonts = std::move(top.fonts);
    context.work.pageRequests = top.pageRequests;
    context.work.designatedPages = std::move(top.designatedPages);
    context.work.settingsChanged = false;
    for (ItemState& state : context.itemStates)
        state.flags &= ~ItemStateFlag::ChangeMask;
    BroadcastPageEvent(context, PageEvent::SnapshotRestored);
}

}  // namespace kelm
