#include "path_fixture.h"

namespace kelm::test {

constexpr LONG kFixOne = 16;

POINTFIX Pixel(LONG x, LONG y) { return {x * kFixOne, y * kFixOne}; }

void AddRectangle(engine::EnginePath& path, LONG left, LONG top, LONG right, LONG bottom) {
    path.MoveTo(Pixel(left, top));
    path.LineTo(Pixel(right, top));
    path.LineTo(Pixel(right, bottom));
    path.LineTo(Pixel(left, bottom));
    path.Close();
}

}  // namespace kelm::test
