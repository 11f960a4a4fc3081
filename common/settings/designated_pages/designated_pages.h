// The designated pages of a context: the pages that print on another tray or start a new part of
// the job, kept in the context's work area.
#pragma once

#include <cstddef>
#include <span>

#include "kelm/printer_context.h"

namespace kelm {

// Every entry of the array, which is made zero-filled with wdmChapterMax + 1 entries on first
// use; the entries in use are the first wdmChapterNum of them.
std::span<DesignatedPageEntry> GetDesignatedPages(PrinterContext& context);

// Entry `index` of the array; null when the index is not below wdmChapterNum or past the array.
DesignatedPageEntry* GetChapterEntry(PrinterContext& context, std::size_t index);

}  // namespace kelm
