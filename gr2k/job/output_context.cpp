#include "job/output_context.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <new>

#include "device/device_record.h"

namespace kelm::rendering {
namespace {

// The largest record a chunk is made for; beyond it the chunk size would overflow.
constexpr std::size_t kLargestRecord = std::numeric_limits<std::uint32_t>::max() - kDisplayListChunkSize;
constexpr std::size_t kRecordAlignment = 4;

std::size_t ChunkSizeFor(std::size_t length) {
    return ((length - 1) / kDisplayListChunkSize + 1) * kDisplayListChunkSize;
}

// Spares beyond a full list's worth are freed, the oldest first; the latest always stays. A full
// list is the flush threshold, the chunk whose reservation crossed it (the largest spare at most),
// and the tails that records too long for a chunk left unused in it. A raster page's list is a
// few band chunks, and the one that crosses the threshold is a band chunk: a bound without it
// would free a band chunk at every flush, and the next band would take a fresh block again.
constexpr std::size_t kUnusedTailsAllowance = 16 * kDisplayListChunkSize;

bool AddChunk(OutputContext& output, std::size_t capacity) {
    std::vector<DisplayListChunk>& spares = output.spares;
    const auto spare =
        std::find_if(spares.rbegin(), spares.rend(),
                     [capacity](const DisplayListChunk& chunk) { return chunk.capacity == capacity; });
    if (spare != spares.rend()) {
        output.chunks.push_back(std::move(*spare));
        spares.erase(std::next(spare).base());
        return true;
    }
    std::unique_ptr<std::uint8_t[]> space(new (std::nothrow) std::uint8_t[capacity]);
    if (space == nullptr)
        return false;
    output.chunks.push_back(DisplayListChunk{std::move(space), capacity, 0});
    return true;
}

void KeepSpares(OutputContext& output) {
    std::vector<DisplayListChunk>& spares = output.spares;
    for (auto chunk = output.chunks.begin() + 1; chunk != output.chunks.end(); ++chunk) {
        chunk->used = 0;
        spares.push_back(std::move(*chunk));
    }
    std::size_t kept = 0;
    std::size_t largest = 0;
    for (const DisplayListChunk& chunk : spares) {
        kept += chunk.capacity;
        largest = std::max(largest, chunk.capacity);
    }
    const std::size_t capacity = kDisplayListFlushThreshold + kUnusedTailsAllowance + largest;
    std::size_t dropped = 0;
    while (dropped + 1 < spares.size() && kept > capacity)
        kept -= spares[dropped++].capacity;
    spares.erase(spares.begin(), spares.begin() + static_cast<std::ptrdiff_t>(dropped));
}

void WriteLittleEndian32(std::uint8_t* out, std::uint32_t value) {
    for (int index = 0; index < 4; ++index)
        out[index] = static_cast<std::uint8_t>(value >> (8 * index));
}

bool WriteDisplayListChunks(OutputContext& output) {
    for (const DisplayListChunk& chunk : output.chunks) {
        if (!WriteStreamRecordHeader(output, StreamRecordType::DisplayList, chunk.used) ||
            !WriteSpoolData(output, {chunk.space.get(), chunk.used}))
            return false;
    }
    return true;
}

}  // namespace

bool InitOutputContext(OutputContext& output, DeviceRecord& device) {
    output.device = &device;
    output.chunks.clear();
    output.spares.clear();
    output.buffered = 0;
    return AddChunk(output, kDisplayListChunkSize);
}

std::uint8_t* AllocDisplayListRecord(OutputContext& output, std::size_t length) {
    if (length == 0 || length > kLargestRecord)
        return nullptr;
    if (output.chunks.empty() && !AddChunk(output, kDisplayListChunkSize))
        return nullptr;
    if (output.chunks.back().used + length >= output.chunks.back().capacity) {
        if (output.buffered > kDisplayListFlushThreshold && !FlushDisplayList(output))
            return nullptr;
        if (!AddChunk(output, ChunkSizeFor(length)))
            return nullptr;
    }
    DisplayListChunk& tail = output.chunks.back();
    std::uint8_t* record = tail.space.get() + tail.used;
    tail.used += length;
    output.buffered += length;
    return record;
}

void TrimDisplayListRecord(OutputContext& output, const std::uint8_t* end) {
    if (output.chunks.empty())
        return;
    DisplayListChunk& tail = output.chunks.back();
    const std::uint8_t* start = tail.space.get();
    if (end < start || end > start + tail.used)
        return;
    const auto length = static_cast<std::size_t>(end - start);
    const std::size_t aligned = (length + kRecordAlignment - 1) / kRecordAlignment * kRecordAlignment;
    tail.used = std::min(aligned, tail.used);
}

void ResetDisplayList(OutputContext& output) {
    if (output.chunks.empty())
        return;
    if (output.chunks.size() > 1)
        KeepSpares(output);
    output.chunks.resize(1);
    output.chunks.front().used = 0;
    output.buffered = 0;
}

bool FlushDisplayList(OutputContext& output) {
    if (output.buffered == 0)
        return true;
    const bool written = IsPassThroughFirstPage(*output.device) || WriteDisplayListChunks(output);
    ResetDisplayList(output);
    return written;
}

bool WriteStreamRecordHeader(OutputContext& output, std::uint8_t type, std::size_t length) {
    if (length > std::numeric_limits<std::uint32_t>::max())
        return false;
    std::uint8_t header[kStreamRecordHeaderSize] = {type};
    WriteLittleEndian32(header + 4, static_cast<std::uint32_t>(length));
    return WriteSpoolData(output, header);
}

bool WriteSpoolData(OutputContext& output, std::span<const std::uint8_t> bytes) {
    if (output.device->state & DeviceState::OutputError)
        return false;
    if (output.companion == nullptr || output.write == nullptr)
        return true;
    while (!bytes.empty()) {
        const std::size_t piece = std::min(bytes.size(), kSpoolWritePiece);
        DWORD written = 0;
        // The library only reads the bytes; its entry point is declared without const.
        void* data = const_cast<std::uint8_t*>(bytes.data());
        if (!output.write(output.companionJob, data, static_cast<DWORD>(piece), &written) ||
            written < piece) {
            output.device->state |= DeviceState::OutputError;
            return false;
        }
        bytes = bytes.subspan(piece);
    }
    return true;
}

bool WritePassThrough(OutputContext& output, std::span<const std::uint8_t> bytes) {
    return FlushDisplayList(output) && WriteSpoolData(output, bytes);
}

}  // namespace kelm::rendering
