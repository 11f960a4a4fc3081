// What the rendering job tests share: a device record whose output goes to a recording output
// library, and the stream records read back from the bytes it took.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "device/device_record.h"
#include "job/output_context.h"
#include "kelm/companion_output.h"
#include "output_recording.h"

namespace kelm::test {

// One record of the stream: type, the three reserved bytes, payload.
struct StreamRecord {
    std::size_t offset = 0;  // of the header in the stream
    std::uint8_t type = 0;
    std::uint8_t reserved[3] = {};
    std::vector<std::uint8_t> payload;
};

// The records at the start of `bytes`; reading stops at the first header that does not fit, whose
// offset goes into `rest` when given.
inline std::vector<StreamRecord> ReadStreamRecords(std::span<const std::uint8_t> bytes,
                                                   std::size_t* rest = nullptr) {
    constexpr std::size_t kHeader = rendering::kStreamRecordHeaderSize;
    std::vector<StreamRecord> records;
    std::size_t offset = 0;
    while (offset + kHeader <= bytes.size()) {
        std::uint32_t length;
        std::memcpy(&length, bytes.data() + offset + 4, sizeof length);
        if (length > bytes.size() - offset - kHeader)
            break;
        StreamRecord record;
        record.offset = offset;
        record.type = bytes[offset];
        std::memcpy(record.reserved, bytes.data() + offset + 1, sizeof record.reserved);
        record.payload.assign(bytes.begin() + static_cast<std::ptrdiff_t>(offset + kHeader),
                              bytes.begin() + static_cast<std::ptrdiff_t>(offset + kHeader + length));
        records.push_back(std::move(record));
        offset += kHeader + length;
    }
    if (rest != nullptr)
        *rest = offset;
    return records;
}

inline std::vector<std::uint8_t> TypesOf(const std::vector<StreamRecord>& records) {
    std::vector<std::uint8_t> types;
    for (const StreamRecord& record : records)
        types.push_back(record.type);
    return types;
}

// Points the device's output at a loaded recording library, as a started document does.
inline void AttachOutput(rendering::DeviceRecord& device, const RecordingOutput& recording) {
    device.output.companion = recording.module();
    device.output.companionJob = RecordedJobHandle();
    device.output.write = reinterpret_cast<SplWritePrinterFunction*>(
        reinterpret_cast<void*>(GetProcAddress(recording.module(), kSplWritePrinter)));
}

// A device record with its built-in chunk and its output going to `recording`.
struct RecordedDevice {
    RecordingOutput recording;
    rendering::DeviceRecord device;

    RecordedDevice() {
        rendering::InitOutputContext(device.output, device);
        AttachOutput(device, recording);
    }
    std::vector<StreamRecord> records() const { return ReadStreamRecords(recording.bytes()); }
};

}  // namespace kelm::test
