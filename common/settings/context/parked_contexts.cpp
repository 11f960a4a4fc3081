#include "settings/context/parked_contexts.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <utility>

#include "model/items/context_words.h"
#include "platform/process_lock.h"
#include "platform/spooler.h"
#include "settings/context/saved_settings.h"
#include "settings/environment/names.h"
#include "settings/stored_lists/custom_sizes.h"

namespace kelm {
namespace {

constexpr std::size_t kSlotCount = 2;

struct Slot {
    std::unique_ptr<PrinterContext> context;
    DWORD stamp = 0;  // tick count when parked
};

using Slots = std::array<Slot, kSlotCount>;

// Process-wide. Contexts still parked when the library goes are destroyed with it.
Guarded<Slots>& State() {
    static Guarded<Slots> state;
    return state;
}

// Unsigned subtraction gives the elapsed time also when the tick count has wrapped meanwhile.
bool HasExpired(const Slot& slot, DWORD now) { return now - slot.stamp > kParkMilliseconds; }

bool Matches(const PrinterContext& context, PrinterHandle printer, std::uint32_t mode,
             const std::wstring& name) {
    return context.printer == printer && context.work.mode == mode && context.work.printerName == name;
}

// Whether a slot holds a context of the printer handle and mode; only then is the printer's name
// asked of the spooler, which costs as much as building much of a context.
bool HasCandidate(PrinterHandle printer, std::uint32_t mode) {
    auto slots = State().Lock();
    return std::ranges::any_of(*slots, [&](const Slot& slot) {
        return slot.context && slot.context->printer == printer && slot.context->work.mode == mode;
    });
}

bool MayPark(PrinterContext& context, std::uint16_t closeFlags) {
    return closeFlags == 0 && context.work.openComplete && context.work.openFlags == 0 &&
           !GetPrinterName(context).empty();
}

}  // namespace

void ExpireParkedContexts(bool all) {
    // Declared before the lock, so the contexts are destroyed after it is left.
    std::array<std::unique_ptr<PrinterContext>, kSlotCount> expired;
    auto slots = State().Lock();
    const DWORD now = GetTickCount();
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        Slot& slot = (*slots)[i];
        if (slot.context && (all || HasExpired(slot, now)))
            expired[i] = std::move(slot.context);
    }
}

std::unique_ptr<PrinterContext> TakeParkedPrinterContext(PrinterHandle printer, std::uint16_t openFlags,
                                                         std::uint32_t mode) {
    ExpireParkedContexts(false);
    if (openFlags != 0 || !HasCandidate(printer, mode))
        return nullptr;
    const std::optional<std::wstring> name = CopyCurrentPrinterName(printer);
    if (!name)
        return nullptr;
    auto slots = State().Lock();
    for (Slot& slot : *slots) {
        if (slot.context && Matches(*slot.context, printer, mode, *name))
            return std::move(slot.context);
    }
    return nullptr;
}

std::unique_ptr<PrinterContext> ParkPrinterContext(std::unique_ptr<PrinterContext> context,
                                                   std::uint16_t closeFlags) {
    if (!context || !MayPark(*context, closeFlags))
        return context;
    ResetToSavedSettings(*context);
    context->work.userInterface.reset();  // a parked context keeps no window of the sheet it served
    // The stored custom sizes may change while the context waits: its next user reads them again.
    ClearPageRequests(*context, kFreeSizeTableLoaded);
    auto slots = State().Lock();
    const DWORD now = GetTickCount();
    for (Slot& slot : *slots) {
        if (!slot.context) {
            slot = Slot{std::move(context), now};
            return nullptr;
        }
    }
    Slot& last = slots->back();
    std::swap(last.context, context);
    last.stamp = now;
    return context;
}

std::optional<std::wstring> CopyCurrentPrinterName(PrinterHandle printer) {
    const SpoolerInfo<PRINTER_INFO_2W> info = GetPrinterInfo<PRINTER_INFO_2W>(printer);
    if (!info || info->pPrinterName == nullptr)
        return std::nullopt;
    return std::wstring(info->pPrinterName);
}

}  // namespace kelm
