/*
 * Converts wide text one character at a time, so running out of room ends the output between two
 * characters and never inside a two-byte one. No terminator is written; the caller gets only the
 * byte count.
 */
#include "text/device_text.h"

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

namespace kelm::rendering {
namespace {

constexpr wchar_t kLastSingleByte = 0x80;
constexpr std::size_t kMostBytesPerCharacter = 2;

}  // namespace

std::size_t UnicodeToDeviceText(std::span<char> out, std::wstring_view text) {
    std::size_t written = 0;
    for (wchar_t character : text) {
        if (character <= kLastSingleByte) {
            if (written == out.size())
                break;
            out[written++] = static_cast<char>(character);
            continue;
        }
        char bytes[kMostBytesPerCharacter] = {};
        // Starts at 0, so a character for which the engine reports no bytes is left out and the
        // loop goes on.
        ULONG converted = 0;
        EngUnicodeToMultiByteN(bytes, sizeof bytes, &converted, &character, sizeof character);
        if (converted > sizeof bytes || written + converted > out.size())
            break;
        for (ULONG index = 0; index < converted; ++index)
            out[written++] = bytes[index];
    }
    return written;
}

}  // namespace kelm::rendering
