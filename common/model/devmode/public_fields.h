// The fields of a DEVMODE's public part, by their DEVMODEW offsets, and the dmFields bits that
// name them (the platform's DM_ constants).
//
// A field reads 0 and ignores writes outside a short span, as the byte accessors do. The 16-bit
// fields are signed, as the system declares them.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "model/devmode/byte_fields.h"

namespace kelm {

template <FieldNumber Number>
struct PublicDevmodeField {
    std::uint16_t offset;

    Number Get(std::span<const std::uint8_t> devmode) const {
        return LoadLittleEndian<Number>(devmode, offset);
    }
    void Set(std::span<std::uint8_t> devmode, Number value) const {
        StoreLittleEndian(devmode, offset, value);
    }
};

using ShortDevmodeField = PublicDevmodeField<std::int16_t>;
using WordDevmodeField = PublicDevmodeField<std::uint16_t>;
using LongDevmodeField = PublicDevmodeField<std::uint32_t>;

namespace PublicField {
inline constexpr WordDevmodeField SpecVersion{offsetof(DEVMODEW, dmSpecVersion)};
inline constexpr WordDevmodeField DriverVersion{offsetof(DEVMODEW, dmDriverVersion)};
inline constexpr WordDevmodeField Size{offsetof(DEVMODEW, dmSize)};
inline constexpr WordDevmodeField DriverExtra{offsetof(DEVMODEW, dmDriverExtra)};
inline constexpr LongDevmodeField Fields{offsetof(DEVMODEW, dmFields)};
inline constexpr ShortDevmodeField Orientation{offsetof(DEVMODEW, dmOrientation)};
inline constexpr ShortDevmodeField PaperSize{offsetof(DEVMODEW, dmPaperSize)};
inline constexpr ShortDevmodeField PaperLength{offsetof(DEVMODEW, dmPaperLength)};
inline constexpr ShortDevmodeField PaperWidth{offsetof(DEVMODEW, dmPaperWidth)};
inline constexpr ShortDevmodeField Scale{offsetof(DEVMODEW, dmScale)};
inline constexpr ShortDevmodeField Copies{offsetof(DEVMODEW, dmCopies)};
inline constexpr ShortDevmodeField DefaultSource{offsetof(DEVMODEW, dmDefaultSource)};
inline constexpr ShortDevmodeField PrintQuality{offsetof(DEVMODEW, dmPrintQuality)};
inline constexpr ShortDevmodeField Color{offsetof(DEVMODEW, dmColor)};
inline constexpr ShortDevmodeField Duplex{offsetof(DEVMODEW, dmDuplex)};
inline constexpr ShortDevmodeField YResolution{offsetof(DEVMODEW, dmYResolution)};
inline constexpr ShortDevmodeField TTOption{offsetof(DEVMODEW, dmTTOption)};
inline constexpr ShortDevmodeField Collate{offsetof(DEVMODEW, dmCollate)};
inline constexpr LongDevmodeField IcmMethod{offsetof(DEVMODEW, dmICMMethod)};
inline constexpr LongDevmodeField IcmIntent{offsetof(DEVMODEW, dmICMIntent)};
inline constexpr LongDevmodeField MediaType{offsetof(DEVMODEW, dmMediaType)};
inline constexpr LongDevmodeField DitherType{offsetof(DEVMODEW, dmDitherType)};
}  // namespace PublicField

// A DEVMODE whose length is not known yet (a caller's or the spooler's, which need not be aligned
// either) is read no further than its size fields, dmSize and dmDriverExtra, until they are.
inline constexpr std::size_t kDevmodeSizeFieldsEnd = offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD);

inline std::span<const std::uint8_t> DevmodeSizeFields(const void* devmode) {
    return {static_cast<const std::uint8_t*>(devmode), kDevmodeSizeFieldsEnd};
}

// The bytes that such a DEVMODE claims by its size fields, dmSize + dmDriverExtra; empty for null.
inline std::span<const std::uint8_t> ClaimedDevmodeBytes(const void* devmode) {
    if (devmode == nullptr)
        return {};
    const std::span<const std::uint8_t> sizeFields = DevmodeSizeFields(devmode);
    return {static_cast<const std::uint8_t*>(devmode),
            std::size_t{PublicField::Size.Get(sizeFields)} + PublicField::DriverExtra.Get(sizeFields)};
}

inline constexpr std::size_t kFormNameOffset = offsetof(DEVMODEW, dmFormName);
inline constexpr std::size_t kFormNameBytes = CCHFORMNAME * sizeof(WCHAR);

// The wide dmFormName field (text_fields.h reads and writes it); empty in a short span.
template <class Byte>
std::span<Byte> FormNameField(std::span<Byte> devmode) {
    if (devmode.size() < kFormNameOffset + kFormNameBytes)
        return {};
    return devmode.subspan(kFormNameOffset, kFormNameBytes);
}

inline constexpr std::size_t kDeviceNameBytes = CCHDEVICENAME * sizeof(WCHAR);

// Clears what follows the terminator of dmDeviceName and dmFormName. The spooler's stored
// DEVMODE may carry leftover bytes there (its conversion between the ANSI and the wide form
// leaves them as they were in memory); cleared where such a DEVMODE comes in, they can neither
// leak to a caller nor make two hand-backs of the same settings differ.
inline void ClearTextFieldTails(std::span<std::uint8_t> devmode) {
    const auto clearTail = [](std::span<std::uint8_t> field) {
        std::size_t at = 0;
        while (at + 1 < field.size() && (field[at] != 0 || field[at + 1] != 0))
            at += 2;
        std::fill(field.begin() + static_cast<std::ptrdiff_t>(std::min(at, field.size())), field.end(),
                  std::uint8_t{0});
    };
    if (devmode.size() >= kDeviceNameBytes)
        clearTail(devmode.first(kDeviceNameBytes));
    clearTail(FormNameField(devmode));
}

// Sets or clears bits of dmFields.
inline void SetDevmodeFieldBits(std::span<std::uint8_t> devmode, std::uint32_t bits, bool on = true) {
    const std::uint32_t fields = PublicField::Fields.Get(devmode);
    PublicField::Fields.Set(devmode, on ? (fields | bits) : (fields & ~bits));
}
inline bool HasDevmodeFields(std::span<const std::uint8_t> devmode, std::uint32_t bits) {
    return (PublicField::Fields.Get(devmode) & bits) == bits;
}

inline bool IsLandscapeDevmode(std::span<const std::uint8_t> devmode) {
    return PublicField::Orientation.Get(devmode) == DMORIENT_LANDSCAPE;
}

// dmPaperLength or dmPaperWidth as an extent: a negative one reads as 0.
inline std::uint32_t GetDevmodeExtent(std::span<const std::uint8_t> devmode, ShortDevmodeField field) {
    const std::int16_t extent = field.Get(devmode);
    return extent > 0 ? static_cast<std::uint32_t>(extent) : 0;
}

}  // namespace kelm
