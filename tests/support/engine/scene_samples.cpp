/*
 * Builds the sample scenes: fills, image copies, paths, brushes and text at fixed or page-relative
 * places. Each scene function starts an empty Scene and hands it by reference to helpers that add
 * their items to it. An image has to be added before the item that uses it, since items name
 * images by the index AddImage returns. Several raster operations combine with what lies beneath,
 * so the order and overlap of the items are part of the sample.
 */
#include "scene.h"

#include <cmath>

namespace kelm::test::engine {
namespace {

// These are the third bytes of the Windows raster operation codes: SRCAND is 0x008800C6, which
// gives 0x88.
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

// Takes a size but returns edges, with right and bottom exclusive: At(30, 10, 120, 60) is {30, 10,
// 150, 70}.
RECTL At(LONG x, LONG y, LONG width, LONG height) { return {x, y, x + width, y + height}; }

void AddFills(Scene& scene, int width, int height) {
    scene.Add(SolidFill{At(0, 0, 24, height), RGB(0x20, 0x60, 0xC0)});
    scene.Add(SolidFill{At(30, 10, 120, 60), RGB(0xE0, 0x30, 0x30)});
    // Blackness, whiteness and destination invert don't read the brush, so their colour is just 0.
    scene.Add(SolidFill{At(160, 10, 80, 60), 0, kBlackness});
    // White at 180..220 by 25..55 lies wholly inside the black at 160..240 by 10..70.
    scene.Add(SolidFill{At(180, 25, 40, 30), 0, kWhiteness});
    // The pattern invert spans x 100..200, so it crosses the red fill, which ends at 150, bare
    // page, and the black fill from 160.
    scene.Add(SolidFill{At(100, 40, 100, 50), RGB(0x30, 0xC0, 0x60), kPatInvert});
    scene.Add(SolidFill{At(60, 50, 60, 60), 0, kDstInvert});
    // Starts 50 before the right edge and is 80 wide, so 30 columns fall beyond width; the next
    // fill likewise runs 20 rows beyond height.
    scene.Add(SolidFill{At(width - 50, height / 2 - 40, 80, 80), RGB(0x90, 0x90, 0x20)});
    scene.Add(SolidFill{At(30, height - 20, width / 2, 40), RGB(0x10, 0x10, 0x10)});
    // The clip, 270..320 by 20..50, is smaller than the fill on all four sides.
    scene.Add(SolidFill{At(250, 10, 100, 60), RGB(0xC0, 0x20, 0xC0)}, At(270, 20, 50, 30));
}

// Every depth, top-down and bottom-up, in a row; the indexed depths also with a grey palette.
void AddImageRow(Scene& scene, LONG top, LONG left) {
    // Six depths in two orientations and three grey images make 15 images at a step of 43, so a
    // row from x 30 ends at 669.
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
    // Three times the cell size each way, so that the source point {37, 23} used below picks the
    // middle cell of a 3 x 3 grid. The indexed image is read from its origin instead.
    const std::size_t colour = scene.AddImage(MakeTestImage(24, 3 * kImageWidth, 3 * kImageHeight, false));
    const std::size_t indexed = scene.AddImage(MakeTestImage(8, kImageWidth, kImageHeight, true));
    // Gives the operations that read the destination something other than bare page to work on.
    // The fifth pair starts at 40 + 4 * 82 = 368 and ends at 444, inside the fill's right edge of
    // 450; a sixth would leave it.
    scene.Add(SolidFill{At(30, top, 420, kImageHeight + 20), RGB(0x40, 0xA0, 0xE0)});
    LONG x = 40;
    // Paint, and, and invert mix the source with the destination, merge copy mixes it with the
    // brush colour, and the inverted copy reads the source alone. The colour passed below
    // therefore shows only with merge copy.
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
    // The mask has the same size as both images it is used with, so one mask pixel answers to one
    // image pixel.
    const std::size_t mask =
        scene.AddImage(MakeTestImage(1, kImageWidth, kImageHeight, true, PaletteKind::Grey));
    scene.Add(SolidFill{At(30, top, 420, 3 * kImageHeight), RGB(0xA0, 0xE0, 0x40)});
    scene.Add(MaskedCopy{image, mask, At(40, top + 5, kImageWidth, kImageHeight)});
    scene.Add(MaskedCopy{indexed, mask, At(90, top + 5, kImageWidth, kImageHeight)});
    const RECTL whole = At(0, 0, kImageWidth, kImageHeight);
    // 37 x 23 becomes 77 x 47, which is no whole multiple, so source pixels can't all repeat
    // equally often.
    scene.Add(StretchedCopy{image, At(140, top + 5, 2 * kImageWidth + 3, 2 * kImageHeight + 1), whole});
    // Integer division makes the target 18 x 11, a little under half size.
    scene.Add(StretchedCopy{indexed, At(230, top + 5, kImageWidth / 2, kImageHeight / 2), whole});
    // Left is 337 and right is 300: the swapped edges ask for a horizontal mirror. The next copy
    // swaps top and bottom for a vertical one.
    scene.Add(StretchedCopy{image, {300 + kImageWidth, top + 5, 300, top + 5 + kImageHeight}, whole});
    scene.Add(StretchedCopy{indexed, {350, top + 5 + kImageHeight, 350 + kImageWidth, top + 5}, whole});
    // Only a 20 x 15 part of the image is read, enlarged 1.5 times across and twice down.
    scene.Add(StretchedCopy{image, At(400, top + 5, 30, 30), At(5, 3, 20, 15)});
    // Starting at {5, 5}, the size has to shrink by 5 each way to stay inside the image: columns 5
    // to 36 and rows 5 to 22.
    scene.Add(BitsCopy{image, At(40, top + 35, kImageWidth - 5, kImageHeight - 5), {5, 5}});
    scene.Add(BitsCopy{indexed, At(90, top + 35, kImageWidth, kImageHeight)}, At(95, top + 40, 20, 10));
}

// The result maps x to c * x - s * y + about.x and y to s * x + c * y + about.y. The path's own
// origin lands on about, so paths meant for it are drawn around (0, 0). As y grows downwards,
// positive degrees turn clockwise on the page: at 90 degrees (80, 0) lands 80 below about.
XFORM Rotation(float degrees, POINTL about, float scale = 1.0f) {
    const float radians = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(radians) * scale;
    const float s = std::sin(radians) * scale;
    const auto x = static_cast<float>(about.x);
    const auto y = static_cast<float>(about.y);
    return {c, s, -s, c, x, y};
}

ScenePath Star(LONG x, LONG y, LONG radius) {
    ScenePath path;
    constexpr int kPoints = 5;
    for (int i = 0; i < kPoints; ++i) {
        // Stepping by two visits the points in the order 0, 2, 4, 1, 3, so the edges cross. The
        // inner pentagon is wound twice, which makes it a hole under the alternate rule and solid
        // under the winding rule.
        const float angle = static_cast<float>((i * 2) % kPoints) * 2.0f * 3.14159265f / kPoints;
        const LONG px = x + std::lround(radius * std::sin(angle));
        // Subtracted because y grows downwards; the first point, at angle 0, is thus the top one,
        // (x, y - radius).
        const LONG py = y - std::lround(radius * std::cos(angle));
        if (i == 0)
            path.MoveTo(px, py);
        else
            path.LineTo(px, py);
    }
    return path.Close();
}

ScenePath Ellipse(LONG x, LONG y, LONG rx, LONG ry) {
    constexpr float kArc = 0.5523f;  // the control distance of a quarter circle
    // The control distances are cut to whole pixels: a radius of 45 gives 24.85, stored as 24.
    const auto kx = static_cast<LONG>(rx * kArc);
    const auto ky = static_cast<LONG>(ry * kArc);
    ScenePath path;
    // Four quarter arcs run from the rightmost point through the bottom, left and top; each starts
    // where the last ended, so the closing line has no length.
    path.MoveTo(x + rx, y);
    path.BezierTo({x + rx, y + ky}, {x + kx, y + ry}, {x, y + ry});
    path.BezierTo({x - kx, y + ry}, {x - rx, y + ky}, {x - rx, y});
    path.BezierTo({x - rx, y - ky}, {x - kx, y - ry}, {x, y - ry});
    path.BezierTo({x + kx, y - ry}, {x + rx, y - ky}, {x + rx, y});
    return path.Close();
}

// An open zigzag with sharp and flat corners, for joins and caps.
ScenePath Zigzag(LONG x, LONG y) {
    ScenePath path;
    path.MoveTo(x, y).LineTo(x + 30, y - 25).LineTo(x + 50, y + 10).LineTo(x + 90, y - 5);
    return path;
}

// Sets no pen, so the path is filled without an outline unless the caller adds one to the result.
PathDrawing Filled(ScenePath path, SceneBrush brush, FillRule rule = FillRule::Alternate) {
    PathDrawing drawing;
    drawing.path = std::move(path);
    drawing.fill = brush;
    drawing.rule = rule;
    return drawing;
}

// Sets no fill. With a transform the path is given in its own coordinates, without one in those of
// the page.
PathDrawing Stroked(ScenePath path, ScenePen pen, std::optional<XFORM> transform = std::nullopt) {
    PathDrawing drawing;
    drawing.path = std::move(path);
    drawing.pen = std::move(pen);
    drawing.transform = transform;
    return drawing;
}

void AddPathFills(Scene& scene, LONG top) {
    scene.Add(Filled(Star(60, top + 50, 45), SceneBrush::Solid(RGB(0xE0, 0x30, 0x30))));
    scene.Add(Filled(Star(160, top + 50, 45), SceneBrush::Solid(RGB(0x30, 0x30, 0xE0)), FillRule::Winding));
    ScenePath rings = Ellipse(270, top + 50, 45, 40);
    // Both ellipses run the same way round, so only the alternate rule, the default of Filled,
    // keeps the inner one open; the winding rule would fill it.
    for (const PathCommand& command : Ellipse(270, top + 50, 20, 18).commands)
        rings.commands.push_back(command);
    scene.Add(Filled(std::move(rings), SceneBrush::Solid(RGB(0x20, 0xA0, 0x40))));
    ScenePath open;
    open.MoveTo(340, top + 10).LineTo(440, top + 30).LineTo(360, top + 90);  // filled as if closed
    scene.Add(Filled(std::move(open), SceneBrush::Solid(RGB(0x90, 0x60, 0x20))));
}

void AddPathStrokes(Scene& scene, LONG top) {
    LONG x = 20;
    // The nine join and cap pairs are 50 apart while a zigzag is 90 wide, so neighbours overlap.
    for (DWORD join : {PS_JOIN_ROUND, PS_JOIN_BEVEL, PS_JOIN_MITER}) {
        for (DWORD cap : {PS_ENDCAP_ROUND, PS_ENDCAP_SQUARE, PS_ENDCAP_FLAT}) {
            scene.Add(
                Stroked(Zigzag(x, top + 30), ScenePen::Geometric(9.0f, RGB(0x20, 0x40, 0xA0), join, cap)));
            x += 50;
        }
    }
    ScenePen limited = ScenePen::Geometric(7.0f, RGB(0xA0, 0x20, 0x40), PS_JOIN_MITER, PS_ENDCAP_FLAT);
    // The limit falls between the zigzag's two corners. The first, of about 80 degrees, has a
    // miter ratio of 1 / sin(40) = 1.56 and is over it; the second, of about 99 degrees, has 1.31
    // and keeps its point.
    limited.miterLimit = 1.5f;
    scene.Add(Stroked(Zigzag(20, top + 80), limited));
    scene.Add(Stroked(Zigzag(120, top + 80), ScenePen::Cosmetic(RGB(0, 0, 0))));
    // The style list alternates drawn and skipped lengths: a dash of 6, a gap of 3, a dot of 1, a
    // gap of 3.
    scene.Add(Stroked(Zigzag(220, top + 80), ScenePen::Cosmetic(RGB(0x80, 0, 0x80), {6, 3, 1, 3})));
    scene.Add(Stroked(Zigzag(320, top + 80),
                      ScenePen::Geometric(1.0f, RGB(0, 0x60, 0), PS_JOIN_ROUND, PS_ENDCAP_FLAT, {8, 4})));
    scene.Add(Stroked(Ellipse(60, top + 150, 40, 25), ScenePen::Geometric(3.0f, RGB(0x40, 0x40, 0x40))));
    ScenePath curve;
    curve.MoveTo(120, top + 170).BezierTo({150, top + 100}, {200, top + 220}, {240, top + 130});
    scene.Add(Stroked(std::move(curve), ScenePen::Geometric(5.0f, RGB(0xC0, 0x60, 0)), std::nullopt));
    // A wide pen under a rotation keeps its width; a scaled one widens with the transform.
    ScenePath bar;
    // Drawn from (0, 0) because the rotation's offset puts it on the page. The same bar serves
    // twice: the second time, at scale 2, the pen of 3 comes out 6 wide.
    bar.MoveTo(0, 0).LineTo(80, 0).LineTo(80, 30);
    scene.Add(Stroked(bar, ScenePen::Geometric(6.0f, RGB(0x10, 0x70, 0xB0), PS_JOIN_MITER, PS_ENDCAP_SQUARE),
                      Rotation(30.0f, {280, top + 120})));
    scene.Add(Stroked(bar, ScenePen::Geometric(3.0f, RGB(0xB0, 0x10, 0x70), PS_JOIN_BEVEL, PS_ENDCAP_FLAT),
                      Rotation(-60.0f, {380, top + 190}, 2.0f)));
    // A wide dashed pen, which the driver may leave to GDI's widening.
    scene.Add(Stroked(Zigzag(300, top + 230), ScenePen::Geometric(4.0f, RGB(0x20, 0x20, 0x20), PS_JOIN_BEVEL,
                                                                  PS_ENDCAP_FLAT, {12, 6})));
    // One drawing with both brush and pen, rather than a fill and a stroke added separately.
    PathDrawing both = Filled(Star(420, top + 130, 35), SceneBrush::Solid(RGB(0xF0, 0xD0, 0x20)));
    both.pen = ScenePen::Geometric(4.0f, RGB(0x60, 0x20, 0x00), PS_JOIN_MITER);
    scene.Add(both);
}

void AddPathClips(Scene& scene, LONG top) {
    // The clip has eight straight sides and spans x 20 to 180. The fill below spans 10 to 210, so
    // it is cut on the left and right.
    ScenePath octagon;
    octagon.Polygon({{60, top},
                     {140, top},
                     {180, top + 35},
                     {180, top + 85},
                     {140, top + 120},
                     {60, top + 120},
                     {20, top + 85},
                     {20, top + 35}});
    const SceneClipPath circle{octagon, FillRule::Alternate};
    scene.AddClipped(SolidFill{At(10, top, 200, 120), RGB(0x40, 0xA0, 0xE0)}, circle);
    scene.AddClipped(Stroked(Zigzag(40, top + 70), ScenePen::Geometric(12.0f, RGB(0xE0, 0x20, 0x20))),
                     circle);
    // The winding rule keeps the star's centre inside the clip; the alternate rule would leave a
    // hole in the image there. The image, 265..395, is wider than the star's reach of 270..390.
    const SceneClipPath star{Star(330, top + 60, 60), FillRule::Winding};
    const std::size_t image = scene.AddImage(MakeTestImage(24, 130, 120, true));
    scene.AddClipped(ImageCopy{image, At(265, top, 130, 120)}, star);
}

void AddHatches(Scene& scene, LONG top) {
    LONG x = 20;
    // Relies on the hatch styles being consecutive numbers from HS_HORIZONTAL to HS_DIAGCROSS,
    // which gives six boxes.
    for (int style = HS_HORIZONTAL; style <= HS_DIAGCROSS; ++style) {
        ScenePath box;
        box.Polygon({{x, top}, {x + 60, top}, {x + 60, top + 50}, {x, top + 50}});
        scene.Add(
            Filled(std::move(box), SceneBrush::Hatch(style, RGB(0x20, 0x20, 0xA0), RGB(0xF0, 0xF0, 0xC0))));
        x += 70;
    }
}

void AddPatterns(Scene& scene, LONG top) {
    LONG x = 20;
    LONG y = top;
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        // Cells of the hatch size, smaller and larger; at 3 pixels wide the rows don't fill whole
        // bytes at 1 or 4 bits.
        for (const auto& [width, height] : {std::pair{8, 8}, std::pair{3, 3}, std::pair{12, 12}}) {
            for (bool topDown : {true, false}) {
                const std::size_t image = scene.AddImage(MakeTestImage(bits, width, height, topDown));
                scene.Add(Filled(Star(x + 20, y + 20, 20), SceneBrush::Pattern(image), FillRule::Winding));
                x += 42;
                // Checked after the step, so a line holds ten stars, the tenth at x 398. The 36
                // stars make three full lines and six more, which leaves x at 272 for the ellipse
                // after the loop.
                if (x > 400) {
                    x = 20;
                    y += 44;
                }
            }
        }
    }
    const std::size_t twoColour = scene.AddImage(MakeTestImage(1, 8, 8, true, PaletteKind::Grey));
    scene.Add(Filled(Ellipse(x + 30, y + 20, 30, 20), SceneBrush::Pattern(twoColour)));
}

// Rotated runs, fixed pitch forwards and reversed (a long string, in batches), down the page,
// by glyph index, underlined and struck out over an opaque rectangle, and clipped by a path.
void AddShapedText(Scene& scene, int width, int height) {
    // Escapements are tenths of a degree, so 450 is labelled "Turned 45". All five runs turn about
    // the same origin.
    for (LONG escapement : {300L, 900L, 1800L, 2700L, 450L}) {
        TextRun rotated = Text(L"Turned " + std::to_wstring(escapement / 10), {width / 2, height / 2 - 40},
                               L"Liberation Sans", 32, RGB(0x80, 0x20, 0x20));
        rotated.escapement = escapement;
        scene.Add(rotated);
    }
    TextRun pitched = Text(L"Fixed pitch across more glyphs than a batch", {10, height / 4},
                           L"Liberation Mono", 28, RGB(0, 0x40, 0x80));
    pitched.layout = TextLayout::FixedPitch;
    // 43 characters at a pitch of 11 take 473 pixels.
    pitched.pitch = 11;
    scene.Add(pitched);
    // Spelled backwards and started near the right edge, so that a run laid out leftwards reads
    // "reversed" on the page.
    TextRun reversed = Text(L"desrever", {width - 20, height / 4 + 40}, L"Liberation Mono", 28, RGB(0, 0, 0));
    reversed.layout = TextLayout::Reversed;
    reversed.pitch = 20;
    scene.Add(reversed);
    TextRun down =
        Text(L"Down", {width - 40, height / 4 + 70}, L"Liberation Sans", 30, RGB(0x20, 0x80, 0x20));
    down.layout = TextLayout::Vertical;
    scene.Add(down);
    // These numbers are glyph indexes of the font, not character codes, so what they draw depends
    // on the font file.
    TextRun indexed = Text(std::wstring{36, 37, 38, 68, 69, 70, 3, 19, 20}, {20, height - 110},
                           L"Liberation Serif", 36, RGB(0x40, 0, 0x40));
    indexed.glyphIndexes = true;
    scene.Add(indexed);
    TextRun lined = Text(L"Underlined and struck", {200, height - 110}, L"Liberation Sans", 30, RGB(0, 0, 0));
    lined.underline = true;
    lined.strikeOut = true;
    // The rectangle spans height - 140 to height - 95 and so reaches both above and below the
    // run's origin at height - 110.
    lined.opaque = At(190, height - 140, 290, 45);
    lined.opaqueColour = RGB(0xE0, 0xE0, 0xFF);
    scene.Add(lined);
    ScenePath circle;
    // Two curves form the closed shape. A curve with both controls 50 away reaches only three
    // quarters of that, so the shape ends 37.5 above and below height - 60, not at height - 10 and
    // height - 110.
    circle.MoveTo(width / 2 + 90, height - 60)
        .BezierTo({width / 2 + 90, height - 10}, {width / 2 - 90, height - 10}, {width / 2 - 90, height - 60})
        .BezierTo({width / 2 - 90, height - 110}, {width / 2 + 90, height - 110},
                  {width / 2 + 90, height - 60})
        .Close();
    scene.AddClipped(
        Text(L"Inside", {width / 2 - 90, height - 45}, L"Liberation Sans", 54, RGB(0xC0, 0x40, 0)),
        {circle, FillRule::Alternate});
}

}  // namespace

