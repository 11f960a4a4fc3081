// Replaying the font and glyph records of a page, from records written by hand.
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "decoder/face_renderer.h"
#include "decoder/page_replay.h"
#include "decoder/path_replay.h"
#include "decoder/stream_decoder.h"
#include "decoder_checks.h"
#include "record_bytes.h"

namespace test::decoder {
namespace {

using namespace bytes;

constexpr Rgb kRed{0xFF, 0, 0};
constexpr std::uint32_t kPageWidth = 16;
constexpr std::uint32_t kPageHeight = 8;
// Characters and glyph indexes are separate sets of glyphs, so a run must cite a glyph under the
// same flag as its download. `kFound` marks a bitmap record that only refers to a glyph cached
// earlier.
constexpr std::uint8_t kCharacters = 0x08;
constexpr std::uint8_t kIndexes = 0x04;
constexpr std::uint8_t kFound = 0x40;
constexpr std::uint8_t kRaw = 0, kCompressed = 2;
constexpr std::uint16_t kNotGlyphCodes = 0x2000;
constexpr std::uint16_t kVertical = 0x0080;

// Glyph 'a', 3 × 2: ink at (0, 0), (2, 0) and (1, 1).
const ByteVector kGlyphA{0xA0, 0x40};
// Glyph 'b', 2 × 2 in compressed form: a repeat of three 0xC0 bytes after one zero byte, i.e. the
// rows 00, C0 and the rest of a 2 × 4 bitmap.
const ByteVector kGlyphBCompressed{0x89, 0xC0};

// A font selection. The name starts after 24 fixed bytes, and the length leaves room for at least
// one zero after it before rounding up to four: "Face" gives 24 + 4 + 1, rounded to 32.
ByteVector Select(std::string_view face, std::uint16_t flags = kNotGlyphCodes, std::uint16_t escapement = 0,
                  std::uint16_t em = 20) {
    const auto length = static_cast<std::uint32_t>((24 + (face.size() + 1) / 2 * 2 + 1 + 3) / 4 * 4);
    ByteVector record = Builder()
                            .U8s({0x50, 0, 0, 0x22})
                            .U16s({flags, 400, escapement, em, em, length})
                            .U32(0)
                            .U16s({0, 0x20})
                            .Text(face)
                            .bytes;
    // The added zeros both end the name and pad the record to the length it states.
    record.resize(length, 0);
    return record;
}

// A glyph bitmap with its position, in 64 fixed bytes and then the data: opcode 0x53 caches the
// glyph, 0x57 only paints it. Without data the data offset is 0, which suits a reference made with
// `kFound`. The stated length is padded but the count is not: `kGlyphA` has count 2 in a record of
// 68 bytes.
ByteVector Bitmap(std::uint8_t opcode, std::uint8_t flags, std::int32_t left, std::int32_t top,
                  std::uint32_t width, std::uint32_t height, std::uint16_t character,
                  const ByteVector& data = {}, std::uint8_t kind = kRaw) {
    const auto count = static_cast<std::uint32_t>(data.size());
    return Builder()
        .U8s({opcode, 0, flags, 0})
        .U32(static_cast<std::uint32_t>(64 + (count + 3) / 4 * 4))
        .Box(left, top, left + static_cast<std::int32_t>(width), top + static_cast<std::int32_t>(height))
        .S32s({left, top})
        .U32(data.empty() ? 0 : 64)
        .S32s({left, top})
        .U32s({width, height, count, 0})
        .U16(character)
        .U8s({kind, 0})
        .Raw(data)
        .Pad()
        .bytes;
}

// A glyph to be cached: 28 fixed bytes, then the padded data. It has no position and paints
// nothing until a run cites it.
ByteVector Download(std::uint8_t flags, std::uint16_t character, std::uint32_t width, std::uint32_t height,
                    const ByteVector& data, std::uint8_t kind = kRaw) {
    return Builder()
        .U8s({0x54, 0, flags, 0})
        .U32(static_cast<std::uint32_t>(28 + (data.size() + 3) / 4 * 4))
        .U32s({static_cast<std::uint32_t>(data.size()), width, height, 0})
        .U16(character)
        .U8s({kind, 0})
        .Raw(data)
        .Pad()
        .bytes;
}

// The offset is from the glyph before, or from the run's own point for the first entry.
struct RunEntry {
    std::int16_t dx, dy;
    std::uint16_t character;
};

// Entries of 6 bytes follow 36 fixed ones and are padded to four: three entries take 18 bytes,
// rounded to 20, in a record of 56. The box is the whole page, so it doesn't restrict where the
// glyphs may lie.
ByteVector Run(std::uint8_t flags, std::int32_t x, std::int32_t y, std::initializer_list<RunEntry> entries) {
    Builder record;
    record.U8s({0x55, 0, flags, 0})
        .U32(static_cast<std::uint32_t>(36 + (6 * entries.size() + 3) / 4 * 4))
        .Box(0, 0, kPageWidth, kPageHeight)
        .S32s({x, y})
        .U16s({static_cast<std::uint32_t>(entries.size()), 0});
    for (const RunEntry& entry : entries)
        record.U16(static_cast<std::uint16_t>(entry.dx))
            .U16(static_cast<std::uint16_t>(entry.dy))
            .U16(entry.character);
    return record.Pad().bytes;
}

// The advances stand before the characters. The flag 0x80 says that there is one for each
// character; otherwise a single advance serves the whole text, so `advances` must hold either one
// value or as many as `text`. Three characters with one advance end at 36 + 2 × 4 = 44.
ByteVector GlyphString(std::int32_t x, std::int32_t y, std::vector<std::int16_t> advances,
                       std::u16string text) {
    Builder record;
    const std::size_t end = 36 + 2 * (advances.size() + text.size());
    record.U8s({0x52, 0, advances.size() == text.size() ? 0x80u : 0u, 0})
        .U32(static_cast<std::uint32_t>((end + 3) / 4 * 4))
        .Box(0, 0, kPageWidth, kPageHeight)
        .S32s({x, y})
        .U16s({static_cast<std::uint32_t>(text.size()), 0});
    for (const std::int16_t advance : advances)
        record.U16(static_cast<std::uint16_t>(advance));
    for (const char16_t character : text)
        record.U16(character);
    return record.Pad().bytes;
}

// One character in a cell of 20 × 20 pixels, without an outline: the 36 bytes are the fixed part
// alone, so the selected font has to supply the shape.
ByteVector Cell(std::int32_t x, std::int32_t y, char16_t character) {
    return Builder()
        .U8s({0x51, 0, 0, 0})
        .U32(36)
        .Box(x, y, x + 20, y + 20)
        .S32s({x, y})
        .U16s({character, 0})
        .bytes;
}

struct Replayed {
    DecodedJob job;
    Raster raster;
};

// Puts the records between a page begin and a page end, decodes them and replays the page. CheckOk
// comes first so that a mistake in the handwritten bytes is reported as a decoding error and not
// taken for a fault of the replay. Without `faces`, text that names a font can't be drawn.
Replayed Replay(const ByteVector& records, const FaceRenderer* faces = nullptr) {
    Replayed replayed{
        DecodeDisplayList(Join({PageBeginRecord(kPageWidth, kPageHeight), records, PageEndRecord()})), {}};
    CheckOk(replayed.job);
    replayed.raster = ReplayPage(replayed.job.pages.at(0), {.faces = faces});
    return replayed;
}

// The pixels of the page that are not white, as "x,y" in row order.
std::vector<std::string> Inked(const Raster& raster) {
    std::vector<std::string> inked;
    for (std::uint32_t y = 0; y < raster.height; ++y) {
        for (std::uint32_t x = 0; x < raster.width; ++x) {
            if (raster.At(x, y) != kWhite)
                inked.push_back(std::to_string(x) + "," + std::to_string(y));
        }
    }
    return inked;
}

// Lists are compared as one text so that a failed check shows both in full.
std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts)
        text += part + " ";
    return text;
}

