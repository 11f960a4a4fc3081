// Pages of room between two no-access pages, so that a read or write past either end of a
// buffer placed against a fence faults at once.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

namespace kelm::test {

class FencedBytes {
public:
    static constexpr std::size_t kPage = 4096;
    static constexpr std::size_t kDefaultRoom = 2 * kPage;
    static constexpr std::uint8_t kFill = 0xA5;

    // `room` bytes rounded up to whole pages.
    explicit FencedBytes(std::size_t room = kDefaultRoom);
    ~FencedBytes();
    FencedBytes(const FencedBytes&) = delete;
    FencedBytes& operator=(const FencedBytes&) = delete;

    // `size` bytes (cut to the room) ending at the upper fence, or starting at the lower one;
    // the rest of the room is filled with kFill.
    std::span<std::uint8_t> AtEnd(std::size_t size);
    std::span<std::uint8_t> AtStart(std::size_t size);
    // `bytes` (cut to the room) copied so that they end at the upper fence.
    std::span<std::uint8_t> Place(std::span<const std::uint8_t> bytes);
    // Whether every byte of the room outside `buffer` still holds kFill.
    bool OutsideIntact(std::span<const std::uint8_t> buffer) const;

private:
    std::span<std::uint8_t> Room() const { return {base_ + kPage, room_}; }

    std::size_t room_;
    std::uint8_t* base_ = nullptr;
};

}  // namespace kelm::test