// Sets only the common fields; layout, pitch, escapement, underline and the opaque rectangle keep
// their defaults until the caller changes them on the returned run.
TextRun Text(std::wstring text, POINTL origin, std::wstring face, LONG emHeight, COLORREF colour) {
    TextRun run;
    run.text = std::move(text);
    run.origin = origin;
    run.face = std::move(face);
    run.emHeight = emHeight;
    run.colour = colour;
    return run;
}

Scene PathScene(int width, int height) {
    Scene scene;
    AddPathFills(scene, 10);
    AddPathStrokes(scene, height / 2 - 110);
    // The clipped shapes are 120 high, so starting 70 above the bottom puts their last 50 rows
    // beyond height.
    AddPathClips(scene, height - 70);
    scene.Add(Filled(Star(width - 10, height / 3, 50), SceneBrush::Solid(RGB(0x50, 0x50, 0x50))));
    return scene;
}

Scene BrushScene(int width, int height) {
    Scene scene;
    AddHatches(scene, 10);
    AddPatterns(scene, height / 2 - 100);
    ScenePen hatchedPen = ScenePen::Geometric(16.0f, RGB(0, 0, 0), PS_JOIN_ROUND, PS_ENDCAP_ROUND);
    // Replaces the solid black of the line above, so the stroke itself is painted with the hatch.
    hatchedPen.brush = SceneBrush::Hatch(HS_DIAGCROSS, RGB(0xA0, 0x20, 0x20));
    scene.Add(Stroked(Zigzag(width / 2, height - 30), hatchedPen));
    const std::size_t image = scene.AddImage(MakeTestImage(8, 12, 12, false));
    ScenePath band;
    // Begins at the left edge and runs 20 past the bottom one.
    band.Polygon({{0, height - 60}, {width / 3, height - 60}, {width / 3, height + 20}, {0, height + 20}});
    scene.Add(Filled(std::move(band), SceneBrush::Pattern(image)));
    return scene;
}

