// Build features that are switched on or off in this driver set, and the per-printer custom
// function switches.
#pragma once

#include <cstdint>

#include "kelm/model.h"

namespace kelm {

struct PrinterContext;

// Numbers of the numbered feature switches (1-8).
namespace FeatureSwitch {
enum : int {
    PresetRefreshAfterInstall = 1,  // the default presets are refreshed after an installation
};
}  // namespace FeatureSwitch

// True when the numbered switch is on; numbers outside 1-8 are off.
bool IsFeatureSwitchOn(int number);

// The job-control client is used, and with it the shared-settings block of the private DEVMODE.
bool IsJobControlFeatureOn();

// The value of a custom function switch (wdmCustomFunc0-wdmCustomFunc31); 0 for any other item.
std::uint32_t GetCustomFuncSwitch(const PrinterContext& context, ItemId item);

}  // namespace kelm
