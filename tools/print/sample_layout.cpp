/*
 * Turns nominal layout units into printer dots, builds paths and makes text runs placed by
 * measured widths and heights. A Scale is fixed from the page size first, and the positions and
 * lengths it yields feed the path and text helpers. The text functions share one memory DC and a
 * cache of fonts, both owned by the TextSetter; they measure there and place each run by its
 * baseline. Apart from Paragraph, which adds its lines to a scene itself, the helpers return
 * values for the caller to add.
 */
#include "sample_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelm::print {
namespace {

using test::engine::PathDrawing;
using test::engine::SceneBrush;
using test::engine::ScenePath;
using test::engine::ScenePen;
using test::engine::TextRun;

constexpr double kSmallestScale = 0.05;
constexpr double kQuarterArc = 0.5523;  // the control distance of a quarter circle, in radii

}  // namespace

// The smaller ratio wins, so the content fits both ways without distortion. A page narrower than
// its two margins gives a negative ratio; the lower bound then applies, and the layout runs past
// the area instead of vanishing.
Scale::Scale(int pageWidth, int pageHeight, int contentWidth, int contentHeight) {
    const double across = static_cast<double>(pageWidth - 2 * kMargin) / contentWidth;
    const double down = static_cast<double>(pageHeight - 2 * kMargin) / contentHeight;
    factor_ = std::clamp(std::min(across, down), kSmallestScale, 1.0);
}

// A positive length never rounds away: at a factor of 0.05, 6 units make 0.3 dots and come back as
// 1. Zero and negative lengths are simply rounded.
LONG Scale::operator()(double length) const {
    const auto scaled = static_cast<LONG>(std::lround(length * factor_));
    return length > 0 ? std::max<LONG>(1, scaled) : scaled;
}

// Each edge is converted from its own nominal position, so boxes that touch in units also touch in
// dots.
RECTL Scale::Box(double x, double y, double width, double height) const {
    return {X(x), Y(y), X(x + width), Y(y + height)};
}

// Scales the side once and uses it both ways, so rounding cannot make the sides differ.
RECTL Scale::Square(double x, double y, double side) const {
    const LONG length = (*this)(side);
    return {X(x), Y(y), X(x) + length, Y(y) + length};
}

int Width(const RECTL& box) { return box.right - box.left; }
int Height(const RECTL& box) { return box.bottom - box.top; }

ScenePath RectanglePath(const RECTL& box) {
    ScenePath path;
    return path.Polygon(
        {{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}});
}

// Four cubic curves, starting at the rightmost point and passing the bottom first, as y grows
// downwards. A radius of 100 puts the control points 55 dots from the axis.
ScenePath EllipsePath(POINTL centre, LONG radiusX, LONG radiusY) {
    const LONG x = centre.x;
    const LONG y = centre.y;
    const auto kx = static_cast<LONG>(std::lround(radiusX * kQuarterArc));
    const auto ky = static_cast<LONG>(std::lround(radiusY * kQuarterArc));
    ScenePath path;
    path.MoveTo(x + radiusX, y);
    path.BezierTo({x + radiusX, y + ky}, {x + kx, y + radiusY}, {x, y + radiusY});
    path.BezierTo({x - kx, y + radiusY}, {x - radiusX, y + ky}, {x - radiusX, y});
    path.BezierTo({x - radiusX, y - ky}, {x - kx, y - radiusY}, {x, y - radiusY});
    path.BezierTo({x + kx, y - radiusY}, {x + radiusX, y - ky}, {x + radiusX, y});
    return path.Close();
}

// Corners alternate between the two radii, beginning with an outer one straight up. Five points
// make ten corners, 36 degrees apart.
ScenePath StarPath(POINTL centre, LONG outer, LONG inner, int points) {
    ScenePath path;
    for (int i = 0; i < 2 * points; ++i) {
        const double angle = i * std::numbers::pi / points;
        const LONG radius = i % 2 == 0 ? outer : inner;
        const LONG x = centre.x + std::lround(radius * std::sin(angle));
        const LONG y = centre.y - std::lround(radius * std::cos(angle));
        if (i == 0)
            path.MoveTo(x, y);
        else
            path.LineTo(x, y);
    }
    return path.Close();
}

ScenePath LinePath(POINTL from, POINTL to) {
    ScenePath path;
    path.MoveTo(from.x, from.y).LineTo(to.x, to.y);
    return path;
}

PathDrawing Filled(ScenePath path, SceneBrush brush) {
    PathDrawing drawing;
    drawing.path = std::move(path);
    drawing.fill = brush;
    return drawing;
}

