// A context's copy of its library's page-extension table, and the loops that call the rows'
// command and event callbacks in table order until one answers true. The dialog-message loop
// belongs to the user interface.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/page_extensions.h"
#include "kelm/printer_context.h"

namespace kelm {

// The library's static table.
std::span<const PageExtensionRow> GetPageExtensionTable();

// Gives the context a copy of every row with zero-filled private data of the row's size.
void LoadPageExtensions(PrinterContext& context);
void UnloadPageExtensions(PrinterContext& context);

// Built-in function codes of description actions other than the fit scale and the preset save
// arrive here too.
void DispatchPageCommand(PrinterContext& context, std::uint16_t command);

// Events 1 and 2 are reserved and reach no row.
void BroadcastPageEvent(PrinterContext& context, std::uint32_t event, void* argument = nullptr);

}  // namespace kelm
