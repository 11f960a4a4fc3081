// Statuses 16, 17, 47 and 50 through the interface library, and records filled to their ends.
#include <doctest/doctest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fenced_bytes.h"
#include "text_status_printer.h"

namespace kelm::test {
namespace {

constexpr LONG kDone = 0;
constexpr DWORD kBlue = 3;
constexpr std::size_t kVersion1Watermark = 372;

KELM_WATERMARK_STATUS TextWatermark(const std::string& face) {
    KELM_WATERMARK_STATUS record{};
    record.version = 1;
    record.kind = KELM_WATERMARK_TEXT;
    record.color = kBlue;
    record.density = 50;
    record.size = 72;
    Put(record.text, "DRAFT");
    Put(record.fontName, face);
    return record;
}

std::vector<BYTE> CurrentDevmode(const TextStatusPrinter& printer) {
    const LONG size = Interface().getDevmode(printer.driver(), KELM_DEVMODE_CURRENT, nullptr);
    REQUIRE(size > 0);
    std::vector<BYTE> bytes(static_cast<std::size_t>(size));
    REQUIRE(Interface().getDevmode(printer.driver(), KELM_DEVMODE_CURRENT,
                                   reinterpret_cast<DEVMODEW*>(bytes.data())) == size);
    return bytes;
}

TEST_CASE(
    "the interface's watermark is kept as stamp 256 with its colour, and the settings stay as they were") {
    TextStatusPrinter printer;
    const std::string face = InstalledTrueTypeFace();
    REQUIRE(!face.empty());
    printer.DropOwnStamp();
    KELM_WATERMARK_STATUS read{};
    CHECK(printer.Get(KELM_STATUS_WATERMARK_DEFINITION, &read, 1) == KELM_FAILED);
    CHECK(printer.LastError() == KELM_ERROR_NO_WATERMARK);

    const std::vector<BYTE> before = CurrentDevmode(printer);
    KELM_WATERMARK_STATUS record = TextWatermark(face);
    CHECK(printer.Set(KELM_STATUS_WATERMARK_DEFINITION, &record) == kDone);
    CHECK(CurrentDevmode(printer) == before);
    CHECK(printer.OwnStampKey(L"wdmWmColorR") == L"0");
    CHECK(printer.OwnStampKey(L"wdmWmColorG") == L"0");
    CHECK(printer.OwnStampKey(L"wdmWmColorB") == L"255");
    CHECK(printer.OwnStampKey(L"wdmWmChar") == L"DRAFT");

    std::memset(&read, 0x5A, sizeof read);
    CHECK(printer.Get(KELM_STATUS_WATERMARK_DEFINITION, &read, 1) == kVersion1Watermark);
    CHECK(read.kind == KELM_WATERMARK_TEXT);
    CHECK(read.color == kBlue);
    CHECK(read.size == 72);
    CHECK(Text(read.text) == "DRAFT");
    CHECK(Text(read.fontName) == face);
    CHECK(Text(read.path).empty());
    CHECK(read.linePitch == 0x5A5A5A5Au);  // past the version-1 record
}

TEST_CASE("a watermark record that the driver cannot keep is refused with its reason") {
    TextStatusPrinter printer;
    const std::string face = InstalledTrueTypeFace();
    REQUIRE(!face.empty());
    struct Case {
        const char* what;
        void (*change)(KELM_WATERMARK_STATUS&);
        LONG result;
        LONG error;
    };
    const Case cases[] = {
        {"rotated at the top right", [](KELM_WATERMARK_STATUS& r) { r.angle = 30, r.position = 4; },
         KELM_FAILED, KELM_ERROR_REFUSED},
        {"rotated, tiled from the centre", [](KELM_WATERMARK_STATUS& r) { r.angle = 30, r.position = 64; },
         kDone, KELM_ERROR_REFUSED},
        {"a position off the list", [](KELM_WATERMARK_STATUS& r) { r.position = 3; }, KELM_FAILED,
         KELM_ERROR_REFUSED},
        {"five points", [](KELM_WATERMARK_STATUS& r) { r.size = 5; }, KELM_FAILED, KELM_ERROR_REFUSED},
        {"no text", [](KELM_WATERMARK_STATUS& r) { Put(r.text, ""); }, KELM_FAILED, KELM_ERROR_REFUSED},
        {"a colour off the list", [](KELM_WATERMARK_STATUS& r) { r.color = 8; }, KELM_FAILED,
         KELM_ERROR_REFUSED},
        {"a face not installed", [](KELM_WATERMARK_STATUS& r) { Put(r.fontName, "No Such Face"); },
         KELM_FAILED, KELM_ERROR_FONT},
        {"rotated at the top right in a face not installed",
         [](KELM_WATERMARK_STATUS& r) { r.angle = 30, r.position = 4, Put(r.fontName, "No Such Face"); },
         KELM_FAILED, KELM_ERROR_FONT},
        {"an image that is not there",
         [](KELM_WATERMARK_STATUS& r) {
             r.kind = KELM_WATERMARK_IMAGE, r.size = 100, Put(r.path, "C:\\none.bmp");
         },
         KELM_FAILED, KELM_ERROR_PATH},
        {"a pattern in version 1", [](KELM_WATERMARK_STATUS& r) { r.kind = KELM_WATERMARK_PATTERN; },
         KELM_FAILED, KELM_ERROR_REFUSED},
        {"a pattern that the driver ini does not grant",
         [](KELM_WATERMARK_STATUS& r) { r.version = 2, r.kind = KELM_WATERMARK_PATTERN; }, KELM_FAILED,
         KELM_ERROR_REFUSED},
    };
    for (const Case& test : cases) {
        CAPTURE(test.what);
        KELM_WATERMARK_STATUS record = TextWatermark(face);
        test.change(record);
        CHECK(printer.Set(KELM_STATUS_WATERMARK_DEFINITION, &record) == test.result);
        if (test.result != kDone)
            CHECK(printer.LastError() == test.error);
    }
}

TEST_CASE("the watermark choice needs stamp 256 stored; stored stamp n answers n + 1") {
    TextStatusPrinter printer;
    printer.DropOwnStamp();
    KELM_STATUS_VALUE choice{};
    choice.version = 1;
    choice.value = KELM_OWN_WATERMARK;
    choice.enabled = 1;
    CHECK(printer.Set(KELM_STATUS_WATERMARK, &choice) == KELM_FAILED);
    CHECK(printer.LastError() == KELM_ERROR_NO_WATERMARK);

    choice.value = 3;
    CHECK(printer.Set(KELM_STATUS_WATERMARK, &choice) == kDone);
    KELM_STATUS_VALUE read{};
    CHECK(printer.Get(KELM_STATUS_WATERMARK, &read) == sizeof read);
    CHECK(read.value == 3);
    CHECK(read.enabled != 0);

    KELM_WATERMARK_STATUS own = TextWatermark(InstalledTrueTypeFace());
    REQUIRE(printer.Set(KELM_STATUS_WATERMARK_DEFINITION, &own) == kDone);
    choice.value = KELM_OWN_WATERMARK;
    CHECK(printer.Set(KELM_STATUS_WATERMARK, &choice) == kDone);
    CHECK(printer.Get(KELM_STATUS_WATERMARK, &read) == sizeof read);
    CHECK(read.value == KELM_OWN_WATERMARK);
    choice.value = 999;
    CHECK(printer.Set(KELM_STATUS_WATERMARK, &choice) == KELM_FAILED);
}

TEST_CASE("the header and footer keep only their three parts, also in the caller's record") {
    TextStatusPrinter printer;
    const std::string face = InstalledTrueTypeFace();
    KELM_HEADER_FOOTER_STATUS record{};
    record.version = 2;
    record.parts = 0x0C;
    record.textPosition = 4;
    record.textSource = 2;
    Put(record.text, "Draft copy");
    Put(record.fontName, face);
    record.fontSize = 10;
    CHECK(printer.Set(KELM_STATUS_HEADER_FOOTER, &record) == kDone);
    CHECK(record.parts == KELM_HF_TEXT);

    KELM_HEADER_FOOTER_STATUS read{};
    CHECK(printer.Get(KELM_STATUS_HEADER_FOOTER, &read) == sizeof read);
    CHECK(read.parts == KELM_HF_TEXT);
    CHECK(read.textPosition == 4);
    CHECK(Text(read.text) == "Draft copy");
    CHECK(Text(read.fontName) == face);

    Put(record.text, "");
    CHECK(printer.Set(KELM_STATUS_HEADER_FOOTER, &record) == KELM_FAILED);
    Put(record.text, "Draft copy");
    Put(record.fontName, "No Such Face");
    CHECK(printer.Set(KELM_STATUS_HEADER_FOOTER, &record) == KELM_FAILED);
    CHECK(printer.LastError() == KELM_ERROR_FONT);
}

TEST_CASE("the version texts give the core's version and keep 20 characters of a tracking identifier") {
    TextStatusPrinter printer;
    KELM_VERSION_STATUS record{};
    CHECK(printer.Get(KELM_STATUS_VERSION, &record) == sizeof record);
    CHECK(Text(record.text) == "6.019");
    CHECK(!Text(record.descriptionVersion).empty());

    record.selector = KELM_VERSION_TRACKING_ID;
    Put(record.text, "TRACK-0123456789-ABCDEFGH");
    CHECK(printer.Set(KELM_STATUS_VERSION, &record) == kDone);
    KELM_VERSION_STATUS read{};
    read.selector = KELM_VERSION_TRACKING_ID;
    CHECK(printer.Get(KELM_STATUS_VERSION, &read) == sizeof read);
    CHECK(Text(read.text) == "TRACK-0123456789-ABC");
}

// A record filled to its end, placed against a fence, so that a text read or written past its
// field's end faults or shows outside the record.
template <class Record>
Record* FencedRecord(FencedBytes& fence, std::size_t size, char fill) {
    std::span<std::uint8_t> bytes = fence.AtEnd(size);
    std::memset(bytes.data(), fill, bytes.size());
    return reinterpret_cast<Record*>(bytes.data());
}

TEST_CASE("texts that fill their fields to the end are read within them and never spill") {
    TextStatusPrinter printer;
    const std::string face = InstalledTrueTypeFace();
    FencedBytes fence;

    auto* version = FencedRecord<KELM_VERSION_STATUS>(fence, sizeof(KELM_VERSION_STATUS), 'T');
    version->version = 1;
    version->selector = KELM_VERSION_TRACKING_ID;
    CHECK(printer.Set(KELM_STATUS_VERSION, version) == kDone);
    CHECK(printer.Get(KELM_STATUS_VERSION, version) == sizeof(KELM_VERSION_STATUS));
    CHECK(Text(version->text) == std::string(20, 'T'));
    CHECK(fence.OutsideIntact({reinterpret_cast<std::uint8_t*>(version), sizeof *version}));

    // A user ID of nine letters, straight before a password with a dash that a normal job never
    // reads: read past its field, the user ID would not be letters and digits.
    auto* job = FencedRecord<KELM_JOB_TYPE_STATUS>(fence, sizeof(KELM_JOB_TYPE_STATUS), 'B');
    job->version = 2;
    job->jobType = KELM_JOB_NORMAL;
    job->fields = KELM_JOB_FIELD_USER_ID;
    std::memcpy(job->password, "12-4", 5);
    CHECK(printer.Set(KELM_STATUS_JOB_TYPE, job) == kDone);
    CHECK(printer.Get(KELM_STATUS_JOB_TYPE, job, 2) == sizeof(KELM_JOB_TYPE_STATUS));
    CHECK(Text(job->userId) == std::string(8, 'B'));
    CHECK(fence.OutsideIntact({reinterpret_cast<std::uint8_t*>(job), sizeof *job}));

    auto* file = FencedRecord<KELM_SETTINGS_FILE_STATUS>(fence, sizeof(KELM_SETTINGS_FILE_STATUS), 'C');
    file->version = 1;
    CHECK(printer.Set(KELM_STATUS_SETTINGS_FILE, file) == KELM_FAILED);
    CHECK(printer.LastError() == KELM_ERROR_PATH);

    // A text that fills its field has no room for its terminator: the header cannot keep it.
    auto* header = FencedRecord<KELM_HEADER_FOOTER_STATUS>(fence, sizeof(KELM_HEADER_FOOTER_STATUS), 'E');
    header->version = 2;
    header->parts = KELM_HF_TEXT;
    header->textPosition = 4;
    header->textSource = 2;
    Put(header->fontName, face);
    header->fontSize = 10;
    header->printOrder = 0;
    CHECK(printer.Set(KELM_STATUS_HEADER_FOOTER, header) == KELM_FAILED);
    CHECK(printer.LastError() == KELM_ERROR_REFUSED);
    CHECK(printer.Get(KELM_STATUS_HEADER_FOOTER, header) == sizeof(KELM_HEADER_FOOTER_STATUS));
    CHECK(Text(header->text).size() < sizeof header->text);
    CHECK(fence.OutsideIntact({reinterpret_cast<std::uint8_t*>(header), sizeof *header}));

    auto* watermark = FencedRecord<KELM_WATERMARK_STATUS>(fence, kVersion1Watermark, 'D');
    watermark->version = 1;
    watermark->kind = KELM_WATERMARK_OVERLAY;
    watermark->opaque = 0;
    watermark->firstPageOnly = 0;
    CHECK(printer.Set(KELM_STATUS_WATERMARK_DEFINITION, watermark) == KELM_FAILED);
    CHECK(printer.LastError() == KELM_ERROR_PATH);
}

}  // namespace
}  // namespace kelm::test
