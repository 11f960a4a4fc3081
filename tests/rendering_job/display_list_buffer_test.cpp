// The display-list buffer: chunks, the flush rule, trimming, and the writes to the companion
// library.
#include <doctest/doctest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <string>

#include "stream_fixture.h"

using namespace kelm;
using namespace kelm::rendering;
using kelm::test::RecordedDevice;
using kelm::test::TypesOf;

namespace {

// Reserves a record and fills it with bytes counting up from `seed`.
std::uint8_t* Reserve(OutputContext& output, std::size_t length, std::uint8_t seed = 0) {
    std::uint8_t* record = AllocDisplayListRecord(output, length);
    if (record != nullptr)
        std::iota(record, record + length, seed);
    return record;
}

// The capacity of the chunk that a record too long for the built-in chunk gets.
std::size_t ChunkOf(std::size_t record) {
    return (record + kDisplayListChunkSize - 1) / kDisplayListChunkSize * kDisplayListChunkSize;
}

}  // namespace

TEST_CASE("Records fill the built-in chunk in place, and one that would fill it exactly opens a new chunk") {
    RecordedDevice recorded;
    OutputContext& output = recorded.device.output;
    std::uint8_t* first = Reserve(output, 16, 1);
    REQUIRE(first == output.chunks.front().space.get());
    CHECK(Reserve(output, kDisplayListChunkSize - 32, 2) == first + 16);
    // 16 bytes are left: a 16-byte record would reach the end of the chunk.
    std::uint8_t* third = Reserve(output, 16, 3);
    REQUIRE(output.chunks.size() == 2);
    CHECK(third == output.chunks[1].space.get());
    CHECK(output.chunks[1].capacity == kDisplayListChunkSize);
    CHECK(output.buffered == kDisplayListChunkSize);

    REQUIRE(FlushDisplayList(output));
    const auto records = recorded.records();
    REQUIRE(TypesOf(records) ==
            std::vector<std::uint8_t>{StreamRecordType::DisplayList, StreamRecordType::DisplayList});
    CHECK(records[0].payload.size() == kDisplayListChunkSize - 16);
    CHECK(records[0].payload[16] == 2);
    CHECK(records[1].payload ==
          std::vector<std::uint8_t>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
    CHECK(output.chunks.size() == 1);
    CHECK(output.buffered == 0);
}

TEST_CASE(
    "A first record larger than a chunk leaves the built-in chunk empty, which flushes as an empty record") {
    RecordedDevice recorded;
    OutputContext& output = recorded.device.output;
    REQUIRE(Reserve(output, kDisplayListChunkSize + 1, 7) != nullptr);
    REQUIRE(output.chunks.size() == 2);
    CHECK(output.chunks[1].capacity == 2 * kDisplayListChunkSize);

    REQUIRE(FlushDisplayList(output));
    const auto records = recorded.records();
    REQUIRE(records.size() == 2);
    CHECK(records[0].payload.empty());
    REQUIRE(records[1].payload.size() == kDisplayListChunkSize + 1);
    CHECK(records[1].payload.back() == static_cast<std::uint8_t>(7 + kDisplayListChunkSize));
    // A flush with nothing buffered writes nothing.
    REQUIRE(FlushDisplayList(output));
    CHECK(recorded.records().size() == 2);
}

TEST_CASE("A reservation that needs a new chunk flushes first only while more than 1 MB is buffered") {
    RecordedDevice recorded;
    OutputContext& output = recorded.device.output;
    // Two of these fill a chunk, so every second one needs a new chunk.
    constexpr std::size_t kRecord = 4096;
    constexpr std::size_t kRecordsInThreshold = kDisplayListFlushThreshold / kRecord;
    for (std::size_t index = 0; index < kRecordsInThreshold; ++index)
        REQUIRE(Reserve(output, kRecord) != nullptr);
    REQUIRE(output.buffered == kDisplayListFlushThreshold);
    // Exactly the threshold buffered: the new chunk comes without a flush.
    REQUIRE(Reserve(output, kRecord) != nullptr);
    REQUIRE(Reserve(output, kRecord) != nullptr);
    CHECK(recorded.recording.bytes().empty());

    // Above it, the next new chunk writes the list first and lands behind the emptied built-in chunk.
    REQUIRE(Reserve(output, kRecord, 9) != nullptr);
    std::size_t payload = 0;
    for (const auto& record : recorded.records())
        payload += record.payload.size();
    CHECK(payload == (kRecordsInThreshold + 2) * kRecord);
    REQUIRE(output.chunks.size() == 2);
    CHECK(output.chunks[0].used == 0);
    CHECK(output.chunks[1].used == kRecord);
    CHECK(output.buffered == kRecord);
}

TEST_CASE(
    "A trimmed record ends at its written end rounded up to 4; the buffered count keeps the reservation") {
    RecordedDevice recorded;
    OutputContext& output = recorded.device.output;
    Reserve(output, 8);
    std::uint8_t* record = Reserve(output, 64);
    TrimDisplayListRecord(output, record + 10);
    CHECK(output.chunks.front().used == 8 + 12);
    CHECK(output.buffered == 8 + 64);
    // An end outside the tail chunk is no trim.
    TrimDisplayListRecord(output, record + 1000);
    CHECK(output.chunks.front().used == 8 + 12);
    CHECK(AllocDisplayListRecord(output, 4) == record + 12);
}

TEST_CASE("The chunk a flush frees is taken again by the next chunk of its size; the stream is the same") {
    // A band-sized record in a chunk of its own, as a raster page reserves one per band.
    constexpr std::size_t kBandChunk = 30 * kDisplayListChunkSize;
    constexpr std::size_t kBand = kBandChunk - 100;
    RecordedDevice recorded;
    OutputContext& output = recorded.device.output;
    REQUIRE(Reserve(output, kBand, 5) != nullptr);
    const std::uint8_t* freed = output.chunks.back().space.get();
    REQUIRE(FlushDisplayList(output));
    CHECK(output.chunks.size() == 1);
    REQUIRE(output.spares.size() == 1);
    CHECK(output.spares.back().space.get() == freed);
    // A chunk of another size leaves the spare where it is.
    REQUIRE(Reserve(output, 2 * kDisplayListChunkSize, 6) != nullptr);
    CHECK(output.spares.back().space.get() == freed);
    ResetDisplayList(output);
    recorded.recording.reset();

    REQUIRE(Reserve(output, 8, 1) != nullptr);
    CHECK(Reserve(output, kBand, 2) == freed);
    REQUIRE(output.chunks.size() == 2);
    CHECK(output.chunks[1].capacity == kBandChunk);
    // The taken chunk holds what a fresh one would: a small record still fits behind the band.
    CHECK(Reserve(output, 8, 3) == freed + kBand);
    REQUIRE(FlushDisplayList(output));
    const auto records = recorded.records();
    REQUIRE(TypesOf(records) ==
            std::vector<std::uint8_t>{StreamRecordType::DisplayList, StreamRecordType::DisplayList});
    CHECK(records[0].payload == std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8});
    REQUIRE(records[1].payload.size() == kBand + 8);
    CHECK(records[1].payload[0] == 2);
    CHECK(records[1].payload[kBand - 1] == static_cast<std::uint8_t>(2 + kBand - 1));
    CHECK(records[1].payload[kBand] == 3);
}