Scene SampleScene(int width, int height) {
    Scene scene;
    AddFills(scene, width, height);
    AddImageRow(scene, 80, 30);
    AddRopCopies(scene, 120);
    AddMaskedAndStretched(scene, 170);
    // The row straddles the middle of the page, 11 rows above it and 12 below; the next one
    // straddles the bottom edge in the same way.
    AddImageRow(scene, height / 2 - kImageHeight / 2, 30);
    AddImageRow(scene, height - kImageHeight / 2, 30);
    const std::size_t wide = scene.AddImage(MakeTestImage(24, kImageWidth, kImageHeight, false));
    // 18 columns of the image fall inside the page and 19 beyond its right edge.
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
    // The origin lies 20 below the clip's bottom edge at height - 30, so the lower part of the
    // letters is cut off.
    scene.Add(Text(L"Clipped", {width - 120, height - 10}, L"Liberation Sans", 60, RGB(0, 0, 0)),
              At(0, 0, width, height - 30));
    AddShapedText(scene, width, height);
    return scene;
}

Scene DeviceFontScene(int width, int height) {
    Scene scene;
    TextRun run = Text(L"Device font ABC 123", {20, 80}, L"Liberation Mono", 48, RGB(0, 0, 0));
    run.deviceFace = 1;
    scene.Add(run);
    // The same run is changed for the second item, so it keeps the first one's face name, height
    // and colour. The text mixes kanji, Latin and half-width katakana, where the voiced mark is a
    // character of its own.
    run.text = L"\u660e\u671d abc \uff7a\uff9e";
    run.origin = {20, height / 2};
    run.deviceFace = 3;
    run.underline = true;
    scene.Add(run);
    TextRun vertical = Text(L"\u7e26\u66f8\u304d", {width - 80, 60}, L"Liberation Mono", 48, RGB(0, 0, 0x80));
    vertical.deviceFace = 2;
    vertical.layout = TextLayout::Vertical;
    scene.Add(vertical);
    return scene;
}

}  // namespace kelm::test::engine
