// Text that names a font, drawn by GDI: the face of the select record's name (converted from the
// code page the job wrote it in, the ANSI code page unless told otherwise), or an installed face
// in its place when no TrueType face has that name; unantialiased, each character with its cell's
// top-left corner at its reference point and turned by the escapement. The baseline origin stands
// the face's ascent below the point against the escapement, by the integer rule with which the
// driver finds the point (the ascent times the 14-bit sine and cosine, shifted right), so that a
// pixel lost in finding it is found again.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "decoder/face_renderer.h"

namespace test::decoder {

class GdiFaceRenderer final : public FaceRenderer {
public:
    // `codePage`: the engine's ANSI code page of the print; 0 the system's.
    explicit GdiFaceRenderer(unsigned codePage = 0, std::wstring fallback = L"Liberation Sans")
        : codePage_(codePage), fallback_(std::move(fallback)) {}

    std::optional<InkMask> Render(const SelectedFace& face,
                                  std::span<const PlacedCharacter> characters) const override;

private:
    unsigned codePage_;
    std::wstring fallback_;
};

}  // namespace test::decoder
