// Page 1 of the sample document: a title block, running text, rotated text and a table.
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "sample_images.h"
#include "sample_layout.h"
#include "sample_pages.h"

namespace kelm::print {
namespace {

using test::engine::ImageCopy;
using test::engine::Scene;
using test::engine::SceneBrush;
using test::engine::ScenePen;
using test::engine::SolidFill;
using test::engine::TextLayout;
using test::engine::TextRun;

// Lengths on this page are nominal dots, scaled when they are placed. With the margin of 150 on
// each side the content asks for 4460 x 6700 dots; a smaller printable area shrinks everything by
// one factor.
constexpr int kContentWidth = 4160;
constexpr int kContentHeight = 6400;
constexpr COLORREF kInk = RGB(0x10, 0x10, 0x10);
constexpr COLORREF kAccent = RGB(0x1E, 0x3C, 0x78);
constexpr COLORREF kMuted = RGB(0x60, 0x60, 0x68);
constexpr COLORREF kShade = RGB(0xE8, 0xEE, 0xF8);
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
// A run's escapement counts tenths of a degree, counterclockwise from the reading direction, so 15
// degrees are 150.
constexpr LONG kTenthsOfDegree = 10;

constexpr wchar_t kSerifParagraph[] =
    L"This page is drawn through the rendering library as an application draws it: every string is a "
    L"call of its own in a TrueType face at the size the page asks for, and the driver turns the glyphs "
    L"into the records of the printer's page. The lines are broken where the words no longer fit.";
constexpr wchar_t kSansParagraph[] =
    L"A sans-serif paragraph at a smaller size follows, in a colour of its own, so that the page shows "
    L"faces, sizes and colours side by side. Figures and signs: 0123456789 %&@#*+=<> (a) [b] {c}.";
constexpr wchar_t kNarrowParagraph[] =
    L"A narrow face sets more words in a line: the quick brown fox jumps over the lazy dog, and the "
    L"five boxing wizards jump quickly.";

struct TableColumn {
    const wchar_t* title;
    int width;
    bool numeric;  // right-aligned
};

// The widths add up to kContentWidth (1200 + 760 + 760 + 840 + 600 = 4160). The frame and the row
// fills span the content width, so a changed column needs another one to make up for it. The order
// matches the cells of kRows.
constexpr std::array<TableColumn, 5> kColumns{{{L"Paper", 1200, false},
                                               {L"Width (mm)", 760, true},
                                               {L"Height (mm)", 760, true},
                                               {L"Pages a minute", 840, true},
                                               {L"Duplex", 600, false}}};
constexpr std::array<std::array<const wchar_t*, 5>, 7> kRows{
    {{L"A3", L"297", L"420", L"18", L"yes"},
     {L"A4", L"210", L"297", L"30", L"yes"},
     {L"A5", L"148", L"210", L"30", L"no"},
     {L"B5", L"182", L"257", L"28", L"yes"},
     {L"Letter", L"216", L"279", L"31", L"yes"},
     {L"Legal", L"216", L"356", L"24", L"yes"},
     {L"Envelope DL", L"110", L"220", L"12", L"no"}}};
constexpr int kRowHeight = 135;
constexpr int kCellInset = 40;

// A horizontal rule across the content.
void AddRule(Scene& scene, const Scale& s, double y, float width, COLORREF colour) {
    // The line's width is scaled like any length, so even on a small paper the rule keeps at least
    // one dot.
    scene.Add(
        Stroked(LinePath(s.At(0, y), s.At(kContentWidth, y)),
                ScenePen::Geometric(static_cast<float>(s(width)), colour, PS_JOIN_MITER, PS_ENDCAP_FLAT)));
}

void AddTitle(Scene& scene, const Scale& s, TextSetter& setter) {
    // The picture sits flush right: its box starts at 4160 - 700 = 3460. The image is made with
    // the box's own size in dots, after scaling, so that it is copied without stretching.
    const RECTL pictureBox = s.Box(kContentWidth - 700, 0, 700, 440);
    const std::size_t picture = scene.AddImage(PhotoImage(Width(pictureBox), Height(pictureBox)));
    scene.Add(ImageCopy{.image = picture, .target = pictureBox});
    scene.Add(setter.RunBelow({kSerif, s(170), kAccent}, L"KELM sample document", s.At(0, 0)));
    scene.Add(setter.RunBelow({kSans, s(64), kInk}, L"Text, tables, charts and pictures through the driver",
                              s.At(0, 230)));
    scene.Add(setter.RunBelow({kNarrow, s(60), kMuted},
                              L"Printed by ./dev print in three pages; page 2 after a "
                              L"change of settings",
                              s.At(0, 340)));
    AddRule(scene, s, 500, 8, kAccent);
}

// Each part of the page below the title takes the top of its space and gives the top of the next.
LONG AddHeading(Scene& scene, const Scale& s, TextSetter& setter, const wchar_t* text, LONG top) {
    // The top is already a page coordinate with the margin in it. Parts that receive one therefore
    // add only scaled distances to it; passing it through the scale's Y would count the margin
    // twice.
    scene.Add(setter.RunBelow({kSans, s(96), kAccent}, text, {s.X(0), top}));
    return top + s(150);
}

LONG AddRunningText(Scene& scene, const Scale& s, TextSetter& setter, LONG top) {
    top = AddHeading(scene, s, setter, L"Running text", top);
    // Each paragraph starts from the top that the one before gave back, so a different number of
    // lines on another paper moves all that follows.
    top = setter.Paragraph(scene, {kSerif, s(80), kInk}, kSerifParagraph, s.X(0), top, s(kContentWidth));
    top = setter.Paragraph(scene, {kSans, s(68), RGB(0x80, 0x20, 0x20)}, kSansParagraph, s.X(0), top + s(40),
                           s(kContentWidth));
    top = setter.Paragraph(scene, {kNarrow, s(74), RGB(0x10, 0x60, 0x30)}, kNarrowParagraph, s.X(0),
                           top + s(40), s(kContentWidth));

    const TextStyle lined{kSerif, s(76), kInk};
    TextRun underlined = setter.RunBelow(lined, L"Underlined words,", {s.X(0), top + s(40)});
    underlined.underline = true;
    // The second run starts where the first ends plus one space: the measured string has the
    // trailing space, the drawn one does not, so the underline stops at the comma. Both use the
    // same style, or the measured width would not fit.
    TextRun struck = setter.RunBelow(lined, L"struck-out words",
                                     {s.X(0) + setter.Width(lined, L"Underlined words, "), top + s(40)});
    struck.strikeOut = true;
    struck.colour = RGB(0xA0, 0x10, 0x10);
    scene.Add(underlined);
    scene.Add(struck);
    top += s(170);

    // Lines of a program's output on a grey ground, the second one's glyphs at a fixed pitch.
    scene.Add(SolidFill{{s.X(0), top, s.X(kContentWidth), top + s(250)}, RGB(0xEC, 0xEC, 0xEC)});
    const TextStyle mono{kMono, s(60), RGB(0x20, 0x20, 0x20)};
    scene.Add(setter.RunBelow(mono, L"$ KELM_BUILD=build/mine ./dev print --paper A5 --raster",
                              {s.X(50), top + s(35)}));
    TextRun pitched = setter.RunBelow(mono, L"FIXED PITCH: EVERY GLYPH ON A GRID", {s.X(50), top + s(135)});
    pitched.layout = TextLayout::FixedPitch;
    pitched.pitch = s(48);
    scene.Add(pitched);
    return top + s(330);
}

// The same word from small to large.
LONG AddSizes(Scene& scene, const Scale& s, TextSetter& setter, LONG top) {
    constexpr LONG kSizes[] = {40, 60, 90, 130, 180, 240};
    // All sizes stand on one baseline, so the runs are placed by their baseline origin and not by
    // their tops, which differ with the size.
    const LONG baseline = top + s(220);
    LONG x = s.X(0);
    for (LONG size : kSizes) {
        const TextStyle style{kSerif, s(size), RGB(0x30, 0x30, 0x70)};
        scene.Add(TextSetter::Run(style, L"Size", {x, baseline}));
        // The next word starts after this one's advance, a space in the same size and a fixed gap,
        // so the distance between words grows with the letters.
        x += setter.Width(style, L"Size ") + s(40);
    }
    return top + s(320);
}

// Labels on grounds of their own: the opaque rectangle of each run.
LONG AddLabels(Scene& scene, const Scale& s, TextSetter& setter, LONG top) {
    struct Label {
        const wchar_t* text;
        COLORREF ground;
    };
    constexpr Label kLabels[] = {{L"draft", RGB(0xC0, 0x30, 0x20)},
                                 {L"approved", RGB(0x20, 0x80, 0x30)},
                                 {L"in review", RGB(0x1E, 0x3C, 0x78)},
                                 {L"archived", RGB(0x60, 0x60, 0x68)}};
    const TextStyle style{kSans, s(64), kWhite};
    const LONG pad = s(30);
    LONG x = s.X(0);
    for (const Label& label : kLabels) {
        // The text is inset by the pad on the left and at the top, and the rectangle adds the pad
        // twice in each direction to surround it evenly. The run carries its ground itself, so no
        // separate fill is needed.
        TextRun run = setter.RunBelow(style, label.text, {x + pad, top + pad});
        run.opaque =
            RECTL{x, top, x + setter.Width(style, label.text) + 2 * pad, top + s(64 * 1.15) + 2 * pad};
        run.opaqueColour = label.ground;
        // The gap is counted from the ground's right edge and not from the text's end, so that
        // neighbouring grounds stay apart whatever the words' widths.
        x = run.opaque->right + s(60);
        scene.Add(run);
    }
    // The ground's height is worked out here as it is for the rectangle above; the two must change
    // together, or the next part moves too near or too far.
    return top + s(64 * 1.15) + 2 * pad + s(100);
}

// A fan of runs turned about one point, and four runs pointing away from a centre.
LONG AddRotatedText(Scene& scene, const Scale& s, TextSetter& setter, LONG top) {
    top = AddHeading(scene, s, setter, L"Rotated text", top);
    // The fan opens upwards and to the right from this point, so the pivot lies near the bottom of
    // the part, 60 above the top that is given back.
    const POINTL pivot{s.X(40), top + s(1060)};
    constexpr int kTurns = 7;
    constexpr int kStepDegrees = 15;
    for (int i = 0; i < kTurns; ++i) {
        const int degrees = i * kStepDegrees;
        const double radians = degrees * std::numbers::pi / 180;
        // Each run starts on a circle of radius 320 about the pivot, leaving the middle free where
        // the runs would overlap. The page's y grows downwards, so the sine is subtracted: at full
        // scale, 30 degrees gives an origin 277 to the right and 160 above.
        const POINTL origin{pivot.x + std::lround(s(320) * std::cos(radians)),
                            pivot.y - std::lround(s(320) * std::sin(radians))};
        // The colour moves from blue to red with the turn. At the last step, i = 6, red is 32 +
        // 180 = 212 and blue 160 - 120 = 40; from i = 8 on red would no longer fit its byte.
        TextRun run = TextSetter::Run({kSans, s(68), RGB(0x20 + 30 * i, 0x30, 0xA0 - 20 * i)},
                                      L"turned by " + std::to_wstring(degrees) + L" degrees", origin);
        run.escapement = degrees * kTenthsOfDegree;
        scene.Add(run);
    }
    const POINTL centre{s.X(2700), top + s(560)};
    const LONG away = s(70);
    const TextStyle compass{kSerif, s(90), RGB(0x70, 0x20, 0x60)};
    struct Point {
        const wchar_t* name;
        LONG escapement;
        POINTL origin;
    };
    // Each origin is moved from the centre in the direction its word runs, so no word crosses the
    // dot. North is turned by 900 and starts above the centre, at the smaller y.
    const std::array<Point, 4> points{{{L"East", 0, {centre.x + away, centre.y}},
                                       {L"North", 900, {centre.x, centre.y - away}},
                                       {L"West", 1800, {centre.x - away, centre.y}},
                                       {L"South", 2700, {centre.x, centre.y + away}}}};
    for (const Point& point : points) {
        TextRun run = TextSetter::Run(compass, point.name, point.origin);
        run.escapement = point.escapement;
        scene.Add(run);
    }
    scene.Add(Filled(EllipsePath(centre, s(18), s(18)), SceneBrush::Solid(kInk)));
    return top + s(1120);
}

void AddTableText(Scene& scene, const Scale& s, TextSetter& setter, LONG top) {
    const TextStyle head{kSans, s(60), kWhite};
    const TextStyle body{kSerif, s(64), kInk};
    // The drop centres a line taken as 1.1 times the body's em height: (135 - 70.4) / 2 = 32.3
    // nominal dots. The header's smaller text uses the same drop.
    const LONG textDrop = s((kRowHeight - 64 * 1.1) / 2);
    // Row 0 is the header from kColumns, so the data row shown is kRows[row - 1] and the loop runs
    // one past the number of data rows.
    for (std::size_t row = 0; row <= kRows.size(); ++row) {
        double x = 0;
        const LONG y = top + s(static_cast<double>(row * kRowHeight)) + textDrop;
        for (std::size_t column = 0; column < kColumns.size(); ++column) {
            const TableColumn& spec = kColumns[column];
            const wchar_t* text = row == 0 ? spec.title : kRows[row - 1][column];
            const TextStyle& style = row == 0 ? head : body;
            // Numbers end one inset before the column's right edge, other text starts one inset
            // after its left edge. The width column begins at 1200, so its numbers end at 1200 +
            // 760 - 40 = 1920.
            scene.Add(spec.numeric ? setter.RunBefore(style, text, {s.X(x + spec.width - kCellInset), y})
                                   : setter.RunBelow(style, text, {s.X(x + kCellInset), y}));
            x += spec.width;
        }
    }
}

// A header row filled, every other row shaded, ruled lines between the cells and a frame.
LONG AddTable(Scene& scene, const Scale& s, TextSetter& setter, LONG top) {
    top = AddHeading(scene, s, setter, L"A table", top);
    // The row's whole distance is scaled, not one row height added up, so rounding does not build
    // up down the table. Fills, rules and text all use this same product and meet at the same
    // dots. Row 8 gives the bottom edge.
    const auto rowTop = [&](std::size_t row) { return top + s(static_cast<double>(row * kRowHeight)); };
    const LONG left = s.X(0);
    const LONG right = s.X(kContentWidth);
    const LONG bottom = rowTop(kRows.size() + 1);
    scene.Add(SolidFill{{left, rowTop(0), right, rowTop(1)}, kAccent});
    for (std::size_t row = 2; row <= kRows.size(); row += 2)
        scene.Add(SolidFill{{left, rowTop(row), right, rowTop(row + 1)}, kShade});
    const ScenePen rule =
        ScenePen::Geometric(static_cast<float>(s(3)), kMuted, PS_JOIN_MITER, PS_ENDCAP_FLAT);
    // Only the inner lines are ruled, below the header and between the data rows; the outer edges
    // are left to the frame.
    for (std::size_t row = 1; row <= kRows.size(); ++row)
        scene.Add(Stroked(LinePath({left, rowTop(row)}, {right, rowTop(row)}), rule));
    double x = 0;
    // The last column's right edge is skipped for the frame, which leaves rules at 1200, 1960,
    // 2720 and 3560. The sum stays in nominal units and is scaled at each use.
    for (std::size_t column = 0; column + 1 < kColumns.size(); ++column) {
        x += kColumns[column].width;
        scene.Add(Stroked(LinePath({s.X(x), top}, {s.X(x), bottom}), rule));
    }
    // The text follows the fills, which would hide it if they came later. The frame comes last and
    // covers the ends of the thinner rules.
    AddTableText(scene, s, setter, top);
    scene.Add(Stroked(RectanglePath({left, top, right, bottom}),
                      ScenePen::Geometric(static_cast<float>(s(8)), kInk, PS_JOIN_MITER, PS_ENDCAP_SQUARE)));
    return bottom + s(100);
}

void AddClosing(Scene& scene, const Scale& s, TextSetter& setter, LONG top) {
    top = setter.Paragraph(
        scene, {kSerif, s(72), kInk},
        L"Page 2 turns to the other orientation, as a document does that changes its settings "
        L"between pages. It holds the charts: curves, dashes, hatches and patterns, and pictures "
        L"seen through clip paths. Page 3 shows the images of every depth and the raster "
        L"operations.",
        s.X(0), top, s(kContentWidth));
    setter.Paragraph(
        scene, {kNarrow, s(56), kMuted},
        L"The faces are TrueType faces of the system; the sizes are em heights in dots at 600 dpi, "
        L"smaller on smaller papers.",
        s.X(0), top + s(40), s(kContentWidth));
    // The footer stands at fixed heights near the content's bottom, 6400, and does not follow the
    // running top. The parts above must end before 6250, or the closing text runs into this rule.
    AddRule(scene, s, 6250, 3, kMuted);
    scene.Add(setter.RunCentred({kSans, s(56), kMuted}, L"page 1", s.At(kContentWidth / 2.0, 6290)));
}

}  // namespace

// One setter serves all parts, so fonts it has made can be used again. The running top starts
// below the title's rule at 500 and passes from part to part, so the order of the calls is the
// order on the page; a part can be moved or left out if the top is still handed on.
Scene TextPage(int width, int height) {
    const Scale s(width, height, kContentWidth, kContentHeight);
    TextSetter setter;
    Scene scene;
    AddTitle(scene, s, setter);
    LONG top = AddRunningText(scene, s, setter, s.Y(580));
    top = AddSizes(scene, s, setter, top);
    top = AddRotatedText(scene, s, setter, top);
    top = AddTable(scene, s, setter, top);
    top = AddLabels(scene, s, setter, top);
    AddClosing(scene, s, setter, top);
    return scene;
}

}  // namespace kelm::print
