// A context that carries the windowless page-extension table, with its settings ini in a folder
// of the test's own.
#pragma once

#include <cstdint>
#include <string>

#include "kelm/library_traits.h"
#include "kelm/printer_context.h"
#include "test_folder.h"
#include "test_library_traits.h"

namespace kelm::test {

// The traits of a library that carries the windowless table; `answersBidi` as the user-interface
// and interface libraries (true) or the rendering library (false).
const LibraryTraits& WindowlessTraits(bool answersBidi = true);

inline ControlRecord ControlWithId(std::uint16_t controlId) {
    ControlRecord control{};
    control.controlId = controlId;
    return control;
}

inline PageRecord PageWithId(std::uint16_t dialogId) {
    PageRecord page{};
    page.dialogId = dialogId;
    return page;
}

struct WindowlessContext {
    explicit WindowlessContext(bool answersBidi = true);

    ScopedLibraryTraits scope;
    TestFolder folder;
    std::wstring iniPath;
    PrinterContext context;
};

}  // namespace kelm::test
