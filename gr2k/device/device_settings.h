// The settings a device works with, copied out of its printer context into the device record.
#pragma once

#include "device/device_record.h"

namespace kelm::rendering {

// The resolution of a device whose settings name none.
inline constexpr std::uint16_t kDefaultResolution = 600;

// Clears the state flags and the page number, then copies the resolution, the modes, the colour
// and font switches, the copies, the print method and the paper geometry from the context's
// current settings, names the companion library of the model and links the output context back
// to the record. Pass-through job binding always renders the vector list. Always true.
bool CopySettingsToDeviceRecord(DeviceRecord& device);

}  // namespace kelm::rendering
