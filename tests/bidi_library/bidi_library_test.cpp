// The stand-in bidirectional-communication library, bound as the driver binds it: loaded by its
// bare file name, its export fills the table, and each scripted answer and failure comes back
// through the slots.
#include <windows.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <doctest/doctest.h>
#include "bidi_stand_in_state.h"
#include "last_error.h"

namespace {

using namespace kelm::test;
using namespace kelm::test::bidi;

using InitFunction = BOOL WINAPI(ApiTable*);
using OpenFunction = BOOL WINAPI(const wchar_t*, HANDLE*, DWORD*);
using CloseFunction = BOOL WINAPI(HANDLE);
using OpenQueryFunction = BOOL WINAPI(HANDLE, HANDLE*, DWORD, DWORD*);
using OpenGroupQueryFunction = BOOL WINAPI(HANDLE, HANDLE*, DWORD, DWORD);
using ModelNameFunction = BOOL WINAPI(HANDLE, DWORD, wchar_t*, DWORD);
using QueryFunction = LONG WINAPI(HANDLE, DWORD, void*, DWORD, DWORD*);
using GroupQueryFunction = BOOL WINAPI(HANDLE, DWORD, DWORD, void*, DWORD, DWORD*);

constexpr DWORD kFullQueryFlags = 0x2011C;
// The size passed to the model name slot, terminator included: a longer name comes back as 32
// characters and a zero.
constexpr DWORD kModelNameChars = 33;
constexpr std::uint32_t kTrayList = 1;
constexpr std::uint32_t kMemory = 11;
constexpr std::uint32_t kDeviceInformation = 8;
constexpr std::uint32_t kMemoryType = 258;
constexpr std::uint32_t kEmulation = 2;
// How long the scripted waits last, and how coarse the clock may be.
constexpr DWORD kDelayMs = 50;
// Allowed shortfall of a measured wait: with a scripted 50 ms, anything from 34 ms on is accepted.
constexpr DWORD kTickSlackMs = 16;

// Milliseconds since `start` on the performance counter: the tick count can lag behind a loaded
// machine's real time, so that a full wait reads as a short one.
class Stopwatch {
public:
    Stopwatch() { QueryPerformanceCounter(&start_); }
    DWORD ElapsedMs() const {
        LARGE_INTEGER now{};
        LARGE_INTEGER frequency{};
        QueryPerformanceCounter(&now);
        QueryPerformanceFrequency(&frequency);
        // Multiplying by 1000 before dividing keeps the milliseconds; dividing first would leave
        // whole seconds. At 10,000,000 ticks a second, 500,000 ticks give 50.
        return static_cast<DWORD>((now.QuadPart - start_.QuadPart) * 1000 / frequency.QuadPart);
    }

private:
    LARGE_INTEGER start_{};
};

// The table holds untyped pointers, so the caller's template argument alone decides the signature.
// It has to match the slot, calling convention included, and the table must have been filled by
// Bind first.
template <typename Function>
Function* SlotOf(const ApiTable& table, std::uint32_t slot) {
    return reinterpret_cast<Function*>(table.slots[slot]);
}

// The library loaded by its bare name, its state emptied and its table bound.
struct BoundLibrary {
    HMODULE module = LoadLibraryW(kLibraryFile);
    State* state = nullptr;
    // Zeroed at the start, so a slot that the library does not fill reads as null.
    ApiTable table{};

    BoundLibrary() {
        REQUIRE(module != nullptr);
        auto* stateOf =
            reinterpret_cast<StateFunction*>(reinterpret_cast<void*>(GetProcAddress(module, kStateExport)));
        REQUIRE(static_cast<bool>(stateOf));
        state = stateOf();
        // The scripted state lives in the library and not in this object, so it is emptied before
        // a test sets its own answers.
        Reset(*state);
    }
    // From here on `state` and the pointers in the table lead into a module that may be unloaded,
    // so neither may be used after the object is gone.
    ~BoundLibrary() { FreeLibrary(module); }
    // A copy would hold the same module handle and free it a second time.
    BoundLibrary(const BoundLibrary&) = delete;
    BoundLibrary& operator=(const BoundLibrary&) = delete;

