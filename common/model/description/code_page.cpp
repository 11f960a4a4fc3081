#include "model/description/code_page.h"

namespace kelm {
namespace {

bool NoLeadBytes(std::uint8_t) { return false; }

std::u16string WidenByteForByte(std::string_view text) {
    std::u16string wide(text.size(), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        wide[i] = static_cast<unsigned char>(text[i]);
    }
    return wide;
}

constexpr CodePage kSingleByte{NoLeadBytes, WidenByteForByte};

}  // namespace

const CodePage& SingleByteCodePage() { return kSingleByte; }

}  // namespace kelm