std::string Errors(const Raster& raster) {
    std::string text;
    for (const DecodeError& error : raster.errors)
        text += std::to_string(error.offset) + ": " + error.message + "\n";
    return text;
}

using Pixels = std::vector<std::string>;

TEST_CASE("glyph bitmaps paint their set bits in the text colour and leave the rest of the page") {
    struct Case {
        const char* name;
        ByteVector records;
        Pixels inked;
    };
    // In the run, 'a' lies at (1, 0), 'b' at (1 + 4, 0 + 1) = (5, 1) and the second 'a' at (5 + 3,
    // 1 + 3) = (8, 4). The first row of 'b' is empty, so its ink starts at y 2. The outline's
    // points are in 1/16 pixel from the corner of its cell: 48 × 32 makes 3 × 2 pixels from (4,
    // 2). The glyph at (14, 7) keeps one pixel, since the other two would fall at x 16 and y 8.
    const Case cases[] = {
        {"a bitmap not cached, raw rows",
         Bitmap(0x57, kCharacters, 4, 1, 3, 2, 'a', kGlyphA),
         {"4,1", "6,1", "5,2"}},
        {"a bitmap not cached, compressed",
         Bitmap(0x57, kCharacters, 0, 0, 2, 4, 'b', kGlyphBCompressed, kCompressed),
         {"0,1", "1,1", "0,2", "1,2", "0,3", "1,3"}},
        {"a cached bitmap and a reference to it",
         Join({Bitmap(0x53, kCharacters, 0, 0, 3, 2, 'a', kGlyphA),
               Bitmap(0x53, kCharacters | kFound, 8, 4, 3, 2, 'a')}),
         {"0,0", "2,0", "1,1", "8,4", "10,4", "9,5"}},
        {"downloads painted by a run, each glyph offset from the one before",
         Join({Download(kCharacters, 'a', 3, 2, kGlyphA),
               Download(kCharacters, 'b', 2, 4, kGlyphBCompressed, kCompressed),
               Run(kCharacters, 1, 0, {{0, 0, 'a'}, {4, 1, 'b'}, {3, 3, 'a'}})}),
         {"1,0", "3,0", "2,1", "5,2", "6,2", "5,3", "6,3", "5,4", "6,4", "8,4", "10,4", "9,5"}},
        {"a glyph index and a character of one code are two glyphs",
         Join({Download(kIndexes, 'a', 3, 2, kGlyphA),
               Download(kCharacters, 'a', 2, 4, kGlyphBCompressed, kCompressed),
               Run(kIndexes, 0, 0, {{0, 0, 'a'}})}),
         {"0,0", "2,0", "1,1"}},
        {"a later download of the same glyph replaces it",
         Join({Download(kCharacters, 'a', 2, 4, kGlyphBCompressed, kCompressed),
               Download(kCharacters, 'a', 3, 2, kGlyphA), Run(kCharacters, 0, 0, {{0, 0, 'a'}})}),
         {"0,0", "2,0", "1,1"}},
        {"a font selected again finds its glyphs",
         Join({Select("One"), Download(kCharacters, 'a', 3, 2, kGlyphA), Select("Two"), Select("One"),
               Run(kCharacters, 0, 0, {{0, 0, 'a'}})}),
         {"0,0", "2,0", "1,1"}},
        {"a clip cuts a glyph",
         Join({Clip(5, 0, 16, 8), Bitmap(0x57, kCharacters, 4, 1, 3, 2, 'a', kGlyphA)}),
         {"6,1", "5,2"}},
        {"an outline filled from its cell's corner",
         Builder()
             .U8s({0x51, 0, 1, 0})
             .U32(88)
             .Box(4, 2, 7, 4)
             .S32s({4, 2})
             .U16s({'o', 0})
             .U32s({12, 3, 0, 0, 0, 48, 0, 0, 48, 32, 0, 0, 32})
             .bytes,
         {"4,2", "5,2", "6,2", "4,3", "5,3", "6,3"}},
        {"a glyph reaching out of the page", Bitmap(0x57, kCharacters, 14, 7, 3, 2, 'a', kGlyphA), {"14,7"}},
    };
    for (const Case& test : cases) {
        INFO(std::string(test.name));
        // The colour is set to red before the case's records, so that glyph ink differs from the
        // black a page could start with.
        const Replayed replayed = Replay(Join({Colours({0xFF, 0, 0}), test.records}));
        INFO(Errors(replayed.raster));
        CHECK(replayed.raster.errors.empty());
        CHECK(replayed.raster.notReplayed.empty());
        CHECK(Joined(Inked(replayed.raster)) == Joined(test.inked));
        // Inked tells only that a pixel isn't white, so the colour of the first one is checked
        // here. For "4,1" the first stoul stops at the comma and gives 4; the second reads what
        // follows it.
        if (!test.inked.empty())
            CHECK(replayed.raster.At(std::stoul(test.inked[0]),
                                     std::stoul(test.inked[0].substr(test.inked[0].find(',') + 1))) == kRed);
    }
}

