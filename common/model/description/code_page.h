// The two services of the system's ANSI code page that reading a description needs. They come in
// from outside so that the description compiler itself knows nothing of Windows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelm {

struct CodePage {
    // True when the byte begins a double-byte character.
    bool (*isLeadByte)(std::uint8_t byte);
    // The 8-bit text as UTF-16; a text that does not convert gives an empty result.
    std::u16string (*widen)(std::string_view text);
};

// A single-byte code page in which every byte stands for the character of the same number.
const CodePage& SingleByteCodePage();

}  // namespace kelm