    // Hands back the export's own result for the test to judge. It may be called repeatedly, and
    // the table is not cleared in between.
    BOOL Bind() {
        auto* init =
            reinterpret_cast<InitFunction*>(reinterpret_cast<void*>(GetProcAddress(module, kInitExport)));
        REQUIRE(static_cast<bool>(init));
        return init(&table);
    }

    // Binds, opens the printer and the full query; the printer handle and the query handle.
    std::pair<HANDLE, HANDLE> OpenFull() {
        // Binding comes first because SlotOf reads the printer and query functions from the table.
        REQUIRE(Bind());
        HANDLE printer = nullptr;
        DWORD ready = 0;
        REQUIRE(SlotOf<OpenFunction>(table, Slot::Open)(L"KELM Test", &printer, &ready));
        HANDLE query = nullptr;
        DWORD unused = 0;
        REQUIRE(SlotOf<OpenQueryFunction>(table, Slot::OpenQuery)(printer, &query, kFullQueryFlags, &unused));
        return {printer, query};
    }

    // Takes the printer handle, not the query handle. The opening is the last recorded call
    // afterwards, which the group test uses to inspect it.
    HANDLE OpenGroup(HANDLE printer) {
        HANDLE query = nullptr;
        REQUIRE(SlotOf<OpenGroupQueryFunction>(table, Slot::OpenGroupQuery)(printer, &query, kDeviceDataGroup,
                                                                            1));
        return query;
    }

    // The result has two meanings. With a null buffer and size 0 it is the number of bytes needed;
    // with a buffer it is the number of entries, or 1 for a byte block. Four tray codes give 16,
    // then 4.
    LONG Query(HANDLE query, std::uint32_t id, void* buffer, DWORD size, DWORD& needed) {
        return SlotOf<QueryFunction>(table, Slot::Query)(query, id, buffer, size, &needed);
    }

