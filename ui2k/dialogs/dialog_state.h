// State of the sub-dialogs and file dialogs of a context (owned by the dialog launcher).
#pragma once

#include <windows.h>

namespace kelm::ui {

struct DialogState {
    HWND progress = nullptr;  // the progress window while one shows
};

}  // namespace kelm::ui
