// State of the sub-dialogs and file dialogs of a context (owned by the dialog launcher).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace kelm::ui {

// What a settings-file dialog does once it has closed accepted; the ids of its buttons.
enum class FileDialogAction : std::uint16_t { None = 0, New = 5001, Read = 5002, Delete = 5003 };

struct DialogState {
    HWND progress = nullptr;  // the progress window while one shows
    // The file dialog that runs: its page's kind bits (with the colour-rendering bit a caller may
    // add) and the action its hook chose.
    std::uint32_t fileKind = 0;
    // Kind bits that the file-reference page carries besides its own while they are set: a control
    // whose own command opens that page sets them around the command.
    std::uint32_t addedReferenceKind = 0;
    FileDialogAction fileAction = FileDialogAction::None;
    // The file last chosen in a file dialog (other than the spool folder), and where its name
    // starts; the presets page takes several files in from them.
    std::wstring lastChosenFile;
    std::uint16_t lastFileOffset = 0;
};

}  // namespace kelm::ui