TEST_CASE("a glyph that the page never downloaded is a fault where it is cited") {
    struct Case {
        const char* name;
        ByteVector before;
        ByteVector citing;
        const char* message;
    };
    const ByteVector downloadA = Download(kCharacters, 'a', 3, 2, kGlyphA);
    // Each page cites a glyph under a key that differs from its download in one respect: the code,
    // the font, the kind of code or the size. Run entries are counted from 0, so 'q', code 0x71,
    // is entry 1.
    const Case cases[] = {
        {"a run entry", downloadA, Run(kCharacters, 0, 0, {{0, 0, 'a'}, {4, 0, 'q'}}),
         "entry 1 of the run cites glyph 0x71"},
        {"a reference bitmap", {}, Bitmap(0x53, kCharacters | kFound, 0, 0, 3, 2, 'a'), "never downloaded"},
        {"a glyph of another font", Join({Select("One"), downloadA, Select("Two")}),
         Run(kCharacters, 0, 0, {{0, 0, 'a'}}), "never downloaded"},
        {"a character where an index was downloaded", downloadA, Run(kIndexes, 0, 0, {{0, 0, 'a'}}),
         "never downloaded"},
        {"a reference of another size", Bitmap(0x53, kCharacters, 0, 0, 3, 2, 'a', kGlyphA),
         Bitmap(0x53, kCharacters | kFound, 0, 0, 4, 2, 'a'), "cited at 4 x 2, but was downloaded at 3 x 2"},
    };
    for (const Case& test : cases) {
        INFO(std::string(test.name));
        const ByteVector page =
            Join({PageBeginRecord(kPageWidth, kPageHeight), test.before, test.citing, PageEndRecord()});
        const DecodedJob job = DecodeDisplayList(page);
        // The bytes themselves are well formed. That a glyph is missing comes out only in the
        // replay, so it stands in the raster's errors and not in the job's.
        CheckOk(job);
        const Raster raster = ReplayPage(job.pages.at(0));
        INFO(Errors(raster));
        REQUIRE(raster.errors.size() == 1);
        // The page begin record takes 16 bytes, so this is the offset of the citing record and not
        // of the download or the font selection before it.
        CHECK(raster.errors[0].offset == 16 + test.before.size());
        CHECK(raster.errors[0].message.find(test.message) != std::string::npos);
    }
}

