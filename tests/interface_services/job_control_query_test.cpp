// The interface's own job-control queries and stores against the stand-in library: what a kind
// keeps of a longer answer, the printer it asks about, and that nothing stays bound afterwards.
#include <doctest/doctest.h>

#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "api/printer_services.h"
#include "job_control_stand_in.h"
#include "settings/job_control/job_control_items.h"
#include "test_printer.h"

namespace kelm::test {
namespace {

namespace Slot = job_control::Slot;

constexpr std::uint32_t kWideText = 1;
constexpr std::uint32_t kUnlistedKind = 9;

std::wstring Repeated(std::size_t length) {
    std::wstring text;
    for (std::size_t index = 0; index < length; ++index)
        text.push_back(static_cast<wchar_t>(L'0' + index % 10));
    return text;
}

TEST_CASE("a query keeps what the kind holds of a longer answer, terminated, and unbinds") {
    JobControlStandIn library;
    REQUIRE(library.ready());
    TestPrinter printer(L"jcquery");
    REQUIRE(printer.ready());
    const std::wstring longText = Repeated(100);

    struct Case {
        std::uint32_t kind;
        std::size_t kept;  // characters before the terminator
    };
    constexpr Case kCases[] = {
        {JobControlData::TelNo, 64},
        {JobControlData::OwnerName, 16},
        {JobControlData::DocumentName, 16},
        {JobControlData::UserCode, 8},
        {JobControlData::TelLine, 8},
        {JobControlData::StoredPassword, 8},
        {JobControlData::JobPassword, 8},
        {JobControlData::UserId, 8},
        {kUnlistedKind, 0},  // a kind of no listed size holds only the terminator
    };
    for (const Case& c : kCases) {
        CAPTURE(c.kind);
        library.Hold(c.kind, longText);
        std::array<wchar_t, 200> answer;
        answer.fill(L'x');
        REQUIRE(JobControlQuery(printer.handle(), c.kind, kWideText, answer));
        CHECK(std::wstring(answer.data()) == longText.substr(0, c.kept));
        CHECK(answer[c.kept + 1] == L'x');  // nothing written past the kind's buffer
        CHECK(library.state().interfacesOut == 0);
    }

    // A caller's buffer shorter than the kind's is the limit.
    std::array<wchar_t, 4> shortAnswer{};
    REQUIRE(JobControlQuery(printer.handle(), JobControlData::TelNo, kWideText, shortAnswer));
    CHECK(std::wstring(shortAnswer.data()) == L"012");

    const std::vector<job_control::Call> opens = library.CallsTo(Slot::Open);
    REQUIRE_FALSE(opens.empty());
    CHECK(opens.back().text == printer.name());
    CHECK(library.CallsTo(Slot::Open).size() == library.CallsTo(Slot::Close).size());
}

TEST_CASE("a kind without a value, a refused open or a missing printer answer false") {
    JobControlStandIn library;
    REQUIRE(library.ready());
    TestPrinter printer(L"jcmissing");
    REQUIRE(printer.ready());
    std::array<wchar_t, 65> answer{};

    library.Row(JobControlData::TelNo);
    CHECK_FALSE(JobControlQuery(printer.handle(), JobControlData::TelNo, kWideText, answer));
    CHECK(library.state().interfacesOut == 0);

    library.Hold(JobControlData::TelNo, L"0123");
    CHECK_FALSE(JobControlQuery(nullptr, JobControlData::TelNo, kWideText, answer));
    library.state().openStatus = ERROR_ACCESS_DENIED;
    CHECK_FALSE(JobControlQuery(printer.handle(), JobControlData::TelNo, kWideText, answer));
    CHECK_FALSE(StoreJobControlValue(printer.handle(), JobControlData::OwnerName, kWideText, {}));
    CHECK(library.state().interfacesOut == 0);
}

TEST_CASE("a store writes the text through the oldest interface version") {
    JobControlStandIn library;
    REQUIRE(library.ready());
    TestPrinter printer(L"jcstore");
    REQUIRE(printer.ready());
    const std::wstring owner = L"Owner";

    CHECK(StoreJobControlValue(printer.handle(), JobControlData::OwnerName, kWideText,
                               std::as_bytes(std::span(owner.c_str(), owner.size() + 1))));
    const std::vector<job_control::Call> sets = library.CallsTo(Slot::Set);
    REQUIRE(sets.size() == 1);
    CHECK(sets[0].data == JobControlData::OwnerName);
    CHECK(sets[0].text == owner);
    const std::vector<job_control::Call> asked = library.CallsTo(Slot::GetInterface);
    REQUIRE(asked.size() == 1);
    CHECK(asked[0].data == 0x101);
    CHECK(library.state().interfacesOut == 0);

    library.Grant({0x102});
    CHECK_FALSE(StoreJobControlValue(printer.handle(), JobControlData::OwnerName, kWideText,
                                     std::as_bytes(std::span(owner.c_str(), owner.size() + 1))));
}

}  // namespace
}  // namespace kelm::test
