// The device-capability queries that applications make through DeviceCapabilitiesW.
#pragma once

#include <windows.h>

namespace kelm::ui {

// The count or value of the capability `capability` (a DC_ index), or 0xFFFFFFFF for an index the
// driver does not answer or a failure. Answers that need the printer's settings open a context on
// `printer`, or, when it is null, on the printer named `deviceName`, and take `devmode` in first;
// `output` may be null for a count, and may be the DEVMODE's own memory. Nothing is written past
// the answer's entries, and nothing at all when the answer fails before the list is made.
DWORD AnswerDeviceCapabilities(HANDLE printer, const wchar_t* deviceName, WORD capability, void* output,
                               const DEVMODEW* devmode);

}  // namespace kelm::ui