TEST_CASE("the glyph cache belongs to one page") {
    const ByteVector first =
        Join({Download(kCharacters, 'a', 3, 2, kGlyphA), Run(kCharacters, 0, 0, {{0, 0, 'a'}})});
    // The same run as on the first page, without the download: if the cache outlived a page, this
    // one would replay without an error.
    const ByteVector second = Run(kCharacters, 0, 0, {{0, 0, 'a'}});
    const DecodedJob job = DecodeStream(
        Join({Page({Join({PageBeginRecord(kPageWidth, kPageHeight), first, PageEndRecord()})}),
              Page({Join({PageBeginRecord(kPageWidth, kPageHeight), second, PageEndRecord()})})}));
    CheckOk(job);
    REQUIRE(job.pages.size() == 2);
    CHECK(ReplayPage(job.pages[0]).errors.empty());
    CHECK(ReplayPage(job.pages[1]).errors.size() == 1);
}

// A renderer that notes what it is asked and inks one pixel at each character's reference point.
class NotingRenderer : public FaceRenderer {
public:
    // Mutable because Render is const. Both lists grow by one entry a call, so the same index in
    // each belongs to the same call.
    mutable std::vector<SelectedFace> faces;
    mutable std::vector<std::vector<PlacedCharacter>> calls;

    std::optional<InkMask> Render(const SelectedFace& face,
                                  std::span<const PlacedCharacter> characters) const override {
        faces.push_back(face);
        calls.emplace_back(characters.begin(), characters.end());
        // The mask covers the page from its corner, so page coordinates index it directly, as y ×
        // width + x.
        InkMask mask{0, 0, kPageWidth, kPageHeight, std::vector<std::uint8_t>(kPageWidth * kPageHeight, 0)};
        for (const PlacedCharacter& placed : characters) {
            // A point outside the page is still noted in `calls` but gets no ink, as it would
            // index outside the mask.
            if (placed.x >= 0 && placed.x < kPageWidth && placed.y >= 0 && placed.y < kPageHeight)
                mask.ink[static_cast<std::size_t>(placed.y) * kPageWidth +
                         static_cast<std::size_t>(placed.x)] = 1;
        }
        return mask;
    }
};

