// Text that names a font, drawn by GDI: the face of the select record's name (converted from the
// ANSI code page, as the job wrote it), or an installed face in its place when no TrueType face
// has that name; unantialiased, each character with its cell's top-left corner at its reference
// point and turned by the escapement.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "decoder/face_renderer.h"

namespace test::decoder {

class GdiFaceRenderer final : public FaceRenderer {
public:
    explicit GdiFaceRenderer(std::wstring fallback = L"Liberation Sans") : fallback_(std::move(fallback)) {}

    std::optional<InkMask> Render(const SelectedFace& face,
                                  std::span<const PlacedCharacter> characters) const override;

private:
    std::wstring fallback_;
};

}  // namespace test::decoder
