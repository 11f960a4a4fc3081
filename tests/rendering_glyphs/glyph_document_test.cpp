// The glyph cache over a printed job: through the document and page entry points, onto a test
// printer, read back by the decoder.
#include <doctest/doctest.h>

#include <cstring>

#include "decoder/stream_decoder.h"
#include "document_fixture.h"
#include "font_objects.h"
#include "text/glyph_bitmaps.h"

using namespace kelm::rendering;
using namespace kelm::test;
namespace decoder = ::test::decoder;

namespace {

struct GlyphDocument : DocumentDevice {
    engine::EngineFont font{L"Liberation Sans", 40, 600};
    engine::EngineString text{font, L"abca", {100, 200}};
    TextSizes sizes{.emWidth = 40, .emHeight = 40, .ascent = 36, .descent = 8};
    XFORML transform{};
    FontDescriptor descriptor;

    GlyphDocument() {
        FLOAT one = 1.0f;
        std::memcpy(&transform.eM11, &one, sizeof one);
        std::memcpy(&transform.eM22, &one, sizeof one);
        std::strcpy(descriptor.faceName.data(), "Liberation Sans");
    }
    bool write() { return WriteGlyphBitmaps(device, *font.get(), *text.get(), sizes, transform, descriptor); }

    // The glyph records of each page of the job recorded so far.
    std::vector<std::vector<int>> glyphRecords() {
        const decoder::DecodedJob job = decoder::DecodeStream(recording.bytes());
        INFO(decoder::DescribeErrors(job));
        CHECK(job.Ok());
        std::vector<std::vector<int>> pages;
        for (const decoder::DecodedPage& page : job.pages) {
            std::vector<int> opcodes;
            for (const decoder::DisplayListRecord& record : page.records) {
                if (record.opcode == decoder::Opcode::GlyphDownload ||
                    record.opcode == decoder::Opcode::GlyphRun)
                    opcodes.push_back(record.opcode);
            }
            pages.push_back(opcodes);
        }
        return pages;
    }
};

}  // namespace

TEST_CASE("Every page and every document downloads its glyphs anew, and no glyph is cited unsent") {
    GlyphDocument document;
    REQUIRE(document.ready());
    REQUIRE(document.font.ready());
    REQUIRE(document.startDoc());
    // Drawn before the first page, into a list that the page's start drops.
    REQUIRE(document.write());
    for (int page = 0; page < 2; ++page) {
        REQUIRE(document.startPage());
        REQUIRE(document.write());
        REQUIRE(document.write());
        REQUIRE(document.sendPage());
    }
    REQUIRE(document.endDoc());
    const std::vector<int> page = {0x54, 0x54, 0x54, 0x55, 0x55};
    CHECK(document.glyphRecords() == std::vector<std::vector<int>>{page, page});

    // A last page that never reached DrvSendPage leaves nothing for the next document to cite.
    document.recording.reset();
    REQUIRE(document.startDoc());
    REQUIRE(document.startPage());
    REQUIRE(document.write());
    REQUIRE(document.endDoc());
    document.recording.reset();
    REQUIRE(document.startDoc());
    REQUIRE(document.startPage());
    REQUIRE(document.write());
    REQUIRE(document.sendPage());
    REQUIRE(document.endDoc());
    CHECK(document.glyphRecords() == std::vector<std::vector<int>>{{0x54, 0x54, 0x54, 0x55}});
}
