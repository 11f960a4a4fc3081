/*
 * Turns inclusive identifier ranges into two bitmaps at compile time and hands out a reference to
 * one of them by kind, so a lookup costs no work and no allocation.
 */
#include "status/support_masks.h"

#include <initializer_list>

namespace kelm {
namespace {

struct IdentifierRange {
    std::uint16_t first;
    std::uint16_t last;
};

constexpr std::uint8_t kFirstBitOfByte = 0x80;
constexpr unsigned kBitsPerByte = 8;

constexpr SupportMask MakeMask(std::initializer_list<IdentifierRange> ranges) {
    SupportMask mask{};
    for (const IdentifierRange& range : ranges) {
        for (unsigned id = range.first; id <= range.last; ++id) {
            // Identifiers count from 1; a 0 would wrap round and index far outside the mask.
            // Identifier 282 gives bit 281, which is 0x40 of byte 35.
            const unsigned bit = id - 1;
            mask[bit / kBitsPerByte] |= static_cast<std::uint8_t>(kFirstBitOfByte >> (bit % kBitsPerByte));
        }
    }
    return mask;
}

constexpr SupportMask kCapabilityMask = MakeMask({{1, 57}, {60, 67}, {69, 79}, {257, 272}, {274, 282}});
constexpr SupportMask kStatusMask = MakeMask({{1, 36}, {38, 43}, {45, 51}, {257, 262}, {264, 269}});

}  // namespace

const SupportMask& BuiltInSupportMasks(std::uint32_t kind) {
    return kind == static_cast<std::uint32_t>(SupportMaskKind::Capabilities) ? kCapabilityMask : kStatusMask;
}

}  // namespace kelm
