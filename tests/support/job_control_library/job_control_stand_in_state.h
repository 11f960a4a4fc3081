// The state of the stand-in job-control library TVKJC32.DLL, shared by the library and the test
// that drives it: what it offers and holds (set by the test), and every call it received (read
// by the test). Plain fixed-size records, so that both modules see one layout.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace kelm::test::job_control {

inline constexpr std::size_t kTextChars = 300;
inline constexpr std::size_t kDataRows = 16;
inline constexpr std::size_t kMaxCalls = 256;
inline constexpr std::size_t kUserChars = 64;
inline constexpr std::size_t kMaxVersions = 4;

// The entries of the interface by slot, and the two exports.
namespace Slot {
enum : std::uint32_t {
    Announce = 0,
    Open = 2,
    Close = 3,
    DataFlags = 4,
    Get = 5,
    Set = 6,
    Notify = 7,
    NotifyWithLanguage = 8,
    GetForUser = 10,
    GetInterface = 100,
    DisposeInterface = 101,
};
}

// One kind of data the library holds, or a kind whose answers the test chooses.
struct Datum {
    std::uint32_t data = 0;  // the kind's number; 0 marks a free row
    bool held = false;       // bit 0 of the data flags
    std::uint32_t flagsStatus = 0;
    std::uint32_t getStatus = 0;  // nonzero: both answers of the plain get
    std::uint32_t getForUserStatus = 0;
    std::uint32_t number = 0;  // what a set in number form left
    wchar_t text[kTextChars] = {};
};

struct Call {
    std::uint32_t slot = 0;
    std::uint32_t data = 0;    // the kind, or the interface version for GetInterface
    std::uint32_t form = 0;    // or the notification code
    std::uint32_t size = 0;    // bytes passed with a buffer or data
    bool withBuffer = false;   // a get with a buffer, not the size query
    std::uint32_t number = 0;  // a set in number form
    std::uint16_t primaryLanguage = 0;
    std::uint16_t subLanguage = 0;
    std::uint32_t languageSize = 0;
    wchar_t text[kTextChars] = {};  // the printer name, or the text set
    wchar_t user[kUserChars] = {};  // the user name of a per-user get
};

struct State {
    std::uint32_t versions[kMaxVersions] = {};  // the interface versions granted; 0 ends the list
    std::uint32_t openStatus = 0;               // nonzero: the open fails with it
    Datum data[kDataRows] = {};
    int interfacesOut = 0;  // granted and not yet disposed
    std::uint32_t callCount = 0;
    Call calls[kMaxCalls] = {};
};

// The export through which the test reaches the state.
inline constexpr char kStateExport[] = "JCStandInState";
using StateFunction = State* WINAPI();

}  // namespace kelm::test::job_control
