// The surface the engine draws on. In raster mode it is a banding bitmap as wide as the page and
// a band high, which the engine fills band by band and the driver ships as one image each; in
// vector mode it is a device surface, and every drawing call comes to the driver.
#pragma once

#include "device/device_record.h"

namespace kelm::rendering {

// The band height of a page `width` dots wide: as many 1-bit rows as fit in 300 KB, cut down to
// a multiple of 12 lines and then raised by 12, but no more than the page height. For a width of
// 0 or less, the page height.
int BandHeight(int width, int pageHeight);

}  // namespace kelm::rendering
