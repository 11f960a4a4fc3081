/*
 * Replays font and glyph records onto a raster, keeping the selected font and the downloaded
 * glyphs between calls. A font selection decides the key under which later bitmaps are stored and
 * found, so records must arrive in page order. Bitmap records are expanded, painted and possibly
 * cached, runs paint from the cache, and cells and strings are turned into placed characters for
 * the face renderer. Handlers return false when a record is left to the caller as not replayed,
 * and true when it was dealt with, even if that only meant listing a fault.
 */
#include "decoder/glyph_replay.h"

#include <cmath>
#include <numbers>
#include <string>

#include "decoder/display_list_records.h"
#include "decoder/glyph_decompression.h"
#include "decoder/path_replay.h"
#include "decoder/record_check.h"

namespace test::decoder {
namespace {

constexpr std::size_t kBitmapRectangle = 8;
constexpr std::size_t kBitmapDataAt = 32;
constexpr std::size_t kBitmapWidth = 44;
constexpr std::size_t kBitmapHeight = 48;
constexpr std::size_t kBitmapCount = 52;
constexpr std::size_t kBitmapCharacter = 60;
constexpr std::size_t kBitmapKind = 62;

constexpr std::size_t kDownloadCount = 8;
constexpr std::size_t kDownloadWidth = 12;
constexpr std::size_t kDownloadHeight = 16;
constexpr std::size_t kDownloadCharacter = 24;
constexpr std::size_t kDownloadKind = 26;

constexpr std::size_t kTextPoint = 24;
constexpr std::size_t kTextCount = 32;

constexpr std::size_t kCellCharacter = 32;
constexpr std::uint8_t kCellOnly = 0;
constexpr std::int64_t kFixOne = 16;  // 28.4

constexpr std::uint8_t kGlyphKindMask = 0x0C;  // glyph indexes 0x04 or characters 0x08
constexpr std::uint8_t kRawRows = 0;
constexpr std::uint8_t kCompressed = 2;
// A glyph larger than this is taken for a fault rather than expanded.
constexpr std::uint64_t kMaxGlyphBytes = 64u << 20;

std::string CharacterName(std::uint16_t character) { return "glyph " + Hex(character); }

}  // namespace

// What one `Replay` call works on, passed to its handlers. It holds references to the caller's
// objects, so it must not outlive that call.
struct GlyphReplay::Context {
    const ReplayState& state;
    Raster& raster;
    std::vector<DecodeError>& errors;
    std::size_t streamOffset;

    // The result is true so that a handler can return it directly: a record with a listed fault
    // counts as handled and is not reported a second time as not replayed.
    bool Fail(const std::string& message) {
        errors.push_back({streamOffset, message});
        return true;
    }

    void Paint(const GlyphBitmap& glyph, std::int64_t left, std::int64_t top) {
        const std::size_t rowBytes = (static_cast<std::size_t>(glyph.width) + 7) / 8;
        const Box box{left, top, left + glyph.width, top + glyph.height};
        // The loops cover only the part of the box within page and clip, while `left` and `top`
        // stay those of the whole glyph. A glyph at left -3 thus starts at x 0 with column 3, and
        // no index goes negative.
        const Box reach = state.Reach(box, raster);
        for (std::int64_t y = reach.top; y < reach.bottom; ++y) {
            const std::uint8_t* row = glyph.rows.data() + static_cast<std::size_t>(y - top) * rowBytes;
            for (std::int64_t x = reach.left; x < reach.right; ++x) {
                const auto column = static_cast<std::size_t>(x - left);
                // Bits run from the high end of each byte: column 10 is in byte 1, shifted down by
                // 5.
                if ((row[column / 8] >> (7 - column % 8) & 1) != 0)
                    PaintInk(x, y);
            }
        }
    }

    void Paint(const InkMask& mask) {
        const Box box{mask.left, mask.top, mask.left + mask.width, mask.top + mask.height};
        const Box reach = state.Reach(box, raster);
        for (std::int64_t y = reach.top; y < reach.bottom; ++y) {
            for (std::int64_t x = reach.left; x < reach.right; ++x) {
                if (mask.Ink(static_cast<std::uint32_t>(x - mask.left),
                             static_cast<std::uint32_t>(y - mask.top)))
                    PaintInk(x, y);
            }
        }
    }

