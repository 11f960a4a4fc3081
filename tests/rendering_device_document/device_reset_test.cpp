// A reset within a document whose old record cannot write out what it holds.
#include "doctest/doctest.h"
#include "document_fixture.h"

using namespace kelm::rendering;

namespace kelm::test {

TEST_CASE("A reset fails when the old record's display list cannot be written, and keeps the moved flags") {
    DocumentDevice document;
    REQUIRE(document.ready());
    REQUIRE(document.startDoc());
    REQUIRE(document.startPage());
    REQUIRE(document.device.output.buffered != 0);
    document.recording.limitWrites(static_cast<DWORD>(document.recording.bytes().size() + 1));
    DeviceRecord newDevice;
    CHECK_FALSE(
        DrvResetPDEV(reinterpret_cast<DHPDEV>(&document.device), reinterpret_cast<DHPDEV>(&newDevice)));
    CHECK((document.device.state & DeviceState::CarriedOver) != 0);
    CHECK(newDevice.state == (DeviceState::DocumentStarted | DeviceState::CarriedOver));
    CHECK(newDevice.pageNumber == 1);
    // The document stays with the old record, which ends it.
    CHECK(newDevice.output.companion == nullptr);
    CHECK(document.endDoc());
}

}  // namespace kelm::test
