#include <memory>

#include "kelm/printer_context.h"

namespace kelm {
namespace {

// Kinds from this one on open no settings.
constexpr std::uint16_t kFirstKindWithoutSettings = 4;

}  // namespace

void PrepareContextTables(PrinterContext& context, std::uint16_t openFlags, std::uint32_t mode) {
    context.tables = &GetModelDescriptor();
    context.model = *context.tables->model;
    context.itemStates.assign(context.tables->items.size(), ItemState{});
    std::uint16_t kind = openFlags & OpenFlag::KindMask;
    if (kind < kFirstKindWithoutSettings) {
        context.settings = std::make_unique<SettingsBuffer>();
        context.saved = std::make_unique<SettingsBuffer>();
    } else {
        context.settings.reset();
        context.saved.reset();
    }
    context.work.kind = kind;
    context.work.mode = mode;
    context.work.useMutex = !(openFlags & OpenFlag::NoLock);
    context.work.checkRights = !(openFlags & OpenFlag::NoRightsCheck);
}

}  // namespace kelm