    // Ink takes the brush pixel's colour as its source and is painted as a fill, so a patterned
    // brush shows through text and its transparent background pixels can be skipped.
    void PaintInk(std::int64_t x, std::int64_t y) {
        const BrushPixel brush = state.BrushAt(x, y);
        state.Paint(raster, x, y, brush, brush.colour, true);
    }

    // The rows of a glyph's data of `kind`; none, with the fault listed, when they cannot be had.
    std::optional<GlyphBitmap> ReadBitmap(Bytes data, std::uint8_t kind, std::uint32_t width,
                                          std::uint32_t height, std::uint16_t character) {
        const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) + 7) / 8;
        // Worked out in 64 bits, where two 32-bit dimensions cannot overflow, so the limit below
        // is tested against the true size before any memory is taken. A width of 10 and height of
        // 4 need 2 * 4 = 8 bytes.
        const std::uint64_t size = rowBytes * height;
        if (size > kMaxGlyphBytes) {
            Fail(CharacterName(character) + " of " + std::to_string(size) + " bytes is too large to paint");
            return std::nullopt;
        }
        GlyphBitmap glyph{width, height, {}};
        // Raw data must match the size exactly, because painting indexes the rows without further
        // checks. Raw data of another length ends in the last branch together with unknown kinds.
        if (kind == kRawRows && data.size() == size) {
            glyph.rows.assign(data.begin(), data.end());
        } else if (kind == kCompressed) {
            auto rows = DecompressGlyphBits(data, height, static_cast<std::uint32_t>(rowBytes));
            if (!rows) {
                Fail(CharacterName(character) + ": its compressed data does not fit its bitmap");
                return std::nullopt;
            }
            glyph.rows = std::move(*rows);
        } else {
            Fail(CharacterName(character) + ": data of kind " + std::to_string(kind) + " and " +
                 std::to_string(data.size()) + " bytes cannot be painted");
            return std::nullopt;
        }
        return glyph;
    }
};

// Dispatches on the first byte, so the record must not be empty. The handlers check the remaining
// length themselves.
bool GlyphReplay::Replay(const ReplayState& state, Bytes record, std::size_t streamOffset, Raster& raster,
                         std::vector<DecodeError>& errors) {
    Context context{state, raster, errors, streamOffset};
    switch (record[0]) {
        case Opcode::FontSelect:
        case Opcode::DeviceFontSelect:
            return SelectFont(record);
        case Opcode::CachedGlyphBitmap:
        case Opcode::GlyphBitmap:
            return Bitmap(context, record);
        case Opcode::GlyphDownload:
            return Download(context, record);
        case Opcode::GlyphRun:
            return Run(context, record);
        case Opcode::GlyphCell:
            return Cell(context, record);
        case Opcode::GlyphString:
            return String(context, record);
        default:
            return false;
    }
}

bool GlyphReplay::SelectFont(Bytes record) {
    const bool device = record[0] == Opcode::DeviceFontSelect;
    const std::size_t faceAt = device ? kDeviceFontFace : kFontFace;
    // Tested before any member changes, so a record too short to hold a face name leaves the
    // earlier selection in force.
    if (record.size() <= faceAt)
        return false;
    // The whole record identifies the font: a repeat finds its old index and with it the glyphs
    // cached under that index, while a difference in any byte makes a new font.
    const std::vector<std::uint8_t> bytes(record.begin(), record.end());
    std::size_t index = 0;
    while (index < fonts_.size() && fonts_[index] != bytes)
        ++index;
    if (index == fonts_.size())
        fonts_.push_back(bytes);
    font_ = index;
    SelectedFace face;
    std::size_t end = faceAt;
    // The name ends at the first zero byte or, without one, at the end of the record.
    while (end < record.size() && record[end] != 0)
        ++end;
    face.name.assign(record.begin() + faceAt, record.begin() + end);
    // The two select records hold these bytes one place apart: 1 and 2 for a device font, 2 and 3
    // otherwise.
    face.characterSet = record[device ? 1 : 2];
    face.pitchAndFamily = record[device ? 2 : 3];
    const std::uint16_t flags = U16(record, 4);
    face.italic = (flags & kFontItalic) != 0;
    face.bold = (flags & kFontBold) != 0;
    face.vertical = (flags & kFontVertical) != 0;
    face.weight = U16(record, 6);
    face.escapement = U16(record, 8);
    face.emWidth = U16(record, 10);
    face.emHeight = U16(record, 12);
    face_ = std::move(face);
    return true;
}

