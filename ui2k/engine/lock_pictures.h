// The lock pictures of the pages: a 20 x 20 picture left of a control that the rules lock, which a
// click turns into the control's lock message. A lock picture is a child of the page whose
// GWLP_USERDATA is the locked control's ControlState; it stands exactly while its control is
// shown and locked.
#pragma once

#include "engine/sheet_work.h"

namespace kelm::ui {

// Gives the control its lock picture (`locked`) or takes it away.
void SyncLockPicture(PrinterContext& context, PageState& page, ControlState& control, bool locked);
// Takes every lock picture of the page away, as when the page is hidden; the next full refresh puts
// back those that still apply.
void RemoveLockPictures(PageState& page);
// Repaints every lock picture of the page, without erasing.
void InvalidateLockPictures(PageState& page);

}  // namespace kelm::ui
