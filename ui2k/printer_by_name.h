// The printer of an entry point that the spooler or an application called without a handle.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/handles.h"

namespace kelm::ui {

// The caller's printer handle when it has one; otherwise the printer opened by `name` for the
// call, with all access or, when that is refused, for reading. Holds no handle when neither is
// given or the open fails.
// Any close flag keeps a context from being parked.
inline constexpr std::uint16_t kCloseWithoutParking = 1;

class CallPrinter {
public:
    CallPrinter(HANDLE printer, const wchar_t* name);

    HANDLE get() const { return printer_; }
    // Whether the handle was opened for the call.
    bool opened() const { return static_cast<bool>(opened_); }
    // The close flags of a context opened on this printer. A context on a handle opened for the
    // call is not parked: the handle closes with the call, and a later handle of the same value
    // would take back a context with the settings of that time.
    std::uint16_t ContextCloseFlags() const { return opened() ? kCloseWithoutParking : 0; }
    explicit operator bool() const { return printer_ != nullptr; }

private:
    UniquePrinter opened_;
    HANDLE printer_ = nullptr;
};

}  // namespace kelm::ui
