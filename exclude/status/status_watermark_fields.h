// The fields of a watermark record: which of them a kind uses, their checks before a set, and
// their fill from the stamp items on a get.
#pragma once

#include <cstdint>
#include <optional>

#include "api/api_context.h"
#include "kelmapi.h"

namespace kelm {

// Bit 0 of the record's tile rotation; the item keeps a rotated tile as 2.
inline constexpr std::uint32_t kTileRotationBit = 0x1;
inline constexpr std::uint32_t kTileRotated = 2;

// What a watermark of a kind carries: text and pattern with text carry the text fields (font,
// colour, density, size, angle); text, image and pattern with text are placed on the page.
struct WatermarkShape {
    bool patternText = false;  // a pattern watermark with a text
    bool textual = false;
    bool placed = false;
};
WatermarkShape ShapeOf(const KELM_WATERMARK_STATUS& record);
WatermarkShape ShapeOf(std::uint32_t kind, bool hasText);

// The fields that only some printers offer, for a record of a version and kind.
struct WatermarkOffer {
    bool twoPlane = false;  // two-plane print for this kind
    bool order = false;     // the print order
};
// Nothing, with last error 100, when the two-plane kinds could not be had.
std::optional<WatermarkOffer> AskWatermarkOffer(ApiContext& api, std::uint32_t kind, std::uint32_t version);

// The checks of a set before anything is written; a text watermark whose colour gives way to
// two-plane print gets colour 0 in the caller's record. Refusals by font and file store their
// last error (8, 10).
bool CheckWatermark(ApiContext& api, KELM_WATERMARK_STATUS& record, std::uint32_t version,
                    const WatermarkOffer& offer);

// Fills the record of `version` from the stamp items: every field within the version's size is
// written, 0 or empty where the kind does not use it. False for a pattern watermark asked in
// version 1, which cannot hold it.
bool FillWatermark(ApiContext& api, KELM_WATERMARK_STATUS& record, std::uint32_t version);

// Whether the watermark identifier (256, or stored stamp n as n + 1) is one the printer offers;
// nothing when the list could not be had.
std::optional<bool> IsWatermarkIdOffered(ApiContext& api, std::uint32_t id);

}  // namespace kelm
