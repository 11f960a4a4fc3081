// A seeded sweep of corrupt DEVMODEs through every conversion: any size, version and span cut
// ends in a bounded result, no byte past a span is touched (each ends at a no-access page), and
// what the driver's own DEVMODE receives keeps the driver's form.
#include <doctest/doctest.h>
#include <windows.h>

#include <random>
#include <vector>

#include "devmode_samples.h"
#include "model/devmode/devmode_layout.h"
#include "option_db_builder.h"
#include "settings/devmode/devmode_convert.h"
#include "settings/devmode/settings_versions.h"

namespace kelm::test {
namespace {

constexpr std::uint32_t kSeed = 20240611;
constexpr int kRounds = 4000;

const Form kBaseForms[] = {
    {100, 0, 0x30a, 0},    {148, 1024, 0x400, 0}, {188, 1016, 0x320, 0x350},
    {212, 1016, 0x400, 0}, {220, 1016, 0x401, 0}, {220, 1024, 0x401, 0},
};

// Sizes near the known ones and anywhere else.
std::uint16_t CorruptSize(std::mt19937& random, std::uint16_t size) {
    switch (random() % 4) {
        case 0:
            return size;
        case 1:
            return static_cast<std::uint16_t>(size + static_cast<int>(random() % 9) - 4);
        case 2:
            return static_cast<std::uint16_t>(random() % 300);
        default:
            return static_cast<std::uint16_t>(random());
    }
}

// A DEVMODE of a known form with the model's private header, then sizes, versions and some bytes
// corrupted and its span cut anywhere.
std::vector<std::uint8_t> CorruptDevmode(std::mt19937& random) {
    Form form = kBaseForms[random() % std::size(kBaseForms)];
    if (form.driverVersion == 0)
        form.driverVersion = Model().driverVersion;
    const std::uint32_t version = 290 + random() % 40;
    std::vector<std::uint8_t> bytes =
        form.driverExtra >= kAreaOffsetsInPrivate ? MakeModelDevmode(version, form) : MakeDevmode(form);
    std::span<std::uint8_t> view(bytes);
    Put(view, DevmodeHeader::Size, CorruptSize(random, form.size));
    Put(view, DevmodeHeader::DriverExtra, CorruptSize(random, form.driverExtra));
    if (random() % 4 == 0)
        Put(view, DevmodeHeader::SpecVersion, static_cast<std::uint16_t>(random()));
    if (random() % 4 == 0)
        Put(view, DevmodeHeader::DriverVersion, static_cast<std::uint16_t>(random()));
    for (unsigned flips = random() % 4; flips > 0; --flips)
        bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
    if (random() % 2 == 0)
        bytes.resize(random() % (bytes.size() + 1));
    return bytes;
}

void CheckDriverForm(std::span<const std::uint8_t> devmode) {
    CHECK(At<std::uint16_t>(devmode, DevmodeHeader::SpecVersion) == kSpecVersion401);
    CHECK(At<std::uint16_t>(devmode, DevmodeHeader::DriverVersion) == Model().driverVersion);
    CHECK(At<std::uint16_t>(devmode, DevmodeHeader::Size) == kPublicDevmodeSize);
    CHECK(At<std::uint16_t>(devmode, DevmodeHeader::DriverExtra) == kPrivateDevmodeSize);
}

TEST_CASE("corrupt DEVMODEs are copied, converted and classed within their spans") {
    std::mt19937 random(kSeed);
    FencedBytes sourceRoom;
    FencedBytes destinationRoom;
    const std::vector<std::uint8_t> driverDevmode = MakeModelDevmode(Model().settingsVersion);
    PrinterContext context = MakeContextWith(nullptr);
    for (int round = 0; round < kRounds; ++round) {
        CAPTURE(round);
        const std::vector<std::uint8_t> corrupt = CorruptDevmode(random);
        const std::span<const std::uint8_t> source = sourceRoom.Place(corrupt);

        std::span<std::uint8_t> destination = destinationRoom.Place(driverDevmode);
        const int copiedIn = CopyDevmodeIn(source, destination);
        CHECK((copiedIn == kDevmodeCopyRefused || (copiedIn > 0 && copiedIn <= int{kDevmodeSize})));
        CheckDriverForm(destination);
        if (copiedIn == int{kDevmodeSize})
            CHECK(ClassifyDevmodeVersion(destination) != VersionClass::NoDevmode);

        const int copiedForm = CopyDevmodeForm(source, destination);
        CHECK(copiedForm <= int{kDevmodeSize});
        CheckDriverForm(destination);

        // The corrupt DEVMODE as the caller's form and as the output buffer of a hand-back.
        std::span<std::uint8_t> output = destinationRoom.Place(corrupt);
        if (CopyDevmodeOut(driverDevmode, source, output) != HandBack::NoOutput) {
            CHECK(At<std::uint16_t>(output, DevmodeHeader::Size) <= kPublicDevmodeSize);
            CHECK(At<std::uint16_t>(output, DevmodeHeader::DriverExtra) <= kPrivateDevmodeSize);
        }

        for (DWORD mode : {ConvertMode::Convert, ConvertMode::Convert351, ConvertMode::DriverDefault}) {
            std::span<std::uint8_t> buffer = destinationRoom.Place(corrupt);
            DWORD size = static_cast<DWORD>(buffer.size());
            const ConvertResult result = ConvertDevmodeCore(source, buffer.data(), &size, mode);
            if (result != ConvertResult::Failed)
                CHECK(size <= buffer.size());
        }

        const VersionClass versionClass = ClassifyDevmodeVersion(source);
        CHECK(versionClass >= (source.empty() ? VersionClass::NoDevmode : VersionClass::Current));
        UpgradeDevmodeVersion(context, source);
    }
}

}  // namespace
}  // namespace kelm::test
