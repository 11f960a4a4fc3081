// The stream level: records, pages, texts, the job-name line and pass-through data.
#include <doctest/doctest.h>

#include "decoder/stream_decoder.h"
#include "decoder_checks.h"
#include "record_bytes.h"

namespace test::decoder {
namespace {

using namespace bytes;

// A page is 0xF4, an 0xF0 directly behind it, its 0xF5 records and then 0xF1. The 0xF3 records
// belong outside the pages.
constexpr std::uint8_t kJobStart = 0xF3;
constexpr std::uint8_t kPageStart = 0xF4;
constexpr std::uint8_t kPageStartEnd = 0xF0;
constexpr std::uint8_t kDisplayList = 0xF5;
constexpr std::uint8_t kPageEnd = 0xF1;

// 16 + 40 + 4 = 60 bytes, a complete display list.
ByteVector SimpleList() { return Join({PageBeginRecord(40, 30), Fill(1, 2, 3, 4), PageEndRecord()}); }

TEST_CASE("a job of two pages decodes into its texts, name and display lists") {
    // The two halves are cut between records, not inside one, and the stream puts an empty 0xF5
    // payload between them.
    const ByteVector firstHalf = Join({PageBeginRecord(4961, 7016), Colours({1, 2, 3})});
    const ByteVector secondHalf = Join({Fill(0, 0, 10, 10), PageEndRecord()});
    const ByteVector stream =
        Join({TextRecord(kJobStart, "\x1B%-12345X@PJL JOB\r\n"), JobNameLine("Report 7"),
              Page({firstHalf, {}, secondHalf}, "page one", "end one"),
              Page({SimpleList()}, "page two", "end two")});
    const DecodedJob job = DecodeStream(stream);
    CheckOk(job);
    // The stream has two 0xF3 records but one text: the job-name line behind the first becomes the
    // job name instead.
    REQUIRE(job.jobStartTexts.size() == 1);
    CHECK(job.jobStartTexts[0] == "\x1B%-12345X@PJL JOB\r\n");
    CHECK(job.jobName == "Report 7");
    REQUIRE(job.pages.size() == 2);
    const DecodedPage& first = job.pages[0];
    CHECK(first.startText == "page one");
    CHECK(first.endText == "end one");
    REQUIRE(first.begin);
    CHECK(first.begin->width == 4961);
    CHECK(first.begin->height == 7016);
    CHECK(first.begin->xResolution == 600);
    CHECK(first.begin->yResolution == 600);
    // The empty payload counts as a piece, which makes the second half piece 2, though it adds
    // nothing to the joined display list.
    CHECK(first.pieces.size() == 3);
    CHECK(first.displayList == Join({firstHalf, secondHalf}));
    REQUIRE(first.records.size() == 4);
    CHECK(first.records[2].opcode == Opcode::Rectangle);
    // The rectangle came in the third 0xF5 record: its stream offset is that payload's start.
    CHECK(first.records[2].streamOffset == first.pieces[2].streamOffset);
    CHECK(job.pages[1].startText == "page two");
    // Two 0xF3 records, then 0xF4, 0xF0, three 0xF5 and 0xF1 for the first page, and the same with
    // a single 0xF5 for the second.
    CHECK(job.streamRecords.size() == 2 + 6 + 4);
}

TEST_CASE("every framing fault of the stream is listed with its offset") {
    const ByteVector page = Page({SimpleList()});
    // Several cases put their fault behind a complete page, so it is expected at this offset.
    const std::size_t pageLength = page.size();
    // The text "s" makes its 0xF4 record 9 bytes long, and the missing 0xF0 is reported at the
    // record found there instead. The payload of an 0xF0 is reported at its length field, 8 + 4 =
    // 12. The job name's quote lies at 37: an empty 0xF3 record, the next header, 20 characters of
    // text and the a. In the last case the operand of the raster operation is at 13 + 8 + 8 + 16 +
    // 1 = 46.
    const FaultCase cases[] = {
        {"reserved byte set", Join({{kJobStart, 0, 7, 0, 0, 0, 0, 0}, page}), 2, "reserved byte"},
        {"payload past the end", {kJobStart, 0, 0, 0, 9, 0, 0, 0, 'a'}, 4, "runs past the end of the stream"},
        {"unknown type", Join({page, Record(0xF2)}), pageLength, "unknown stream record type 0xF2"},
        {"header cut short", Join({page, {kJobStart, 0, 0}}), pageLength, "inside a record header"},
        {"0xF4 without 0xF0",
         Join({TextRecord(kPageStart, "s"), Record(kDisplayList, SimpleList()), Record(kPageEnd)}), 9,
         "not followed by an 0xF0"},
        {"0xF0 alone", Join({page, Record(kPageStartEnd)}), pageLength, "not directly behind an 0xF4"},
        {"0xF0 with payload",
         Join({Record(kPageStart), Record(kPageStartEnd, {1}), Record(kDisplayList, SimpleList()),
               Record(kPageEnd)}),
         12, "has a payload"},
        {"display list outside a page", Join({page, Record(kDisplayList, SimpleList())}), pageLength,
         "outside a page"},
        {"page end outside a page", Join({page, Record(kPageEnd)}), pageLength, "outside a page"},
        {"page never ended",
         Join({Record(kPageStart), Record(kPageStartEnd), Record(kDisplayList, SimpleList())}),
         16 + 8 + SimpleList().size(), "stream ends inside the page"},
        {"page starts inside a page", Join({Record(kPageStart), Record(kPageStartEnd), page}), 16,
         "has not ended"},
        {"job start inside a page",
         Join({Record(kPageStart), Record(kPageStartEnd), Record(kJobStart),
               Record(kDisplayList, SimpleList()), Record(kPageEnd)}),
         16, "job start record inside a page"},
        {"job-name line without its closing quote",
         Join({Record(kJobStart), TextRecord(kJobStart, "@PJL SET JOBNAME = \"x\r\n"), page}), 16,
         "job-name line is not"},
        {"job name breaking out of its quotes",
         Join({Record(kJobStart), JobNameLine("a\"\r\n@PJL ENTER"), page}), 8 + 8 + 20 + 1,
         "control byte or a double quote"},
        {"page without a display list",
         Join({Record(kJobStart), Record(kPageStart), Record(kPageStartEnd), Record(kPageEnd)}), 8,
         "does not start with a page begin"},
        {"display-list fault inside a page",
         Page({Join({PageBeginRecord(1, 1), Rop(0xF0), PageEndRecord()})}), 8 + 5 + 8 + 8 + 16 + 1,
         "0xF0 is written as 0xCC"},
    };
    CheckFaults(cases, [](const ByteVector& stream) { return DecodeStream(stream); });
}

TEST_CASE("pass-through data stands between the records only when the job was printed that way") {
    // The E stands in a literal of its own because a hex escape takes in every hex digit that
    // follows: written together, \x1BE would be one escape and not the byte 0x1B and a letter.
    const std::string raw =
        "\x1B%-12345X@PJL ENTER LANGUAGE = PCL\r\n\x1B"
        "E";
    const ByteVector rawBytes(raw.begin(), raw.end());
    const ByteVector head = Join({Record(kJobStart), JobNameLine("doc")});
    const ByteVector page = Page({SimpleList()});
    const ByteVector stream = Join({head, rawBytes, page, rawBytes});

    const DecodedJob job = DecodeStream(stream, {.passThrough = true});
    CheckOk(job);
    CHECK(job.jobName == "doc");
    REQUIRE(job.passThrough.size() == 2);
    // The data's offset is where the framed records before it stop, 8 + 34 = 42 here. The decoder
    // has to find its end too, as the page behind it must still decode.
    CHECK(job.passThrough[0].offset == head.size());
    CHECK(job.passThrough[0].bytes == rawBytes);
    CHECK(job.passThrough[1].offset == head.size() + rawBytes.size() + page.size());
    CHECK(job.pages.size() == 1);

    // The same bytes without the option: 0x1B is then read as a record type, and the fault is
    // expected where the raw data starts.
    const DecodedJob framed = DecodeStream(stream);
    CHECK(HasError(framed, head.size(), "unknown stream record type"));
}

TEST_CASE("a job-name line is a job start text unless it follows one") {
    // Four 0xF3 records give one name and three texts. "early" has no job start text before it and
    // counts as one; "late" follows such a text and becomes the name; "third" comes when the name
    // is already set and is kept as a text, next to the empty one.
    const ByteVector stream = Join({JobNameLine("early"), Record(kJobStart), JobNameLine("late"),
                                    JobNameLine("third"), Page({SimpleList()})});
    const DecodedJob job = DecodeStream(stream);
    CheckOk(job);
    CHECK(job.jobName == "late");
    CHECK(job.jobStartTexts.size() == 3);
}

}  // namespace
}  // namespace test::decoder
