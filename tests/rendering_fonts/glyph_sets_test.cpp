// The glyph sets of the device fonts: the resources, their native copies for the engine, and
// which font prints with which set.
#include <doctest/doctest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "fonts/device_fonts.h"
#include "fonts_fixture.h"

using namespace kelm::rendering;
using namespace kelm::test;

namespace {

// The handle of a character in a native glyph set; none when the set lacks it.
std::optional<HGLYPH> HandleOf(const FD_GLYPHSET& set, wchar_t character) {
    const auto* runs = reinterpret_cast<const WCRUN*>(reinterpret_cast<const std::uint8_t*>(&set) +
                                                      offsetof(FD_GLYPHSET, awcrun));
    for (ULONG run = 0; run < set.cRuns; ++run) {
        if (character >= runs[run].wcLow && character < runs[run].wcLow + runs[run].cGlyphs)
            return runs[run].phg[character - runs[run].wcLow];
    }
    return std::nullopt;
}

std::shared_ptr<GlyphSet> NativeSet(int id) {
    std::shared_ptr<GlyphSet> set = GlyphSet::FromResource(ResourceBytes(id, kGlyphSetResourceType));
    REQUIRE(set != nullptr);
    return set;
}

struct Mapping {
    wchar_t character;
    std::optional<HGLYPH> handle;
};

void CheckMappings(const FD_GLYPHSET& set, std::initializer_list<Mapping> mappings) {
    for (const Mapping& mapping : mappings) {
        CAPTURE(static_cast<unsigned>(mapping.character));
        CHECK(HandleOf(set, mapping.character) == mapping.handle);
    }
}

// The symbol sets of device font 1 replaced by others, as EngFindResource hands them out.
struct RenamedFont {
    inline static std::vector<std::uint8_t> bytes;

    static PVOID APIENTRY Find(HANDLE module, int name, int type, PULONG size) {
        if (name != 1 || type != kDeviceFontResourceType)
            return engine::services::EngFindResource(module, name, type, size);
        *size = static_cast<ULONG>(bytes.size());
        return bytes.data();
    }

    engine::ServiceOverride find;

    explicit RenamedFont(const char* symbolSets)
        : find(GetModuleHandleW(nullptr), &engine::services::EngFindResource, &Find) {
        const std::span<const std::uint8_t> shipped = ResourceBytes(1, kDeviceFontResourceType);
        bytes.assign(shipped.begin(), shipped.end());
        std::uint32_t at = 0;
        std::memcpy(&at, bytes.data() + 572, sizeof at);
        std::strcpy(reinterpret_cast<char*>(bytes.data() + at), symbolSets);
        REQUIRE(find.active());
    }
};

}  // namespace

TEST_CASE("Glyph set 2 holds the Shift-JIS characters, duplicates under their codes from 0xFA40") {
    const std::span<const std::uint8_t> bytes = ResourceBytes(2, kGlyphSetResourceType);
    std::uint32_t header[4] = {};
    std::memcpy(header, bytes.data(), sizeof header);
    CHECK(header[0] == 16 + 8 * 4247);
    CHECK(header[1] == 0);
    CHECK(header[2] == 7484);
    CHECK(header[3] == 4247);
    CHECK(bytes.size() == 16 + 8 * 4247 + 4 * 7484);

    const std::shared_ptr<GlyphSet> set = NativeSet(2);
    const FD_GLYPHSET& native = *set->get();
    CHECK(native.cGlyphsSupported == 7484);
    CHECK(native.cRuns == 4247);
    CHECK(native.cjThis == offsetof(FD_GLYPHSET, awcrun) + 4247 * sizeof(WCRUN));
    CheckMappings(native, {
                              {L' ', 0x20},
                              {L'A', 0x41},
                              {L'\\', 0x5C},
                              {L'\uFF71', 0xB1},    // half-width katakana a
                              {L'\u3042', 0x82A0},  // hiragana a
                              {L'\u660E', 0x96BE},  // the first character of Mincho
                              {L'\u2252', 0x81E0},  // also at 0x8790, neither from 0xFA40
                              {L'\u2160', 0xFA4A},  // Roman numeral one, also at 0x8754
                              {L'\u2170', 0xFA40},  // small Roman numeral one, also at 0xEEEF
                              {L'\u7E8A', 0xFA5C},  // also at 0xED40
                              {L'\uFFE2', 0xFA54},  // also at 0x81CA and 0xEEF9
                              {L'\u007F', std::nullopt},
                              {L'\u0080', std::nullopt},
                              {L'\u000D', std::nullopt},
                              {L'\uE000', std::nullopt},
                          });
}

