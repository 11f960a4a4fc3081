// Header records: a template's text is built once and written as one record, or not at all.
#include <doctest/doctest.h>

#include <string>

#include "job/header_records.h"
#include "kelm/model_ids.h"
#include "option_db_builder.h"
#include "stream_fixture.h"

using namespace kelm;
using namespace kelm::rendering;

TEST_CASE("A template record carries its slot's text; a template that fails writes nothing") {
    OptionDatabase database;
    database.commandStrings = {"@PJL SET A = 1 \r\n", "@PJL SET B = 2 \r\n"};
    const std::vector<TemplateItem> lines{{.type = TemplateItemType::Text, .text = 0},
                                          {.type = TemplateItemType::Text, .text = 1}};
    // An option that the database lacks.
    const std::vector<TemplateItem> missing{
        {.type = TemplateItemType::OptionCommand, .symbol = Symbol::KLX_kdmMediaType}};
    database.templateLists = {{kNone, lines, {}}, {kNone, missing, {}}};
    database.templates[TemplateSlot::PageEnd] = 0;
    database.templates[TemplateSlot::JobStart] = 1;
    PrinterContext context = test::MakeContextWith(&database);

    struct Case {
        std::size_t slot;
        bool written;
        std::string text;
    };
    const Case cases[] = {
        {TemplateSlot::PageEnd, true, "@PJL SET A = 1 \r\n@PJL SET B = 2 \r\n"},
        {TemplateSlot::PageStart, true, ""},  // no template: a record of length 0
        {TemplateSlot::JobStart, false, ""},
    };
    for (const Case& item : cases) {
        CAPTURE(item.slot);
        test::RecordedDevice recorded;
        CHECK(WriteTemplateRecord(recorded.device.output, context, StreamRecordType::PageEnd, item.slot) ==
              item.written);
        const auto records = recorded.records();
        if (item.written) {
            REQUIRE(records.size() == 1);
            CHECK(records[0].type == StreamRecordType::PageEnd);
            CHECK(std::string(records[0].payload.begin(), records[0].payload.end()) == item.text);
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
