#include "library_module.h"

// The linker's symbol at the start of every image: its module handle, known without being kept.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace kelm::ui {

HINSTANCE LibraryModule() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

}  // namespace kelm::ui
