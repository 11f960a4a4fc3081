// The job data that the job-control library keeps outside the DEVMODE: user code, owner, job and
// stored passwords, user and document names, the fax number and line, and the driver's own
// language, version and display language. Each kind is one bit of a 32-bit kind mask.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/model.h"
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
    // The driver's own data, only ever written.
    LanguageName = 0x100,
    DriverVersion = 0x200,
    LanguageId = 0x400,

    // The job's identification without and with the user code.
    JobIdentity = OwnerName | JobPassword | UserId | DocumentName | StoredPassword,
    JobIdentityAndUserCode = UserCode | JobIdentity,
    // What a DEVMODE handed back, or a printer being set up, must not carry: every kind but the
    // fax number and line.
    HandBack = JobIdentityAndUserCode,
    DriverData = LanguageName | DriverVersion | LanguageId,
};
}

// The numbers by which the library knows the kinds.
namespace JobControlData {
enum : std::uint32_t {
    UserCode = 1,
    OwnerName = 2,
    JobPassword = 3,
    UserId = 4,
    DocumentName = 5,
    TelNo = 6,
    TelLine = 7,
    StoredPassword = 8,
    LanguageName = 0x100,
    DriverVersion = 0x101,
    LanguageId = 0x102,
};
}

// One kind: its mask bit, its number, the settings item that carries it (0 for the driver's
// language name, which no item holds) and the bytes of the buffer it travels in as wide text.
struct JobControlKindRow {
    std::uint32_t mask;
    std::uint32_t data;
    ItemId item;
    std::uint16_t bufferBytes;
};

// Every kind, in the order in which a mask's kinds are handled.
std::span<const JobControlKindRow> JobControlKinds();

// Whether the kind is one of the job's own (its item lives in the DEVMODE), not the driver's.
constexpr bool IsJobItemKind(const JobControlKindRow& row) {
    return row.data <= JobControlData::StoredPassword;
}

// Empties the items of the mask's kinds in the context's settings: a text loses every byte, not
// only its first, so no part of a password is left behind its terminator; kdmTelLine becomes 0.
// Nothing while the job-control feature is off, or without settings.
void ClearJobControlItems(PrinterContext& context, std::uint32_t kindMask);

}  // namespace kelm