// Only the kind bits of the flags enter the key, so 0x05 and 0x04 find the same glyph. Before a
// font is selected `font_` is empty, which is a key value of its own: glyphs stored then are not
// found after a selection.
GlyphReplay::CacheKey GlyphReplay::Key(std::uint8_t flags, std::uint16_t character) const {
    return {font_, character, static_cast<std::uint8_t>(flags & kGlyphKindMask)};
}

bool GlyphReplay::Bitmap(Context& context, Bytes record) {
    if (record.size() < kGlyphBitmapHeader)
        return false;
    const Box box = Box::Read(record, kBitmapRectangle);
    const std::uint32_t width = U32(record, kBitmapWidth), height = U32(record, kBitmapHeight);
    const std::uint16_t character = U16(record, kBitmapCharacter);
    const CacheKey key = Key(record[2], character);
    // A zero here means that the record brings no data and refers to a glyph already in the cache.
    if (U32(record, kBitmapDataAt) == 0) {
        if (record[0] != Opcode::CachedGlyphBitmap)
            return context.Fail(CharacterName(character) + ": a bitmap that is not cached carries no data");
        const auto found = cache_.find(key);
        if (found == cache_.end())
            return context.Fail(CharacterName(character) + " is cited, but the page never downloaded it");
        // The cached rows are laid out for their own width, so a citation at another size is
        // listed as a fault and nothing is painted.
        if (found->second.width != width || found->second.height != height)
            return context.Fail(CharacterName(character) + " is cited at " + std::to_string(width) + " x " +
                                std::to_string(height) + ", but was downloaded at " +
                                std::to_string(found->second.width) + " x " +
                                std::to_string(found->second.height));
        context.Paint(found->second, box.left, box.top);
        return true;
    }
    const std::uint32_t count = U32(record, kBitmapCount);
    // The header length was checked above, so this subtraction cannot wrap. The check has to come
    // before `subspan`, which requires the range to lie within the record.
    if (count > record.size() - kGlyphBitmapHeader)
        return false;
    auto glyph = context.ReadBitmap(record.subspan(kGlyphBitmapHeader, count), record[kBitmapKind], width,
                                    height, character);
    // `ReadBitmap` has already listed the fault, and a glyph cached earlier under this key stays
    // as it was.
    if (!glyph)
        return true;
    // Painting comes before caching because the move below takes the rows out of `glyph`.
    context.Paint(*glyph, box.left, box.top);
    if (record[0] == Opcode::CachedGlyphBitmap)
        cache_[key] = std::move(*glyph);
    return true;
}

bool GlyphReplay::Download(Context& context, Bytes record) {
    if (record.size() < kGlyphDownloadHeader)
        return false;
    const std::uint32_t count = U32(record, kDownloadCount);
    if (count > record.size() - kGlyphDownloadHeader)
        return false;
    const std::uint16_t character = U16(record, kDownloadCharacter);
    auto glyph = context.ReadBitmap(record.subspan(kGlyphDownloadHeader, count), record[kDownloadKind],
                                    U32(record, kDownloadWidth), U32(record, kDownloadHeight), character);
    // A download paints nothing. If its data cannot be read, the cache is left unchanged.
    if (glyph)
        cache_[Key(record[2], character)] = std::move(*glyph);
    return true;
}

bool GlyphReplay::Run(Context& context, Bytes record) {
    if (record.size() < kGlyphRunHeader)
        return false;
    const std::size_t count = U16(record, kTextCount);
    // Dividing the space that remains gives the number of whole entries it can hold, so every
    // entry read below lies within the record.
    if (count > (record.size() - kGlyphRunHeader) / kGlyphRunEntry)
        return false;
    std::int64_t x = S32(record, kTextPoint), y = S32(record, kTextPoint + 4);
    for (std::size_t index = 0; index < count; ++index) {
        const std::size_t at = kGlyphRunHeader + index * kGlyphRunEntry;
        // Each entry holds a step from the previous position, not a place on the page: from x 100,
        // steps of 0, 12 and 12 paint at 100, 112 and 124. The step is taken before the lookup, so
        // a missing glyph does not shift those after it.
        x += S16(record, at);
        y += S16(record, at + 2);
        const std::uint16_t character = U16(record, at + 4);
        const auto found = cache_.find(Key(record[2], character));
        if (found == cache_.end()) {
            context.Fail("entry " + std::to_string(index) + " of the run cites " + CharacterName(character) +
                         ", which the page never downloaded");
            continue;
        }
        context.Paint(found->second, x, y);
    }
    return true;
}

