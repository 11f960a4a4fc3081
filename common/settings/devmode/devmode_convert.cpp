#include "settings/devmode/devmode_convert.h"

#include <vector>

#include "kelm/settings_buffer.h"
#include "model/devmode/byte_fields.h"
#include "model/devmode/devmode_layout.h"
#include "settings/devmode/devmode_forms.h"

namespace kelm {
namespace {

std::uint16_t Field(std::span<const std::uint8_t> devmode, std::uint16_t offset) {
    return LoadLittleEndian<std::uint16_t>(devmode, offset);
}

ConvertResult Fail(DWORD error) {
    SetLastError(error);
    return ConvertResult::Failed;
}

// The source is copied first: the caller may pass one buffer for source and destination, and the
// 3.51 conversion rewrites the destination's size fields before it copies.
ConvertResult ConvertToCallerForm(const std::vector<std::uint8_t>& source, std::uint8_t* destination,
                                  DWORD* size) {
    if (!destination || *size < DevmodeHeader::FieldsEnd)
        return Fail(ERROR_INVALID_PARAMETER);
    std::span<std::uint8_t> output(destination, *size);
    const DWORD written = Field(output, DevmodeHeader::Size) + Field(output, DevmodeHeader::DriverExtra);
    if (written > *size || CopyDevmodeForm(source, output.first(written)) <= 0)
        return Fail(ERROR_INVALID_PARAMETER);
    *size = written;
    return ConvertResult::Converted;
}

ConvertResult ConvertTo351Form(const std::vector<std::uint8_t>& source, std::uint8_t* destination,
                               DWORD* size) {
    const auto needed = static_cast<DWORD>(kPublicSize351 + GetPrivateDevmodeSize());
    if (*size < needed || !destination) {
        *size = needed;
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::span<std::uint8_t> output(destination, needed);
    StoreLittleEndian(output, DevmodeHeader::SpecVersion, kSpecVersion351);
    StoreLittleEndian(output, DevmodeHeader::Size, kPublicSize351);
    StoreLittleEndian(output, DevmodeHeader::DriverVersion, kDriverVersion351);
    StoreLittleEndian(output, DevmodeHeader::DriverExtra,
                      static_cast<std::uint16_t>(GetPrivateDevmodeSize()));
    if (CopyDevmodeForm(source, output) <= 0)
        return Fail(ERROR_INVALID_PARAMETER);
    *size = needed;
    return ConvertResult::Converted;
}

ConvertResult CheckDefaultRoom(const std::uint8_t* destination, DWORD* size) {
    const auto needed = static_cast<DWORD>(kPublicDevmodeSize + GetPrivateDevmodeSize());
    const bool roomy = *size >= needed && destination;
    *size = needed;
    return roomy ? ConvertResult::BuildDefaults : Fail(ERROR_INSUFFICIENT_BUFFER);
}

}  // namespace

ConvertResult ConvertDevmodeCore(std::span<const std::uint8_t> source, std::uint8_t* destination, DWORD* size,
                                 DWORD mode) {
    if (!size)
        return Fail(ERROR_INVALID_PARAMETER);
    switch (mode) {
        case ConvertMode::Convert:
            return ConvertToCallerForm({source.begin(), source.end()}, destination, size);
        case ConvertMode::Convert351:
            return ConvertTo351Form({source.begin(), source.end()}, destination, size);
        case ConvertMode::DriverDefault:
            return CheckDefaultRoom(destination, size);
        default:
            return ConvertResult::BuildDefaults;
    }
}

}  // namespace kelm
