// The exclusive command-block handle (HKELMEXC): one printer context, the commands that the
// caller's lines gave, and the two text blocks of "@PJL SET" lines.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "kelm/printer_context.h"
#include "kelmapi.h"
#include "platform/handles.h"

namespace kelm {

// Item ids 1 to 625 can be recorded; 624 and 625 are the handle's own slots for the punch hole
// kind and the booklet kind, never written to the settings.
inline constexpr std::uint32_t kCommandItemCount = 625;
inline constexpr std::uint32_t kLastSettingsCommandItem = 623;
inline constexpr std::uint32_t kPunchHoleSlot = 624;
inline constexpr std::uint32_t kBookletSlot = 625;

struct CommandRecords {
    std::array<std::uint8_t, kCommandItemCount> present{};  // [i]: item i + 1 was given a value
    std::array<std::uint32_t, kCommandItemCount> values{};  // [i]: the value recorded for item i + 1
};

struct ExclusiveContext {
    std::unique_ptr<PrinterContext> context;  // opened with mode CommandBlock; replaced on every reset
    UniquePrinter printer;                    // kept for the life of the handle
    CommandRecords records;
    // The blocks without their terminating NUL; empty means absent (length 0 at the interface).
    std::string base;
    std::string change;
};

inline ExclusiveContext* FromHandle(HKELMEXC handle) { return reinterpret_cast<ExclusiveContext*>(handle); }
inline HKELMEXC ToHandle(ExclusiveContext* exclusive) { return reinterpret_cast<HKELMEXC>(exclusive); }

// The block length that the interface reports: the text and its NUL, 0 for an absent block.
inline std::int32_t BlockLength(const std::string& block) {
    return block.empty() ? 0 : static_cast<std::int32_t>(block.size() + 1);
}

// Closes the handle's context for good (close, then expire the parked contexts) and opens a new
// one on its printer, restores the bidirectional state into it and takes the user code from the
// job-control library; false when the context cannot be opened.
bool ReopenCommandContext(ExclusiveContext& exclusive, bool restoreBidi);
// Clears the records, the change block and the base; with `reopen` then reopens the context.
bool ResetExclusiveContext(ExclusiveContext& exclusive, bool reopen);
// Closes the handle's context for good.
void CloseExclusiveContext(ExclusiveContext& exclusive);
// Contexts of the command blocks are destroyed when closed: close, then expire every parked one.
void CloseCommandContext(std::unique_ptr<PrinterContext> context);

}  // namespace kelm
