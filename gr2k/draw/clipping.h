// The clip that the display list is under. A rectangle clip is written once for as long as it
// stays the same, a clip path once for as long as the engine gives the same id; no clip turns a
// clip off once.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

namespace kelm::rendering {

struct DeviceRecord;

inline constexpr int kClipFailed = -1;

// States the clip of a drawing call: the kind now in force (ClipKind), or kClipFailed when its
// record could not be written or the engine gave no path for a complex clip.
int SetClip(DeviceRecord& device, CLIPOBJ* clip);

}  // namespace kelm::rendering
