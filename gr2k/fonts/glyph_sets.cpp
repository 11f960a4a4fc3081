#include <cstring>

#include "fonts/device_fonts.h"

namespace kelm::rendering {
namespace {

// The resource's header and run, as a 32-bit system lays out FD_GLYPHSET and WCRUN.
constexpr std::size_t kResourceHeader = 16;
constexpr std::size_t kResourceRun = 8;
constexpr std::size_t kGlyphsField = 8;
constexpr std::size_t kRunsField = 12;
constexpr std::size_t kHandleSize = 4;
static_assert(sizeof(HGLYPH) == kHandleSize);

}  // namespace

std::shared_ptr<GlyphSet> GlyphSet::FromResource(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kResourceHeader)
        return nullptr;
    const std::size_t glyphs = ValueAt<std::uint32_t>(bytes, kGlyphsField);
    const std::size_t runs = ValueAt<std::uint32_t>(bytes, kRunsField);
    const std::size_t room = bytes.size() - kResourceHeader;
    if (runs > room / kResourceRun || glyphs > (room - runs * kResourceRun) / kHandleSize)
        return nullptr;
    std::size_t counted = 0;
    for (std::size_t run = 0; run < runs; ++run) {
        counted +=
            ValueAt<std::uint16_t>(bytes, kResourceHeader + run * kResourceRun + sizeof(std::uint16_t));
    }
    if (counted != glyphs)
        return nullptr;

    const std::size_t runsOffset = offsetof(FD_GLYPHSET, awcrun);
    const std::size_t handlesOffset = runsOffset + runs * sizeof(WCRUN);
    const std::size_t size = handlesOffset + glyphs * sizeof(HGLYPH);
    auto set = std::make_shared<GlyphSet>();
    set->storage_.resize((size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
    auto* base = reinterpret_cast<std::uint8_t*>(set->storage_.data());
    FD_GLYPHSET* header = set->get();
    header->cjThis = static_cast<ULONG>(handlesOffset);
    header->flAccel = 0;
    header->cGlyphsSupported = static_cast<ULONG>(glyphs);
    header->cRuns = static_cast<ULONG>(runs);
    auto* nativeRuns = reinterpret_cast<WCRUN*>(base + runsOffset);
    auto* handles = reinterpret_cast<HGLYPH*>(base + handlesOffset);
    std::memcpy(handles, bytes.data() + kResourceHeader + runs * kResourceRun, glyphs * kHandleSize);
    for (std::size_t run = 0, first = 0; run < runs; ++run) {
        const std::size_t at = kResourceHeader + run * kResourceRun;
        nativeRuns[run].wcLow = ValueAt<std::uint16_t>(bytes, at);
        nativeRuns[run].cGlyphs = ValueAt<std::uint16_t>(bytes, at + sizeof(std::uint16_t));
        nativeRuns[run].phg = handles + first;
        first += nativeRuns[run].cGlyphs;
    }
    return set;
}

}  // namespace kelm::rendering
