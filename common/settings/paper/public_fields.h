// The public DEVMODE fields that the paper coupling writes, read and written in a DEVMODE span
// by their DEVMODEW offsets. Reads outside a short span give 0 and writes do nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "model/devmode/byte_fields.h"

namespace kelm {

namespace PublicOffset {
enum : std::size_t {
    Fields = 72,  // u32
    Orientation = 76,
    PaperSize = 78,
    PaperLength = 80,
    PaperWidth = 82,
    Duplex = 94,
    MediaType = 196,  // u32
};
}

// dmFields bits of the paper fields.
namespace DevmodeField {
enum : std::uint32_t {
    PaperSize = 0x00000002,
    PaperLength = 0x00000004,
    PaperWidth = 0x00000008,
};
}

// dmOrientation values.
namespace Orientation {
enum : std::uint32_t {
    Portrait = 1,
    Landscape = 2,
};
}

inline std::uint32_t GetDevmodeFields(std::span<const std::uint8_t> devmode) {
    return LoadLittleEndian<std::uint32_t>(devmode, PublicOffset::Fields);
}
inline void SetDevmodeFields(std::span<std::uint8_t> devmode, std::uint32_t fields) {
    StoreLittleEndian(devmode, PublicOffset::Fields, fields);
}
inline std::uint32_t GetDevmodeOrientation(std::span<const std::uint8_t> devmode) {
    return LoadLittleEndian<std::uint16_t>(devmode, PublicOffset::Orientation);
}
inline std::uint32_t GetDevmodePaperSize(std::span<const std::uint8_t> devmode) {
    return LoadLittleEndian<std::uint16_t>(devmode, PublicOffset::PaperSize);
}
// dmPaperLength and dmPaperWidth are signed shorts: a negative value reads as 0.
inline std::uint32_t GetDevmodePaperLength(std::span<const std::uint8_t> devmode) {
    const auto value = LoadLittleEndian<std::int16_t>(devmode, PublicOffset::PaperLength);
    return value > 0 ? static_cast<std::uint32_t>(value) : 0;
}
inline std::uint32_t GetDevmodePaperWidth(std::span<const std::uint8_t> devmode) {
    const auto value = LoadLittleEndian<std::int16_t>(devmode, PublicOffset::PaperWidth);
    return value > 0 ? static_cast<std::uint32_t>(value) : 0;
}
inline void SetDevmodePaperLength(std::span<std::uint8_t> devmode, std::uint32_t length) {
    StoreLittleEndian(devmode, PublicOffset::PaperLength, static_cast<std::uint16_t>(length));
}
inline void SetDevmodePaperWidth(std::span<std::uint8_t> devmode, std::uint32_t width) {
    StoreLittleEndian(devmode, PublicOffset::PaperWidth, static_cast<std::uint16_t>(width));
}
inline std::uint32_t GetDevmodeDuplexField(std::span<const std::uint8_t> devmode) {
    return LoadLittleEndian<std::uint16_t>(devmode, PublicOffset::Duplex);
}
inline void SetDevmodeDuplexField(std::span<std::uint8_t> devmode, std::uint32_t duplex) {
    StoreLittleEndian(devmode, PublicOffset::Duplex, static_cast<std::uint16_t>(duplex));
}
inline void SetDevmodeMediaTypeField(std::span<std::uint8_t> devmode, std::uint32_t mediaType) {
    StoreLittleEndian(devmode, PublicOffset::MediaType, mediaType);
}

}  // namespace kelm
