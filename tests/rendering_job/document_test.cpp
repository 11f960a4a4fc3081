// Documents and pages through the entry points: the records of the stream, their order against the
// companion library's calls, and the failures that must not pass for a printed job.
#include <doctest/doctest.h>

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <string>

#include "document_fixture.h"
#include "job/escapes.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "platform/spooler.h"

using namespace kelm;
using namespace kelm::rendering;
using kelm::test::DocumentDevice;
using kelm::test::StreamRecord;
using kelm::test::TypesOf;
namespace OutputEntry = kelm::test::OutputEntry;

namespace {

constexpr std::uint8_t kF0 = StreamRecordType::PageStartEnd;
constexpr std::uint8_t kF1 = StreamRecordType::PageEnd;
constexpr std::uint8_t kF3 = StreamRecordType::JobStart;
constexpr std::uint8_t kF4 = StreamRecordType::PageStart;
constexpr std::uint8_t kF5 = StreamRecordType::DisplayList;

std::string TextOf(const StreamRecord& record) { return {record.payload.begin(), record.payload.end()}; }

// The record types with every run of display-list records folded into one.
std::vector<std::uint8_t> FoldedTypes(const std::vector<StreamRecord>& records) {
    std::vector<std::uint8_t> types = TypesOf(records);
    types.erase(std::unique(types.begin(), types.end(), [](auto a, auto b) { return a == kF5 && b == kF5; }),
                types.end());
    return types;
}

std::vector<std::uint8_t> PassThroughInput(std::string_view data) {
    std::vector<std::uint8_t> input = {static_cast<std::uint8_t>(data.size()), 0};
    input.insert(input.end(), data.begin(), data.end());
    return input;
}

}  // namespace

TEST_CASE(
    "A two-page document frames every page, and the companion library hears of a page's end before its "
    "data") {
    DocumentDevice document;
    REQUIRE(document.ready());
    REQUIRE(document.startDoc(L"Quarterly report", 42));
    for (int page = 0; page < 2; ++page) {
        REQUIRE(document.startPage());
        REQUIRE(document.sendPage());
    }
    REQUIRE(document.endDoc());

    CHECK(document.pageCalls() == std::vector<DWORD>{OutputEntry::SplStartDocEx, OutputEntry::SplStartPage,
                                                     OutputEntry::SplEndPage, OutputEntry::SplStartPage,
                                                     OutputEntry::SplEndPage, OutputEntry::SplEndDoc,
                                                     OutputEntry::SplClose});
    const auto calls = document.recording.calls();
    CHECK(calls.front().printer == document.printer.handle());
    CHECK(calls.front().jobId == 42);
    for (std::size_t index = 1; index < calls.size(); ++index)
        CHECK(calls[index].job == test::RecordedJobHandle());

    const auto records = document.records();
    REQUIRE(FoldedTypes(records) ==
            std::vector<std::uint8_t>{kF3, kF3, kF4, kF0, kF5, kF1, kF4, kF0, kF5, kF1});
    CHECK(TextOf(records[1]) == "@PJL SET JOBNAME = \"Quarterly report\"\r\n");
    CHECK(records[3].payload.empty());
    for (const StreamRecord& record : records)
        CHECK(std::all_of(std::begin(record.reserved), std::end(record.reserved),
                          [](auto b) { return b == 0; }));
    // Each page's display list comes after its DrvSplEndPage.
    std::vector<std::size_t> endPages;
    for (const auto& call : calls) {
        if (call.entry == OutputEntry::SplEndPage)
            endPages.push_back(call.streamOffset);
    }
    std::vector<std::size_t> firstLists;
    for (std::size_t index = 0; index < records.size(); ++index) {
        if (records[index].type == kF5 && records[index - 1].type == kF0)
            firstLists.push_back(records[index].offset);
    }
    CHECK(endPages == firstLists);
    CHECK(document.device.pageNumber == 2);
    CHECK((document.device.state & DeviceState::DocumentStarted) == 0);
    CHECK(document.device.output.companion == nullptr);
}

TEST_CASE("In pass-through mode page 1 carries the job start, the job name and the raw data only") {
    DocumentDevice document;
    REQUIRE(document.ready());
    document.device.passThrough = 1;
    REQUIRE(document.startDoc(L"Bound"));
    REQUIRE(document.startPage());
    CHECK(document.escape(Escape::PassThrough, PassThroughInput("RAW")) == 3);
    REQUIRE(document.sendPage());
    REQUIRE(document.startPage());
    REQUIRE(document.sendPage());
    REQUIRE(document.endDoc());

    const auto bytes = document.recording.bytes();
    std::size_t rest = 0;
    const auto firstPage = test::ReadStreamRecords(bytes, &rest);
    REQUIRE(TypesOf(firstPage).size() >= 2);
    REQUIRE(TypesOf(firstPage).front() == kF3);
    CHECK(TextOf(firstPage[1]) == "@PJL SET JOBNAME = \"Bound\"\r\n");
    // The raw data stands between the job name and page 2, which is framed in full.
    const std::size_t raw = firstPage[1].offset + 8 + firstPage[1].payload.size();
    REQUIRE(bytes.size() >= raw + 3);
    CHECK(std::string(bytes.begin() + raw, bytes.begin() + raw + 3) == "RAW");
    const auto secondPage = test::ReadStreamRecords(std::span(bytes).subspan(raw + 3));
    CHECK(FoldedTypes(secondPage) == std::vector<std::uint8_t>{kF4, kF0, kF5, kF1});
}

TEST_CASE("A document name that could break out of its quoted value is blanked in the job-name line") {
    DocumentDevice document;
    REQUIRE(document.ready());
    REQUIRE(document.startDoc(L"a\"b\r\nc\x7f"));
    REQUIRE(document.startPage());
    const auto records = document.records();
    REQUIRE(records.size() >= 2);
    CHECK(TextOf(records[1]) == "@PJL SET JOBNAME = \"a b  c \"\r\n");
}

TEST_CASE("After a short write the call that wrote fails, and so does every later page") {
    DocumentDevice document;
    REQUIRE(document.ready());
    REQUIRE(document.startDoc());
    REQUIRE(document.startPage());
    document.recording.limitWrites(static_cast<DWORD>(document.recording.bytes().size() + 1));
    CHECK_FALSE(document.sendPage());
    CHECK((document.device.state & DeviceState::OutputError) != 0);
    const std::size_t written = document.recording.bytes().size();
    CHECK_FALSE(document.startPage());
    CHECK_FALSE(document.sendPage());
    CHECK(document.recording.bytes().size() == written);
    CHECK((document.device.state & DeviceState::PageOpen) != 0);
    CHECK(document.device.pageNumber == 1);
    REQUIRE(document.endDoc());
    const auto entries = document.recording.entries();
    CHECK(std::vector<DWORD>(entries.end() - 2, entries.end()) ==
          std::vector<DWORD>{OutputEntry::SplEndDoc, OutputEntry::SplClose});
}

TEST_CASE("A second DrvStartPage on an open page tells the companion library again but writes nothing") {
    DocumentDevice document;
    REQUIRE(document.ready());
    REQUIRE(document.startDoc());
    REQUIRE(document.startPage());
    const std::size_t written = document.recording.bytes().size();
    REQUIRE(document.startPage());
    CHECK(document.recording.bytes().size() == written);
    CHECK(document.device.pageNumber == 1);
    const std::vector<DWORD> calls = document.pageCalls();
    CHECK(std::count(calls.begin(), calls.end(), DWORD{OutputEntry::SplStartPage}) == 2);
}
