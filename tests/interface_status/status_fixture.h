// A printer set up as the spooler sets one up, and a driver context of the shipped interface
// library on it at the level a test asks for.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>

#include "interface_library.h"
#include "kelmapi.h"
#include "own_machine_folder.h"
#include "test_printer.h"
#include "wide_text.h"

namespace kelm::test {

// Bytes of a changed-identifier bitmap from level 6.
inline constexpr std::size_t kWideBitmapBytes = 64;
using ChangedBitmap = std::array<BYTE, kWideBitmapBytes>;

inline bool HasBit(const ChangedBitmap& bitmap, DWORD id) {
    return (bitmap[(id - 1) / 8] & (0x80u >> ((id - 1) % 8))) != 0;
}

// A value record: the version, the values at +4, +8 and +12, and the switch at +28.
inline KELM_STATUS_VALUE ValueRecord(DWORD value, DWORD enabled = 0, DWORD version = 1, DWORD value2 = 0,
                                     DWORD value3 = 0) {
    KELM_STATUS_VALUE record{};
    record.version = version;
    record.value = value;
    record.value2 = value2;
    record.value3 = value3;
    record.enabled = enabled;
    return record;
}

// Stamp 256, which the enable prepares and status 16 reads, lies in the machine settings ini: the
// interface library (this program reads no registry) gets a machine work folder of the program's own.
class StatusFixture {
public:
    explicit StatusFixture(DWORD level = KELM_LEVEL_NEWEST)
        : ownMachineFolder_(UseOwnMachineWorkFolder({InterfaceLibrary()})),
          printer_(L"status", kSetUpPrinter),
          name_(ToUtf8(printer_.name())),
          context_(name_.c_str(), level) {}

    HKELMDRV context() const { return context_.get(); }
    bool ready() const { return ownMachineFolder_ && printer_.ready() && static_cast<bool>(context_); }

    LONG Set(DWORD id, void* record, BYTE* changed = nullptr, LONG mode = KELM_SET_APPLY) const {
        return Interface().setStatus(context(), id, record, changed, mode);
    }
    LONG Get(DWORD id, void* record, LONG version = 0) const {
        return Interface().getStatus(context(), id, record, version);
    }
    KELM_STATUS_VALUE GetValue(DWORD id) const {
        KELM_STATUS_VALUE record{};
        Get(id, &record);
        return record;
    }
    LONG LastError() const { return Interface().getLastError(context()); }

private:
    bool ownMachineFolder_;
    TestPrinter printer_;
    std::string name_;
    ScopedDriverContext context_;
};

}  // namespace kelm::test
