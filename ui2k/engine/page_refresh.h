// Binding the pages' controls to the model once per context, and the refresh that after every
// change shows, hides, enables and greys each control whose dependencies changed.
#pragma once

#include <cstdint>
#include <span>

#include "engine/sheet_work.h"

namespace kelm::ui {

// Binds every control of every page to its item and option once per context; called at each
// page's WM_INITDIALOG. `page` null: the context's first page.
void BindPageControls(PrinterContext& context, PageState* page);
// `full` treats every item as changed.
void RefreshPage(PrinterContext& context, PageState* page, bool full);
void ClassifyItemsAndControls(PrinterContext& context);
class SymbolIndex;
// The same with the symbols of the context's tables looked up in `symbols`.
void ClassifyItemsAndControls(PrinterContext& context, const SymbolIndex& symbols);
bool AnyItemChanged(const PrinterContext& context);
// Whether the window's own style shows it, whatever its parent's.
bool IsShownWindow(HWND window);
void ClearItemChangeMarks(PrinterContext& context);

struct ControlAddress {
    std::uint16_t page;
    std::uint16_t control;
};
// InitControl for each listed control whose page is open.
void ReinitControlList(PrinterContext& context, std::span<const ControlAddress> controls);
void ReinitSourceTrayControls(PrinterContext& context);
void ReinitPaperSizeControls(PrinterContext& context);
void ReinitOutputTrayControls(PrinterContext& context);
void ReinitLayoutTypeControls(PrinterContext& context);
void ReinitPresetControls(PrinterContext& context);
void ReinitStampListControl(PrinterContext& context);
// What becomes of a selected stamp whose kind is none of the stored kinds (text, image, overlay).
enum class UnknownStampKind {
    Keep,       // the switch and the index stay as they are
    SwitchOff,  // the switch and the index become 0
};
// The selected stamp is loaded again from its stored definition; a stamp switched on past the
// stored stamps is switched off.
void ReloadSelectedStamp(PrinterContext& context, UnknownStampKind unknownKind);

}  // namespace kelm::ui
