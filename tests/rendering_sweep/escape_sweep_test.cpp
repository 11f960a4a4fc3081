// A seeded sweep of DrvEscape: every escape of the driver and a few it does not know, with input
// and output buffers of random sizes and contents (texts without terminators, pass-through counts
// beyond the input), each buffer ending at a no-access page in turn. No escape may read or write
// outside its buffers, each answers as documented, and the document around them stays a
// well-framed job.
#include <doctest/doctest.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "job/escapes.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "stream_decoder.h"
#include "sweep_fixture.h"
#include "sweep_scale.h"

namespace kelm::test {
namespace {

namespace decoder = ::test::decoder;
namespace Escape = rendering::Escape;

constexpr std::uint32_t kDriverEscapes[] = {Escape::QueryEscSupport,
                                            Escape::SetCopyCount,
                                            Escape::PassThrough,
                                            Escape::GetTechnology,
                                            Escape::GetDeviceUnits,
                                            111,
                                            112,
                                            113,
                                            114,
                                            115,
                                            116,
                                            117,
                                            118,
                                            119,
                                            120,
                                            121,
                                            122,
                                            123,
                                            124,
                                            125,
                                            Escape::GetLibraryVersion};
constexpr std::uint32_t kOtherEscapes[] = {0, 1, 7, 9, 21, 110, 126, 139, 141, 4096, 0xFFFFFFFF};
// One escape in this many is one the driver does not know.
constexpr std::uint32_t kOtherEvery = 5;
constexpr std::uint32_t kFirstItemEscape = Escape::UserCode;
constexpr std::uint32_t kLastItemEscape = Escape::AuthenticationPassword;

constexpr int kRounds = 500;
constexpr int kRoundsBeforeDocument = 100;
// After one round of the document in this many a page ends and the next begins.
constexpr std::uint32_t kNewPageEvery = 40;
constexpr std::size_t kLargestBuffer = 600;
// One round in this many hands a null pointer with its size.
constexpr std::uint32_t kNullEvery = 16;
constexpr std::size_t kTechnologyAnswer = 5;    // "KELM" and its terminator
constexpr std::size_t kVersionAnswer = 24;      // the library's version text and its terminator
constexpr std::size_t kDeviceUnitsAnswer = 16;  // four floats
constexpr ULONG kUnsupported = 0;

std::uint16_t Word(std::span<const std::uint8_t> bytes) {
    std::uint16_t value = 0;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

std::uint32_t Long(std::span<const std::uint8_t> bytes) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

bool Known(std::uint32_t escape) {
    return std::ranges::find(kDriverEscapes, escape) != std::end(kDriverEscapes);
}

std::uint32_t DrawEscape(std::mt19937& random) {
    if (random() % kOtherEvery == 0)
        return kOtherEscapes[random() % std::size(kOtherEscapes)];
    return kDriverEscapes[random() % std::size(kDriverEscapes)];
}

// What the escape answers for the buffers; nothing where only "no fault" is asked.
ULONG Expected(std::uint32_t escape, std::span<const std::uint8_t> in, std::size_t outSize,
               bool passThrough) {
    switch (escape) {
        case Escape::QueryEscSupport: {
            if (in.size() < sizeof(std::uint16_t))
                return 0;
            const std::uint16_t asked = Word(in);
            if (asked == Escape::SetCopyCount)
                return rendering::kMostCopies;
            if (asked == Escape::PassThrough)
                return passThrough ? 1 : 0;
            return Known(asked) ? 1 : 0;
        }
        case Escape::SetCopyCount:
            return in.size() < sizeof(std::uint32_t) ? rendering::kEscapeFailed : 1;
        case Escape::PassThrough:
            if (!passThrough)
                return kUnsupported;
            if (in.size() < sizeof(std::uint16_t) || Word(in) > in.size() - sizeof(std::uint16_t))
                return rendering::kEscapeFailed;
            return Word(in);
        case Escape::GetTechnology:
            return outSize >= kTechnologyAnswer ? 1 : 0;
        case Escape::GetDeviceUnits:
            return outSize >= kDeviceUnitsAnswer ? 1 : 0;
        case Escape::GetLibraryVersion:
            return outSize >= kVersionAnswer ? 1 : 0;
        default:
            return escape >= kFirstItemEscape && escape <= kLastItemEscape ? 1 : kUnsupported;
    }
}

// What the escape must have written into an output of `outSize`.
void CheckAnswer(std::uint32_t escape, std::span<const std::uint8_t> in, std::span<const std::uint8_t> out,
                 ULONG result) {
    if (escape == Escape::SetCopyCount && result == 1 && out.size() >= sizeof(std::uint32_t)) {
        const std::uint32_t asked = Long(in);
        CHECK(Long(out) == std::clamp<std::uint32_t>(asked, 1, rendering::kMostCopies));
    }
    if (escape == Escape::GetTechnology && result == 1)
        CHECK(std::memcmp(out.data(), "KELM", kTechnologyAnswer) == 0);
    if (escape == Escape::GetLibraryVersion && result == 1)
        CHECK(out[kVersionAnswer - 1] == 0);
}

// The input of a round: random bytes, or for the counted escapes a count near the input's size.
std::vector<std::uint8_t> MakeInput(std::uint32_t escape, std::mt19937& random) {
    std::vector<std::uint8_t> in = RandomBytes(random, random() % (kLargestBuffer + 1));
    if (escape == Escape::PassThrough && in.size() >= sizeof(std::uint16_t) && random() % 2 == 0) {
        const auto count = static_cast<std::uint16_t>(in.size() - sizeof(std::uint16_t) + random() % 5 - 2);
        std::memcpy(in.data(), &count, sizeof count);
    }
    if (escape == Escape::QueryEscSupport && in.size() >= sizeof(std::uint16_t) && random() % 2 == 0) {
        const auto asked = static_cast<std::uint16_t>(DrawEscape(random));
        std::memcpy(in.data(), &asked, sizeof asked);
    }
    return in;
}

struct EscapeRooms {
    FencedBytes in{kLargestBuffer};
    FencedBytes out{kLargestBuffer};
};

// One escape with random buffers. Outside a document pass-through data has nowhere to go, so its
// answer there is left open.
void SweepRound(engine::EngineDevice& device, EscapeRooms& rooms, int round, bool passThrough,
                bool inDocument, std::mt19937& random) {
    CAPTURE(kRenderingSweepSeed);
    CAPTURE(round);
    const std::uint32_t escape = DrawEscape(random);
    CAPTURE(escape);
    const std::vector<std::uint8_t> input = MakeInput(escape, random);
    const std::size_t outSize = random() % (kLargestBuffer + 1);
    const bool inAtEnd = round % 2 == 0;
    std::span<std::uint8_t> in = inAtEnd ? rooms.in.AtEnd(input.size()) : rooms.in.AtStart(input.size());
    std::ranges::copy(input, in.begin());
    std::span<std::uint8_t> out = inAtEnd ? rooms.out.AtStart(outSize) : rooms.out.AtEnd(outSize);
    const bool nullIn = random() % kNullEvery == 0;
    const bool nullOut = random() % kNullEvery == 0;
    CAPTURE(in.size());
    CAPTURE(out.size());
    const ULONG result = device.Escape(escape, static_cast<ULONG>(in.size()), nullIn ? nullptr : in.data(),
                                       static_cast<ULONG>(out.size()), nullOut ? nullptr : out.data());
    if (!nullIn && !nullOut && (inDocument || escape != Escape::PassThrough)) {
        CHECK(result == Expected(escape, in, out.size(), passThrough));
        CheckAnswer(escape, in, out, result);
    }
    CHECK(std::ranges::equal(in, input));
    CHECK(rooms.in.OutsideIntact(in));
    CHECK(rooms.out.OutsideIntact(out));
}

// Escapes before a document and then within its pages, a new page now and then; the document
// must still end as a well-framed job. A long run repeats it, the rounds drawn on.
void Sweep(SweptPrinter& swept, engine::EngineDevice& device, bool passThrough, std::mt19937& random) {
    EscapeRooms rooms;
    for (std::size_t pass = 0; pass < SweepScale(); ++pass) {
        CAPTURE(pass);
        int round = 0;
        for (; round < kRoundsBeforeDocument; ++round)
            SweepRound(device, rooms, round, passThrough, false, random);
        swept.recording.reset();
        REQUIRE(device.StartDoc(L"Escapes", 1));
        REQUIRE(device.StartPage());
        for (; round < kRounds; ++round) {
            SweepRound(device, rooms, round, passThrough, true, random);
            if (random() % kNewPageEvery == 0) {
                REQUIRE(device.SendPage());
                REQUIRE(device.StartPage());
            }
        }
        REQUIRE(device.SendPage());
        REQUIRE(device.EndDoc());
        const decoder::DecodedJob job =
            decoder::DecodeStream(swept.recording.bytes(), {.passThrough = passThrough});
        INFO(decoder::DescribeErrors(job));
        CHECK(job.Ok());
    }
    ReportSweepRounds(passThrough ? "escapes in pass-through mode" : "escapes", SweepRounds(kRounds));
}

void SetPassThrough(PrinterContext& context) {
    SetItemValue(context, Item::KLX_kdmDrenkoll, Value::KDMDRENKOLL_PASSTHROUGH);
}

}  // namespace

TEST_CASE("Escapes with hostile buffers stay inside them and answer as documented") {
    SweptPrinter swept(L"rendering escapes");
    REQUIRE(swept.ready());
    std::mt19937 random(kRenderingSweepSeed);
    SUBCASE("on a device that draws") {
        engine::EngineDevice device(swept.library, swept.printer.handle());
        REQUIRE(device.ready());
        Sweep(swept, device, false, random);
    }
    SUBCASE("on a device in pass-through mode") {
        const std::vector<std::uint8_t> devmode = PrinterDevmode(swept.printer.handle(), SetPassThrough);
        REQUIRE(!devmode.empty());
        engine::DeviceOptions options;
        options.devmode = reinterpret_cast<const DEVMODEW*>(devmode.data());
        engine::EngineDevice device(swept.library, swept.printer.handle(), options);
        REQUIRE(device.ready());
        Sweep(swept, device, true, random);
    }
}

}  // namespace kelm::test
