// A vector-mode device record with no companion library: every record stays in the display-list
// chunks, where the tests read it back. Surfaces, brushes, clips and translations are plain
// structures the tests fill in.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "device/device_record.h"
#include "job/output_context.h"

namespace kelm::test {

// Expected bytes, built field by field in little-endian order.
class Bytes {
public:
    Bytes& u8(std::initializer_list<int> values) {
        for (int value : values) {
            bytes_.push_back(static_cast<std::uint8_t>(value));
        }
        return *this;
    }
    Bytes& u16(std::uint32_t value) { return Put(value, 2); }
    Bytes& u32(std::uint32_t value) { return Put(value, 4); }
    Bytes& zeros(std::size_t count) {
        bytes_.insert(bytes_.end(), count, 0);
        return *this;
    }
    Bytes& text(const char* text) {
        for (; *text != 0; ++text) {
            bytes_.push_back(static_cast<std::uint8_t>(*text));
        }
        return *this;
    }
    operator std::vector<std::uint8_t>() const { return bytes_; }

private:
    Bytes& Put(std::uint32_t value, int width) {
        for (int i = 0; i < width; ++i) {
            bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
        return *this;
    }
    std::vector<std::uint8_t> bytes_;
};

struct DrawFixture {
    rendering::DeviceRecord device;
    SURFOBJ surface{};  // the device surface of vector mode

    DrawFixture() {
        rendering::InitOutputContext(device.output, device);
        device.resolution = 600;
        surface.dhpdev = reinterpret_cast<DHPDEV>(&device);
        surface.iType = STYPE_DEVICE;
        surface.iBitmapFormat = BMF_24BPP;
    }
    DrawFixture(const DrawFixture&) = delete;
    DrawFixture& operator=(const DrawFixture&) = delete;

    // Every byte reserved since the list was last emptied, chunk after chunk.
    std::vector<std::uint8_t> Records() const {
        std::vector<std::uint8_t> bytes;
        for (const rendering::DisplayListChunk& chunk : device.output.chunks) {
            bytes.insert(bytes.end(), chunk.space.get(), chunk.space.get() + chunk.used);
        }
        return bytes;
    }
    // The next reservation that needs a new chunk fails: more than the flush threshold is
    // buffered, the tail chunk is full, and the companion library refuses every write.
    void FailNextChunk();
    // Empties the list; the remembered graphics state stays.
    void Clear() { rendering::ResetDisplayList(device.output); }
    // The offsets of the records in the list, found by their length rules, and their opcodes.
    std::vector<std::size_t> Offsets() const;
    std::vector<int> Opcodes() const;
    // The records of the list whose opcode is `opcode`, each as its bytes.
    std::vector<std::vector<std::uint8_t>> RecordsOf(int opcode) const;
};

// The little-endian 32-bit field at `offset`.
std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t offset);

// A bitmap surface over pixel memory the test owns, top-down.
SURFOBJ BitmapSurface(ULONG format, LONG width, LONG height, std::vector<std::uint8_t>& bits);
// A translation with a table.
XLATEOBJ TableTranslation(std::vector<ULONG>& table);
BRUSHOBJ SolidBrushObject(ULONG colour);
std::vector<ULONG> GreyRamp(std::size_t count);

}  // namespace kelm::test
