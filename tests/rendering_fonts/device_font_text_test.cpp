// Text in the device fonts when the driver sends text as glyph bitmaps: the printer draws its own
// resident families, so every device font, horizontal or vertical, is selected as the printer's
// font and its characters go as codes.
#include <doctest/doctest.h>

#include <cstring>
#include <string_view>

#include "draw_fixture.h"
#include "fonts/device_fonts.h"
#include "fonts/resident_families.h"
#include "fonts_fixture.h"
#include "text/font_descriptor.h"
#include "text/text_layout.h"

using namespace kelm::rendering;
using namespace kelm::test;

namespace {

constexpr UINT kShiftJisCodePage = 932;
constexpr float kTenthPixelPerUnit = 0.1f;  // a 100-pixel em

// A vector-mode device sending text as bitmaps, with its device fonts, converting names to the
// printer's Shift-JIS as the engine of a Japanese system does.
struct BitmapTextFixture : DrawFixture {
    engine::EngineImports imports{GetModuleHandleW(nullptr)};

    BitmapTextFixture() {
        engine::SetEngineCodePage(kShiftJisCodePage);
        device.textAsBitmap = true;
        device.module = FontModule();
        device.fonts = LoadDeviceFontResources(device, FontModule());
        REQUIRE(device.fonts != nullptr);
        device.deviceFontCount = static_cast<std::uint32_t>(device.fonts->fonts.size());
    }
    ~BitmapTextFixture() { engine::SetEngineCodePage(std::nullopt); }
};

}  // namespace

TEST_CASE("Text as bitmaps in any device font selects the printer's resident family") {
    struct Case {
        ULONG face;
        std::string_view family;
        bool vertical;
    };
    const Case cases[] = {{1, kResidentMinchoFamily, false},
                          {2, kResidentMinchoFamily, true},
                          {3, kResidentGothicFamily, false},
                          {4, kResidentGothicFamily, true}};
    for (const Case& c : cases) {
        CAPTURE(c.face);
        BitmapTextFixture fixture;
        const IFIMETRICS* metrics = DeviceFontMetrics(fixture.device, c.face);
        REQUIRE(metrics != nullptr);
        FONTOBJ font{};
        font.iFace = c.face;
        font.iUniq = c.face;
        font.flFontType = DEVICE_FONTTYPE;
        STROBJ string{};
        string.flAccel = c.vertical ? SO_VERTICAL : 0;
        const XFORML transform{engine::ToFloatl(kTenthPixelPerUnit), 0, 0,
                               engine::ToFloatl(kTenthPixelPerUnit), 0, 0};
        FontDescriptor descriptor;
        REQUIRE(BuildBitmapFontDescriptor(fixture.device, string, font, *metrics, transform,
                                          TextSizesOf(*metrics, transform), descriptor));
        CHECK(descriptor.type == FontType::GlyphCodes);
        CHECK(std::string_view(descriptor.familyName.data()) == c.family);
        // A vertical face keeps its at sign, which tells it from the horizontal one.
        CHECK(std::string_view(descriptor.faceName.data()).starts_with('@') == c.vertical);
        CHECK(fixture.Opcodes() == std::vector<int>{Opcode::FontSelect});
    }
}
