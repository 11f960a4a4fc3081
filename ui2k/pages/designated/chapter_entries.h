// The designated-page list as the dialog edits it: new pages merged in with the kind, tray and
// printing chosen for them, one entry or all removed, and the trays that the list uses counted.
// The list itself, its stores and its limits belong to the settings core.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "kelm/printer_context.h"

namespace kelm::ui {

// The resource strings of the merge's errors.
namespace ChapterError {
enum : std::uint16_t {
    None = 0,
    ListFull = 10065,          // the list would hold more than wdmChapterMax entries
    TooManyTrays = 10066,      // the copy entries would use more than wdmChapterTrayMax trays
    DuplexSharesTray = 10068,  // a two-sided entry would take its paper from a one-sided one's tray
};
}

// Merges `pages` (ascending, each once) into the list; a listed page takes the new entry. The new
// entries get the kind of wdmChapterKind and, as copies, the tray of wdmChapterTray and the
// printing of wdmChapterPrint. On success the trays in use and wdmChapterNum follow the list; on an
// error nothing has changed.
std::uint16_t AddChapterPages(PrinterContext& context, std::span<const std::uint16_t> pages);

// Removes the entry of list row `row`, keeping the count it had for Cancel; gives the row to select
// then.
std::size_t DeleteChapterEntry(PrinterContext& context, std::size_t row);
void DeleteAllChapterEntries(PrinterContext& context);

// The trays in use, wdmChapterUseTray1 on, and their number, from the copy entries of the list.
void RecountChapterTrays(PrinterContext& context);

// Whether entry `row` holds a page.
bool IsChapterRowUsed(PrinterContext& context, std::size_t row);

}  // namespace kelm::ui
