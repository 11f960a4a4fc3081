#include "path_fixture.h"

#include <bit>
#include <type_traits>

namespace kelm::test {

constexpr LONG kFixOne = 16;

std::vector<std::vector<std::uint8_t>> PathFixture::RecordsOf(int opcode) const {
    const std::vector<std::uint8_t> bytes = Records();
    const std::vector<std::size_t> offsets = Offsets();
    std::vector<std::vector<std::uint8_t>> found;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const std::size_t end = i + 1 < offsets.size() ? offsets[i + 1] : bytes.size();
        if (bytes[offsets[i]] == opcode) {
            found.emplace_back(bytes.begin() + offsets[i], bytes.begin() + end);
        }
    }
    return found;
}

POINTFIX Pixel(LONG x, LONG y) { return {x * kFixOne, y * kFixOne}; }

void AddRectangle(engine::EnginePath& path, LONG left, LONG top, LONG right, LONG bottom) {
    path.MoveTo(Pixel(left, top));
    path.LineTo(Pixel(right, top));
    path.LineTo(Pixel(right, bottom));
    path.LineTo(Pixel(left, bottom));
    path.Close();
}

std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           std::uint32_t{bytes[offset + 3]} << 24;
}

FLOATL Floatl(float value) {
    if constexpr (std::is_same_v<FLOATL, float>) {
        return value;
    } else {
        return std::bit_cast<FLOATL>(value);
    }
}

}  // namespace kelm::test
