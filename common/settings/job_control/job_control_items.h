// The items that the job-control client reads and writes: user code, owner, job and stored
// passwords, user and document names, and the fax number and line. Each is one kind of a 32-bit
// kind mask.
#pragma once

#include <cstdint>

#include "kelm/printer_context.h"

namespace kelm {

// Bits of a job-control kind mask.
namespace JobControlKind {
enum : std::uint32_t {
    UserCode = 0x1,
    OwnerName = 0x2,
    JobPassword = 0x4,
    UserId = 0x8,
    DocumentName = 0x10,
    TelNo = 0x20,
    TelLine = 0x40,
    StoredPassword = 0x80,
    // What a DEVMODE handed back, or a printer being set up, must not carry: every kind but the
    // fax number and line.
    HandBack = UserCode | OwnerName | JobPassword | UserId | DocumentName | StoredPassword,
};
}

// Empties the items of the mask's kinds in the context's settings: a text loses every byte, not
// only its first, so no part of a password is left behind its terminator; kdmTelLine becomes 0.
// Nothing while the job-control feature is off, or without settings.
void ClearJobControlItems(PrinterContext& context, std::uint32_t kindMask);

}  // namespace kelm