TEST_CASE("Glyph sets 1 and 3 take their code pages and look-alike codes for other letters") {
    const std::shared_ptr<GlyphSet> latin = NativeSet(3);
    CheckMappings(*latin->get(), {
                                     {L'A', 0x41},
                                     {L'\u20AC', 0x80},  // euro sign
                                     {L'\u00E9', 0xE9},
                                     {L'\u0100', 0x41},  // A with macron
                                     {L'\u0142', 0x6C},  // l with stroke, named after l
                                     {L'\uFF21', 0x41},  // full-width A
                                     {L'\u00FF', 0x79},  // 0xFF lies outside the set's codes
                                     {L'\u0009', 0x09},  // a control keeps its code
                                     {L'\u007F', 0x7F},
                                     {L'\u0301', std::nullopt},  // a combining accent alone
                                     {L'\u3042', std::nullopt},
                                 });
    const std::shared_ptr<GlyphSet> ibm = NativeSet(1);
    CheckMappings(*ibm->get(), {
                                   {L'A', 0x41},
                                   {L'\u00E9', 0x82},
                                   {L'\u2588', 0xDB},  // full block
                                   {L'\u0101', 0x61},  // a with macron
                                   {L'\u001B', 0x1B},  // escape, a control
                               });
}

TEST_CASE("The four shipped fonts share one copy of glyph set 2") {
    FontFixture fixture;
    DeviceFontTable& table = *fixture.device.fonts;
    REQUIRE(table.fonts.size() == 4);
    CHECK(table.module == FontModule());
    const std::uint32_t types[] = {0, 1, 0, 1};
    for (std::size_t face = 1; face <= 4; ++face) {
        CHECK(table.fonts[face - 1].fontType == types[face - 1]);
    }
    const FD_GLYPHSET* first = GetGlyphSet(fixture.device, table, 1);
    REQUIRE(first != nullptr);
    CHECK(first->cGlyphsSupported == 7484);
    for (ULONG face = 2; face <= 4; ++face) {
        CHECK(GetGlyphSet(fixture.device, table, face) == first);
    }
    CHECK(table.glyphSets[0] == table.glyphSets[1]);
    CHECK(table.glyphSets[0].use_count() == 2);
    CHECK(GetGlyphSet(fixture.device, table, 0) == nullptr);
    CHECK(GetGlyphSet(fixture.device, table, 5) == nullptr);
}

TEST_CASE("A font of other symbol sets prints with glyph set 3") {
    struct Case {
        const char* symbolSets;
        std::uint32_t fontType;
    };
    for (const Case& test : {Case{"IBML;IBM850", 2}, Case{"SYML;SYMR", 3}, Case{"NONE OF THEM", 2}}) {
        CAPTURE(test.symbolSets);
        engine::EngineImports imports{GetModuleHandleW(nullptr)};
        RenamedFont renamed(test.symbolSets);
        DeviceRecord device;
        std::unique_ptr<DeviceFontTable> table = LoadDeviceFontResources(device, FontModule());
        REQUIRE(table != nullptr);
        CHECK(table->fonts[0].fontType == test.fontType);
        const FD_GLYPHSET* latin = GetGlyphSet(device, *table, 1);
        REQUIRE(latin != nullptr);
        CHECK(HandleOf(*latin, L'\u20AC') == HGLYPH{0x80});
        CHECK(table->glyphSets[test.fontType] != nullptr);
        // The Japanese fonts keep their own set.
        CHECK(GetGlyphSet(device, *table, 2)->cGlyphsSupported == 7484);
    }
}

TEST_CASE("A missing or damaged device-font resource leaves the device without device fonts") {
    engine::EngineImports imports{GetModuleHandleW(nullptr)};
    DeviceRecord device;
    CHECK(LoadDeviceFontResources(device, GetModuleHandleW(nullptr)) == nullptr);
    {
        // A family list whose first name ends in the block's last character but whose closing
        // empty name would lie beyond it.
        RenamedFont renamed("ROMA;J83;KATA");
        constexpr std::size_t kMetricsOffset = 592;
        std::uint8_t* block = RenamedFont::bytes.data() + kMetricsOffset;
        auto& metrics = *reinterpret_cast<IFIMETRICS*>(block);
        REQUIRE((metrics.flInfo & FM_INFO_FAMILY_EQUIV) != 0);
        const std::uint8_t unclosed[] = {'A', 0, 0, 0};
        metrics.dpwszFamilyName = static_cast<PTRDIFF>(metrics.cjThis - sizeof unclosed);
        std::memcpy(block + metrics.dpwszFamilyName, unclosed, sizeof unclosed);
        CHECK(LoadDeviceFontResources(device, FontModule()) == nullptr);
    }
    RenamedFont renamed("ROMA;J83;KATA");
    RenamedFont::bytes.resize(600);  // cut inside the metrics block
    CHECK(LoadDeviceFontResources(device, FontModule()) == nullptr);
    CHECK(LoadGlyphSetResource(device, FontModule(), 4) == nullptr);
    const std::uint8_t lying[16] = {0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0};  // 9 glyphs, 1 run
    CHECK(GlyphSet::FromResource(lying) == nullptr);
}
