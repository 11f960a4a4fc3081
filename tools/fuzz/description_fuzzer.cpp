// Fuzzes the description compiler: any bytes compile (statements that cannot be used are
// skipped), and the database they give survives the trip through the cache block.
//
// Built twice: with the single-byte code page of native builds, and with KELM_FUZZ_LEAD_BYTES
// with a code page whose lead bytes begin double-byte characters, as the East-Asian ANSI code
// pages have them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "model/description/code_page.h"
#include "model/description/description_compiler.h"

namespace kelm::fuzz {
namespace {

#ifdef KELM_FUZZ_LEAD_BYTES
// The lead bytes of the Japanese ANSI code page.
bool IsLeadByte(std::uint8_t byte) {
    return (byte >= 0x81 && byte <= 0x9f) || (byte >= 0xe0 && byte <= 0xfc);
}

// One character for each double-byte pair, as a real conversion gives fewer characters than bytes;
// a lead byte at the end stays alone.
std::u16string WidenPairs(std::string_view text) {
    std::u16string wide;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if (IsLeadByte(byte) && i + 1 < text.size()) {
            wide.push_back(static_cast<char16_t>(byte << 8 | static_cast<std::uint8_t>(text[++i])));
        } else {
            wide.push_back(byte);
        }
    }
    return wide;
}

const CodePage kFuzzCodePage{IsLeadByte, WidenPairs};
const CodePage& FuzzCodePage() { return kFuzzCodePage; }
#else
const CodePage& FuzzCodePage() { return SingleByteCodePage(); }
#endif

}  // namespace
}  // namespace kelm::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelm;
    const std::span<const std::uint8_t> bytes(data, size);
    const std::optional<CompileResult> result = CompileDescription(bytes, fuzz::FuzzCodePage());
    if (!result)
        fuzz::Finding();
    fuzz::CheckRoundTrip(result->database);
    // The version as a compile takes it is never longer than a compile keeps it.
    if (ReadDescriptionVersion(bytes, fuzz::FuzzCodePage()).size() > 14)
        fuzz::Finding();
    return 0;
}
