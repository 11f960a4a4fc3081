// The binding of the bidirectional-communication library tk4manNT.dll: the process-wide record
// its export fills (an 8-byte header and 15 pointer-sized slots), the printer opened through it,
// and bounded readers of its answers. Whatever the library answers, nothing is read or written
// outside the buffers handed to it, and counts are cut to what those buffers hold.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kelm/printer_context.h"

namespace kelm::bidi {

inline constexpr std::size_t kSlotCount = 15;

// Zero at process start; refilled by every binding, without a lock.
struct ApiRecord {
    std::uint32_t header[2];
    void* slots[kSlotCount];
};
static_assert(sizeof(ApiRecord) == 8 + kSlotCount * sizeof(void*));
static_assert(sizeof(void*) != 4 || sizeof(ApiRecord) == 68);

// Query flags of the open-query slot.
inline constexpr DWORD kFullQueryFlags = 0x2011C;
inline constexpr DWORD kQuickQueryFlags = 0x104;
// The group of the device-data answers.
inline constexpr DWORD kDeviceDataGroup = 15;

// Answers above this size are cut to it: no printer reports that much, and a nonsense size must
// not make the driver allocate without bound.
inline constexpr std::size_t kMaxAnswerBytes = 64 * 1024;

// The library bound and, once opened, the printer. Closing the printer and freeing the library
// happen when the session ends.
class Session {
public:
    // Loads the library (the system folder's copy, else the driver folder's) and fills the record.
    explicit Session(PrinterContext& context);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool bound() const { return bound_; }

    // Opens the printer by name; true when it opened and reports ready.
    bool OpenDevice(const std::wstring& printerName);
    // The printer's own model name; nullopt on failure. Always terminated within 33 characters.
    std::optional<std::wstring> ReadModelName();
    // Opens the query (slot 2) or the device-data group query (slot 3); an opening refused with
    // last error 102 counts as opened.
    bool OpenQuery(DWORD flags);
    bool OpenGroupQuery();

    // The u32 entries of a list answer; an empty vector for an empty or failed answer. Entries
    // beyond what the library reports writing, or beyond the buffer, are not taken.
    std::vector<std::uint32_t> QueryEntries(DWORD id);
    // A byte block of at least `minimumSize` zero-filled bytes; nullopt when the library failed
    // (a zero or -1 answer) or answered no size.
    std::optional<std::vector<std::uint8_t>> QueryBlock(DWORD id, std::size_t minimumSize);
    // The needed size of an answer (0 for none or a failure) and the answer read into a buffer of
    // that size; the result -1 of the read makes it nullopt.
    std::size_t QuerySize(DWORD id);
    std::optional<std::vector<std::uint8_t>> QueryBytes(DWORD id, std::size_t size);

    // A group answer: its needed size (nullopt when the size request failed) and its bytes in a
    // buffer of at least `minimumSize` zero-filled bytes (nullopt on failure).
    std::optional<std::size_t> GroupQuerySize(DWORD id);
    std::optional<std::vector<std::uint8_t>> GroupQueryBlock(DWORD id, std::size_t size,
                                                             std::size_t minimumSize);

private:
    template <typename Function>
    Function* Slot(std::size_t index) const;

    HMODULE module_ = nullptr;
    bool bound_ = false;
    HANDLE printer_ = nullptr;
    bool printerOpen_ = false;
    HANDLE query_ = nullptr;
    HANDLE groupQuery_ = nullptr;
};

// The entry at `index` of a u32 answer, or 0 beyond its end.
std::uint32_t EntryAt(std::span<const std::uint32_t> entries, std::size_t index);
// The first u32 of a byte block, or 0 when it is shorter.
std::uint32_t FirstWord(std::span<const std::uint8_t> bytes);

}  // namespace kelm::bidi
