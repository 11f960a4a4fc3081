// The one place where display-list fields become bytes: every record is little-endian, begins
// at a multiple of 4 and has every byte that its layout does not name set to 0.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace kelm::rendering {

struct OutputContext;

// The smallest multiple of 4 that holds `length` bytes.
constexpr std::size_t RoundUp4(std::size_t length) { return (length + 3) & ~std::size_t{3}; }

// Fields of one record, written at their offsets into its reservation. Offsets are those of the
// record's layout; a write past the reservation is a fault of the writer and is dropped.
class RecordFields {
public:
    RecordFields() = default;
    RecordFields(std::uint8_t* record, std::size_t length) : record_(record), length_(length) {}

    explicit operator bool() const { return record_ != nullptr; }
    std::uint8_t* record() const { return record_; }
    std::size_t length() const { return length_; }

    void U8(std::size_t offset, std::uint8_t value) { Put(offset, value, 1); }
    void U16(std::size_t offset, std::uint16_t value) { Put(offset, value, 2); }
    void U32(std::size_t offset, std::uint32_t value) { Put(offset, value, 4); }
    void S16(std::size_t offset, std::int16_t value) { U16(offset, static_cast<std::uint16_t>(value)); }
    void S32(std::size_t offset, std::int32_t value) { U32(offset, static_cast<std::uint32_t>(value)); }
    // Left, top, right, bottom as four s32.
    void Rectangle(std::size_t offset, const RECTL& rectangle);
    void Bytes(std::size_t offset, std::span<const std::uint8_t> bytes);

private:
    void Put(std::size_t offset, std::uint32_t value, std::size_t width) {
        if (offset + width > length_) {
            return;
        }
        for (std::size_t i = 0; i < width; ++i) {
            record_[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }

    std::uint8_t* record_ = nullptr;
    std::size_t length_ = 0;
};

inline void RecordFields::Rectangle(std::size_t offset, const RECTL& rectangle) {
    S32(offset, rectangle.left);
    S32(offset + 4, rectangle.top);
    S32(offset + 8, rectangle.right);
    S32(offset + 12, rectangle.bottom);
}

inline void RecordFields::Bytes(std::size_t offset, std::span<const std::uint8_t> bytes) {
    if (offset > length_ || bytes.size() > length_ - offset || bytes.empty()) {
        return;
    }
    std::memcpy(record_ + offset, bytes.data(), bytes.size());
}

// A zero-filled reservation of `length` bytes in the display list, or an empty one when the
// buffer cannot give the space.
RecordFields ReserveRecord(OutputContext& output, std::size_t length);
// The same with the opcode in place.
RecordFields StartRecord(OutputContext& output, std::uint8_t opcode, std::size_t length);
// A record that carries its length as a u32 at offset 4, with its opcode and its byte 2 in place.
RecordFields StartSizedRecord(OutputContext& output, std::uint8_t opcode, std::uint8_t byte2,
                              std::size_t length);

}  // namespace kelm::rendering
