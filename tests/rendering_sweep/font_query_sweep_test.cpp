// The engine's queries of the device fonts with hostile arguments, as a broken engine might ask
// them: faces and glyph handles out of range, null and foreign font objects, fonts without a
// transform, and answer buffers of every size up to and beyond the answer, each ending at a
// no-access page. Each query answers within its buffer or fails with its failure value, and the
// job stays a sound stream.
#include <doctest/doctest.h>

#include <climits>
#include <memory>

#include "devmode_items.h"
#include "font_objects.h"
#include "kelm/model_ids.h"
#include "service_functions.h"
#include "service_override.h"
#include "sweep_fixture.h"

namespace kelm::test {
namespace {

namespace services = engine::services;

constexpr int kRounds = 1500;
constexpr std::size_t kLargestGlyphs = 40;
constexpr ULONG kMetricsSize = sizeof(FD_DEVICEMETRICS);
constexpr HGLYPH kOddGlyphs[] = {0, 0x20, 0xFF, 0x100, 0x8140, 0x8640, 0x85FF, 0xFFFF, 0x10000, 0xFFFFFFFF};
constexpr LONG kEmHeight = 50;
constexpr std::uint32_t kFontLanguage = 0;  // the printer's own fonts offered

struct FontEntries {
    explicit FontEntries(const engine::RenderingLibrary& library)
        : glyphMode(library.Entry<std::remove_pointer_t<PFN_DrvGetGlyphMode>>(INDEX_DrvGetGlyphMode)),
          font(library.Entry<std::remove_pointer_t<PFN_DrvQueryFont>>(INDEX_DrvQueryFont)),
          tree(library.Entry<std::remove_pointer_t<PFN_DrvQueryFontTree>>(INDEX_DrvQueryFontTree)),
          data(library.Entry<std::remove_pointer_t<PFN_DrvQueryFontData>>(INDEX_DrvQueryFontData)),
          widths(
              library.Entry<std::remove_pointer_t<PFN_DrvQueryAdvanceWidths>>(INDEX_DrvQueryAdvanceWidths)) {}

    PFN_DrvGetGlyphMode glyphMode;
    PFN_DrvQueryFont font;
    PFN_DrvQueryFontTree tree;
    PFN_DrvQueryFontData data;
    PFN_DrvQueryAdvanceWidths widths;