TEST_CASE("A list refilled after a flush takes the chunks the flush freed, and the spares stay bounded") {
    // Small records of a vector page, and band images each in a chunk of its own; a list of
    // bands crosses the threshold with a band chunk.
    struct Case {
        std::string name;
        std::size_t record;
    };
    const Case cases[] = {{"small records", 1000}, {"band images", 30 * kDisplayListChunkSize - 100}};
    for (const Case& c : cases) {
        CAPTURE(c.name);
        RecordedDevice recorded;
        OutputContext& output = recorded.device.output;
        const auto fillToFlush = [&] {
            std::set<const std::uint8_t*> chunks;
            while (output.buffered <= kDisplayListFlushThreshold) {
                REQUIRE(Reserve(output, c.record) != nullptr);
                chunks.insert(output.chunks.back().space.get());
            }
            // The next chunk flushes the list first.
            const std::size_t before = output.chunks.size();
            while (output.chunks.size() >= before)
                REQUIRE(Reserve(output, c.record) != nullptr);
            return chunks;
        };
        // Chunks of a fill that no earlier fill used.
        std::set<const std::uint8_t*> earlier;
        const auto freshIn = [&](const std::set<const std::uint8_t*>& fill) {
            const auto fresh = std::ranges::count_if(
                fill, [&](const std::uint8_t* chunk) { return !earlier.contains(chunk); });
            earlier.insert(fill.begin(), fill.end());
            return fresh;
        };
        const std::set<const std::uint8_t*> first = fillToFlush();
        freshIn(first);
        std::size_t spareBytes = 0;
        for (const DisplayListChunk& chunk : output.spares)
            spareBytes += chunk.capacity;
        CHECK(output.spares.size() + 2 >= first.size());
        CHECK(spareBytes <= kDisplayListFlushThreshold + 16 * kDisplayListChunkSize + ChunkOf(c.record));

        // The refill starts behind the record that opened it, so it may need one chunk more;
        // from then on every list is made of chunks used before.
        const std::set<const std::uint8_t*> second = fillToFlush();
        CHECK(freshIn(second) <= 1);
        CHECK(second.size() + 2 >= first.size());
        CHECK(freshIn(fillToFlush()) == 0);
    }
}

