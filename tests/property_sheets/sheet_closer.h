// Shows a modal sheet on this thread and presses one of its buttons once its first page is on
// screen: the first property sheet activated is taken as the frame, and a timer, which runs only
// after the pending paints, presses the button. Any other dialog or box that comes up, before the
// frame or over it, is kept and cancelled, so that a box the driver opens cannot hang the test.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace kelm::test {

struct ShownSheet {
    bool shown = false;          // a frame was activated and the button pressed
    bool closedByPress = false;  // the press closed it; else it was cancelled after a while
    int pages = 0;               // the frame's pages when the button was pressed
    std::wstring title;          // the frame's caption then
    // The windows that came up over the frame (message boxes, dialogs), each by its caption and
    // its texts; each was answered with Cancel.
    std::vector<std::wstring> boxes;
};

// Runs `show`, which must not return before the sheet closes, pressing `button` (PSBTN_OK,
// PSBTN_CANCEL, ...) of the frame; `beforePress` runs on the frame first when given.
ShownSheet ShowAndPress(int button, const std::function<void()>& show,
                        const std::function<void(HWND frame)>& beforePress = {});

}  // namespace kelm::test
