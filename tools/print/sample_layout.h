// What the sample document's pages share: lengths scaled to the paper, outlines of shapes, and
// text set in lines as an application sets it, measured with GDI.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "scene.h"

namespace kelm::print {

// The nominal layout is in dots at 600 dpi: margin, gap between items.
inline constexpr int kMargin = 150;
inline constexpr int kGap = 120;

// Lengths of the nominal layout scaled to the page; never below one dot.
class Scale {
public:
    // The scale that fits content of the size into the page within its margins; at most 1.
    Scale(int pageWidth, int pageHeight, int contentWidth, int contentHeight);

    LONG operator()(double length) const;
    LONG X(double x) const { return kMargin + (*this)(x); }
    LONG Y(double y) const { return kMargin + (*this)(y); }
    POINTL At(double x, double y) const { return {X(x), Y(y)}; }
    RECTL Box(double x, double y, double width, double height) const;
    // A box of equal sides in dots, for a square image placed unscaled.
    RECTL Square(double x, double y, double side) const;

private:
    double factor_;
};

int Width(const RECTL& box);
int Height(const RECTL& box);

test::engine::ScenePath RectanglePath(const RECTL& box);
// An ellipse of four Béziers, clockwise on the page; a negative radius goes the other way round.
test::engine::ScenePath EllipsePath(POINTL centre, LONG radiusX, LONG radiusY);
// A star of `points` tips between the outer and the inner radius, a tip upwards.
test::engine::ScenePath StarPath(POINTL centre, LONG outer, LONG inner, int points);
// A line from one point to the other.
test::engine::ScenePath LinePath(POINTL from, POINTL to);

test::engine::PathDrawing Filled(test::engine::ScenePath path, test::engine::SceneBrush brush);
test::engine::PathDrawing Stroked(test::engine::ScenePath path, test::engine::ScenePen pen);
// The fill with the pen's stroke over it.
test::engine::PathDrawing Outlined(test::engine::ScenePath path, test::engine::SceneBrush brush,
                                   test::engine::ScenePen pen);

// A face, its em height in dots and its colour.
struct TextStyle {
    std::wstring face;
    LONG emHeight;
    COLORREF colour = RGB(0, 0, 0);
};

inline const std::wstring kSans = L"Liberation Sans";
inline const std::wstring kSerif = L"Liberation Serif";
inline const std::wstring kMono = L"Liberation Mono";
inline const std::wstring kNarrow = L"Liberation Sans Narrow";

// Measures strings in their faces as GDI draws them for the page, and lays out lines.
class TextSetter {
public:
    TextSetter();
    ~TextSetter();
    TextSetter(const TextSetter&) = delete;
    TextSetter& operator=(const TextSetter&) = delete;

    // The advance of the string in the style, in dots.
    LONG Width(const TextStyle& style, std::wstring_view text);
    // The distance from the top of a line to its baseline.
    LONG Ascent(const TextStyle& style);

    // A run of the string with its baseline origin.
    static test::engine::TextRun Run(const TextStyle& style, std::wstring text, POINTL origin);
    // A run whose top edge, not its baseline, lies at the point's y.
    test::engine::TextRun RunBelow(const TextStyle& style, std::wstring text, POINTL topLeft);
    // A run ending at the point's x (its top at the point's y).
    test::engine::TextRun RunBefore(const TextStyle& style, std::wstring text, POINTL topRight);
    // A run centred on the point's x (its top at the point's y).
    test::engine::TextRun RunCentred(const TextStyle& style, std::wstring text, POINTL topCentre);

    // The text broken into lines at spaces within the width, each a run, the first line's top at
    // `top`; lines are `leading` times the em height apart. Gives the top below the last line.
    LONG Paragraph(test::engine::Scene& scene, const TextStyle& style, std::wstring_view text, LONG left,
                   LONG top, LONG width, double leading = 1.3);

private:
    HFONT FontOf(const TextStyle& style);

    HDC dc_;
    std::map<std::pair<std::wstring, LONG>, HFONT> fonts_;
};

}  // namespace kelm::print