    bool ready() const {
        return glyphMode != nullptr && font != nullptr && tree != nullptr && data != nullptr &&
               widths != nullptr;
    }
};

// FONTOBJ_pxoGetXform answering null for the fonts that are to have no transform.
struct MissingTransform {
    inline static bool missing = false;
    static XFORMOBJ* APIENTRY Get(FONTOBJ* font) {
        return missing ? nullptr : services::FONTOBJ_pxoGetXform(font);
    }
};

ULONG Face(std::mt19937& random, ULONG faces) {
    const ULONG odd[] = {0, faces + 1, faces + 2, ULONG_MAX, 0x80000000u};
    return random() % 3 == 0 ? odd[random() % std::size(odd)] : 1 + static_cast<ULONG>(random() % faces);
}

struct Rooms {
    FencedBytes answer{2 * kMetricsSize};
    FencedBytes glyphs{kLargestGlyphs * sizeof(HGLYPH)};
    FencedBytes widths{kLargestGlyphs * sizeof(USHORT)};
};

// One query of a random kind with a device font realised at the engine's transform or a foreign
// font object, its answer checked against the query's contract.
void Query(const FontEntries& entries, engine::EngineDevice& device, Rooms& rooms,
           std::vector<std::unique_ptr<engine::EngineFont>>& fonts, std::mt19937& random) {
    const DHPDEV handle = random() % 20 == 0 ? nullptr : device.driverDevice();
    const auto faces = static_cast<ULONG>(fonts.size());
    FONTOBJ foreign{};
    foreign.iFace = Face(random, faces);
    engine::EngineFont& realised = *fonts[random() % fonts.size()];
    FONTOBJ* font = random() % 10 == 0 ? nullptr : random() % 4 == 0 ? &foreign : realised.get();
    MissingTransform::missing = random() % 8 == 0;
    CAPTURE(faces);
    switch (random() % 5) {
        case 0: {
            ULONG_PTR id = 1;
            const ULONG face = Face(random, faces);
            CAPTURE(face);
            const IFIMETRICS* metrics = entries.font(handle, 0, face, &id);
            CHECK(id == 0);
            CHECK((metrics != nullptr) == (handle != nullptr && face >= 1 && face <= faces));
            break;
        }
        case 1: {
            ULONG_PTR id = 1;
            const ULONG face = Face(random, faces);
            const ULONG modes[] = {QFT_GLYPHSET, QFT_KERNPAIRS, QFT_LIGATURES, 0, ULONG_MAX};
            const ULONG mode = modes[random() % std::size(modes)];
            CAPTURE(face);
            CAPTURE(mode);
            const void* tree = entries.tree(handle, 0, face, mode, &id);
            if (handle == nullptr || (mode == QFT_GLYPHSET && (face < 1 || face > faces)) ||
                (mode != QFT_GLYPHSET && mode != QFT_KERNPAIRS))
                CHECK(tree == nullptr);
            break;
        }
        case 2: {
            const ULONG size = static_cast<ULONG>(random() % (2 * kMetricsSize + 1));
            const std::span<std::uint8_t> answer = rooms.answer.AtEnd(size);
            void* buffer = random() % 6 == 0 ? nullptr : answer.data();
            GLYPHDATA glyph{};
            const ULONG mode = random() % 2 == 0   ? QFD_MAXEXTENTS
                               : random() % 2 == 0 ? QFD_GLYPHANDBITMAP
                                                   : 7;
            CAPTURE(size);
            CAPTURE(mode);
            const LONG result = entries.data(handle, font, mode, kOddGlyphs[random() % std::size(kOddGlyphs)],
                                             random() % 4 == 0 ? nullptr : &glyph, buffer, size);
            CHECK((result == static_cast<LONG>(FD_ERROR) || result >= 0));
            if (mode == QFD_MAXEXTENTS && buffer != nullptr && size < kMetricsSize)
                CHECK(result == static_cast<LONG>(FD_ERROR));
            if (handle == nullptr || font == nullptr ||
                (mode != QFD_MAXEXTENTS && mode != QFD_GLYPHANDBITMAP))
                CHECK(result == static_cast<LONG>(FD_ERROR));
            CHECK(rooms.answer.OutsideIntact(answer));
            break;
        }
        case 3: {
            const std::size_t count = random() % (kLargestGlyphs + 1);
            const std::span<std::uint8_t> glyphBytes = rooms.glyphs.AtEnd(count * sizeof(HGLYPH));
            auto* glyphs = reinterpret_cast<HGLYPH*>(glyphBytes.data());
            for (std::size_t i = 0; i < count; ++i)
                glyphs[i] = kOddGlyphs[random() % std::size(kOddGlyphs)];
            const std::span<std::uint8_t> widths = rooms.widths.AtEnd(count * sizeof(USHORT));
            const ULONG modes[] = {QAW_GETWIDTHS, QAW_GETEASYWIDTHS, 0, 9};
            const ULONG mode = modes[random() % std::size(modes)];
            CAPTURE(count);
            CAPTURE(mode);
            const BOOL result =
                entries.widths(handle, font, mode, random() % 10 == 0 ? nullptr : glyphs,
                               random() % 10 == 0 ? nullptr : widths.data(), static_cast<ULONG>(count));
            CHECK((result == TRUE || result == FALSE));
            if (handle == nullptr || (mode != QAW_GETWIDTHS && mode != QAW_GETEASYWIDTHS))
                CHECK(result == FALSE);
            CHECK(rooms.widths.OutsideIntact(widths));
            break;
        }
        default:
            CHECK(entries.glyphMode(handle, font) == FO_GLYPHBITS);
            break;
    }
}

}  // namespace

TEST_CASE("Font queries with hostile faces, glyphs and buffers answer within their buffers") {
    SweptPrinter swept(L"rendering font queries");
    REQUIRE(swept.ready());
    const FontEntries entries(swept.library);
    REQUIRE(entries.ready());
    engine::ServiceOverride transform(swept.library.module(), &services::FONTOBJ_pxoGetXform,
                                      &MissingTransform::Get);
    REQUIRE(transform.active());
    Rooms rooms;
    std::mt19937 random(kRenderingSweepSeed);
    std::vector<std::uint8_t> devmode = PrinterDevmode(swept.printer.handle());
    REQUIRE(SetDevmodeItem(devmode, Item::kdmLanguageID, kFontLanguage));
    {
        engine::DeviceOptions options;
        options.devmode = reinterpret_cast<const DEVMODEW*>(devmode.data());
        engine::EngineDevice device(swept.library, swept.printer.handle(), options);
        REQUIRE(device.ready());
        const ULONG faces = device.devInfo().cFonts;
        REQUIRE(faces > 0);
        std::vector<std::unique_ptr<engine::EngineFont>> fonts;
        for (ULONG face = 1; face <= faces; ++face) {
            ULONG_PTR id = 0;
            const IFIMETRICS* metrics = entries.font(device.driverDevice(), 0, face, &id);
            REQUIRE(metrics != nullptr);
            fonts.push_back(std::make_unique<engine::EngineFont>(*metrics, face, L"Liberation Mono",
                                                                 kEmHeight, device.gdiInfo().ulLogPixelsX));
        }
        swept.recording.reset();
        REQUIRE(device.StartDoc(L"Font queries", 1));
        REQUIRE(device.StartPage());
        for (int round = 0; round < kRounds; ++round) {
            CAPTURE(kRenderingSweepSeed);
            CAPTURE(round);
            Query(entries, device, rooms, fonts, random);
        }
        MissingTransform::missing = false;
        REQUIRE(device.SendPage());
        REQUIRE(device.EndDoc());
    }
    CheckedOnePageJob(swept);
}

TEST_CASE("The extents of a device font are written into a buffer at any address") {
    SweptPrinter swept(L"rendering unaligned extents");
    REQUIRE(swept.ready());
    const FontEntries entries(swept.library);
    REQUIRE(entries.ready());
    std::vector<std::uint8_t> devmode = PrinterDevmode(swept.printer.handle());
    REQUIRE(SetDevmodeItem(devmode, Item::kdmLanguageID, kFontLanguage));
    engine::DeviceOptions options;
    options.devmode = reinterpret_cast<const DEVMODEW*>(devmode.data());
    engine::EngineDevice device(swept.library, swept.printer.handle(), options);
    REQUIRE(device.ready());
    ULONG_PTR id = 0;
    const IFIMETRICS* metrics = entries.font(device.driverDevice(), 0, 1, &id);
    REQUIRE(metrics != nullptr);
    engine::EngineFont font(*metrics, 1, L"Liberation Mono", kEmHeight, device.gdiInfo().ulLogPixelsX);
    FencedBytes room(2 * kMetricsSize);
    for (std::size_t misalignment = 0; misalignment < sizeof(ULONG); ++misalignment) {
        CAPTURE(misalignment);
        const std::span<std::uint8_t> buffer = room.AtEnd(kMetricsSize + misalignment);
        CHECK(entries.data(device.driverDevice(), font.get(), QFD_MAXEXTENTS, 0, nullptr, buffer.data(),
                           static_cast<ULONG>(buffer.size())) == static_cast<LONG>(kMetricsSize));
        CHECK(room.OutsideIntact(buffer));
    }
}

}  // namespace kelm::test