// Writes each place as "a@2,1". The character is cut to one byte, which is enough for the ASCII
// letters of these cases.
std::vector<std::string> Placed(const std::vector<PlacedCharacter>& characters) {
    std::vector<std::string> placed;
    for (const PlacedCharacter& character : characters)
        placed.push_back(std::string(1, static_cast<char>(character.character)) + "@" +
                         std::to_string(character.x) + "," + std::to_string(character.y));
    return placed;
}

TEST_CASE("text that names a font is drawn by the renderer at the places its records give") {
    struct Case {
        const char* name;
        ByteVector records;
        std::vector<std::string> placed;
    };
    // With an advance for each character, the places add up: 2, 2 + 3 = 5, 5 + 5 = 10, and the
    // last advance moves nothing. One shared negative advance puts the record's point at the last
    // character, so the first of three lies at 1 + 2 × 4 = 9. Vertical writing adds the advance to
    // y; a baseline turned by 90 degrees goes up the page, from y 7 to 4.
    const Case cases[] = {
        {"an advance for each character",
         Join({Select("Face"), GlyphString(2, 1, {3, 5, 0}, u"abc")}),
         {"a@2,1", "b@5,1", "c@10,1"}},
        {"one advance for all",
         Join({Select("Face"), GlyphString(1, 0, {4}, u"abc")}),
         {"a@1,0", "b@5,0", "c@9,0"}},
        {"one negative advance: the point is the left end",
         Join({Select("Face"), GlyphString(1, 0, {-4}, u"abc")}),
         {"a@9,0", "b@5,0", "c@1,0"}},
        {"a negative advance of each character",
         Join({Select("Face"), GlyphString(9, 0, {-4, 0}, u"ab")}),
         {"a@9,0", "b@5,0"}},
        {"vertical writing",
         Join({Select("Face", kNotGlyphCodes | kVertical), GlyphString(3, 0, {2}, u"ab")}),
         {"a@3,0", "b@3,2"}},
        {"a baseline at 90 degrees",
         Join({Select("Face", kNotGlyphCodes, 90), GlyphString(3, 7, {3}, u"ab")}),
         {"a@3,7", "b@3,4"}},
        {"a glyph cell", Join({Select("Face"), Cell(6, 2, 'x')}), {"x@6,2"}},
    };
    for (const Case& test : cases) {
        INFO(std::string(test.name));
        NotingRenderer renderer;
        const Replayed replayed = Replay(Join({Colours({0xFF, 0, 0}), test.records}), &renderer);
        CHECK(replayed.raster.notReplayed.empty());
        CHECK(replayed.raster.errors.empty());
        // The characters of a record reach the renderer together in one call. This has to hold
        // before `calls[0]` and `faces[0]` are read.
        REQUIRE(renderer.calls.size() == 1);
        CHECK(Joined(Placed(renderer.calls[0])) == Joined(test.placed));
        CHECK(renderer.faces[0].name == "Face");
        CHECK(renderer.faces[0].emHeight == 20);
        const PlacedCharacter& first = renderer.calls[0][0];
        // The renderer inks the reference point of each character, so red here shows that its mask
        // was painted in the text colour.
        CHECK(replayed.raster.At(static_cast<std::uint32_t>(first.x), static_cast<std::uint32_t>(first.y)) ==
              kRed);
    }
}

TEST_CASE("the select record's fields reach the renderer") {
    NotingRenderer renderer;
    // Written out instead of using Select, which fixes the weight, the character set and the
    // family and makes the em square. Here width and height differ, so swapped fields would fail.
    // The name is four bytes outside ASCII, which must come through unchanged; with four zeros
    // after it the record is 24 + 4 + 4 = 32 bytes long.
    const ByteVector select = Builder()
                                  .U8s({0x50, 0, 0x80, 0x31})
                                  .U16s({0x2000 | 0x0001 | 0x0002 | 0x0020, 700, 30, 18, 24, 32})
                                  .U32(0)
                                  .U16s({0, 0x20})
                                  .Text("\x96\xbe\x92\xa9")
                                  .U8s({0, 0, 0, 0})
                                  .bytes;
    Replay(Join({select, Cell(1, 1, 'x')}), &renderer);
    REQUIRE(renderer.faces.size() == 1);
    const SelectedFace& face = renderer.faces[0];
    CHECK(face.name == "\x96\xbe\x92\xa9");
    CHECK(face.characterSet == 0x80);
    CHECK(face.pitchAndFamily == 0x31);
    CHECK(face.weight == 700);
    CHECK(face.italic);
    CHECK(face.bold);
    CHECK_FALSE(face.vertical);
    CHECK(face.escapement == 30);
    CHECK(face.emWidth == 18);
    CHECK(face.emHeight == 24);
}

