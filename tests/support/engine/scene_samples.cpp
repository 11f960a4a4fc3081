#include "scene.h"

namespace kelm::test::engine {
namespace {

constexpr std::uint8_t kPatCopy = 0xF0;
constexpr std::uint8_t kBlackness = 0x00;
constexpr std::uint8_t kWhiteness = 0xFF;
constexpr std::uint8_t kPatInvert = 0x5A;
constexpr std::uint8_t kDstInvert = 0x55;
constexpr std::uint8_t kSrcPaint = 0xEE;
constexpr std::uint8_t kSrcAnd = 0x88;
constexpr std::uint8_t kSrcInvert = 0x66;
constexpr std::uint8_t kMergeCopy = 0xC0;
constexpr std::uint8_t kNotSrcCopy = 0x33;
constexpr int kImageWidth = 37;
constexpr int kImageHeight = 23;
constexpr int kGap = 6;

RECTL At(LONG x, LONG y, LONG width, LONG height) { return {x, y, x + width, y + height}; }

void AddFills(Scene& scene, int width, int height) {
    scene.Add(SolidFill{At(0, 0, 24, height), RGB(0x20, 0x60, 0xC0)});
    scene.Add(SolidFill{At(30, 10, 120, 60), RGB(0xE0, 0x30, 0x30)});
    scene.Add(SolidFill{At(160, 10, 80, 60), 0, kBlackness});
    scene.Add(SolidFill{At(180, 25, 40, 30), 0, kWhiteness});
    scene.Add(SolidFill{At(100, 40, 100, 50), RGB(0x30, 0xC0, 0x60), kPatInvert});
    scene.Add(SolidFill{At(60, 50, 60, 60), 0, kDstInvert});
    scene.Add(SolidFill{At(width - 50, height / 2 - 40, 80, 80), RGB(0x90, 0x90, 0x20)});
    scene.Add(SolidFill{At(30, height - 20, width / 2, 40), RGB(0x10, 0x10, 0x10)});
    scene.Add(SolidFill{At(250, 10, 100, 60), RGB(0xC0, 0x20, 0xC0)}, At(270, 20, 50, 30));
}

// Every depth, top-down and bottom-up, in a row; the indexed depths also with a grey palette.
void AddImageRow(Scene& scene, LONG top, LONG left) {
    LONG x = left;
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        for (bool topDown : {true, false}) {
            const std::size_t image = scene.AddImage(MakeTestImage(bits, kImageWidth, kImageHeight, topDown));
            scene.Add(ImageCopy{image, At(x, top, kImageWidth, kImageHeight)});
            x += kImageWidth + kGap;
        }
        if (bits <= 8) {
            const std::size_t grey =
                scene.AddImage(MakeTestImage(bits, kImageWidth, kImageHeight, true, PaletteKind::Grey));
            scene.Add(ImageCopy{grey, At(x, top, kImageWidth, kImageHeight)});
            x += kImageWidth + kGap;
        }
    }
}

void AddRopCopies(Scene& scene, LONG top) {
    const std::size_t colour = scene.AddImage(MakeTestImage(24, 3 * kImageWidth, 3 * kImageHeight, false));
    const std::size_t indexed = scene.AddImage(MakeTestImage(8, kImageWidth, kImageHeight, true));
    scene.Add(SolidFill{At(30, top, 420, kImageHeight + 20), RGB(0x40, 0xA0, 0xE0)});
    LONG x = 40;
    for (std::uint8_t rop : {kSrcPaint, kSrcAnd, kSrcInvert, kMergeCopy, kNotSrcCopy}) {
        scene.Add(ImageCopy{colour,
                            At(x, top + 10, kImageWidth, kImageHeight),
                            {kImageWidth, kImageHeight},
                            rop,
                            RGB(0xF0, 0x80, 0x10)});
        scene.Add(ImageCopy{indexed,
                            At(x + kImageWidth + 2, top + 10, kImageWidth, kImageHeight),
                            {0, 0},
                            rop,
                            RGB(0x10, 0x80, 0xF0)});
        x += 2 * kImageWidth + 8;
    }
}

void AddMaskedAndStretched(Scene& scene, LONG top) {
    const std::size_t image = scene.AddImage(MakeTestImage(24, kImageWidth, kImageHeight, true));
    const std::size_t indexed = scene.AddImage(MakeTestImage(4, kImageWidth, kImageHeight, false));
    const std::size_t mask =
        scene.AddImage(MakeTestImage(1, kImageWidth, kImageHeight, true, PaletteKind::Grey));
    scene.Add(SolidFill{At(30, top, 420, 3 * kImageHeight), RGB(0xA0, 0xE0, 0x40)});
    scene.Add(MaskedCopy{image, mask, At(40, top + 5, kImageWidth, kImageHeight)});
    scene.Add(MaskedCopy{indexed, mask, At(90, top + 5, kImageWidth, kImageHeight)});
    const RECTL whole = At(0, 0, kImageWidth, kImageHeight);
    scene.Add(StretchedCopy{image, At(140, top + 5, 2 * kImageWidth + 3, 2 * kImageHeight + 1), whole});
    scene.Add(StretchedCopy{indexed, At(230, top + 5, kImageWidth / 2, kImageHeight / 2), whole});
    scene.Add(StretchedCopy{image, {300 + kImageWidth, top + 5, 300, top + 5 + kImageHeight}, whole});
    scene.Add(StretchedCopy{indexed, {350, top + 5 + kImageHeight, 350 + kImageWidth, top + 5}, whole});
    scene.Add(StretchedCopy{image, At(400, top + 5, 30, 30), At(5, 3, 20, 15)});
    scene.Add(BitsCopy{image, At(40, top + 35, kImageWidth - 5, kImageHeight - 5), {5, 5}});
    scene.Add(BitsCopy{indexed, At(90, top + 35, kImageWidth, kImageHeight)}, At(95, top + 40, 20, 10));
}

TextRun Text(std::wstring text, POINTL origin, std::wstring face, LONG emHeight, COLORREF colour) {
    TextRun run;
    run.text = std::move(text);
    run.origin = origin;
    run.face = std::move(face);
    run.emHeight = emHeight;
    run.colour = colour;
    return run;
}

}  // namespace

