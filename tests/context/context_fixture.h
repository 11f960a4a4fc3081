// What the context tests share: a clock the test sets, empty parking slots, and a committed
// mark that tells contexts apart.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "import_patch.h"
#include "kelm/model_ids.h"
#include "kelm/printer_context.h"
#include "model/items/item_access.h"
#include "settings/context/parked_contexts.h"
#include "settings/context/saved_settings.h"

namespace kelm::test {

// GetTickCount of the core (linked into this program) answers `now` while the clock lives.
class TestClock {
public:
    explicit TestClock(DWORD start)
        : patch_(GetModuleHandleW(nullptr), "kernel32.dll", "GetTickCount", &Now) {
        now = start;
    }
    bool active() const { return patch_.active(); }

    static inline DWORD now = 0;

private:
    static DWORD WINAPI Now() { return now; }
    ImportPatch patch_;
};

// The slots are empty when a test starts and when it ends.
struct EmptySlots {
    EmptySlots() { ExpireParkedContexts(true); }
    ~EmptySlots() { ExpireParkedContexts(true); }
    EmptySlots(const EmptySlots&) = delete;
    EmptySlots& operator=(const EmptySlots&) = delete;
};

// A number of copies from kMarkBase on marks a context: new contexts start from the printer's
// default number of copies, far below it, and a parked one comes back with what was committed.
inline constexpr std::uint32_t kMarkBase = 500;
inline void SetMark(PrinterContext& context, std::uint32_t mark) {
    SetItemValue(context, Item::dmCopies, kMarkBase + mark);
}
inline void CommitMark(PrinterContext& context, std::uint32_t mark) {
    SetMark(context, mark);
    SaveSettingsCopy(context);
}
// The mark of the context; 0 for one that carries none.
inline std::uint32_t MarkOf(const PrinterContext& context) {
    const std::uint32_t copies = GetItemValue(context, Item::dmCopies);
    return copies >= kMarkBase ? copies - kMarkBase : 0;
}

}  // namespace kelm::test
