// The output side of a device: the page's display list, collected in chunks, and the companion
// output library that takes the job's record stream.
//
// Stream records, little-endian, one after another without padding:
//   u8 type, 3 bytes 0, u32 payload length, payload.
// 0xF3 job start text or the job-name line, 0xF4 page start text (always followed by an empty
// 0xF0), 0xF5 one display-list chunk, 0xF1 page end text. PASSTHROUGH data goes into the stream
// raw, without a header.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "kelm/companion_output.h"

namespace kelm::rendering {

struct DeviceRecord;

namespace StreamRecordType {
enum : std::uint8_t {
    PageStartEnd = 0xF0,
    PageEnd = 0xF1,
    JobStart = 0xF3,
    PageStart = 0xF4,
    DisplayList = 0xF5
};
}
inline constexpr std::size_t kStreamRecordHeaderSize = 8;

// Record space of the built-in chunk, and the unit in which further chunks are sized.
inline constexpr std::size_t kDisplayListChunkSize = 10240;
// Buffered bytes above which a new chunk first flushes the list.
inline constexpr std::size_t kDisplayListFlushThreshold = 1048576;
// The largest piece handed to the companion library's write entry.
inline constexpr std::size_t kSpoolWritePiece = 4096;

struct DisplayListChunk {
    std::unique_ptr<std::uint8_t[]> space;
    std::size_t capacity = 0;
    std::size_t used = 0;
};

struct OutputContext {
    DeviceRecord* device = nullptr;        // its state flags and pass-through mode are used
    std::vector<DisplayListChunk> chunks;  // chunks[0] is the built-in chunk, always present
    std::size_t buffered = 0;              // bytes reserved since the last reset
    HMODULE companion = nullptr;           // from DrvStartDoc to DrvEndDoc
    HANDLE companionJob = nullptr;
    SplWritePrinterFunction* write = nullptr;  // none: writes succeed without output
    // Chunks that emptying the list freed, taken again by the next chunks of their size, the
    // latest last; about a full list's worth, and always the latest. A raster page reserves a
    // chunk of the band's size for each band image; a fresh block that large comes from the heap
    // unmapped, and each band would pay its page faults again. A vector page refills the list
    // after each flush without going to the heap.
    std::vector<DisplayListChunk> spares;
};

// Links the context to its device and gives it its built-in chunk; false when the chunk cannot be
// had. A context without its built-in chunk gets it at its first reservation.
bool InitOutputContext(OutputContext& output, DeviceRecord& device);

// Reserves `length` bytes (at least 1; writers reserve multiples of 4) of record space, which the
// caller fills in place; null when no chunk could be had or a flush to make room failed.
std::uint8_t* AllocDisplayListRecord(OutputContext& output, std::size_t length);
// For a record reserved at its largest size and written shorter: ends the tail chunk at `end`
// rounded up to a multiple of 4. The buffered count keeps the reserved size.
void TrimDisplayListRecord(OutputContext& output, const std::uint8_t* end);
// Empties the list: the chunks behind the built-in one become spares.
void ResetDisplayList(OutputContext& output);
// Writes every chunk as an 0xF5 record (nothing in pass-through mode on page 1), then empties the
// list; the buffered data is dropped even when the write fails. True when nothing was buffered.
bool FlushDisplayList(OutputContext& output);

// Hands bytes to the companion library in pieces of at most 4096 bytes. A refused or short write
// sets the device's output-error flag and fails; once the flag is set nothing more is written, so
// the stream never goes on behind a broken record. Without a library or write entry the bytes are
// dropped and the call succeeds.
bool WriteSpoolData(OutputContext& output, std::span<const std::uint8_t> bytes);
// Writes the 8-byte header of a stream record of `type` with a payload of `length` bytes.
bool WriteStreamRecordHeader(OutputContext& output, std::uint8_t type, std::size_t length);
// Flushes the display list, then writes the bytes raw into the stream.
bool WritePassThrough(OutputContext& output, std::span<const std::uint8_t> bytes);

}  // namespace kelm::rendering