TEST_CASE("text that names a font is listed without a renderer, and is a fault without a font") {
    const Replayed unrendered =
        Replay(Join({Select("Face"), Cell(1, 1, 'x'), GlyphString(0, 0, {1}, u"ab")}));
    // Records are counted from the page begin record at 0 and the font selection at 1, so the cell
    // is 2 and the string 3. A missing renderer makes them undrawn, not faulty.
    CHECK(unrendered.raster.notReplayed == std::vector<std::size_t>{2, 3});
    CHECK(unrendered.raster.errors.empty());
    NotingRenderer renderer;
    // A renderer is given here, so the error can only come from the missing font, and the renderer
    // must not be asked at all.
    const Replayed unselected = Replay(Cell(1, 1, 'x'), &renderer);
    REQUIRE(unselected.raster.errors.size() == 1);
    CHECK(unselected.raster.errors[0].message.find("none is selected") != std::string::npos);
    CHECK(renderer.calls.empty());
}

// The rectangle from (left, top) to (right, bottom), in 28.4.
PathBody Rectangle(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    // Three line segments follow the start at the top left; the fourth side is left to the fill,
    // which closes the figure.
    Subpath subpath{{left, top}, {}};
    for (const FixPoint corner : {FixPoint{right, top}, FixPoint{right, bottom}, FixPoint{left, bottom}})
        subpath.segments.push_back({false, {corner}});
    return {{subpath}};
}

// Lists the covered pixels by rows in the same "x,y" form as Inked. Only the coverage's own bounds
// are searched.
std::vector<std::string> Covered(const Coverage& coverage) {
    std::vector<std::string> pixels;
    for (std::int64_t y = coverage.bounds.top; y < coverage.bounds.bottom; ++y) {
        for (std::int64_t x = coverage.bounds.left; x < coverage.bounds.right; ++x) {
            if (coverage.At(x, y))
                pixels.push_back(std::to_string(x) + "," + std::to_string(y));
        }
    }
    return pixels;
}

TEST_CASE(
    "a glyph outline takes the pixel squares whose centres it holds and keeps strokes thinner than a "
    "pixel, while a path fill keeps GDI's centres") {
    struct Case {
        const char* name;
        PathBody outline;
        std::vector<std::string> asGlyph;
        std::vector<std::string> asPath;
    };
    // A glyph tests centres at half pixels, a path at whole ones. The sides 20 and 44 hold the
    // half-pixel centres 24 and 40, pixels 1 and 2, but only the whole one 32, pixel 2. The stem
    // from 42 to 52 misses both 40 and 56, so its middle, 47, decides and gives pixel 2; as a path
    // it holds 48, pixel 3. The foot from 73 to 84 does the same in y: its middle, 78.5, lies in
    // row 4, and the path's centre 80 gives row 5.
    const Case cases[] = {
        {"whole pixels",
         Rectangle(16, 16, 48, 48),
         {"1,1", "2,1", "1,2", "2,2"},
         {"1,1", "2,1", "1,2", "2,2"}},
        {"a quarter pixel in from each side", Rectangle(20, 16, 44, 32), {"1,1", "2,1"}, {"2,1"}},
        {"a stem between two square centres: the square of its middle",
         Rectangle(42, 0, 52, 48),
         {"2,0", "2,1", "2,2"},
         {"3,0", "3,1", "3,2"}},
        {"a foot between two square centres: the square of its middle",
         Rectangle(16, 73, 64, 84),
         {"1,4", "2,4", "3,4"},
         {"1,5", "2,5", "3,5"}},
    };
    const Box page{0, 0, kPageWidth, kPageHeight};
    for (const Case& test : cases) {
        INFO(std::string(test.name));
        CHECK(Joined(Covered(FillPathBody(test.outline, FillRule::Winding, page, {},
                                          PixelRule::GlyphSquares))) == Joined(test.asGlyph));
        // Without a pixel rule the fill uses the one for paths.
        CHECK(Joined(Covered(FillPathBody(test.outline, FillRule::Winding, page))) == Joined(test.asPath));
    }
}

}  // namespace
}  // namespace test::decoder
