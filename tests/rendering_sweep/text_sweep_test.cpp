// Text from a broken engine, handed straight to the driver's text entry point: strings of no or
// very many glyphs, positions far apart or at the 32-bit ends, fixed pitches of any increment,
// enumerations whose batches end early; fonts without metrics or transform, with name offsets
// that are odd, negative or past the metrics, with glyph bitmaps of no or odd sizes; null and
// foreign objects. Glyph positions, characters, metrics and bitmaps each end at a no-access page.
// Each call fails or writes records that the page's stream frames soundly, in outlines, codes
// and glyph bitmaps alike.
#include <doctest/doctest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <memory>

#include "devmode_items.h"
#include "engine_objects.h"
#include "kelm/model_ids.h"
#include "path_objects.h"
#include "service_functions.h"
#include "service_override.h"
#include "stream_decoder.h"
#include "sweep_fixture.h"

namespace kelm::test {
namespace {

namespace decoder = ::test::decoder;
namespace services = engine::services;

constexpr int kRounds = 500;
constexpr ULONG kLargestString = 24;
constexpr ULONG kHugeString = 70000;  // more glyphs than a glyph run counts
constexpr ULONG kLargestBatch = 8;
constexpr LONG kLargestGlyph = 40;
constexpr std::size_t kNameRoom = 64;
constexpr ULONG kAdvance = 12;  // between glyphs laid out side by side
constexpr std::uint8_t kSwitchOn = 1;
constexpr std::uint32_t kFontLanguage = 0;  // the printer's own fonts offered
constexpr LONG kHuge[] = {LONG_MIN, LONG_MIN + 1, -0x10000, 0x8000, 0x10000, LONG_MAX - 1, LONG_MAX};
constexpr FLONG kAccelerators[] = {SO_FLAG_DEFAULT_PLACEMENT, SO_HORIZONTAL, SO_VERTICAL, SO_REVERSED,
                                   SO_GLYPHINDEX_TEXTOUT};
constexpr wchar_t kName[] = L"Sweep Face";

std::size_t RoundUp(std::size_t size, std::size_t alignment) {
    return (size + alignment - 1) / alignment * alignment;
}

LONG Coordinate(std::mt19937& random) {
    if (random() % 4 == 0)
        return kHuge[random() % std::size(kHuge)];
    return static_cast<LONG>(random() % 3000) - 100;
}

// A string and a font as a broken engine hands them out, answered by the overrides below.
struct HostileText {
    STROBJ string{};
    GLYPHPOS* glyphs = nullptr;  // the enumeration's glyphs, ending at a fence
    ULONG enumerated = 0;        // how many of them the enumeration gives
    ULONG cursor = 0;
    FONTOBJ font{};
    IFIMETRICS* metrics = nullptr;
    std::unique_ptr<engine::EngineTransform> transform;
    FencedBytes* bitsRoom = nullptr;
    GLYPHDATA glyph{};
    std::unique_ptr<engine::EnginePath> outline;
    std::mt19937* random = nullptr;

    inline static HostileText* current = nullptr;

    static bool Ours(const FONTOBJ* font) { return current != nullptr && font == &current->font; }
    static bool Ours(const STROBJ* string) { return current != nullptr && string == &current->string; }

