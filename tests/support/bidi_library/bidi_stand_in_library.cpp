// A stand-in for the driver set's bidirectional-communication library: a scripted printer that
// opens, names its model and answers the queries with the entries and byte blocks the test
// chooses, or fails, waits, answers -1 or claims more than it writes, and records every call.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "bidi_stand_in_state.h"

namespace {

using namespace kelm::test::bidi;

State gState;
// Their addresses are the one printer handle and the two query handles the library gives out.
int gPrinterMark;
int gQueryMark;
int gGroupQueryMark;

void Record(std::uint32_t slot, std::uint32_t group, std::uint32_t id, std::uint32_t size, bool buffer) {
    if (gState.callCount < kMaxCalls)
        gState.calls[gState.callCount] = Call{slot, group, id, size, buffer};
    ++gState.callCount;
}

// Waits as scripted; false (with the last error set) when the call is to fail.
bool Proceed(const Outcome& outcome) {
    if (outcome.delayMs != 0)
        Sleep(outcome.delayMs);
    if (!outcome.fail)
        return true;
    SetLastError(outcome.error);
    return false;
}

// Sets the last error and answers 0 (FALSE for the BOOL slots).
int Refuse(DWORD error) {
    SetLastError(error);
    return 0;
}

const Answer* FindAnswer(std::uint32_t group, std::uint32_t id) {
    for (const Answer& answer : gState.answers) {
        if (answer.id != 0 && answer.group == group && answer.id == id)
            return &answer;
    }
    return nullptr;
}

void SetNeeded(DWORD* needed, DWORD size) {
    if (needed != nullptr)
        *needed = size;
}

// The common answer of slots 6 and 7: the needed size for a null buffer, else the number of
// 32-bit entries written; 0 on failure, with the last error set.
LONG Respond(std::uint32_t group, std::uint32_t id, void* buffer, DWORD size, DWORD* needed) {
    const Answer* answer = FindAnswer(group, id);
    if (answer == nullptr) {
        SetNeeded(needed, 0);
        return 0;
    }
    if (!Proceed(answer->outcome)) {
        SetNeeded(needed, 0);
        return 0;
    }
    const DWORD reported = answer->claimedSize != 0 ? answer->claimedSize : answer->byteCount;
    SetNeeded(needed, reported);
    if (buffer == nullptr) {
        if (answer->denySizeRequest)
            return Refuse(kSizeDeniedError);
        return static_cast<LONG>(reported);
    }
    if (size < answer->byteCount)
        return Refuse(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(buffer, answer->bytes, answer->byteCount);
    if (answer->overrideResult)
        return answer->result;
    return static_cast<LONG>((answer->byteCount + sizeof(std::uint32_t) - 1) / sizeof(std::uint32_t));
}

BOOL WINAPI OpenDevice(const wchar_t* printer, HANDLE* handle, DWORD* ready) {
    Record(Slot::Open, 0, 0, 0, printer != nullptr);
    std::fill(std::begin(gState.openedPrinter), std::end(gState.openedPrinter), L'\0');
    if (printer != nullptr) {
        for (std::size_t i = 0; i + 1 < kTextChars && printer[i] != L'\0'; ++i)
            gState.openedPrinter[i] = printer[i];
    }
    if (handle == nullptr || ready == nullptr)
        return Refuse(ERROR_INVALID_PARAMETER);
    *handle = nullptr;
    *ready = 0;
    if (!Proceed(gState.open))
        return FALSE;
    *handle = &gPrinterMark;
    *ready = gState.ready;
    ++gState.openHandles;
    return TRUE;
}

BOOL WINAPI CloseDevice(HANDLE handle) {
    Record(Slot::Close, 0, 0, 0, false);
    if (handle != &gPrinterMark || gState.openHandles == 0)
        return Refuse(ERROR_INVALID_HANDLE);
    --gState.openHandles;
    return TRUE;
}

BOOL OpenAnyQuery(HANDLE printer, HANDLE* query, const Outcome& outcome, void* mark) {
    if (printer != &gPrinterMark || gState.openHandles == 0 || query == nullptr)
        return Refuse(ERROR_INVALID_HANDLE);
    *query = nullptr;
    const bool opened = Proceed(outcome);
    // An opening refused with error 102 still hands out its query.
    if (opened || outcome.error == kAlreadyOpenError)
        *query = mark;
    return opened;
}

BOOL WINAPI OpenQuery(HANDLE printer, HANDLE* query, DWORD flags, DWORD* unused) {
    Record(Slot::OpenQuery, 0, flags, 0, false);
    if (unused != nullptr)
        *unused = 0;
    return OpenAnyQuery(printer, query, gState.openQuery, &gQueryMark);
}

BOOL WINAPI OpenGroupQuery(HANDLE printer, HANDLE* query, DWORD group, DWORD one) {
    Record(Slot::OpenGroupQuery, group, one, 0, false);
    return OpenAnyQuery(printer, query, gState.openGroupQuery, &gGroupQueryMark);
}

BOOL WINAPI ModelName(HANDLE printer, DWORD zero, wchar_t* buffer, DWORD chars) {
    Record(Slot::ModelName, 0, zero, chars, buffer != nullptr);
    if (printer != &gPrinterMark || gState.openHandles == 0)
        return Refuse(ERROR_INVALID_HANDLE);
    if (buffer == nullptr || chars == 0)
        return Refuse(ERROR_INVALID_PARAMETER);
    if (!Proceed(gState.modelNameOutcome))
        return FALSE;
    const std::size_t length = std::min<std::size_t>(wcsnlen(gState.modelName, kTextChars), chars);
    std::fill(buffer, buffer + chars, L'\0');
    if (gState.modelNameUnterminated) {
        for (DWORD i = 0; i < chars; ++i)
            buffer[i] = i < length ? gState.modelName[i] : L'X';
        return TRUE;
    }
    std::copy_n(gState.modelName, std::min<std::size_t>(length, chars - 1), buffer);
    return TRUE;
}

LONG WINAPI Query(HANDLE query, DWORD id, void* buffer, DWORD size, DWORD* needed) {
    Record(Slot::Query, kNoGroup, id, size, buffer != nullptr);
    if (query != &gQueryMark)
        return Refuse(ERROR_INVALID_HANDLE);
    return Respond(kNoGroup, id, buffer, size, needed);
}

BOOL WINAPI GroupQuery(HANDLE query, DWORD group, DWORD id, void* buffer, DWORD size, DWORD* needed) {
    Record(Slot::GroupQuery, group, id, size, buffer != nullptr);
    if (query != &gGroupQueryMark)
        return Refuse(ERROR_INVALID_HANDLE);
    return Respond(group, id, buffer, size, needed);
}

}  // namespace

// Fills the table behind the 8-byte header; the slots the library does not offer stay null.
extern "C" BOOL WINAPI TovekInitializeBidiApiW(ApiTable* table) {
    Record(Slot::Init, 0, 0, 0, table != nullptr);
    if (table == nullptr)
        return Refuse(ERROR_INVALID_PARAMETER);
    if (gState.leaveTableEmpty)
        return TRUE;
    *table = ApiTable{};
    table->header[0] = sizeof(ApiTable);
    table->header[1] = kHeaderSlotCount;
    table->slots[Slot::Open] = reinterpret_cast<void*>(&OpenDevice);
    table->slots[Slot::Close] = reinterpret_cast<void*>(&CloseDevice);
    table->slots[Slot::OpenQuery] = reinterpret_cast<void*>(&OpenQuery);
    table->slots[Slot::OpenGroupQuery] = reinterpret_cast<void*>(&OpenGroupQuery);
    table->slots[Slot::ModelName] = reinterpret_cast<void*>(&ModelName);
    table->slots[Slot::Query] = reinterpret_cast<void*>(&Query);
    table->slots[Slot::GroupQuery] = reinterpret_cast<void*>(&GroupQuery);
    return TRUE;
}

// The state the test scripts and reads.
extern "C" State* WINAPI BidiStandInState() { return &gState; }
