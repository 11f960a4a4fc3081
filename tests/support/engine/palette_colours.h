// Colours as values of an engine palette, the way GDI turns a colour into a pixel value of the
// device: the nearest entry of an indexed palette as GDI itself picks it, the colour's bytes
// for the direct palettes.
#pragma once

#include <windows.h>

#include <span>
#include <vector>

#include "engine_surfaces.h"

namespace kelm::test::engine {

// For each colour, the index GDI chooses when it draws the colour into an indexed bitmap whose
// colour table is the palette (of at most 256 entries).
std::vector<ULONG> NearestIndexes(std::span<const RGBQUAD> palette, std::span<const RGBQUAD> colours);

// The colours as values of the palette.
std::vector<ULONG> PaletteValues(const EnginePalette& palette, std::span<const RGBQUAD> colours);

RGBQUAD QuadOf(COLORREF colour);

}  // namespace kelm::test::engine