    static IFIMETRICS* APIENTRY Metrics(FONTOBJ* font) {
        return Ours(font) ? current->metrics : services::FONTOBJ_pifi(font);
    }
    static XFORMOBJ* APIENTRY Transform(FONTOBJ* font) {
        if (!Ours(font))
            return services::FONTOBJ_pxoGetXform(font);
        return current->transform ? current->transform->get() : nullptr;
    }
    // A bitmap of a size of the handle's, ending at the fence; an outline of a few lines; or none.
    static ULONG APIENTRY Glyphs(FONTOBJ* font, ULONG mode, ULONG count, HGLYPH* handles, PVOID* data) {
        if (!Ours(font))
            return services::FONTOBJ_cGetGlyphs(font, mode, count, handles, data);
        HostileText& self = *current;
        const HGLYPH handle = handles[0];
        if (handle % 11 == 10)
            return 0;
        self.glyph = GLYPHDATA{};
        self.glyph.hg = handle;
        if (mode == FO_PATHOBJ) {
            self.outline = std::make_unique<engine::EnginePath>();
            if (handle % 3 != 0) {
                self.outline->MoveTo({0, 0});
                self.outline->LineTo({static_cast<FIX>(handle % 97) << 4, -(16 << 4)});
                self.outline->Close();
            }
            self.glyph.gdf.ppo = self.outline->get();
        } else {
            const SIZEL size{static_cast<LONG>(handle % kLargestGlyph),
                             static_cast<LONG>((handle / 7) % kLargestGlyph)};
            // The engine's bitmaps are 4-aligned: the rows end within 3 bytes of the fence.
            const std::size_t bytes = RoundUp(
                offsetof(GLYPHBITS, aj) + (size.cx + 7) / 8 * std::size_t(size.cy), alignof(GLYPHBITS));
            const std::span<std::uint8_t> room = self.bitsRoom->AtEnd(bytes);
            for (std::uint8_t& byte : room)
                byte = static_cast<std::uint8_t>((*self.random)());
            auto* bits = reinterpret_cast<GLYPHBITS*>(room.data());
            bits->ptlOrigin = {static_cast<LONG>(handle % 5) - 2, -static_cast<LONG>(size.cy)};
            bits->sizlBitmap = size;
            self.glyph.gdf.pgb = bits;
        }
        *data = &self.glyph;
        return 1;
    }
    static VOID APIENTRY EnumStart(STROBJ* string) {
        if (Ours(string))
            current->cursor = 0;
        else
            services::STROBJ_vEnumStart(string);
    }
    static BOOL APIENTRY Enumerate(STROBJ* string, ULONG* count, PGLYPHPOS* glyphs) {
        if (!Ours(string))
            return services::STROBJ_bEnum(string, count, glyphs);
        HostileText& self = *current;
        const ULONG left = self.enumerated - std::min(self.cursor, self.enumerated);
        const ULONG batch = std::min<ULONG>(left, 1 + (*self.random)() % kLargestBatch);
        *count = batch;
        *glyphs = batch != 0 ? self.glyphs + self.cursor : nullptr;
        self.cursor += batch;
        return self.cursor < self.enumerated ? TRUE : FALSE;
    }
};

struct HostileServices {
    explicit HostileServices(HMODULE module)
        : metrics(module, &services::FONTOBJ_pifi, &HostileText::Metrics),
          transform(module, &services::FONTOBJ_pxoGetXform, &HostileText::Transform),
          glyphs(module, &services::FONTOBJ_cGetGlyphs, &HostileText::Glyphs),
          start(module, &services::STROBJ_vEnumStart, &HostileText::EnumStart),
          enumerate(module, &services::STROBJ_bEnum, &HostileText::Enumerate) {}
    bool active() const {
        return metrics.active() && transform.active() && glyphs.active() && start.active() &&
               enumerate.active();
    }

