#include "settings/devmode/devmode_forms.h"

#include <algorithm>
#include <cstring>

#include "model/devmode/byte_fields.h"
#include "model/devmode/devmode_layout.h"

namespace kelm {
namespace {

// A private header field's place counted from the private part's start, wherever that lies.
constexpr std::size_t InPrivate(std::uint16_t offset) { return offset - DevmodeOffset::PrivateMark; }
constexpr std::size_t kAreaOffsetsEnd = InPrivate(DevmodeOffset::WorkStoreOffset) + sizeof(std::uint16_t);

std::uint16_t Field(std::span<const std::uint8_t> devmode, std::uint16_t offset) {
    return LoadLittleEndian<std::uint16_t>(devmode, offset);
}

// The size and version fields a destination keeps through a copy.
struct FormFields {
    std::uint16_t specVersion;
    std::uint16_t driverVersion;
    std::uint16_t size;
    std::uint16_t driverExtra;
};

FormFields ReadFormFields(std::span<const std::uint8_t> devmode) {
    return {Field(devmode, DevmodeHeader::SpecVersion), Field(devmode, DevmodeHeader::DriverVersion),
            Field(devmode, DevmodeHeader::Size), Field(devmode, DevmodeHeader::DriverExtra)};
}

void WriteFormFields(std::span<std::uint8_t> devmode, const FormFields& fields) {
    StoreLittleEndian(devmode, DevmodeHeader::SpecVersion, fields.specVersion);
    StoreLittleEndian(devmode, DevmodeHeader::DriverVersion, fields.driverVersion);
    StoreLittleEndian(devmode, DevmodeHeader::Size, fields.size);
    StoreLittleEndian(devmode, DevmodeHeader::DriverExtra, fields.driverExtra);
}

// The part of `bytes` from `offset` of at most `length` bytes.
template <typename Byte>
std::span<Byte> Bounded(std::span<Byte> bytes, std::size_t offset, std::size_t length) {
    if (offset >= bytes.size())
        return {};
    return bytes.subspan(offset, std::min(length, bytes.size() - offset));
}

template <typename Byte>
std::span<Byte> PublicPartOf(std::span<Byte> devmode) {
    if (!IsReadableDevmode(devmode))
        return {};
    return Bounded(devmode, 0, Field(devmode, DevmodeHeader::Size));
}

template <typename Byte>
std::span<Byte> PrivatePartOf(std::span<Byte> devmode) {
    if (!IsReadableDevmode(devmode))
        return {};
    return Bounded(devmode, Field(devmode, DevmodeHeader::Size), Field(devmode, DevmodeHeader::DriverExtra));
}

// Copies the common prefix of `source` into `destination`; gives its length. memmove, because
// the two may overlap when a caller passes one buffer for both.
std::size_t CopyPrefix(std::span<const std::uint8_t> source, std::span<std::uint8_t> destination) {
    const std::size_t length = std::min(source.size(), destination.size());
    if (length != 0)
        std::memmove(destination.data(), source.data(), length);
    return length;
}

// The public prefix, after which the destination gets back its own size and version fields and
// the dmSpecVersion of its own size.
std::size_t CopyPublicPart(std::span<const std::uint8_t> sourcePublic, std::span<std::uint8_t> destination) {
    FormFields kept = ReadFormFields(destination);
    kept.specVersion = GetDevmodeSpecVersion(destination);
    const std::size_t length = CopyPrefix(sourcePublic, GetPublicPart(destination));
    WriteFormFields(destination, kept);
    return length;
}

std::size_t CopyPrivatePart(std::span<const std::uint8_t> sourcePrivate,
                            std::span<std::uint8_t> destination) {
    const std::size_t length = CopyPrefix(sourcePrivate, GetPrivatePart(destination));
    if (length == GetPrivateDevmodeSize())
        RefreshPrivateSizes(destination);
    return length;
}

// The form fields of the DEVMODE handed back: the smaller public form and the smaller private
// form of the two, the context's on a tie.
FormFields HandBackFields(std::span<const std::uint8_t> contextDevmode,
                          std::span<const std::uint8_t> caller) {
    const FormFields ours = ReadFormFields(contextDevmode);
    const FormFields theirs = ReadFormFields(caller);
    const FormFields& publicForm = theirs.size < ours.size ? theirs : ours;
    const FormFields& privateForm = theirs.driverExtra < ours.driverExtra ? theirs : ours;
    return {publicForm.specVersion, privateForm.driverVersion, publicForm.size, privateForm.driverExtra};
}

}  // namespace

bool IsReadableDevmode(std::span<const std::uint8_t> devmode) {
    return devmode.size() >= DevmodeHeader::FieldsEnd &&
           Field(devmode, DevmodeHeader::Size) >= DevmodeHeader::FieldsEnd;
}

std::span<const std::uint8_t> GetPublicPart(std::span<const std::uint8_t> devmode) {
    return PublicPartOf(devmode);
}

std::span<std::uint8_t> GetPublicPart(std::span<std::uint8_t> devmode) { return PublicPartOf(devmode); }

std::span<const std::uint8_t> GetPrivatePart(std::span<const std::uint8_t> devmode) {
    return PrivatePartOf(devmode);
}

std::span<std::uint8_t> GetPrivatePart(std::span<std::uint8_t> devmode) { return PrivatePartOf(devmode); }

std::uint16_t GetDevmodeSpecVersion(std::span<const std::uint8_t> devmode) {
    if (!IsReadableDevmode(devmode))
        return 0;
    switch (Field(devmode, DevmodeHeader::Size)) {
        case kPublicSize351:
            return kSpecVersion351;
        case kPublicSize400:
            return kSpecVersion400;
        case kPublicSize401:
            return kSpecVersion401;
        default:
            return Field(devmode, DevmodeHeader::SpecVersion);
    }
}

void RefreshPrivateSizes(std::span<std::uint8_t> devmode) {
    std::span<std::uint8_t> privatePart = GetPrivatePart(devmode);
    if (privatePart.size() < kAreaOffsetsEnd)
        return;
    const auto devmodeSize = static_cast<std::uint16_t>(GetDevmodeSize());
    StoreLittleEndian(privatePart, InPrivate(DevmodeOffset::DocumentAreaOffset), kDocumentAreaBase);
    StoreLittleEndian(privatePart, InPrivate(DevmodeOffset::PrinterConfigOffset), devmodeSize);
    StoreLittleEndian(privatePart, InPrivate(DevmodeOffset::WorkStoreOffset),
                      static_cast<std::uint16_t>(devmodeSize + GetPrinterConfigSize()));
}

int CopyDevmodeForm(std::span<const std::uint8_t> source, std::span<std::uint8_t> destination) {
    if (GetDevmodeSpecVersion(source) == 0 || GetDevmodeSpecVersion(destination) == 0 ||
        Field(source, DevmodeHeader::Size) != GetPublicDevmodeSize())
        return kDevmodeCopyRefused;
    const std::span<const std::uint8_t> sourcePrivate = GetPrivatePart(source);
    const std::size_t publicLength = CopyPublicPart(GetPublicPart(source), destination);
    return static_cast<int>(publicLength + CopyPrivatePart(sourcePrivate, destination));
}

int CopyDevmodeIn(std::span<const std::uint8_t> source, std::span<std::uint8_t> destination) {
    if (!IsReadableDevmode(source) || !IsReadableDevmode(destination))
        return kDevmodeCopyRefused;
    if (GetDevmodeSpecVersion(source) == kSpecVersion351)
        return CopyDevmodeForm(source, destination);
    const FormFields from = ReadFormFields(source);
    const std::span<const std::uint8_t> sourcePrivate = GetPrivatePart(source);
    const std::size_t publicLength = CopyPublicPart(GetPublicPart(source), destination);
    if (from.driverExtra != GetPrivateDevmodeSize() || sourcePrivate.size() != from.driverExtra ||
        from.driverVersion != Field(destination, DevmodeHeader::DriverVersion))
        return kDevmodeCopyRefused;
    return static_cast<int>(publicLength + CopyPrivatePart(sourcePrivate, destination));
}

HandBack CopyDevmodeOut(std::span<const std::uint8_t> contextDevmode, std::span<const std::uint8_t> caller,
                        std::span<std::uint8_t> output) {
    if (output.empty())
        return HandBack::NoOutput;
    if (!IsReadableDevmode(caller)) {
        const std::size_t whole =
            Field(contextDevmode, DevmodeHeader::Size) + Field(contextDevmode, DevmodeHeader::DriverExtra);
        if (output.size() < whole || contextDevmode.size() < whole)
            return HandBack::NoOutput;
        CopyPrefix(contextDevmode.first(whole), output);
        return HandBack::Copied;
    }
    const FormFields fields = HandBackFields(contextDevmode, caller);
    if (output.size() < std::size_t{fields.size} + fields.driverExtra)
        return HandBack::NoOutput;
    WriteFormFields(output, fields);
    return CopyDevmodeForm(contextDevmode, output) > 0 ? HandBack::Copied : HandBack::NothingCopied;
}

}  // namespace kelm
