// Printer escapes: what an application (ExtEscape) and the driver's own user-interface library
// tell the rendering library outside the drawing calls, and what they ask of it.
//
// Every escape reads at most its input's size and writes at most its output's size; a text it
// takes is cut to its field and terminated there, and an answer that does not fit is not given.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

#include "kelm/document_strings.h"

namespace kelm::rendering {

struct DeviceRecord;

namespace Escape {
enum : std::uint32_t {
    QueryEscSupport = 8,
    SetCopyCount = 17,
    PassThrough = 19,  // in pass-through mode only
    GetTechnology = 20,
    GetDeviceUnits = 42,
    UserCode = 111,
    OwnerName = 112,
    JobPassword = 113,
    UserId = 114,
    DocumentName = 115,
    TelephoneNumber = 116,
    TelephoneLine = 117,
    StoredPassword = 118,
    GetPaperSource = 119,
    GetPrintMethod = 120,
    SettingsIniPath = 121,
    DocumentStrings = kDocumentStringsEscape,
    AuthenticationUserName = 123,
    AuthenticationNetworkKey = 124,
    AuthenticationPassword = 125,
    GetLibraryVersion = 140,
};
}

// The largest copy count, which QUERYESCSUPPORT answers for SETCOPYCOUNT.
inline constexpr std::uint32_t kMostCopies = 999;
// What an escape answers when its input cannot be taken or its write failed.
inline constexpr ULONG kEscapeFailed = static_cast<ULONG>(-1);

// Whether the device takes the escape: 8, 17, 20, 42, 111 to 125 and 140 always, PASSTHROUGH only
// in pass-through mode.
bool IsEscapeSupported(const DeviceRecord& device, std::uint32_t escape);

// Runs one escape on a validated device; an escape that is not supported answers 0 and does nothing.
ULONG RunEscape(DeviceRecord& device, std::uint32_t escape, std::span<const std::uint8_t> input,
                std::span<std::uint8_t> output);

}  // namespace kelm::rendering