PathDrawing Stroked(ScenePath path, ScenePen pen) {
    PathDrawing drawing;
    drawing.path = std::move(path);
    drawing.pen = std::move(pen);
    return drawing;
}

// The brush and the pen sit in one drawing, so the path is stored once for both.
PathDrawing Outlined(ScenePath path, SceneBrush brush, ScenePen pen) {
    PathDrawing drawing = Filled(std::move(path), brush);
    drawing.pen = std::move(pen);
    return drawing;
}

TextSetter::TextSetter() : dc_(CreateCompatibleDC(nullptr)) {}

// The DC goes first because the last font used is still selected into it, and GDI does not delete
// a selected font.
TextSetter::~TextSetter() {
    if (dc_ != nullptr)
        DeleteDC(dc_);
    for (const auto& [key, font] : fonts_)
        DeleteObject(font);
}

// The face as the engine realises it for the page: its em height in dots, no antialiasing.
HFONT TextSetter::FontOf(const TextStyle& style) {
    // Colour is left out of the key because it does not change the metrics; styles that differ
    // only in colour share a font.
    const auto key = std::pair{style.face, style.emHeight};
    if (const auto found = fonts_.find(key); found != fonts_.end())
        return found->second;
    LOGFONTW logFont{};
    // A negative height asks for the em height; a positive one would mean the cell height, leading
    // included.
    logFont.lfHeight = -style.emHeight;
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfQuality = NONANTIALIASED_QUALITY;
    // Copies at most 31 characters; the zeroed structure supplies the terminator.
    style.face.copy(logFont.lfFaceName, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&logFont);
    fonts_.emplace(key, font);
    return font;
}

LONG TextSetter::Width(const TextStyle& style, std::wstring_view text) {
    SIZE size{};
    if (dc_ == nullptr || text.empty())
        return 0;
    SelectObject(dc_, FontOf(style));
    GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

LONG TextSetter::Ascent(const TextStyle& style) {
    TEXTMETRICW metrics{};
    // Without a DC the em height stands in for the ascent, so text still lands below its top.
    if (dc_ == nullptr)
        return style.emHeight;
    SelectObject(dc_, FontOf(style));
    GetTextMetricsW(dc_, &metrics);
    return metrics.tmAscent;
}

TextRun TextSetter::Run(const TextStyle& style, std::wstring text, POINTL origin) {
    TextRun run;
    run.text = std::move(text);
    run.origin = origin;
    run.face = style.face;
    run.emHeight = style.emHeight;
    run.colour = style.colour;
    return run;
}

// A run's origin lies on the baseline, so the ascent is added: top 200 with an ascent of 118 gives
// 318.
TextRun TextSetter::RunBelow(const TextStyle& style, std::wstring text, POINTL topLeft) {
    return Run(style, std::move(text), {topLeft.x, topLeft.y + Ascent(style)});
}

TextRun TextSetter::RunBefore(const TextStyle& style, std::wstring text, POINTL topRight) {
    // Measured before the text is moved into the run, after which the string may be empty.
    const LONG width = Width(style, text);
    return RunBelow(style, std::move(text), {topRight.x - width, topRight.y});
}

TextRun TextSetter::RunCentred(const TextStyle& style, std::wstring text, POINTL topCentre) {
    const LONG width = Width(style, text);
    return RunBelow(style, std::move(text), {topCentre.x - width / 2, topCentre.y});
}

// Fills lines greedily, word by word, and returns the top of the line after the last, where the
// caller can go on. Empty text returns top unchanged.
LONG TextSetter::Paragraph(test::engine::Scene& scene, const TextStyle& style, std::wstring_view text,
                           LONG left, LONG top, LONG width, double leading) {
    const auto lineHeight = static_cast<LONG>(std::lround(style.emHeight * leading));
    std::wstring line;
    const auto flush = [&] {
        if (line.empty())
            return;
        scene.Add(RunBelow(style, line, {left, top}));
        top += lineHeight;
        line.clear();
    };
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(L' ', start);
        if (end == std::wstring_view::npos)
            end = text.size();
        const std::wstring_view word = text.substr(start, end - start);
        std::wstring longer = line.empty() ? std::wstring(word) : line + L' ' + std::wstring(word);
        // A word wider than the column still gets a line of its own, since an empty line is never
        // broken.
        if (!line.empty() && Width(style, longer) > width) {
            flush();
            longer = word;
        }
        line = std::move(longer);
        start = end + 1;
    }
    // The loop flushes only when a word does not fit, so the last line is still waiting here.
    flush();
    return top;
}

}  // namespace kelm::print
