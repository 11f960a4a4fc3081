// The engine's queries of the device fonts by face, called as GDI calls them: metrics, glyph
// sets and kerning pairs.
#include <doctest/doctest.h>

#include "fonts/device_fonts.h"
#include "fonts_fixture.h"
#include "last_error.h"

using namespace kelm::rendering;
using namespace kelm::test;

TEST_CASE("The device fonts answer their metrics by face, and faces 0 and 5 are refused") {
    FontFixture fixture;
    for (ULONG face = 1; face <= 4; ++face) {
        ULONG_PTR id = 7;
        // Faces count from 1 and the array from 0. The answer must be the address of the metrics
        // held by the device's fonts, not of a copy.
        CHECK(DrvQueryFont(fixture.handle(), 0, face, &id) ==
              &fixture.device.fonts->fonts[face - 1].metrics());
        // id starts at 7, so 0 proves it was written; the refused faces below must clear it too.
        CHECK(id == 0);
    }
    for (ULONG face : {0u, 5u}) {
        ULONG_PTR id = 7;
        PoisonLastError();
        CHECK(DrvQueryFont(fixture.handle(), 0, face, &id) == nullptr);
        CHECK(GetLastError() == ERROR_INVALID_PARAMETER);
        CHECK(id == 0);
    }
    // The mode is answered without a font object.
    CHECK(DrvGetGlyphMode(fixture.handle(), nullptr) == FO_GLYPHBITS);
}

TEST_CASE("The font tree gives the shared glyph set and an empty kerning list") {
    FontFixture fixture;
    ULONG_PTR id = 7;
    const auto* set =
        static_cast<const FD_GLYPHSET*>(DrvQueryFontTree(fixture.handle(), 0, 3, QFT_GLYPHSET, &id));
    REQUIRE(set != nullptr);
    CHECK(id == 0);
    CHECK(set->cRuns == 4247);
    // Face 2 must return the very pointer face 3 got, which shows that the set is shared and not
    // built per face.
    CHECK(DrvQueryFontTree(fixture.handle(), 0, 2, QFT_GLYPHSET, &id) == set);
    CHECK(DrvQueryFontTree(fixture.handle(), 0, 5, QFT_GLYPHSET, &id) == nullptr);
    const auto* pairs =
        static_cast<const FD_KERNINGPAIR*>(DrvQueryFontTree(fixture.handle(), 0, 1, QFT_KERNPAIRS, &id));
    REQUIRE(pairs != nullptr);
    // A list of pairs ends with an all-zero pair, so a zero first entry is an empty list, distinct
    // from the null of a refusal.
    CHECK((pairs->wcFirst == 0 && pairs->wcSecond == 0 && pairs->fwdKern == 0));
    PoisonLastError();
    CHECK(DrvQueryFontTree(fixture.handle(), 0, 1, QFT_LIGATURES, &id) == nullptr);
    CHECK(GetLastError() == ERROR_INVALID_PARAMETER);
}

TEST_CASE("The font queries by face refuse a record that is not a device's") {
    FontFixture fixture;
    // The face and query types are valid, so the signature alone causes the refusals.
    fixture.device.trailingSignature = 0;
    ULONG_PTR id = 0;
    PoisonLastError();
    CHECK(DrvQueryFont(fixture.handle(), 0, 1, &id) == nullptr);
    CHECK(GetLastError() == ERROR_INVALID_PARAMETER);
    CHECK(DrvQueryFontTree(fixture.handle(), 0, 1, QFT_GLYPHSET, &id) == nullptr);
    fixture.device.trailingSignature = kDeviceSignature;
}
