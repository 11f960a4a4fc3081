// Buffers that the text writers reuse from call to call, so that a warm device allocates nothing
// for a string: cleared, never freed, until the device record goes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace kelm::rendering {

struct TextBuffers {
    std::vector<std::uint16_t> characters;  // of a glyph string record
    std::vector<std::int16_t> advances;
    std::vector<POINTL> positions;      // of the glyphs of one string
    std::vector<std::uint8_t> outline;  // the body of one glyph outline record
};

}  // namespace kelm::rendering
