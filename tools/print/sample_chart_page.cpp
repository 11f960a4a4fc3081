// Page 2 of the sample document: a line chart of curves, a bar chart of hatches and patterns, and
// pictures under clip paths.
#include <array>
#include <string>
#include <vector>

#include "sample_images.h"
#include "sample_layout.h"
#include "sample_pages.h"

namespace kelm::print {
namespace {

using test::engine::FillRule;
using test::engine::ImageCopy;
using test::engine::Scene;
using test::engine::SceneBrush;
using test::engine::SceneClipPath;
using test::engine::ScenePath;
using test::engine::ScenePen;
using test::engine::TextRun;

// Positions and sizes on this page are nominal units within 6400 by 4400; the Scale built in
// ChartPage turns them into the units of the real page.
constexpr int kContentWidth = 6400;
constexpr int kContentHeight = 4400;
constexpr COLORREF kInk = RGB(0x10, 0x10, 0x10);
constexpr COLORREF kAccent = RGB(0x1E, 0x3C, 0x78);
constexpr COLORREF kMuted = RGB(0x60, 0x60, 0x68);
constexpr COLORREF kGrid = RGB(0xA0, 0xA0, 0xA8);
// 900 is 90 degrees, so the text reads from bottom to top.
constexpr LONG kUpwards = 900;  // an escapement in tenths of a degree

// The plot of the line chart, nominal: its box and the largest value on its axis.
constexpr double kPlotLeft = 330;
constexpr double kPlotTop = 440;
constexpr double kPlotWidth = 2700;
constexpr double kPlotHeight = 1640;
constexpr double kPlotMaximum = 50;
// With a maximum of 50, five steps put labels at 0, 10, 20, 30, 40 and 50. Another pair of numbers
// should still divide evenly, because the labels are cut to whole numbers.
constexpr int kGridSteps = 5;

constexpr std::array<const wchar_t*, 7> kMonths{L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun", L"Jul"};

struct Series {
    const wchar_t* name;
    // One value for each entry of kMonths, in the same order; the two counts must change together.
    std::array<double, 7> values;
    ScenePen pen;
};

// Vertical positions grow downwards, so the value is subtracted from 1 to put zero at the bottom.
// Index 3 with value 25 gives 330 + 2700 * 3 / 6 = 1680 across and 440 + 1640 * 0.5 = 1260 down.
// Nothing is clamped: a value above 50 lands over the plot.
POINTL PlotPoint(const Scale& s, std::size_t index, double value) {
    return s.At(kPlotLeft + kPlotWidth * index / (kMonths.size() - 1),
                kPlotTop + kPlotHeight * (1 - value / kPlotMaximum));
}

// A smooth curve through the points: each segment a Bézier whose control points follow the
// neighbours' direction.
ScenePath CurveThrough(const std::vector<POINTL>& points) {
    ScenePath path;
    // Needs at least one point; a single point leaves a path with this move and no curve.
    path.MoveTo(points[0].x, points[0].y);
    // Indexes past the end give the last point, so the last segment can ask for a neighbour it
    // does not have.
    const auto at = [&](std::size_t i) { return points[std::min(i, points.size() - 1)]; };
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const POINTL before = at(i == 0 ? 0 : i - 1);
        const POINTL from = at(i);
        const POINTL to = at(i + 1);
        const POINTL after = at(i + 2);
        // The direction at a point is taken from the points on both sides of it, and both segments
        // that meet there use the same one, so the curve has no corner. For x values 0, 60 and 120
        // the first segment has before = from = 0, and its control points are 0 + 60 / 6 = 10 and
        // 60 - 120 / 6 = 40.
        path.BezierTo({from.x + (to.x - before.x) / 6, from.y + (to.y - before.y) / 6},
                      {to.x - (after.x - from.x) / 6, to.y - (after.y - from.y) / 6}, to);
    }
    return path;
}

void AddPlotFrame(Scene& scene, const Scale& s, TextSetter& setter) {
    const TextStyle label{kNarrow, s(48), kMuted};
    // The dash lengths go through the scale like the width, so the pattern keeps its proportions
    // on any page size.
    const ScenePen dashed =
        ScenePen::Geometric(static_cast<float>(s(3)), kGrid, PS_JOIN_MITER, PS_ENDCAP_FLAT,
                            {static_cast<DWORD>(s(30)), static_cast<DWORD>(s(20))});
    for (int step = 0; step <= kGridSteps; ++step) {
        const double value = kPlotMaximum * step / kGridSteps;
        const POINTL left = PlotPoint(s, 0, value);
        const POINTL right = PlotPoint(s, kMonths.size() - 1, value);
        // The zero line is left out because the horizontal axis runs there; its label is still
        // set.
        if (step > 0)
            scene.Add(Stroked(LinePath(left, right), dashed));
        scene.Add(setter.RunBefore(label, std::to_wstring(static_cast<int>(value)),
                                   {left.x - s(30), left.y - s(36)}));
    }
    // Unlike the geometric pen above, the dash lengths of this one are not scaled to the page.
    const ScenePen dotted = ScenePen::Cosmetic(kGrid, {6, 6});
    for (std::size_t month = 0; month < kMonths.size(); ++month) {
        const POINTL bottom = PlotPoint(s, month, 0);
        // The first month lies on the vertical axis, so it gets a label but no line.
        if (month > 0)
            scene.Add(Stroked(LinePath(bottom, PlotPoint(s, month, kPlotMaximum)), dotted));
        scene.Add(setter.RunCentred(label, kMonths[month], {bottom.x, bottom.y + s(30)}));
    }
    // Both axes are one path, from above the plot down to the corner and on to the right, so the
    // pen joins them with a mitre there. Each runs 40 units past the plot.
    ScenePath axes;
    const POINTL corner = PlotPoint(s, 0, 0);
    axes.MoveTo(corner.x, PlotPoint(s, 0, kPlotMaximum).y - s(40))
        .LineTo(corner.x, corner.y)
        .LineTo(PlotPoint(s, kMonths.size() - 1, 0).x + s(40), corner.y);
    scene.Add(
        Stroked(axes, ScenePen::Geometric(static_cast<float>(s(6)), kInk, PS_JOIN_MITER, PS_ENDCAP_SQUARE)));
    // The run is held in a variable because its escapement has to be set before it goes into the
    // scene.
    TextRun title = TextSetter::Run({kSans, s(64), kInk}, L"pages a minute", s.At(90, kPlotTop + 1250));
    title.escapement = kUpwards;
    scene.Add(title);
}

void AddLineChart(Scene& scene, const Scale& s, TextSetter& setter) {
    scene.Add(setter.RunBelow({kSans, s(72), kAccent}, L"Speed by month", s.At(0, 260)));
    AddPlotFrame(scene, s, setter);
    // The pens differ on purpose in more than colour: one has no dash list, one has flat-capped
    // dashes, and one has dashes of 2 with round caps, which print as dots.
    const std::array<Series, 3> series{{
        {L"colour",
         {12, 18, 16, 27, 33, 30, 41},
         ScenePen::Geometric(static_cast<float>(s(10)), RGB(0xC0, 0x30, 0x20))},
        {L"monochrome",
         {22, 25, 31, 29, 38, 44, 46},
         ScenePen::Geometric(static_cast<float>(s(8)), RGB(0x20, 0x50, 0xB0), PS_JOIN_ROUND, PS_ENDCAP_FLAT,
                             {static_cast<DWORD>(s(50)), static_cast<DWORD>(s(25))})},
        {L"duplex",
         {6, 9, 14, 12, 19, 24, 23},
         ScenePen::Geometric(static_cast<float>(s(7)), RGB(0x20, 0x80, 0x30), PS_JOIN_ROUND, PS_ENDCAP_ROUND,
                             {static_cast<DWORD>(s(2)), static_cast<DWORD>(s(22))})},
    }};
    for (std::size_t line = 0; line < series.size(); ++line) {
        std::vector<POINTL> points;
        for (std::size_t month = 0; month < kMonths.size(); ++month)
            points.push_back(PlotPoint(s, month, series[line].values[month]));
        scene.Add(Stroked(CurveThrough(points), series[line].pen));
        // Only the first curve gets its data points marked, with discs in the colour of its pen.
        if (line == 0)
            for (const POINTL& point : points)
                scene.Add(
                    Filled(EllipsePath(point, s(18), s(18)), SceneBrush::Solid(series[line].pen.colour)));
        // The legend, top left in the plot: a sample of the pen and the name.
        const double y = kPlotTop + 70 + line * 100;
        // The rows of the legend lie 100 units apart, at 510, 610 and 710. The name starts 38
        // units higher than the sample line, so that the line runs beside the text and not above
        // it.
        scene.Add(Stroked(LinePath(s.At(kPlotLeft + 80, y), s.At(kPlotLeft + 280, y)), series[line].pen));
        scene.Add(setter.RunBelow({kSans, s(62), kInk}, series[line].name, s.At(kPlotLeft + 320, y - 38)));
    }
}

// The bar chart's brushes, each with its name in the legend.
struct BarBrush {
    const wchar_t* name;
    SceneBrush brush;
};

// Adds the two pattern images to the scene, and the pattern brushes refer to them by index. The
// brushes therefore belong to this scene only, and a second call would add the images again.
std::vector<BarBrush> BarBrushes(Scene& scene) {
    const std::size_t bricks = scene.AddImage(BrickPattern());
    const std::size_t dots = scene.AddImage(DotPattern({0xB0, 0x40, 0x10, 0}, {0xF0, 0xF0, 0xFF, 0}));
    return {{L"diagonal hatch", SceneBrush::Hatch(HS_BDIAGONAL, RGB(0xC0, 0x20, 0x20))},
            {L"cross hatch", SceneBrush::Hatch(HS_CROSS, RGB(0x20, 0x40, 0xC0), RGB(0xE8, 0xF0, 0xFF))},
            {L"diagonal cross", SceneBrush::Hatch(HS_DIAGCROSS, RGB(0x20, 0x80, 0x30))},
            {L"brick pattern", SceneBrush::Pattern(bricks)},
            {L"dot pattern", SceneBrush::Pattern(dots)},
            {L"solid", SceneBrush::Solid(RGB(0xE0, 0xA0, 0x20))}};
}

void AddBarChart(Scene& scene, const Scale& s, TextSetter& setter) {
    constexpr double kLeft = 3400;
    // The base is at 440 + 1640 = 2080, level with the horizontal axis of the line chart, and the
    // bars use that chart's value scale.
    constexpr double kBase = kPlotTop + kPlotHeight;
    constexpr double kBarWidth = 240;
    constexpr double kBarStep = 320;
    // Each value takes the brush at the same index in BarBrushes, so there must be at least as
    // many brushes as values.
    constexpr std::array<double, 6> kValues{34, 21, 45, 28, 39, 16};
    scene.Add(setter.RunBelow({kSans, s(72), kAccent}, L"Jobs by kind of brush", s.At(kLeft, 260)));
    const std::vector<BarBrush> brushes = BarBrushes(scene);
    const ScenePen outline =
        ScenePen::Geometric(static_cast<float>(s(4)), kInk, PS_JOIN_MITER, PS_ENDCAP_SQUARE);
    const TextStyle label{kNarrow, s(60), kInk};
    for (std::size_t bar = 0; bar < kValues.size(); ++bar) {
        // Bars start at 3460, 3780 and so on; a step of 320 less a width of 240 leaves gaps of 80.
        const double x = kLeft + 60 + bar * kBarStep;
        // The value 34 gives 1640 * 34 / 50 = 1115.2, so that bar's top is at 2080 - 1115.2 =
        // 964.8.
        const double height = kPlotHeight * kValues[bar] / kPlotMaximum;
        scene.Add(Outlined(RectanglePath(s.Box(x, kBase - height, kBarWidth, height)), brushes[bar].brush,
                           outline));
        scene.Add(setter.RunCentred(label, std::to_wstring(static_cast<int>(kValues[bar])),
                                    s.At(x + kBarWidth / 2, kBase - height - 90)));
    }
    // Six bars end the axis at 3400 + 60 + 6 * 320 = 5380. The legend starts 80 further on and
    // takes the width that is left, 6400 - 5460 = 940, so more bars would squeeze it.
    const double right = kLeft + 60 + kValues.size() * kBarStep;
    scene.Add(Stroked(LinePath(s.At(kLeft, kBase), s.At(right, kBase)),
                      ScenePen::Geometric(static_cast<float>(s(6)), kInk, PS_JOIN_MITER, PS_ENDCAP_SQUARE)));
    // The legend beside the bars, in a frame.
    const double legendLeft = right + 80;
    // Six entries of 130 and a margin of 60 make the frame 840 high, from 440 to 1280. The last
    // swatch ends at 1230, inside it.
    const RECTL frame = s.Box(legendLeft, kPlotTop, kContentWidth - legendLeft, brushes.size() * 130 + 60);
    scene.Add(Stroked(RectanglePath(frame), ScenePen::Cosmetic(kMuted)));
    for (std::size_t entry = 0; entry < brushes.size(); ++entry) {
        const double y = kPlotTop + 50 + entry * 130;
        scene.Add(Outlined(RectanglePath(s.Box(legendLeft + 40, y, 120, 90)), brushes[entry].brush, outline));
        scene.Add(setter.RunBelow(label, brushes[entry].name, s.At(legendLeft + 200, y + 10)));
    }
}

// The gap below the box is scaled here because the box already holds page units, not nominal ones.
void AddCaption(Scene& scene, const Scale& s, TextSetter& setter, const RECTL& box, const wchar_t* text) {
    scene.Add(
        setter.RunCentred({kNarrow, s(64), kMuted}, text, {(box.left + box.right) / 2, box.bottom + s(30)}));
}

// A photo inside a star, a spiral inside an ellipse and a photo inside a ring over a hatch.
void AddClippedPictures(Scene& scene, const Scale& s, TextSetter& setter) {
    scene.Add(setter.RunBelow({kSans, s(72), kAccent}, L"Pictures under clip paths", s.At(0, 2400)));
    const RECTL photoBox = s.Box(0, 2560, 2200, 1500);
    // The photo is requested at the size of its target box in page units, so a larger page asks
    // for a larger picture.
    const std::size_t photo = scene.AddImage(PhotoImage(Width(photoBox), Height(photoBox)));
    const POINTL starCentre{(photoBox.left + photoBox.right) / 2,
                            (photoBox.top + photoBox.bottom) / 2 + s(40)};
    const ScenePath star = StarPath(starCentre, s(780), s(340), 5);
    scene.AddClipped(ImageCopy{.image = photo, .target = photoBox}, SceneClipPath{star, FillRule::Winding});
    // The same path clips the photo and is stroked afterwards without a clip, so the whole width
    // of the pen follows the cut edge.
    scene.Add(Stroked(star, ScenePen::Geometric(static_cast<float>(s(5)), RGB(0x80, 0x40, 0x00))));
    AddCaption(scene, s, setter, photoBox, L"a photo in a star");

    const RECTL spiralBox = s.Square(2500, 2560, 1500);
    const std::size_t spiral = scene.AddImage(SpiralImage(Width(spiralBox)));
    // The radii are half the width and two fifths of the height, 750 and 600 nominal, so the clip
    // touches the sides of the square and cuts 150 units off its top and bottom.
    const ScenePath ellipse =
        EllipsePath({(spiralBox.left + spiralBox.right) / 2, (spiralBox.top + spiralBox.bottom) / 2},
                    Width(spiralBox) / 2, Height(spiralBox) * 2 / 5);
    scene.AddClipped(ImageCopy{.image = spiral, .target = spiralBox},
                     SceneClipPath{ellipse, FillRule::Alternate});
    AddCaption(scene, s, setter, spiralBox, L"a spiral in an ellipse");

    const RECTL ringBox = s.Box(4300, 2560, 2100, 1500);
    // The hatch fills the whole box and remains visible in the ring's hole and around the ring,
    // where the clip keeps the photo out.
    scene.Add(Filled(RectanglePath(ringBox), SceneBrush::Hatch(HS_FDIAGONAL, RGB(0x90, 0x90, 0xA0))));
    const POINTL ringCentre{(ringBox.left + ringBox.right) / 2, (ringBox.top + ringBox.bottom) / 2};
    // The outer radii of 900 and 680 stay within the box's half sizes of 1050 and 750. The hole is
    // appended to the same path as a second figure, so a single clip path describes the ring.
    ScenePath ring = EllipsePath(ringCentre, s(900), s(680));
    // The hole goes the other way round, so that it stays open by either fill rule.
    for (const auto& command : EllipsePath(ringCentre, s(420), -s(300)).commands)
        ring.commands.push_back(command);
    const std::size_t ringPhoto = scene.AddImage(PhotoImage(Width(ringBox), Height(ringBox)));
    scene.AddClipped(ImageCopy{.image = ringPhoto, .target = ringBox},
                     SceneClipPath{ring, FillRule::Alternate});
    // The text is placed 370 units below the centre, past the hole's lower edge at 300 and before
    // the ring's outer edge at 680, so it falls on the lower part of the band and the ring cuts
    // whatever reaches beyond.
    scene.AddClipped(setter.RunCentred({kSerif, s(190), RGB(0xFF, 0xF0, 0x80)}, L"clipped text",
                                       {ringCentre.x, ringCentre.y + s(370)}),
                     SceneClipPath{ring, FillRule::Alternate});
    AddCaption(scene, s, setter, ringBox, L"a photo and text in a ring");
}

}  // namespace

Scene ChartPage(int width, int height) {
    const Scale s(width, height, kContentWidth, kContentHeight);
    TextSetter setter;
    Scene scene;
    // The three parts share one scene, scale and setter. Their image indexes come from this scene,
    // so they cannot be built in separate scenes and joined without renumbering.
    AddLineChart(scene, s, setter);
    AddBarChart(scene, s, setter);
    AddClippedPictures(scene, s, setter);
    // The rule at 180 separates the page title, set from 0, from the chart headings at 260.
    scene.Add(Stroked(LinePath(s.At(0, 180), s.At(kContentWidth, 180)),
                      ScenePen::Geometric(static_cast<float>(s(8)), kAccent, PS_JOIN_MITER, PS_ENDCAP_FLAT)));
    scene.Add(setter.RunBelow({kSerif, s(130), kAccent}, L"Charts and pictures", s.At(0, 0)));
    // Dividing by 2.0 keeps the centre a floating-point value, and 4400 - 70 = 4330 leaves the
    // page number below the picture captions, which start at 4090.
    scene.Add(
        setter.RunCentred({kSans, s(56), kMuted}, L"page 2", s.At(kContentWidth / 2.0, kContentHeight - 70)));
    return scene;
}

}  // namespace kelm::print
