// One-field accessors of the private header and of a few fixed fields of a DEVMODE, for code
// that holds a DEVMODE rather than a context. Reads outside a short span give 0 and writes
// outside it do nothing; the setters give back the DEVMODE they were given.
//
// Every named accessor, here and in environment_bytes.h, is a function object that reads or writes
// one little-endian number at a fixed offset; a setter takes a 32-bit value and stores the bits
// of it that the field keeps.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/printer_context.h"
#include "model/devmode/byte_fields.h"
#include "model/devmode/devmode_layout.h"

namespace kelm {

template <FieldNumber Number, std::uint16_t Offset>
struct DevmodeFieldGetter {
    Number operator()(std::span<const std::uint8_t> devmode) const {
        return LoadLittleEndian<Number>(devmode, Offset);
    }
};

template <FieldNumber Number, std::uint16_t Offset, std::uint32_t StoredBits = 0xffffffff>
struct DevmodeFieldSetter {
    std::span<std::uint8_t> operator()(std::span<std::uint8_t> devmode, std::uint32_t value) const {
        StoreLittleEndian(devmode, Offset, static_cast<Number>(value & StoredBits));
        return devmode;
    }
};

// The same fields of the context's current DEVMODE: reads give 0 and writes do nothing without a
// settings buffer.
template <FieldNumber Number, std::uint16_t Offset>
struct ContextFieldGetter {
    Number operator()(const PrinterContext& context) const {
        return DevmodeFieldGetter<Number, Offset>{}(GetCurrentDevmode(context));
    }
};

template <FieldNumber Number, std::uint16_t Offset>
struct ContextFieldSetter {
    void operator()(PrinterContext& context, std::uint32_t value) const {
        DevmodeFieldSetter<Number, Offset>{}(GetCurrentDevmode(context), value);
    }
};

inline constexpr DevmodeFieldGetter<std::uint32_t, DevmodeOffset::Signature> GetDevmodeSignature;
inline constexpr DevmodeFieldGetter<std::uint32_t, DevmodeOffset::PrivateSize> GetDevmodePrivateSize;
inline constexpr DevmodeFieldGetter<std::uint32_t, DevmodeOffset::PrivateVersion> GetDevmodePrivateVersion;
inline constexpr DevmodeFieldGetter<std::uint8_t, DevmodeOffset::MachineId> GetDevmodeMachineId;
inline constexpr DevmodeFieldGetter<std::uint8_t, DevmodeOffset::MachineType> GetDevmodeMachineType;
inline constexpr DevmodeFieldGetter<std::uint8_t, DevmodeOffset::DriverType> GetDevmodeDriverType;

// The front-function word. Only its low 8 bits are ever written: the upper bits are kept zero.
inline constexpr std::uint32_t kFrontFuncStoredBits = 0xff;
inline constexpr DevmodeFieldGetter<std::uint32_t, DevmodeOffset::FrontFunc> GetDevmodeFrontFunc;
inline constexpr DevmodeFieldSetter<std::uint32_t, DevmodeOffset::FrontFunc, kFrontFuncStoredBits>
    SetDevmodeFrontFunc;

// The 16-bit field of the quality one-bit items.
inline constexpr DevmodeFieldGetter<std::uint16_t, DevmodeOffset::QualityFlags> GetDevmodeQualityFlags;
inline constexpr DevmodeFieldSetter<std::uint16_t, DevmodeOffset::QualityFlags> SetDevmodeQualityFlags;

// The 32-bit field of the second hidden-function items. Only its low 16 bits are ever written:
// the items of bits 16-31 are kept zero.
inline constexpr std::uint32_t kHidden2StoredBits = 0xffff;
inline constexpr DevmodeFieldGetter<std::uint32_t, DevmodeOffset::Hidden2Flags> GetDevmodeHidden2Flags;
inline constexpr DevmodeFieldSetter<std::uint32_t, DevmodeOffset::Hidden2Flags, kHidden2StoredBits>
    SetDevmodeHidden2Flags;

}  // namespace kelm
