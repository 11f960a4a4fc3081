// A seeded sweep of corrupt DEVMODEs through every export of the driver set that takes one. Only
// the user-interface library has such exports so far: the document properties (directly and
// through the document sheets without a sheet), the device capabilities and the job check. The
// advanced document properties always show the sheets, so they have no place in a sweep.
//
// The corrupt DEVMODEs are the printer's own with one byte, the two size fields or the versions
// spoilt; each holds exactly the bytes its size fields claim and ends where a no-access page
// begins. Each call must come back without a fault or a window (a hang is the runner's time
// limit), write nothing past its output, and what the document properties hand back must be a
// DEVMODE that the driver accepts: the job check passes it, taken in again it comes back
// unchanged, and in the driver's own form it has a private part of this model that a take-in keeps.
#pragma once

#include <windows.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "devmode_samples.h"
#include "devmode_spoil.h"
#include "own_windows.h"
#include "test_printer.h"
#include "ui_library.h"

namespace kelm::test {

// The seed of every case, so that a failing round can be run again.
inline constexpr std::uint32_t kSweepSeed = 20261229;
// Every this many rounds the printer handle is null and the printer is opened by its name.
inline constexpr std::size_t kNullHandleEvery = 2;

// The exports, and the test printer that they are called for.
class EntrySweep {
public:
    explicit EntrySweep(std::wstring_view hint);

    // Whether the printer is ready, every export was found and the printer's own DEVMODE was had.
    bool ready() const;
    // The printer's DEVMODE as the document properties hand it out, the base of every round.
    const std::vector<std::uint8_t>& own() const { return own_; }

    // One round: `spoilt` applied to the printer's DEVMODE (for OneByte, the byte at `offset`),
    // then fed to every export, with the printer's handle or, where `withHandle` is false, a null
    // handle that has the printer opened by its name.
    void Run(Spoilt spoilt, std::size_t offset, bool withHandle, std::mt19937& random);

private:
    TestPrinter printer_;
    std::wstring name_;
    DrvDocumentPropertiesFunction* properties_;
    DrvDocumentPropertySheetsFunction* sheets_;
    DrvDeviceCapabilitiesFunction* capabilities_;
    DevQueryPrintExFunction* queryPrint_;
    std::vector<std::uint8_t> own_;
    FencedBytes inputRoom_;
    FencedBytes againRoom_;
    std::size_t capabilityTurn_ = 0;

    std::vector<std::uint8_t> HandBack(HANDLE printer, DEVMODEW* input);
    void CheckAccepted(HANDLE printer, const std::vector<std::uint8_t>& result);
    bool PassesJobCheck(DEVMODEW* devmode);
    void CheckCapability(HANDLE printer, DEVMODEW* input);
};

}  // namespace kelm::test