Scene SampleScene(int width, int height) {
    Scene scene;
    AddFills(scene, width, height);
    AddImageRow(scene, 80, 30);
    AddRopCopies(scene, 120);
    AddMaskedAndStretched(scene, 170);
    AddImageRow(scene, height / 2 - kImageHeight / 2, 30);
    AddImageRow(scene, height - kImageHeight / 2, 30);
    const std::size_t wide = scene.AddImage(MakeTestImage(24, kImageWidth, kImageHeight, false));
    scene.Add(ImageCopy{wide, At(width - kImageWidth / 2, height / 3, kImageWidth, kImageHeight)});
    return scene;
}

Scene TextScene(int width, int height) {
    Scene scene;
    scene.Add(SolidFill{At(0, height / 2, width, 8), RGB(0x20, 0x60, 0xC0)});
    scene.Add(Text(L"Sample text, gjpqy 0123", {20, 60}, L"Liberation Sans", 40, RGB(0, 0, 0)));
    TextRun opaque = Text(L"Serif on grey", {20, 130}, L"Liberation Serif", 56, RGB(0xC0, 0x20, 0x20));
    opaque.opaque = At(10, 80, 400, 70);
    opaque.opaqueColour = RGB(0xD0, 0xD0, 0xD0);
    scene.Add(opaque);
    scene.Add(Text(L"Mono text", {30, height / 2 + 20}, L"Liberation Mono", 50, RGB(0x10, 0x80, 0x10)));
    scene.Add(Text(L"Clipped", {width - 120, height - 10}, L"Liberation Sans", 60, RGB(0, 0, 0)),
              At(0, 0, width, height - 30));
    return scene;
}

}  // namespace kelm::test::engine
