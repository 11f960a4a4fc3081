#include "model/extensions/page_extension_dispatch.h"

#include "kelm/library_traits.h"

namespace kelm {
namespace {

void* PrivateDataOf(PageExtensionInstance& extension) {
    return extension.privateData.empty() ? nullptr : extension.privateData.data();
}

}  // namespace

std::span<const PageExtensionRow> GetPageExtensionTable() { return GetLibraryTraits().pageExtensions; }

void LoadPageExtensions(PrinterContext& context) {
    std::vector<PageExtensionInstance> copies;
    std::span<const PageExtensionRow> table = GetPageExtensionTable();
    copies.reserve(table.size());
    for (const PageExtensionRow& row : table)
        copies.push_back({row, std::vector<std::uint8_t>(row.privateDataSize)});
    context.work.pageExtensions = std::move(copies);
    context.work.presetCache = {};
}

// The preset value cache and the designated pages go with the extensions: rows of their own fill
// them.
void UnloadPageExtensions(PrinterContext& context) {
    context.work.pageExtensions.clear();
    context.work.presetCache = {};
    context.work.designatedPages.clear();
}

// The loops index the copy afresh for every row: a callback may reach the context's rows itself.
void DispatchPageCommand(PrinterContext& context, std::uint16_t command) {
    auto& extensions = context.work.pageExtensions;
    for (std::size_t i = 0; i < extensions.size(); ++i) {
        PageExtensionInstance& extension = extensions[i];
        if (extension.row.command && extension.row.command(context, command, PrivateDataOf(extension)))
            return;
    }
}

void BroadcastPageEvent(PrinterContext& context, std::uint32_t event, void* argument) {
    if (event >= PageEvent::FirstReserved && event <= PageEvent::LastReserved)
        return;
    auto& extensions = context.work.pageExtensions;
    for (std::size_t i = 0; i < extensions.size(); ++i) {
        PageExtensionInstance& extension = extensions[i];
        if (extension.row.event && extension.row.event(context, event, argument, PrivateDataOf(extension)))
            return;
    }
}

}  // namespace kelm
