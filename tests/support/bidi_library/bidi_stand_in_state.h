// The state of the stand-in bidirectional-communication library tk4manNT.dll, shared by the
// library and the test that scripts it: how the printer answers (set by the test) and every call
// the library received (read by the test). Plain fixed-size records, so that both modules see one
// layout. The library's functions are stdcall with pointer-sized slots in its table.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>

namespace kelm::test::bidi {

inline constexpr wchar_t kLibraryFile[] = L"tk4manNT.dll";
inline constexpr char kInitExport[] = "TovekInitializeBidiApiW";
inline constexpr char kStateExport[] = "BidiStandInState";

inline constexpr std::size_t kSlotCount = 15;
inline constexpr std::size_t kTextChars = 64;
inline constexpr std::size_t kAnswerBytes = 256;
inline constexpr std::size_t kAnswerRows = 24;
inline constexpr std::size_t kMaxCalls = 128;

// What the library writes into the table header: its size in bytes and the slot count.
inline constexpr std::uint32_t kHeaderSlotCount = kSlotCount;

// The slots of the table that the library fills; the others stay null.
namespace Slot {
enum : std::uint32_t {
    Open = 0,
    Close = 1,
    OpenQuery = 2,
    OpenGroupQuery = 3,
    ModelName = 4,
    Query = 6,
    GroupQuery = 7,
    Init = 100,  // the export itself, in the call record
};
}

// The group of the device-data queries; answers outside a group use kNoGroup.
inline constexpr std::uint32_t kDeviceDataGroup = 15;
inline constexpr std::uint32_t kNoGroup = 0;

// Last errors the stand-in sets.
inline constexpr DWORD kAlreadyOpenError = 102;                 // a query opening that still counts as opened
inline constexpr DWORD kSizeDeniedError = ERROR_ACCESS_DENIED;  // 5: a size request refused
inline constexpr DWORD kTimeoutError = ERROR_TIMEOUT;
inline constexpr DWORD kDefaultFailError = ERROR_GEN_FAILURE;

// The record the driver hands to the export: an 8-byte header and the pointer-sized slots.
struct ApiTable {
    std::uint32_t header[2];
    void* slots[kSlotCount];
};
static_assert(sizeof(ApiTable) == 8 + kSlotCount * sizeof(void*));

// How one call answers when it does not simply succeed.
struct Outcome {
    bool fail = false;  // result 0 with `error`
    DWORD error = kDefaultFailError;
    DWORD delayMs = 0;  // waits before answering (with `fail` and kTimeoutError: a time-out)
};

// One answer of the query slots (group kNoGroup: slot 6; else slot 7 with that group).
struct Answer {
    std::uint32_t group = kNoGroup;
    std::uint32_t id = 0;  // 0 marks a free row
    std::uint32_t byteCount = 0;
    std::uint8_t bytes[kAnswerBytes] = {};
    Outcome outcome;
    bool denySizeRequest = false;   // a size request sets the needed size but answers 0, error 5
    bool overrideResult = false;    // a call with a buffer answers `result` after copying
    std::int32_t result = 0;        // e.g. -1, or a count beyond the entries written
    std::uint32_t claimedSize = 0;  // nonzero: the needed size reported in place of byteCount
};

struct Call {
    std::uint32_t slot = 0;
    std::uint32_t group = 0;
    std::uint32_t id = 0;    // the query id, or the flags of slot 2, or the argument after the group
    std::uint32_t size = 0;  // buffer size (bytes; characters for the model name)
    bool buffer = false;     // a buffer was passed
};

struct State {
    bool leaveTableEmpty = false;  // the export returns without filling the table
    Outcome open;
    DWORD ready = 1;         // what slot 0 reports as ready
    Outcome openQuery;       // slot 2; fail with kAlreadyOpenError for the opened-anyway case
    Outcome openGroupQuery;  // slot 3
    Outcome modelNameOutcome;
    wchar_t modelName[kTextChars] = {};
    bool modelNameUnterminated = false;  // fills the whole buffer, no terminating zero
    Answer answers[kAnswerRows];

    wchar_t openedPrinter[kTextChars] = {};
    std::uint32_t openHandles = 0;  // printer handles opened and not closed
    std::uint32_t callCount = 0;
    Call calls[kMaxCalls];
};

using StateFunction = State* WINAPI();

// Empties the state: a printer that opens, is ready, and answers nothing.
inline void Reset(State& state) {
    state.leaveTableEmpty = false;
    state.open = Outcome{};
    state.ready = 1;
    state.openQuery = Outcome{};
    state.openGroupQuery = Outcome{};
    state.modelNameOutcome = Outcome{};
    std::fill(std::begin(state.modelName), std::end(state.modelName), L'\0');
    state.modelNameUnterminated = false;
    for (Answer& answer : state.answers)
        answer = Answer{};
    std::fill(std::begin(state.openedPrinter), std::end(state.openedPrinter), L'\0');
    state.openHandles = 0;
    state.callCount = 0;
}

// The row of the answer to (group, id), a new one when there is none (the last row when full).
inline Answer& AnswerRow(State& state, std::uint32_t group, std::uint32_t id) {
    for (Answer& answer : state.answers) {
        if (answer.id == 0 || (answer.group == group && answer.id == id)) {
            answer.group = group;
            answer.id = id;
            return answer;
        }
    }
    return state.answers[kAnswerRows - 1];
}

// The answer to (group, id) is `entries`, u32 little-endian.
inline Answer& SetEntries(State& state, std::uint32_t group, std::uint32_t id,
                          std::initializer_list<std::uint32_t> entries) {
    Answer& answer = AnswerRow(state, group, id);
    const std::size_t count = std::min(entries.size(), kAnswerBytes / sizeof(std::uint32_t));
    std::memcpy(answer.bytes, entries.begin(), count * sizeof(std::uint32_t));
    answer.byteCount = static_cast<std::uint32_t>(count * sizeof(std::uint32_t));
    return answer;
}

// The answer to (group, id) is the byte block `bytes` of `count` bytes.
inline Answer& SetBytes(State& state, std::uint32_t group, std::uint32_t id, const void* bytes,
                        std::size_t count) {
    Answer& answer = AnswerRow(state, group, id);
    count = std::min(count, kAnswerBytes);
    std::memcpy(answer.bytes, bytes, count);
    answer.byteCount = static_cast<std::uint32_t>(count);
    return answer;
}

}  // namespace kelm::test::bidi