    engine::ServiceOverride metrics;
    engine::ServiceOverride transform;
    engine::ServiceOverride glyphs;
    engine::ServiceOverride start;
    engine::ServiceOverride enumerate;
};

struct Rooms {
    FencedBytes glyphs{kHugeString * sizeof(GLYPHPOS)};
    FencedBytes characters{kHugeString * sizeof(wchar_t)};
    FencedBytes metrics{sizeof(IFIMETRICS) + kNameRoom};
    FencedBytes bits{offsetof(GLYPHBITS, aj) + kLargestGlyph * kLargestGlyph};
};

PTRDIFF NameOffset(std::mt19937& random, ULONG size) {
    const PTRDIFF odd[] = {0,
                           -4,
                           1,
                           sizeof(IFIMETRICS) - 2,
                           sizeof(IFIMETRICS) + 1,
                           static_cast<PTRDIFF>(size) - 2,
                           static_cast<PTRDIFF>(size),
                           static_cast<PTRDIFF>(size) + 64,
                           PTRDIFF{INT_MAX}};
    return random() % 2 == 0 ? PTRDIFF{sizeof(IFIMETRICS)} : odd[random() % std::size(odd)];
}

// Metrics with a name or none behind them, the whole ending at the fence; the name may lack its
// terminator.
IFIMETRICS* MakeMetrics(Rooms& rooms, std::mt19937& random) {
    if (random() % 10 == 0)
        return nullptr;
    const std::size_t nameBytes =
        (random() % 2 == 0 ? std::size(kName) : std::size(kName) - 1) * sizeof(wchar_t);
    // Aligned as the engine's metrics are; an unterminated name runs on to the fence.
    const std::span<std::uint8_t> room =
        rooms.metrics.AtEnd(RoundUp(sizeof(IFIMETRICS) + nameBytes, alignof(IFIMETRICS)));
    std::ranges::fill(room, nameBytes % sizeof(kName) == 0 ? 0 : 'A');
    std::ranges::fill(room.first(sizeof(IFIMETRICS)), 0);
    std::memcpy(room.data() + sizeof(IFIMETRICS), kName, nameBytes);
    auto* metrics = reinterpret_cast<IFIMETRICS*>(room.data());
    metrics->cjThis = static_cast<ULONG>(room.size());
    metrics->dpwszFamilyName = NameOffset(random, metrics->cjThis);
    metrics->dpwszFaceName = NameOffset(random, metrics->cjThis);
    const FWORD units[] = {0, 1, 1000, 2048, SHRT_MAX, SHRT_MIN};
    auto unit = [&] { return units[random() % std::size(units)]; };
    metrics->fwdUnitsPerEm = unit();
    metrics->fwdWinAscender = unit();
    metrics->fwdWinDescender = unit();
    metrics->fwdAveCharWidth = unit();
    metrics->fwdMaxCharInc = unit();
    metrics->fsType = random() % 4 == 0 ? FM_EDITABLE_EMBED : 0;
    metrics->jWinPitchAndFamily = static_cast<BYTE>(random());
    metrics->usWinWeight = static_cast<USHORT>(random());
    return metrics;
}

std::unique_ptr<engine::EngineTransform> MakeTransform(std::mt19937& random) {
    if (random() % 8 == 0)
        return nullptr;
    const float scales[] = {0.0f, 0.05f, 1.0f, -1.0f, 1e-9f, 3e4f};
    auto scale = [&] { return scales[random() % std::size(scales)]; };
    if (random() % 2 == 0)
        return std::make_unique<engine::EngineTransform>(XFORM{0.05f, 0, 0, 0.05f, 0, 0});
    return std::make_unique<engine::EngineTransform>(XFORM{scale(), scale(), scale(), scale(), 0, 0});
}

void MakeText(HostileText& text, Rooms& rooms, std::mt19937& random) {
    const ULONG count =
        random() % 64 == 0 ? kHugeString : static_cast<ULONG>(random() % (kLargestString + 1));
    STROBJ& string = text.string;
    string = STROBJ{};
    string.cGlyphs = count;
    for (FLONG flag : kAccelerators)
        string.flAccel |= random() % 3 == 0 ? flag : 0;
    const ULONG increments[] = {0, 1, 12, 0x8000, 0x10000, ULONG_MAX};
    string.ulCharInc = increments[random() % std::size(increments)];
    string.rclBkGround = {Coordinate(random), Coordinate(random), Coordinate(random), Coordinate(random)};
    const std::span<std::uint8_t> glyphBytes = rooms.glyphs.AtEnd(std::size_t{count} * sizeof(GLYPHPOS));
    text.glyphs = reinterpret_cast<GLYPHPOS*>(glyphBytes.data());
    const bool farApart = random() % 3 == 0;
    POINTL at{Coordinate(random), Coordinate(random)};
    for (ULONG i = 0; i < count; ++i) {
        text.glyphs[i].hg = random() % 8 == 0 ? static_cast<HGLYPH>(random()) : 1 + random() % 200;
        text.glyphs[i].pgdf = nullptr;
        text.glyphs[i].ptl = farApart ? POINTL{Coordinate(random), Coordinate(random)} : at;
        at.x = static_cast<LONG>(static_cast<ULONG>(at.x) + kAdvance);
    }
    text.enumerated = random() % 4 == 0 ? static_cast<ULONG>(random() % (count + 1)) : count;
    string.pgp = count <= kLargestString && random() % 2 == 0 ? text.glyphs : nullptr;
    const std::span<std::uint8_t> characters = rooms.characters.AtEnd(std::size_t{count} * sizeof(wchar_t));
    auto* text16 = reinterpret_cast<wchar_t*>(characters.data());
    for (ULONG i = 0; i < count; ++i)
        text16[i] = random() % 6 == 0 ? static_cast<wchar_t>(0xE000 + random() % 0x100)
                                      : static_cast<wchar_t>(L'A' + random() % 64);
    string.pwszOrg = random() % 5 == 0 ? nullptr : text16;
    text.font = FONTOBJ{};
    text.font.iUniq = static_cast<ULONG>(random() % 4);
    text.font.iFace = static_cast<ULONG>(random() % 6);
    text.font.flFontType = random() % 2 == 0 ? TRUETYPE_FONTTYPE : (random() % 2 == 0 ? DEVICE_FONTTYPE : 0);
    text.font.flFontType |= random() % 3 == 0 ? FO_SIM_BOLD | FO_SIM_ITALIC : 0;
    text.metrics = MakeMetrics(rooms, random);
    text.transform = MakeTransform(random);
}

PFN_DrvTextOut TextEntry(const engine::RenderingLibrary& library) {
    return library.Entry<std::remove_pointer_t<PFN_DrvTextOut>>(INDEX_DrvTextOut);
}

// One text call of random objects on the device; its result.
BOOL DrawText(PFN_DrvTextOut textOut, engine::EngineDevice& device, Rooms& rooms, HostileText& text,
              std::mt19937& random) {
    MakeText(text, rooms, random);
    engine::EngineBrush solid(device.DeviceColour(RGB(0, 0, 0)));
    BRUSHOBJ foreign{};
    foreign.iSolidColor = 0xFFFFFFFF;
    auto brush = [&]() -> BRUSHOBJ* {
        const unsigned kind = random() % 5;
        return kind == 0 ? nullptr : kind == 1 ? &foreign : solid.get();
    };
    RECTL opaque{Coordinate(random), Coordinate(random), Coordinate(random), Coordinate(random)};
    RECTL extra[3] = {{Coordinate(random), Coordinate(random), Coordinate(random), Coordinate(random)},
                      {0, 0, 0, 0},
                      {0, 0, 0, 0}};
    CLIPOBJ clip{};
    constexpr BYTE kComplexities[] = {DC_TRIVIAL, DC_RECT, DC_COMPLEX};
    clip.iDComplexity = kComplexities[random() % std::size(kComplexities)];
    clip.iUniq = static_cast<ULONG>(random() % 3);
    clip.rclBounds = opaque;
    POINTL origin{0, 0};
    CAPTURE(text.string.cGlyphs);
    CAPTURE(text.enumerated);
    CAPTURE(text.string.flAccel);
    CAPTURE(text.string.ulCharInc);
    CAPTURE(text.metrics != nullptr);
    CAPTURE(text.transform != nullptr);
    STROBJ* string = random() % 20 == 0 ? nullptr : &text.string;
    FONTOBJ* font = random() % 20 == 0 ? nullptr : &text.font;
    const BOOL result = textOut(device.surface(), string, font, random() % 4 == 0 ? nullptr : &clip,
                                random() % 2 == 0 ? extra : nullptr, random() % 2 == 0 ? &opaque : nullptr,
                                brush(), brush(), &origin, R2_COPYPEN | (R2_COPYPEN << 8));
    // Text without a string, a font or its metrics is refused.
    if (string == nullptr || font == nullptr || text.metrics == nullptr)
        CHECK(result == FALSE);
    return result;
}

// The printer's settings, with text sent as glyph bitmaps and the printer's own fonts offered when
// asked; empty when they cannot be had.
std::vector<std::uint8_t> TextDevmode(const SweptPrinter& swept, bool asBitmaps, bool deviceFonts = false) {
    std::vector<std::uint8_t> devmode = PrinterDevmode(swept.printer.handle());
    if (asBitmaps &&
        (devmode.empty() || !SetDevmodeItem(devmode, Item::kdmQualityFuncTextBitmap, kSwitchOn) ||
         !SetDevmodeItem(devmode, Item::kdmHiddenFunc26, kSwitchOn)))
        return {};
    if (deviceFonts && (devmode.empty() || !SetDevmodeItem(devmode, Item::kdmLanguageID, kFontLanguage)))
        return {};
    return devmode;
}

// Sweeps a page of hostile text on a device of the printer's settings, text as bitmaps or not, the
// printer's fonts offered or not.
void SweepText(bool asBitmaps, bool deviceFonts) {
    SweptPrinter swept(asBitmaps ? L"rendering text bitmaps" : L"rendering text");
    REQUIRE(swept.ready());
    const PFN_DrvTextOut textOut = TextEntry(swept.library);
    REQUIRE(reinterpret_cast<void*>(textOut) != nullptr);
    const std::vector<std::uint8_t> devmode = TextDevmode(swept, asBitmaps, deviceFonts);
    REQUIRE(!devmode.empty());
    HostileServices hostile(swept.library.module());
    REQUIRE(hostile.active());
    Rooms rooms;
    std::mt19937 random(kRenderingSweepSeed + (asBitmaps ? 1 : 0) + (deviceFonts ? 2 : 0));
    HostileText text;
    text.bitsRoom = &rooms.bits;
    text.random = &random;
    HostileText::current = &text;
    engine::DeviceOptions options;
    options.devmode = reinterpret_cast<const DEVMODEW*>(devmode.data());
    CAPTURE(asBitmaps);
    CAPTURE(deviceFonts);
    const int drawn = SweepOneVectorPage(
        swept, L"Text", kRounds,
        [&](engine::EngineDevice& device, int) {
            const BOOL result = DrawText(textOut, device, rooms, text, random);
            CHECK((result == TRUE || result == FALSE));
            return result == TRUE;
        },
        options);
    HostileText::current = nullptr;
    CHECK(drawn > kRounds / 8);
}

}  // namespace

TEST_CASE("Hostile strings and fonts read nothing outside them and leave a sound page") {
    SUBCASE("as outlines and codes") { SweepText(false, false); }
    SUBCASE("as glyph bitmaps") { SweepText(true, false); }
    SUBCASE("with the printer's fonts offered") { SweepText(false, true); }
}

TEST_CASE("Glyph bitmaps beyond the 32-bit coordinates or without pixels are passed over") {
    SweptPrinter swept(L"rendering far glyphs");
    REQUIRE(swept.ready());
    const PFN_DrvTextOut textOut = TextEntry(swept.library);
    const std::vector<std::uint8_t> devmode = TextDevmode(swept, true);
    REQUIRE(!devmode.empty());
    HostileServices hostile(swept.library.module());
    REQUIRE(hostile.active());
    Rooms rooms;
    std::mt19937 random(kRenderingSweepSeed);
    HostileText text;
    text.bitsRoom = &rooms.bits;
    text.random = &random;
    HostileText::current = &text;
    // Handle 41 has a bitmap of 1 x 5 pixels, handle 39 one of 39 x 5 right of its place, handle 0 one
    // without pixels.
    const GLYPHPOS glyphs[] = {
        {41, nullptr, {100, 100}}, {39, nullptr, {LONG_MAX - 12, 100}}, {0, nullptr, {120, 100}}};
    const std::span<std::uint8_t> glyphBytes = rooms.glyphs.AtEnd(sizeof glyphs);
    std::memcpy(glyphBytes.data(), glyphs, sizeof glyphs);
    text.glyphs = reinterpret_cast<GLYPHPOS*>(glyphBytes.data());
    text.enumerated = static_cast<ULONG>(std::size(glyphs));
    text.string.cGlyphs = text.enumerated;
    text.string.rclBkGround = {100, 80, 130, 110};
    text.metrics = nullptr;
    {
        engine::DeviceOptions options;
        options.devmode = reinterpret_cast<const DEVMODEW*>(devmode.data());
        engine::EngineDevice device(swept.library, swept.printer.handle(), options);
        REQUIRE(device.ready());
        swept.recording.reset();
        REQUIRE(device.StartDoc(L"Far glyphs", 1));
        REQUIRE(device.StartPage());
        engine::EngineBrush black(device.DeviceColour(RGB(0, 0, 0)));
        POINTL origin{0, 0};
        // Upright glyphs are cached; mirrored ones are not.
        for (const XFORM matrix : {XFORM{0.05f, 0, 0, 0.05f, 0, 0}, XFORM{0.05f, 0, 0, -0.05f, 0, 0}}) {
            CAPTURE(matrix.eM22);
            while (text.metrics == nullptr)
                text.metrics = MakeMetrics(rooms, random);
            text.metrics->fwdUnitsPerEm = 1000;
            text.transform = std::make_unique<engine::EngineTransform>(matrix);
            CHECK(textOut(device.surface(), &text.string, &text.font, nullptr, nullptr, nullptr, black.get(),
                          nullptr, &origin, R2_COPYPEN | (R2_COPYPEN << 8)) == TRUE);
        }
        REQUIRE(device.SendPage());
        REQUIRE(device.EndDoc());
    }
    HostileText::current = nullptr;
    const decoder::DecodedJob job = decoder::DecodeStream(swept.recording.bytes());
    INFO(decoder::DescribeErrors(job));
    CHECK(job.Ok());
}

TEST_CASE("Glyphs too far apart for a glyph run's offsets are cited one by one") {
    SweptPrinter swept(L"rendering far runs");
    REQUIRE(swept.ready());
    const PFN_DrvTextOut textOut = TextEntry(swept.library);
    const std::vector<std::uint8_t> devmode = TextDevmode(swept, true);
    REQUIRE(!devmode.empty());
    HostileServices hostile(swept.library.module());
    REQUIRE(hostile.active());
    Rooms rooms;
    std::mt19937 random(kRenderingSweepSeed);
    HostileText text;
    text.bitsRoom = &rooms.bits;
    text.random = &random;
    HostileText::current = &text;
    constexpr LONG kBeyondOffsets = 0x8000;
    const GLYPHPOS glyphs[] = {{41, nullptr, {100, 100}}, {42, nullptr, {100 + kBeyondOffsets, 100}}};
    const std::span<std::uint8_t> glyphBytes = rooms.glyphs.AtEnd(sizeof glyphs);
    std::memcpy(glyphBytes.data(), glyphs, sizeof glyphs);
    text.glyphs = reinterpret_cast<GLYPHPOS*>(glyphBytes.data());
    text.enumerated = static_cast<ULONG>(std::size(glyphs));
    text.string.cGlyphs = text.enumerated;
    text.string.rclBkGround = {100, 80, 130, 110};
    while (text.metrics == nullptr)
        text.metrics = MakeMetrics(rooms, random);
    text.metrics->fwdUnitsPerEm = 1000;
    text.transform = std::make_unique<engine::EngineTransform>(XFORM{0.05f, 0, 0, 0.05f, 0, 0});
    {
        engine::DeviceOptions options;
        options.devmode = reinterpret_cast<const DEVMODEW*>(devmode.data());
        engine::EngineDevice device(swept.library, swept.printer.handle(), options);
        REQUIRE(device.ready());
        swept.recording.reset();
        REQUIRE(device.StartDoc(L"Far runs", 1));
        REQUIRE(device.StartPage());
        engine::EngineBrush black(device.DeviceColour(RGB(0, 0, 0)));
        POINTL origin{0, 0};
        CHECK(textOut(device.surface(), &text.string, &text.font, nullptr, nullptr, nullptr, black.get(),
                      nullptr, &origin, R2_COPYPEN | (R2_COPYPEN << 8)) == TRUE);
        REQUIRE(device.SendPage());
        REQUIRE(device.EndDoc());
    }
    HostileText::current = nullptr;
    const decoder::DecodedJob job = CheckedOnePageJob(swept);
    constexpr std::uint8_t kGlyphRunRecord = 0x55;
    CHECK(std::ranges::none_of(job.pages[0].records, [](const decoder::DisplayListRecord& r) {
        return r.opcode == kGlyphRunRecord;
    }));
}

}  // namespace kelm::test
