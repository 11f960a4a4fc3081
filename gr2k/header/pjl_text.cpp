#include "header/pjl_text.h"

namespace kelm::rendering {

void BlankPjlUnsafeBytes(std::span<char> text) {
    constexpr unsigned char kFirstPrintable = 0x20;
    constexpr unsigned char kDelete = 0x7f;
    for (char& byte : text) {
        const auto value = static_cast<unsigned char>(byte);
        if (value < kFirstPrintable || value == kDelete || byte == '"')
            byte = ' ';
    }
}

}  // namespace kelm::rendering
