/*
 * Puts the display list under the clip of the next drawing call while writing as few records as it
 * can. SetClip picks no clip, a rectangle or a path from the engine's clip object, and the helpers
 * compare it with device.clip, which changes only after the record has been written. A failed
 * write therefore leaves the cache on the last clip that was stated.
 */
#include "draw/clipping.h"

#include "device/device_record.h"
#include "display_list/display_list_records.h"
#include "display_list/path_records.h"

namespace kelm::rendering {
namespace {

bool SameRectangle(const ClipCache& cache, const RECTL& bounds) {
    return cache.rectangle[0] == bounds.left && cache.rectangle[1] == bounds.top &&
           cache.rectangle[2] == bounds.right && cache.rectangle[3] == bounds.bottom;
}

int ClipOff(DeviceRecord& device) {
    if (WriteClipOffRecord(device.output) == nullptr) {
        return kClipFailed;
    }
    // The old rectangle and id stay in the cache, but both reuse tests also ask for their own
    // kind, so neither can match after this.
    device.clip.kind = ClipKind::None;
    return ClipKind::None;
}

int ClipToRectangle(DeviceRecord& device, const CLIPOBJ& clip) {
    ClipCache& cache = device.clip;
    if (cache.valid && cache.kind == ClipKind::Rectangle && SameRectangle(cache, clip.rclBounds)) {
        return ClipKind::Rectangle;
    }
    if (WriteClipRectangleRecord(device, clip.rclBounds) == nullptr) {
        return kClipFailed;
    }
    cache.valid = true;
    cache.kind = ClipKind::Rectangle;
    cache.clipId = clip.iUniq;
    cache.rectangle[0] = clip.rclBounds.left;
    cache.rectangle[1] = clip.rclBounds.top;
    cache.rectangle[2] = clip.rclBounds.right;
    cache.rectangle[3] = clip.rclBounds.bottom;
    return ClipKind::Rectangle;
}

// A clip path is written again unless the engine names it as the one in force: an id of 0 names
// no clip in particular.
int ClipToPath(DeviceRecord& device, CLIPOBJ& clip) {
    ClipCache& cache = device.clip;
    if (clip.iUniq != 0 && cache.valid && cache.kind == ClipKind::Path && cache.clipId == clip.iUniq) {
        return ClipKind::Path;
    }
    PATHOBJ* path = CLIPOBJ_ppoGetPath(&clip);
    if (path == nullptr) {
        return kClipFailed;
    }
    const bool written = WritePath(device, *path, PathOperation::Clip) != nullptr;
    // The path is freed before the result is looked at, so a failed write does not leak it.
    EngDeletePath(path);
    if (!written) {
        return kClipFailed;
    }
    cache.valid = true;
    cache.kind = ClipKind::Path;
    cache.clipId = clip.iUniq;
    return ClipKind::Path;
}

}  // namespace

int SetClip(DeviceRecord& device, CLIPOBJ* clip) {
    if (clip == nullptr || clip->iDComplexity == DC_TRIVIAL) {
        // Only the kind is tested, not the valid flag, so repeated unclipped calls write nothing.
        return device.clip.kind == ClipKind::None ? ClipKind::None : ClipOff(device);
    }
    switch (clip->iDComplexity) {
        case DC_RECT:
            return ClipToRectangle(device, *clip);
        case DC_COMPLEX:
            return ClipToPath(device, *clip);
        default:
            // Any other complexity turns clipping off, and writes that record each time.
            return ClipOff(device);
    }
}

}  // namespace kelm::rendering
