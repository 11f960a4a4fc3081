// Fuzzes the PJL-SET line parser: any bytes are walked line by line as a block is, every NAME that
// parses is found again by FindLineValue at its own offset, and every line written from a parsed
// NAME and VALUE parses back to the same NAME and VALUE, taking exactly its own bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "commands/pjl_line.h"
#include "fuzz_checks.h"

namespace kelm::fuzz {
namespace {

void CheckWrittenLine(const PjlSetLine& line) {
    std::string written;
    AppendSetLine(written, line.name, line.value);
    PjlSetLine back;
    if (ParsePjlSetLine(written, back) != PjlParse::Line || back.name != line.name ||
        back.value != line.value || back.length != written.size())
        Finding();
}

// The first line of each NAME is the one that FindLineValue finds.
void CheckFound(std::string_view block, const PjlSetLine& line, std::size_t offset) {
    const FoundLine found = FindLineValue(block, line.name);
    if (!found.found || found.offset > offset)
        Finding();
    if (found.offset == offset && found.value != line.value)
        Finding();
}

void WalkBlock(std::string_view block) {
    std::size_t offset = 0;
    PjlSetLine line;
    while (offset < block.size()) {
        const PjlParse parse = ParsePjlSetLine(block.substr(offset), line);
        if (parse != PjlParse::Line) {
            if (line.length != 0 || !line.name.empty() || !line.value.empty())
                Finding();
            return;
        }
        if (line.length == 0 || line.length > block.size() - offset || line.name.empty() ||
            line.name.size() > kPjlTokenMax || line.value.size() > kPjlTokenMax)
            Finding();
        CheckFound(block, line, offset);
        CheckWrittenLine(line);
        offset += line.length;
    }
}

}  // namespace
}  // namespace kelm::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kelm::fuzz::WalkBlock(text);
    kelm::FindLineValue(text, text.substr(0, text.find_first_of(" \t\r\n")));
    return 0;
}
