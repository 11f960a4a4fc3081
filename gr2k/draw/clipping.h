// The clip that the display list is under. A rectangle clip is written once for as long as it
// stays the same; no clip turns a clip off once.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

namespace kelm::rendering {

struct DeviceRecord;

inline constexpr int kClipFailed = -1;

// States the clip of a drawing call: the kind now in force (ClipKind), or kClipFailed when its
// record could not be written. A clip path needs the path writer, which this library does not
// have yet: such a clip fails, and so does the call.
int SetClip(DeviceRecord& device, CLIPOBJ* clip);

}  // namespace kelm::rendering
