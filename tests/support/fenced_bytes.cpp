#include "fenced_bytes.h"

#include <algorithm>

namespace kelm::test {

FencedBytes::FencedBytes(std::size_t room) : room_((room + kPage - 1) / kPage * kPage) {
    base_ = static_cast<std::uint8_t*>(VirtualAlloc(nullptr, room_ + 2 * kPage, MEM_COMMIT, PAGE_READWRITE));
    DWORD previous = 0;
    VirtualProtect(base_, kPage, PAGE_NOACCESS, &previous);
    VirtualProtect(base_ + kPage + room_, kPage, PAGE_NOACCESS, &previous);
}

FencedBytes::~FencedBytes() { VirtualFree(base_, 0, MEM_RELEASE); }

std::span<std::uint8_t> FencedBytes::AtEnd(std::size_t size) {
    std::ranges::fill(Room(), kFill);
    return Room().last(std::min(size, room_));
}

std::span<std::uint8_t> FencedBytes::AtStart(std::size_t size) {
    std::ranges::fill(Room(), kFill);
    return Room().first(std::min(size, room_));
}

std::span<std::uint8_t> FencedBytes::Place(std::span<const std::uint8_t> bytes) {
    const std::span<std::uint8_t> placed = AtEnd(bytes.size());
    std::copy_n(bytes.begin(), placed.size(), placed.begin());
    return placed;
}

bool FencedBytes::OutsideIntact(std::span<const std::uint8_t> buffer) const {
    const std::span<const std::uint8_t> room = Room();
    const auto isFill = [](std::uint8_t byte) { return byte == kFill; };
    const std::size_t before = buffer.empty() ? room.size() : buffer.data() - room.data();
    const std::size_t after = buffer.empty() ? 0 : before + buffer.size();
    return std::all_of(room.begin(), room.begin() + before, isFill) &&
           std::all_of(room.begin() + after, room.end(), isFill);
}

}  // namespace kelm::test