// Shared end of `Cell` and `String`. The renderer is tested first, so without one the record is
// reported as not replayed even when no font is selected either. A renderer that yields no mask
// has the same result.
bool GlyphReplay::DrawNamed(Context& context, const std::vector<PlacedCharacter>& characters) {
    if (faces_ == nullptr)
        return false;
    if (!face_) {
        context.Fail("characters name no font: none is selected");
        return true;
    }
    const auto mask = faces_->Render(*face_, characters);
    if (!mask)
        return false;
    context.Paint(*mask);
    return true;
}

bool GlyphReplay::Cell(Context& context, Bytes record) {
    if (record.size() < kGlyphCellLength)
        return false;
    // Any other kind is handed to `Outline`, which checks the length again, as its subpaths start
    // at an offset of their own.
    if (record[2] != kCellOnly)
        return Outline(context, record);
    const std::vector<PlacedCharacter> characters{{static_cast<char16_t>(U16(record, kCellCharacter)),
                                                   S32(record, kTextPoint), S32(record, kTextPoint + 4)}};
    return DrawNamed(context, characters);
}

bool GlyphReplay::Outline(Context& context, Bytes record) {
    if (record.size() < kOutlineSubpathsAt)
        return false;
    const auto path = ReadPathBody(record.subspan(kOutlineSubpathsAt));
    if (!path)
        return false;
    const Box cell = Box::Read(record, kBitmapRectangle);
    const Box page{0, 0, context.raster.width, context.raster.height};
    // The cell's corner is given in whole pixels and scaled by 16 to the path's units, so a left
    // of 10 becomes 160. The fill is bounded by the page here; the state passed along governs how
    // the coverage is painted.
    PaintCoverage(context.state,
                  FillPathBody(*path, FillRule::Winding, page, {cell.left * kFixOne, cell.top * kFixOne},
                               PixelRule::GlyphSquares),
                  context.raster);
    return true;
}

bool GlyphReplay::String(Context& context, Bytes record) {
    if (record.size() < kGlyphStringHeader)
        return false;
    const std::size_t count = U16(record, kTextCount);
    const std::size_t advances = record[2] == kAdvanceEach ? count : 1;
    // The advances stand before the characters, two bytes each. With three characters and an
    // advance for each, the characters start 6 bytes after the header; with a single shared
    // advance, 2 bytes after it.
    if (kGlyphStringHeader + 2 * (advances + count) > record.size())
        return false;
    double dx = 1, dy = 0;
    // Vertical writing takes precedence, so an escapement is ignored for a vertical face.
    if (face_ && face_->vertical) {
        dx = 0;
        dy = 1;
    } else if (face_ && face_->escapement != 0) {
        const double angle = face_->escapement * std::numbers::pi / 180;
        dx = std::cos(angle);
        // Page y grows downwards, hence the minus sign: an escapement of 90 degrees gives a
        // direction of about (0, -1), up the page.
        dy = -std::sin(angle);
    }
    const std::int64_t x = S32(record, kTextPoint), y = S32(record, kTextPoint + 4);
    std::vector<PlacedCharacter> characters;
    // One advance for all is written with the string's left as its point; a negative one runs the
    // string leftwards from its right end.
    const std::int16_t each = S16(record, kGlyphStringHeader);
    // For four characters and a shared advance of -10, `along` starts at 30 and the characters
    // stand at 30, 20, 10 and 0. A negative advance in a list of several does not move the start.
    double along = advances == 1 && each < 0 && count > 1 ? -static_cast<double>(each) * (count - 1) : 0;
    for (std::size_t index = 0; index < count; ++index) {
        const auto character =
            static_cast<char16_t>(U16(record, kGlyphStringHeader + 2 * (advances + index)));
        // The distance is summed unrounded and each position is rounded from the total, so
        // rounding errors on a slanted baseline do not add up along the string.
        characters.push_back({character, x + std::llround(along * dx), y + std::llround(along * dy)});
        along += S16(record, kGlyphStringHeader + 2 * (advances == 1 ? 0 : index));
    }
    return DrawNamed(context, characters);
}

}  // namespace test::decoder
