// A scope for the bulk operations of the stored lists (refreshes, deletes, loading the custom-size
// table), which load and save entries through the settings items: the settings, their change
// marks and the settings-file result are the same afterwards as before.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "kelm/printer_context.h"
#include "model/extensions/settings_snapshots.h"
#include "model/items/context_words.h"

namespace kelm {

class ListSnapshot {
public:
    explicit ListSnapshot(PrinterContext& context)
        : context_(context),
          changed_(context.work.settingsChanged),
          states_(context.itemStates),
          result_(GetSettingsFileResult(context)) {
        PushSettingsSnapshot(context);
    }
    ~ListSnapshot() {
        PopSettingsSnapshot(context_, true);
        context_.work.settingsChanged = changed_;
        if (states_.size() == context_.itemStates.size())
            context_.itemStates = std::move(states_);
        SetSettingsFileResult(context_, result_);
    }
    ListSnapshot(const ListSnapshot&) = delete;
    ListSnapshot& operator=(const ListSnapshot&) = delete;

private:
    PrinterContext& context_;
    bool changed_;
    std::vector<ItemState> states_;
    std::uint32_t result_;
};

}  // namespace kelm
