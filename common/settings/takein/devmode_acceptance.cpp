/*
 * Decides whether a DEVMODE's private part fits the driver's model, at three levels of strictness.
 * All three share one check of signature, machine id and driver type, and differ in whether the
 * private size and the settings version must match too.
 */
#include <algorithm>

#include "model/devmode/devmode_fields.h"
#include "model/devmode/devmode_layout.h"
#include "settings/takein/devmode_takein.h"

namespace kelm {
namespace {

// Model driver types that a DEVMODE's kdmDriverType must equal; any other type takes every one.
constexpr std::uint8_t kDomesticDriver = 0;
constexpr std::uint8_t kExportDriver = 1;

struct PrivateChecks {
    bool size;
    bool version;
};

bool PassesPrivateChecks(std::span<const std::uint8_t> devmode, PrivateChecks checks) {
    const ModelRecord& model = *GetModelDescriptor().model;
    // A length equal to the offset is refused as well, because the driver type byte itself would
    // be missing.
    if (devmode.size() <= DevmodeOffset::DriverType)
        return false;
    if (!std::equal(std::begin(model.signature), std::end(model.signature),
                    devmode.begin() + DevmodeOffset::Signature))
        return false;
    if (checks.size && GetDevmodePrivateSize(devmode) != GetPrivateDevmodeSize())
        return false;
    if (checks.version && GetDevmodePrivateVersion(devmode) != model.settingsVersion)
        return false;
    if (GetDevmodeMachineId(devmode) != model.modelCode)
        return false;
    const bool typed = model.driverType == kDomesticDriver || model.driverType == kExportDriver;
    return !typed || GetDevmodeDriverType(devmode) == model.driverType;
}

}  // namespace

bool IsCurrentPrivateDevmode(std::span<const std::uint8_t> devmode) {
    return PassesPrivateChecks(devmode, {.size = true, .version = true});
}

bool IsSameModelAndSizeDevmode(std::span<const std::uint8_t> devmode) {
    return PassesPrivateChecks(devmode, {.size = true, .version = false});
}

// Whatever passes IsCurrentPrivateDevmode passes here too, so a caller that tells current from
// older forms must ask the stricter question first.
bool IsSameModelDevmode(std::span<const std::uint8_t> devmode) {
    return PassesPrivateChecks(devmode, {.size = false, .version = false});
}

}  // namespace kelm
