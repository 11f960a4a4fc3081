#include "sweep_fixture.h"

#include <algorithm>

#include "kelm/settings_buffer.h"
#include "settings/context/context_open.h"

namespace kelm::test {

std::vector<std::uint8_t> PrinterDevmode(HANDLE printer, void (*change)(PrinterContext&)) {
    auto context = OpenPrinterContext(printer, printer, OpenMode::Rendering);
    if (context == nullptr)
        return {};
    if (change != nullptr)
        change(*context);
    return {context->settings->bytes.begin(), context->settings->bytes.begin() + kDevmodeSize};
}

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

bool FencedBytes::OutsideIntact(std::span<const std::uint8_t> buffer) const {
    const std::span<const std::uint8_t> room = Room();
    const auto isFill = [](std::uint8_t byte) { return byte == kFill; };
    const std::size_t before = buffer.empty() ? room.size() : buffer.data() - room.data();
    const std::size_t after = buffer.empty() ? 0 : before + buffer.size();
    return std::all_of(room.begin(), room.begin() + before, isFill) &&
           std::all_of(room.begin() + after, room.end(), isFill);
}

std::vector<std::uint8_t> RandomBytes(std::mt19937& random, std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::uint8_t& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    return bytes;
}

}  // namespace kelm::test
