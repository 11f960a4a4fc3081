// A vector-mode device that draws text with a font the test describes: its IFIMETRICS, names and
// transform reach the library through the engine's font services, and its strings carry their
// own glyph positions.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draw_fixture.h"
#include "engine_services.h"
#include "service_override.h"

namespace kelm::test {

// A font of 2048 units an em, named `family` and `face`.
class TestFont {
public:
    TestFont(const std::wstring& family, const std::wstring& face, ULONG unique = 7);

    FONTOBJ object{};
    XFORML transform{};  // device pixels per font unit
    IFIMETRICS& metrics() { return *reinterpret_cast<IFIMETRICS*>(bytes_.data()); }

    // The transform of an em of `pixels` turned `degrees` counter-clockwise on the page.
    void SetEm(float pixels, float degrees = 0);
    // Turns the glyphs upside down: the baseline stays, the ascent points down the page.
    void Mirror();

private:
    // 8-byte units: all that a heap block of the 32-bit build is aligned to.
    std::vector<std::uint64_t> bytes_;
};

// A string whose glyphs stand at the given positions, with the characters of `text`.
struct TestString {
    TestString(const std::wstring& text, std::vector<POINTL> positions);

    std::wstring text;
    std::vector<GLYPHPOS> glyphs;
    STROBJ object{};
};

struct TextFixture : DrawFixture {
    engine::EngineImports imports{GetModuleHandleW(nullptr)};
    std::vector<std::unique_ptr<engine::ServiceOverride>> overrides;
    TestFont font{L"Test Sans", L"Test Sans Regular"};
    BRUSHOBJ foreground = SolidBrushObject(0x112233);

    TextFixture();
    ~TextFixture();

    // DrvTextOut with the fixture's font and foreground brush and no clip.
    BOOL Draw(TestString& string, RECTL* opaque = nullptr, BRUSHOBJ* opaqueBrush = nullptr,
              RECTL* extra = nullptr, MIX mix = R2_COPYPEN | (R2_NOP << 8));
};

// Fields of the glyph-cell record, which also carries a glyph's outline: its outline flag, the
// cell's left, top and right edges, and the character.
inline constexpr std::size_t kCellOutlineFlag = 2;
inline constexpr std::size_t kCellLeft = 8;
inline constexpr std::size_t kCellTop = 12;
inline constexpr std::size_t kCellRight = 16;
inline constexpr std::size_t kCellCharacter = 32;

std::int32_t S32At(const std::vector<std::uint8_t>& bytes, std::size_t offset);
std::int16_t S16At(const std::vector<std::uint8_t>& bytes, std::size_t offset);

}  // namespace kelm::test
