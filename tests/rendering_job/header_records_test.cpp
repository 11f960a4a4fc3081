// Header records: a template text is measured, then filled into one buffer of that size, and the
// record is written only when the fill gives what the measure promised.
#include <doctest/doctest.h>

#include <cstring>
#include <string>

#include "job/header_records.h"
#include "stream_fixture.h"

using namespace kelm;
using namespace kelm::rendering;

namespace {

// A callback whose measure and fill answer the lengths the test sets.
struct TemplateAnswers {
    int result = 0;
    std::size_t measured = 0;
    std::size_t filled = 0;
    int fills = 0;
};
TemplateAnswers gAnswers;

int AnsweringTemplate(PrinterContext&, std::size_t capacity, char* buffer, std::size_t* length) {
    if (buffer == nullptr || capacity == 0) {
        *length = gAnswers.measured;
        return gAnswers.result;
    }
    ++gAnswers.fills;
    std::memset(buffer, 'h', std::min(capacity, gAnswers.filled));
    *length = gAnswers.filled;
    return gAnswers.result;
}

}  // namespace

TEST_CASE("A template record is written only when its fill gives the measured text") {
    struct Case {
        TemplateAnswers answers;
        bool written;
        int fills;
    };
    const Case cases[] = {
        {{0, 5, 5}, true, 1},  {{0, 0, 0}, true, 0},  // an empty text is a record of length 0, without a fill
        {{0, 5, 4}, false, 1}, {{0, 5, 6}, false, 1}, {{-1, 5, 5}, false, 0},
    };
    for (const Case& item : cases) {
        CAPTURE(item.answers.measured);
        CAPTURE(item.answers.filled);
        CAPTURE(item.answers.result);
        test::RecordedDevice recorded;
        PrinterContext context;
        gAnswers = item.answers;
        CHECK(WriteTemplateRecord(recorded.device.output, context, StreamRecordType::PageEnd,
                                  AnsweringTemplate) == item.written);
        CHECK(gAnswers.fills == item.fills);
        const auto records = recorded.records();
        if (item.written) {
            REQUIRE(records.size() == 1);
            CHECK(records[0].type == StreamRecordType::PageEnd);
            CHECK(records[0].payload == std::vector<std::uint8_t>(item.answers.measured, 'h'));
        } else {
            CHECK(recorded.recording.bytes().empty());
        }
    }
}

TEST_CASE("The job-name line is a job-start record of the name's length and 23") {
    test::RecordedDevice recorded;
    REQUIRE(WriteJobNameRecord(recorded.device.output, "Memo"));
    const auto records = recorded.records();
    REQUIRE(records.size() == 1);
    CHECK(records[0].type == StreamRecordType::JobStart);
    CHECK(records[0].payload.size() == 4 + 23);
    CHECK(std::string(records[0].payload.begin(), records[0].payload.end()) ==
          "@PJL SET JOBNAME = \"Memo\"\r\n");
}