TEST_CASE("Reservations that no chunk can hold fail") {
    RecordedDevice recorded;
    CHECK(AllocDisplayListRecord(recorded.device.output, 0) == nullptr);
    CHECK(AllocDisplayListRecord(recorded.device.output, static_cast<std::size_t>(-1)) == nullptr);
    CHECK(recorded.device.output.buffered == 0);
}

TEST_CASE("Stream record headers carry the type, three zero bytes and the length") {
    RecordedDevice recorded;
    REQUIRE(WriteStreamRecordHeader(recorded.device.output, StreamRecordType::PageStart, 0x01020304));
    CHECK(recorded.recording.bytes() == std::vector<std::uint8_t>{0xF4, 0, 0, 0, 4, 3, 2, 1});
}

TEST_CASE("Writes reach the companion library in pieces of at most 4096 bytes") {
    RecordedDevice recorded;
    std::vector<std::uint8_t> bytes(10000);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    REQUIRE(WriteSpoolData(recorded.device.output, bytes));
    std::vector<DWORD> pieces;
    for (const auto& call : recorded.recording.calls())
        pieces.push_back(call.count);
    CHECK(pieces == std::vector<DWORD>{4096, 4096, 1808});
    CHECK(recorded.recording.bytes() == bytes);
}

TEST_CASE("A short write sets the output-error flag, and nothing more is written behind it") {
    RecordedDevice recorded;
    recorded.recording.limitWrites(5000);
    const std::vector<std::uint8_t> bytes(8192, 0x55);
    CHECK_FALSE(WriteSpoolData(recorded.device.output, bytes));
    CHECK((recorded.device.state & DeviceState::OutputError) != 0);
    CHECK(recorded.recording.bytes().size() == 4096 + 4095);
    CHECK(recorded.recording.calls().size() == 2);

    CHECK_FALSE(WriteSpoolData(recorded.device.output, bytes));
    Reserve(recorded.device.output, 16);
    CHECK_FALSE(FlushDisplayList(recorded.device.output));
    CHECK(recorded.recording.calls().size() == 2);
    CHECK(recorded.device.output.buffered == 0);
}

TEST_CASE("Without a companion library, or on page 1 in pass-through mode, the bytes are dropped") {
    RecordedDevice recorded;
    DeviceRecord& device = recorded.device;
    device.passThrough = 1;
    device.pageNumber = 1;
    Reserve(device.output, 16);
    CHECK(FlushDisplayList(device.output));
    CHECK(device.output.buffered == 0);
    device.pageNumber = 2;
    Reserve(device.output, 16);
    CHECK(FlushDisplayList(device.output));
    CHECK(recorded.records().size() == 1);

    device.output.companion = nullptr;
    CHECK(WriteSpoolData(device.output, std::vector<std::uint8_t>(10)));
    CHECK(recorded.recording.bytes().size() == 8 + 16);
}

TEST_CASE("Pass-through data follows the flushed display list raw") {
    RecordedDevice recorded;
    Reserve(recorded.device.output, 4, 1);
    const std::vector<std::uint8_t> raw = {'R', 'A', 'W'};
    REQUIRE(WritePassThrough(recorded.device.output, raw));
    CHECK(recorded.recording.bytes() == std::vector<std::uint8_t>{StreamRecordType::DisplayList, 0, 0, 0, 4,
                                                                  0, 0, 0, 1, 2, 3, 4, 'R', 'A', 'W'});
}
