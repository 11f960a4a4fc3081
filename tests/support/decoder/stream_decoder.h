// An independent reader of the rendering library's output: the job's stream records and the
// page display lists inside them. It checks every framing rule of the format and collects what
// the stream says, so that a test can show each violation with its place in the stream.
//
// Stream records: u8 type, 3 bytes 0, u32 payload length, payload. 0xF3 job start text or the
// job-name line, 0xF4 page start text, always followed by an empty 0xF0, 0xF5 a piece of the
// page's display list, 0xF1 page end text. The 0xF5 payloads of one page form one display list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace test::decoder {

struct DecodeError {
    std::size_t offset = 0;  // of the offending byte or record in the stream
    std::string message;
};

namespace StreamType {
enum : std::uint8_t {
    PageStartEnd = 0xF0,
    PageEnd = 0xF1,
    JobStart = 0xF3,
    PageStart = 0xF4,
    DisplayList = 0xF5
};
}

namespace Opcode {
enum : std::uint8_t {
    Rectangle = 0x10,
    BezierPath = 0x11,
    LinePath = 0x12,
    Image = 0x20,
    Colours = 0x30,
    Rop = 0x31,
    FillKind = 0x32,
    LineWidth = 0x33,
    DashOffset = 0x34,
    LineCap = 0x35,
    LineJoin = 0x36,
    ClipOff = 0x37,
    Brush = 0x40,
    FontSelect = 0x50,
    GlyphCell = 0x51,
    GlyphString = 0x52,
    CachedGlyphBitmap = 0x53,
    GlyphDownload = 0x54,
    GlyphRun = 0x55,
    DeviceFontSelect = 0x56,
    GlyphBitmap = 0x57,
    PageBegin = 0x60,
    PageEnd = 0x61
};
}

struct StreamRecord {
    std::uint8_t type = 0;
    std::size_t offset = 0;  // of its header
    std::uint32_t length = 0;
};

struct DisplayListRecord {
    std::uint8_t opcode = 0;
    std::size_t offset = 0;        // in the page's display list
    std::size_t streamOffset = 0;  // of its first byte
    std::size_t length = 0;
};

struct PageBegin {
    std::uint32_t width = 0;  // dots
    std::uint32_t height = 0;
    std::uint16_t xResolution = 0;  // dots per inch
    std::uint16_t yResolution = 0;
};

// Where a piece of the display list came from: the payload of one 0xF5 record.
struct DisplayListPiece {
    std::size_t listOffset = 0;
    std::size_t streamOffset = 0;
    std::size_t length = 0;
};

struct DecodedPage {
    std::size_t streamOffset = 0;  // of its 0xF4 record
    std::string startText;
    std::optional<std::string> endText;  // none while the stream ends inside the page
    std::optional<PageBegin> begin;
    std::vector<std::uint8_t> displayList;
    std::vector<DisplayListPiece> pieces;
    std::vector<DisplayListRecord> records;

    std::span<const std::uint8_t> RecordBytes(const DisplayListRecord& record) const {
        return std::span(displayList).subspan(record.offset, record.length);
    }
};

// Raw bytes of the PASSTHROUGH escape: no stream record frames them.
struct PassThroughData {
    std::size_t offset = 0;
    std::vector<std::uint8_t> bytes;
};

struct DecodedJob {
    std::vector<StreamRecord> streamRecords;
    std::vector<std::string> jobStartTexts;
    std::optional<std::string> jobName;  // the name between the quotes of the job-name line
    std::vector<DecodedPage> pages;
    std::vector<PassThroughData> passThrough;
    std::vector<DecodeError> errors;

    bool Ok() const { return errors.empty(); }
};

struct DecodeOptions {
    // The job was printed in pass-through mode: where no stream record starts, the bytes up to
    // the next place where one does are the escape's raw data.
    bool passThrough = false;
};

// Splits a job's stream into its records and pages and checks its framing; every violation is
// listed in `errors`. Pages keep their display lists whole, their records listed in order.
DecodedJob DecodeStream(std::span<const std::uint8_t> stream, DecodeOptions options = {});

// Reads one bare display list (the joined 0xF5 payloads of a page) as the single page of a job;
// offsets are those in `displayList`.
DecodedJob DecodeDisplayList(std::span<const std::uint8_t> displayList);

// The errors one per line, "offset: message", for a test's failure output.
std::string DescribeErrors(const DecodedJob& job);

}  // namespace test::decoder
