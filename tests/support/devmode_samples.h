// DEVMODEs of the known forms, built byte by byte, and the fenced buffer they are placed in, so
// that a read or write past a DEVMODE's span faults at once.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "fenced_bytes.h"
#include "kelm/model.h"
#include "kelm/settings_buffer.h"
#include "settings/devmode/devmode_forms.h"

namespace kelm::test {

template <typename Number>
Number At(std::span<const std::uint8_t> bytes, std::size_t offset) {
    Number number{};
    std::memcpy(&number, bytes.data() + offset, sizeof number);
    return number;
}

template <typename Number>
void Put(std::span<std::uint8_t> bytes, std::size_t offset, Number number) {
    std::memcpy(bytes.data() + offset, &number, sizeof number);
}

struct Form {
    std::uint16_t size;
    std::uint16_t driverExtra;
    std::uint16_t specVersion;
    std::uint16_t driverVersion;
};

inline const ModelRecord& Model() { return *GetModelDescriptor().model; }

// Offsets in the private part, from its start.
inline constexpr std::size_t kSignatureInPrivate = 129;
inline constexpr std::size_t kPrivateSizeInPrivate = 133;
inline constexpr std::size_t kVersionInPrivate = 137;
inline constexpr std::size_t kAreaOffsetsInPrivate = 141;

// This driver's own form on the NT family.
inline Form DriverForm() {
    return {kPublicDevmodeSize, kPrivateDevmodeSize, kSpecVersion401, Model().driverVersion};
}

// A DEVMODE of that form whose bytes outside the size fields are `fill` plus their offset, so
// that every copied byte can be traced to its place.
inline std::vector<std::uint8_t> MakeDevmode(const Form& form, std::uint8_t fill = 0) {
    std::vector<std::uint8_t> bytes(std::size_t{form.size} + form.driverExtra);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(fill + i * 7);
    if (bytes.size() < DevmodeHeader::FieldsEnd)
        bytes.resize(DevmodeHeader::FieldsEnd);
    Put(std::span(bytes), DevmodeHeader::SpecVersion, form.specVersion);
    Put(std::span(bytes), DevmodeHeader::DriverVersion, form.driverVersion);
    Put(std::span(bytes), DevmodeHeader::Size, form.size);
    Put(std::span(bytes), DevmodeHeader::DriverExtra, form.driverExtra);
    return bytes;
}

// A DEVMODE of the form whose private part carries this model's signature and size and the
// settings version.
inline std::vector<std::uint8_t> MakeModelDevmode(std::uint32_t settingsVersion, Form form = DriverForm()) {
    std::vector<std::uint8_t> bytes = MakeDevmode(form);
    std::span<std::uint8_t> privatePart = std::span(bytes).subspan(form.size);
    std::memcpy(privatePart.data() + kSignatureInPrivate, Model().signature, sizeof Model().signature);
    Put(privatePart, kPrivateSizeInPrivate, std::uint32_t{form.driverExtra});
    Put(privatePart, kVersionInPrivate, settingsVersion);
    return bytes;
}

}  // namespace kelm::test
