// The public DEVMODE fields that the paper coupling writes, read and written in a DEVMODE span at
// their DEVMODEW offsets. Reads outside a short span give 0 and writes do nothing.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "model/devmode/byte_fields.h"

namespace kelm {

inline std::uint32_t GetDevmodeFields(std::span<const std::uint8_t> devmode) {
    return LoadLittleEndian<std::uint32_t>(devmode, offsetof(DEVMODEW, dmFields));
}
inline void SetDevmodeFields(std::span<std::uint8_t> devmode, std::uint32_t fields) {
    StoreLittleEndian(devmode, offsetof(DEVMODEW, dmFields), fields);
}
inline bool IsLandscapeDevmode(std::span<const std::uint8_t> devmode) {
    return LoadLittleEndian<std::int16_t>(devmode, offsetof(DEVMODEW, dmOrientation)) == DMORIENT_LANDSCAPE;
}
inline std::uint32_t GetDevmodePaperSize(std::span<const std::uint8_t> devmode) {
    return LoadLittleEndian<std::uint16_t>(devmode, offsetof(DEVMODEW, dmPaperSize));
}
// dmPaperLength and dmPaperWidth are signed: a negative length reads as 0.
inline std::uint32_t GetDevmodePaperLength(std::span<const std::uint8_t> devmode) {
    const auto length = LoadLittleEndian<std::int16_t>(devmode, offsetof(DEVMODEW, dmPaperLength));
    return length > 0 ? static_cast<std::uint32_t>(length) : 0;
}
inline std::uint32_t GetDevmodePaperWidth(std::span<const std::uint8_t> devmode) {
    const auto width = LoadLittleEndian<std::int16_t>(devmode, offsetof(DEVMODEW, dmPaperWidth));
    return width > 0 ? static_cast<std::uint32_t>(width) : 0;
}
inline void SetDevmodePaperLength(std::span<std::uint8_t> devmode, std::uint32_t length) {
    StoreLittleEndian(devmode, offsetof(DEVMODEW, dmPaperLength), static_cast<std::uint16_t>(length));
}
inline void SetDevmodePaperWidth(std::span<std::uint8_t> devmode, std::uint32_t width) {
    StoreLittleEndian(devmode, offsetof(DEVMODEW, dmPaperWidth), static_cast<std::uint16_t>(width));
}
inline std::uint32_t GetDevmodeDuplexField(std::span<const std::uint8_t> devmode) {
    return LoadLittleEndian<std::uint16_t>(devmode, offsetof(DEVMODEW, dmDuplex));
}
inline void SetDevmodeDuplexField(std::span<std::uint8_t> devmode, std::uint32_t duplex) {
    StoreLittleEndian(devmode, offsetof(DEVMODEW, dmDuplex), static_cast<std::uint16_t>(duplex));
}
inline void SetDevmodeMediaTypeField(std::span<std::uint8_t> devmode, std::uint32_t mediaType) {
    StoreLittleEndian(devmode, offsetof(DEVMODEW, dmMediaType), mediaType);
}

}  // namespace kelm