    // Although declared BOOL, the result of a size request is the byte count, 4 for a single
    // entry. A read that succeeds gives 1.
    BOOL GroupQuery(HANDLE query, std::uint32_t id, void* buffer, DWORD size, DWORD& needed) {
        return SlotOf<GroupQueryFunction>(table, Slot::GroupQuery)(query, kDeviceDataGroup, id, buffer, size,
                                                                   &needed);
    }
};

TEST_CASE("the export fills the used slots behind the header and leaves the others null") {
    BoundLibrary library;
    // Finding the module again under the bare file name confirms that this name is the one it is
    // loaded under.
    CHECK(GetModuleHandleW(kLibraryFile) == library.module);
    REQUIRE(library.Bind());
    CHECK(library.table.header[0] == sizeof(ApiTable));
    CHECK(library.table.header[1] == kSlotCount);
    for (std::uint32_t slot = 0; slot < kSlotCount; ++slot) {
        // The used slots are the run from 0 up to ModelName and the two query functions apart from
        // it; the rest of the table must be null.
        const bool used = slot <= Slot::ModelName || slot == Slot::Query || slot == Slot::GroupQuery;
        CAPTURE(slot);
        CHECK((library.table.slots[slot] != nullptr) == used);
    }

    library.state->leaveTableEmpty = true;
    // The library leaves the slots alone in this mode, so the pointers of the first binding have
    // to be wiped or they would still be there.
    library.table = ApiTable{};
    // The export reports success even when it fills nothing. A caller has to test the slots
    // themselves and cannot go by the result.
    CHECK(library.Bind());
    for (void* slot : library.table.slots)
        CHECK(slot == nullptr);
}

TEST_CASE("opening the printer reports ready, refuses, or times out as scripted") {
    BoundLibrary library;
    REQUIRE(library.Bind());
    auto* open = SlotOf<OpenFunction>(library.table, Slot::Open);
    auto* close = SlotOf<CloseFunction>(library.table, Slot::Close);
    HANDLE printer = nullptr;
    DWORD ready = 0;

    SUBCASE("ready") {
        REQUIRE(open(L"KELM Test", &printer, &ready));
        CHECK(ready == 1);
        CHECK(std::wstring(library.state->openedPrinter) == L"KELM Test");
        CHECK(library.state->openHandles == 1);
        CHECK(close(printer));
        CHECK(library.state->openHandles == 0);
        // Sets the stage for the error check: the code read afterwards must come from the second
        // close and not be left over from earlier calls.
        PoisonLastError();
        // The handle was closed above, so closing it once more is refused; openHandles is already
        // back at 0.
        CHECK_FALSE(close(printer));
        CHECK(GetLastError() == ERROR_INVALID_HANDLE);
    }
    SUBCASE("opens but is not ready") {
        // Opening and readiness are separate answers: the call succeeds and still reports 0, so a
        // caller must look at both.
        library.state->ready = 0;
        CHECK(open(L"KELM Test", &printer, &ready));
        CHECK(ready == 0);
    }
    SUBCASE("times out") {
        // The three parts are whether to fail, the error code to leave, and the wait before
        // answering.
        library.state->open = Outcome{true, kTimeoutError, kDelayMs};
        const Stopwatch stopwatch;
        PoisonLastError();
        CHECK_FALSE(open(L"KELM Test", &printer, &ready));
        CHECK(GetLastError() == kTimeoutError);
        CHECK(stopwatch.ElapsedMs() + kTickSlackMs >= kDelayMs);
        // A failed opening leaves no handle behind, neither in the caller's variable nor in the
        // library's count.
        CHECK(printer == nullptr);
        CHECK(ready == 0);
        CHECK(library.state->openHandles == 0);
    }
}

TEST_CASE("the model name is terminated within the buffer, or fills it unterminated") {
    BoundLibrary library;
    REQUIRE(library.Bind());
    HANDLE printer = nullptr;
    DWORD ready = 0;
    REQUIRE(SlotOf<OpenFunction>(library.table, Slot::Open)(L"KELM Test", &printer, &ready));
    auto* modelName = SlotOf<ModelNameFunction>(library.table, Slot::ModelName);
    // Forty characters are more than the 33 the call is allowed to write, which forces the name to
    // be cut.
    const std::wstring longName(40, L'M');
    // One element longer than the size passed to the call. The '#' placed in it, at index 33,
    // would be overwritten by a write past the end.
    std::array<wchar_t, kModelNameChars + 1> buffer{};

    wcscpy(library.state->modelName, L"KELM 4200");
    buffer.back() = L'#';
    REQUIRE(modelName(printer, 0, buffer.data(), kModelNameChars));
    CHECK(std::wstring(buffer.data()) == L"KELM 4200");
    CHECK(buffer.back() == L'#');

    wcscpy(library.state->modelName, longName.c_str());
    REQUIRE(modelName(printer, 0, buffer.data(), kModelNameChars));
    // Cut to 32 characters, which leaves the last of the 33 places for the terminator.
    CHECK(std::wstring(buffer.data()) == longName.substr(0, kModelNameChars - 1));

    library.state->modelNameUnterminated = true;
    wcscpy(library.state->modelName, L"KELM");
    REQUIRE(modelName(printer, 0, buffer.data(), kModelNameChars));
    CHECK(std::wstring(buffer.data(), 4) == L"KELM");
    // The four letters are followed by non-zero characters up to the end of the buffer. The search
    // names an explicit length because a string built without one would run on past the 33
    // characters.
    CHECK(std::wstring(buffer.data(), kModelNameChars).find(L'\0') == std::wstring::npos);
    CHECK(buffer.back() == L'#');

    // No error code is scripted here, so the failure reports the default one.
    library.state->modelNameOutcome.fail = true;
    PoisonLastError();
    CHECK_FALSE(modelName(printer, 0, buffer.data(), kModelNameChars));
    CHECK(GetLastError() == kDefaultFailError);
}

TEST_CASE("a query opening fails, or fails with error 102 and still hands out its query") {
    BoundLibrary library;
    REQUIRE(library.Bind());
    HANDLE printer = nullptr;
    DWORD ready = 0;
    REQUIRE(SlotOf<OpenFunction>(library.table, Slot::Open)(L"KELM Test", &printer, &ready));
    auto* openQuery = SlotOf<OpenQueryFunction>(library.table, Slot::OpenQuery);
    HANDLE query = nullptr;
    DWORD unused = 7;

    REQUIRE(openQuery(printer, &query, kFullQueryFlags, &unused));
    CHECK(query != nullptr);
    // The newest record is at callCount - 1. The reference stays on this entry while later calls
    // are recorded behind it.
    const Call& call = library.state->calls[library.state->callCount - 1];
    CHECK(call.slot == Slot::OpenQuery);
    CHECK(call.id == kFullQueryFlags);

    library.state->openQuery = Outcome{true, kAlreadyOpenError, 0};
    // Cleared so that the non-null handle below must come from the call that returned FALSE with
    // error 102.
    query = nullptr;
    CHECK_FALSE(openQuery(printer, &query, kFullQueryFlags, &unused));
    CHECK(GetLastError() == kAlreadyOpenError);
    CHECK(query != nullptr);

    library.state->openQuery = Outcome{true, kDefaultFailError, 0};
    CHECK_FALSE(openQuery(printer, &query, kFullQueryFlags, &unused));
    CHECK(GetLastError() == kDefaultFailError);
    // The variable still held the handle from the error 102 case, so null shows that an ordinary
    // failure overwrites it.
    CHECK(query == nullptr);

    PoisonLastError();
    // A null printer handle is refused with an error of its own, although the scripted failure is
    // still in force.
    CHECK_FALSE(openQuery(nullptr, &query, kFullQueryFlags, &unused));
    CHECK(GetLastError() == ERROR_INVALID_HANDLE);
}

TEST_CASE("a list answer gives its size, then its entries, unknown codes and all") {
    BoundLibrary library;
    const auto [printer, query] = library.OpenFull();
    SetEntries(*library.state, kNoGroup, kTrayList, {3, 4, 101, 77});
    DWORD needed = 0;

    // Four codes of four bytes each make 16, given both as the result and in `needed`.
    CHECK(library.Query(query, kTrayList, nullptr, 0, needed) == 16);
    CHECK(needed == 16);
    std::array<std::uint32_t, 4> trays{};
    CHECK(library.Query(query, kTrayList, trays.data(), sizeof(trays), needed) == 4);
    CHECK(trays == std::array<std::uint32_t, 4>{3, 4, 101, 77});

    PoisonLastError();
    // Eight bytes would hold two of the four entries. The answer is not shortened to fit: the
    // result is 0, and `needed` repeats the full 16 for another try.
    CHECK(library.Query(query, kTrayList, trays.data(), 8, needed) == 0);
    CHECK(GetLastError() == ERROR_INSUFFICIENT_BUFFER);
    CHECK(needed == 16);

    // Nothing scripted is an empty answer.
    CHECK(library.Query(query, 2, nullptr, 0, needed) == 0);
    CHECK(needed == 0);

    PoisonLastError();
    // A group query handle is not accepted by the plain slot; the group test checks the opposite
    // mix-up.
    CHECK(library.Query(library.OpenGroup(printer), kTrayList, nullptr, 0, needed) == 0);
    CHECK(GetLastError() == ERROR_INVALID_HANDLE);
}

TEST_CASE("answers that fail, time out, answer -1 or claim more than they hold") {
    BoundLibrary library;
    const auto [printer, query] = library.OpenFull();
    // Filled with 0xCC so that a byte the library did not write can be recognised.
    std::vector<std::uint8_t> buffer(64, 0xCC);
    DWORD needed = 0;

    SUBCASE("memory answers -1") {
        Answer& memory = SetEntries(*library.state, kNoGroup, kMemory, {268435456});
        memory.overrideResult = true;
        memory.result = -1;
        // The override does not reach the size request, which still tells 4 bytes. The read fills
        // the buffer and then returns -1, so data in the buffer is no sign of success.
        CHECK(library.Query(query, kMemory, nullptr, 0, needed) == 4);
        CHECK(library.Query(query, kMemory, buffer.data(), 4, needed) == -1);
        std::uint32_t entry = 0;
        std::memcpy(&entry, buffer.data(), sizeof(entry));
        CHECK(entry == 268435456);
    }
    SUBCASE("overlong counts") {
        Answer& trays = SetEntries(*library.state, kNoGroup, kTrayList, {3, 4});
        // The answer holds 8 bytes but claims 40, and its read claims 1000 entries. Just the 8
        // real bytes are copied, so the byte at index 8 is still 0xCC.
        trays.claimedSize = 40;
        trays.overrideResult = true;
        trays.result = 1000;
        CHECK(library.Query(query, kTrayList, nullptr, 0, needed) == 40);
        CHECK(library.Query(query, kTrayList, buffer.data(), 40, needed) == 1000);
        CHECK(needed == 40);
        CHECK(buffer[8] == 0xCC);
    }
    SUBCASE("fails after a wait") {
        // The outcome belongs to this one answer and already applies to its size request, which
        // waits, fails and sets `needed` to 0.
        SetEntries(*library.state, kNoGroup, kTrayList, {3}).outcome = Outcome{true, kTimeoutError, kDelayMs};
        const Stopwatch stopwatch;
        PoisonLastError();
        CHECK(library.Query(query, kTrayList, nullptr, 0, needed) == 0);
        CHECK(GetLastError() == kTimeoutError);
        CHECK(needed == 0);
        CHECK(stopwatch.ElapsedMs() + kTickSlackMs >= kDelayMs);
    }
    SUBCASE("a short byte block") {
        const char information[] = "V1.2";
        SetBytes(*library.state, kNoGroup, kDeviceInformation, information, 4);
        CHECK(library.Query(query, kDeviceInformation, nullptr, 0, needed) == 4);
        // For a byte block the read returns 1 whatever its length; the length comes from the size
        // request. Of the 16 bytes offered, the 4 of the text are written.
        CHECK(library.Query(query, kDeviceInformation, buffer.data(), 16, needed) == 1);
        CHECK(std::memcmp(buffer.data(), information, 4) == 0);
        CHECK(buffer[4] == 0xCC);
    }
}

TEST_CASE("group answers, and a size request refused with error 5 that still sets its size") {
    BoundLibrary library;
    const auto [printer, query] = library.OpenFull();
    const HANDLE group = library.OpenGroup(printer);
    // OpenGroup was the latest call, so its record is the last one and carries the group next to
    // the slot.
    const Call& call = library.state->calls[library.state->callCount - 1];
    CHECK(call.slot == Slot::OpenGroupQuery);
    CHECK(call.group == kDeviceDataGroup);
    DWORD needed = 0;
    std::uint32_t value = 0;

    SetEntries(*library.state, kDeviceDataGroup, kMemoryType, {2});
    CHECK(library.GroupQuery(group, kMemoryType, nullptr, 0, needed) == 4);
    CHECK(library.GroupQuery(group, kMemoryType, &value, sizeof(value), needed) == 1);
    CHECK(value == 2);

    const char emulation[] = "EMUL 3";
    // The terminator is counted in this time: six characters and a zero make the 7 bytes expected
    // in `needed`.
    SetBytes(*library.state, kDeviceDataGroup, kEmulation, emulation, sizeof(emulation)).denySizeRequest =
        true;
    PoisonLastError();
    // The refusal looks like a failure, yet `needed` is valid. A caller that sees this error can
    // go on with the size it was given.
    CHECK_FALSE(library.GroupQuery(group, kEmulation, nullptr, 0, needed));
    CHECK(GetLastError() == kSizeDeniedError);
    CHECK(needed == sizeof(emulation));

    // An answer of the plain query is not one of the group.
    SetEntries(*library.state, kNoGroup, kMemory, {1024});
    CHECK_FALSE(library.GroupQuery(group, kMemory, nullptr, 0, needed));
    CHECK(needed == 0);
    library.state->openGroupQuery = Outcome{true, kAlreadyOpenError, 0};
    HANDLE again = nullptr;
    CHECK_FALSE(SlotOf<OpenGroupQueryFunction>(library.table, Slot::OpenGroupQuery)(printer, &again,
                                                                                    kDeviceDataGroup, 1));
    // With error 102 the opening returns FALSE but hands out the group query that is already open,
    // not a new one.
    CHECK(again == group);
    PoisonLastError();
    CHECK_FALSE(library.GroupQuery(query, kMemoryType, nullptr, 0, needed));
    CHECK(GetLastError() == ERROR_INVALID_HANDLE);
}

}  // namespace
