// The printer of an entry point that the spooler or an application called without a handle.
#pragma once

#include <windows.h>

#include "platform/handles.h"

namespace kelm::ui {

// The caller's printer handle when it has one; otherwise the printer opened by `name` for the
// call, with all access or, when that is refused, for reading. Holds no handle when neither is
// given or the open fails.
class CallPrinter {
public:
    CallPrinter(HANDLE printer, const wchar_t* name);

    HANDLE get() const { return printer_; }
    // Whether the handle was opened for the call.
    bool opened() const { return static_cast<bool>(opened_); }
    explicit operator bool() const { return printer_ != nullptr; }

private:
    UniquePrinter opened_;
    HANDLE printer_ = nullptr;
};

}  // namespace kelm::ui
