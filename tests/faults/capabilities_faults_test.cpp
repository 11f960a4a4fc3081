// Every device capability through the user-interface library, with each call of its answer
// failing in turn.
#include <windows.h>

#include <doctest/doctest.h>
#include <cstring>
#include <string>
#include <vector>

#include "fault_road.h"
#include "own_machine_folder.h"
#include "test_printer.h"
#include "ui_library.h"

namespace kelm::test {
namespace {

// Builds one road for each capability that the driver answers and hands it to SweepRoad. The call
// lambda asks twice, first with no buffer for the count, then into output, and leaves count and
// filled for the answer lambda, which must therefore run after it. SweepRoad compares that answer
// with the one of a run without faults.
constexpr DWORD kFailed = 0xffffffff;
// Room for the longest answer: 64-character names of every paper, or points of every size.
constexpr std::size_t kAnswerBytes = 64 * 1024;
// A limit for each pass: with the sweep's three passes, a capability gets at most 72 runs with a
// fault.
constexpr std::size_t kRunsPerCapability = 24;

constexpr WORD kCapabilities[] = {
    DC_FIELDS,
    DC_PAPERS,
    DC_PAPERSIZE,
    DC_MINEXTENT,
    DC_MAXEXTENT,
    DC_BINS,
    DC_DUPLEX,
    DC_SIZE,
    DC_EXTRA,
    DC_VERSION,
    DC_DRIVER,
    DC_BINNAMES,
    DC_ENUMRESOLUTIONS,
    DC_FILEDEPENDENCIES,
    DC_TRUETYPE,
    DC_PAPERNAMES,
    DC_ORIENTATION,
    DC_COPIES,
    DC_BINADJUST,
    DC_EMF_COMPLIANT,
    DC_DATATYPE_PRODUCED,
    DC_COLLATE,
    DC_MANUFACTURER,
    DC_MODEL,
    DC_PERSONALITY,
    DC_PRINTRATE,
    DC_PRINTRATEUNIT,
    DC_PRINTERMEM,
    DC_MEDIAREADY,
    DC_STAPLE,
    DC_PRINTRATEPPM,
    DC_COLORDEVICE,
    DC_NUP,
    DC_MEDIATYPENAMES,
    DC_MEDIATYPES,
};

TEST_CASE("each capability answers failure or its whole answer while any of its calls fails") {
    REQUIRE(UseOwnMachineWorkFolder({UiLibrary()}));
    TestPrinter printer(L"capability faults", kSetUpPrinter);
    REQUIRE(printer.ready());
    auto* capabilities = UiExport<DrvDeviceCapabilitiesFunction>("DrvDeviceCapabilities");
    REQUIRE(static_cast<bool>(capabilities));
    std::wstring name = printer.name();
    std::vector<std::uint8_t> output(kAnswerBytes);

    for (WORD capability : kCapabilities) {
        CAPTURE(capability);
        // A capability the driver does not answer has no road to sweep.
        if (capabilities(printer.handle(), name.data(), capability, nullptr, nullptr) == kFailed)
            continue;
        DWORD count = 0;
        DWORD filled = 0;
        SweepRoad({
            .name = "capability",
            .module = UiLibrary(),
            .call =
                [&] {
                    // All runs share the buffer and the answer takes it whole, so bytes left by an
                    // earlier run would pass for this one's.
                    std::memset(output.data(), 0, output.size());
                    count = capabilities(printer.handle(), name.data(), capability, nullptr, nullptr);
                    // A failed count skips the second request and marks filled as failed too, so
                    // no value of an earlier run stays in it.
                    filled = count == kFailed ? kFailed
                                              : capabilities(printer.handle(), name.data(), capability,
                                                             output.data(), nullptr);
                    return count == kFailed || filled == kFailed;
                },
            .answer =
                [&] {
                    std::vector<std::uint8_t> answer(output);
                    // Capabilities such as DC_DUPLEX answer in the return value alone, so both
                    // results join the buffer as raw bytes: 65536 + 2 * 4 = 65544 bytes to
                    // compare.
                    for (DWORD value : {count, filled})
                        answer.insert(answer.end(), reinterpret_cast<const std::uint8_t*>(&value),
                                      reinterpret_cast<const std::uint8_t*>(&value + 1));
                    return answer;
                },
            .folders = {OwnMachineWorkFolder()},
            .printer = name,
            .budget = kRunsPerCapability,
        });
    }
}

}  // namespace
}  // namespace kelm::test
