// The conversion entry point's modes: the sizes they need and report, the errors they set and the
// DEVMODE forms they write.
#include <doctest/doctest.h>
#include <windows.h>

#include <vector>

#include "devmode_samples.h"
#include "last_error.h"
#include "settings/devmode/devmode_convert.h"

namespace kelm::test {
namespace {

// Runs ConvertDevmodeCore in its modes and checks three results together: the return value, the
// size written back and the last error. Convert poisons the last error, makes the call and gathers
// the three into an Outcome, which CheckOutcome compares. The size goes in as the room available
// and may come back as the size needed, so an unchanged size is a result too.
constexpr DWORD k351Needed = 188 + 1016;  // 1204
constexpr DWORD kDefaultNeeded = 220 + 1016;
constexpr DWORD kUnknownMode = 3;

struct Outcome {
    ConvertResult result;
    DWORD size;
    DWORD error;
};

// size is a local copy whose address is passed on, so the Outcome holds its value after the call.
// Finding the poisoned error there means that the call set none.
Outcome Convert(std::span<const std::uint8_t> source, std::uint8_t* destination, DWORD size, DWORD mode) {
    PoisonLastError();
    const ConvertResult result = ConvertDevmodeCore(source, destination, &size, mode);
    return {result, size, GetLastError()};
}

void CheckOutcome(const Outcome& outcome, ConvertResult result, DWORD size, DWORD error) {
    CHECK(outcome.result == result);
    CHECK(outcome.size == size);
    CHECK(outcome.error == error);
}

TEST_CASE("without a size pointer every mode fails with an invalid parameter") {
    const std::vector<std::uint8_t> source = MakeDevmode(DriverForm());
    std::vector<std::uint8_t> destination = MakeDevmode(DriverForm());
    for (DWORD mode :
         {ConvertMode::Convert, ConvertMode::Convert351, ConvertMode::DriverDefault, kUnknownMode}) {
        PoisonLastError();
        // Even kUnknownMode fails here, though with a size pointer it returns BuildDefaults: the
        // missing pointer outweighs the mode.
        CHECK(ConvertDevmodeCore(source, destination.data(), nullptr, mode) == ConvertResult::Failed);
        CHECK(GetLastError() == ERROR_INVALID_PARAMETER);
    }
}

TEST_CASE("a conversion into the caller's form needs the destination's sizes within the buffer") {
    const std::vector<std::uint8_t> source = MakeDevmode(DriverForm(), 0x40);
    // The destination is input as well: its header states the form to write, here 212 + 1016 =
    // 1228 bytes.
    std::vector<std::uint8_t> destination = MakeDevmode({212, 1016, 0x400, Model().driverVersion});
    const DWORD whole = 212 + 1016;

    CheckOutcome(Convert(source, destination.data(), whole, ConvertMode::Convert), ConvertResult::Converted,
                 whole, kPoisonedLastError);
    CHECK(At<std::uint16_t>(destination, DevmodeHeader::Size) == 212);
    // The comparison starts at 72, behind the size and version fields, which stay the
    // destination's.
    CHECK(std::equal(destination.begin() + 72, destination.begin() + 212, source.begin() + 72));

    // A failure in this mode leaves the size as passed, while the 3.51 mode reports the size
    // needed when the room is short.
    CheckOutcome(Convert(source, destination.data(), whole - 1, ConvertMode::Convert), ConvertResult::Failed,
                 whole - 1, ERROR_INVALID_PARAMETER);
    CheckOutcome(Convert(source, nullptr, whole, ConvertMode::Convert), ConvertResult::Failed, whole,
                 ERROR_INVALID_PARAMETER);
    // 71 bytes cannot hold the header fields, so the destination's form cannot be read.
    CheckOutcome(Convert(source, destination.data(), DevmodeHeader::FieldsEnd - 1, ConvertMode::Convert),
                 ConvertResult::Failed, DevmodeHeader::FieldsEnd - 1, ERROR_INVALID_PARAMETER);
    const std::vector<std::uint8_t> form351 = MakeDevmode({188, 1016, 0x320, 0x350});
    CheckOutcome(Convert(form351, destination.data(), whole, ConvertMode::Convert), ConvertResult::Failed,
                 whole, ERROR_INVALID_PARAMETER);
    CheckOutcome(Convert({}, destination.data(), whole, ConvertMode::Convert), ConvertResult::Failed, whole,
                 ERROR_INVALID_PARAMETER);
}

TEST_CASE("a conversion into the 3.51 form writes that form and reports the size it needs") {
    const std::vector<std::uint8_t> source = MakeDevmode(DriverForm(), 0x40);
    FencedBytes room;
    const std::vector<std::uint8_t> blank(k351Needed, 0xcc);

    // doctest runs the case from the top for each SUBCASE, so room and blank start afresh.
    SUBCASE("a buffer of exactly the size needed") {
        std::span<std::uint8_t> destination = room.Place(blank);
        CheckOutcome(Convert(source, destination.data(), k351Needed, ConvertMode::Convert351),
                     ConvertResult::Converted, k351Needed, kPoisonedLastError);
        CHECK(At<std::uint16_t>(destination, DevmodeHeader::SpecVersion) == kSpecVersion351);
        CHECK(At<std::uint16_t>(destination, DevmodeHeader::DriverVersion) == kDriverVersion351);
        CHECK(At<std::uint16_t>(destination, DevmodeHeader::Size) == 188);
        CHECK(At<std::uint16_t>(destination, DevmodeHeader::DriverExtra) == 1016);
        CHECK(std::equal(destination.begin() + 72, destination.begin() + 188, source.begin() + 72));
        // The area offsets lie in the 3.51 form's own private header; the bytes at the driver's
        // fixed place are private settings of the source.
        CHECK(At<std::uint16_t>(destination, 188 + kAreaOffsetsInPrivate + 2) == kDevmodeSize);
        // The 3.51 public part is 32 bytes shorter (220 - 188), so the private byte at 361 here
        // comes from 393 in the source.
        CHECK(std::equal(destination.begin() + 361, destination.begin() + 367, source.begin() + 361 + 32));
        CHECK(std::equal(destination.end() - 100, destination.end(), source.end() - 100));
    }
    SUBCASE("one byte less, or no buffer") {
        // With 1203 bytes the call reports 1204 and writes nothing, so a caller can ask for the
        // size first and then call again.
        std::span<std::uint8_t> destination = room.Place(std::span(blank).first(k351Needed - 1));
        CheckOutcome(Convert(source, destination.data(), k351Needed - 1, ConvertMode::Convert351),
                     ConvertResult::Failed, k351Needed, ERROR_INSUFFICIENT_BUFFER);
        CHECK(std::ranges::all_of(destination, [](std::uint8_t byte) { return byte == 0xcc; }));
        CheckOutcome(Convert(source, nullptr, 0, ConvertMode::Convert351), ConvertResult::Failed, k351Needed,
                     ERROR_INSUFFICIENT_BUFFER);
    }
    SUBCASE("a source of another public size") {
        std::span<std::uint8_t> destination = room.Place(blank);
        const std::vector<std::uint8_t> nt4 = MakeDevmode({212, 1016, 0x400, Model().driverVersion});
        // A source that is refused leaves the size at 5000; the size needed is not reported.
        CheckOutcome(Convert(nt4, destination.data(), 5000, ConvertMode::Convert351), ConvertResult::Failed,
                     5000, ERROR_INVALID_PARAMETER);
    }
    SUBCASE("source and destination in one buffer") {
        // Source and destination are the same bytes here. The private part moves down from 220 to
        // 188 over bytes still to be read, so the copy has to cope with the overlap; source stays
        // as the reference.
        std::vector<std::uint8_t> buffer = source;
        CheckOutcome(
            Convert(buffer, buffer.data(), static_cast<DWORD>(buffer.size()), ConvertMode::Convert351),
            ConvertResult::Converted, k351Needed, kPoisonedLastError);
        CHECK(std::equal(buffer.begin() + 72, buffer.begin() + 188, source.begin() + 72));
        // 147 is the end of the area offsets in the private part (141 + 6), which the conversion
        // rewrites; behind them the bytes are the source's.
        CHECK(
            std::equal(buffer.begin() + 188 + 147, buffer.begin() + k351Needed, source.begin() + 220 + 147));
    }
}

TEST_CASE("the default mode checks the room and changes nothing but the size; other modes do nothing") {
    const std::vector<std::uint8_t> source = MakeDevmode(DriverForm(), 0x40);
    const std::vector<std::uint8_t> original = MakeDevmode(DriverForm());
    std::vector<std::uint8_t> destination = original;

    // The size drops from 5000 to the 1236 needed. One byte under that fails, as the next call
    // shows, with the same size reported.
    CheckOutcome(Convert(source, destination.data(), 5000, ConvertMode::DriverDefault),
                 ConvertResult::BuildDefaults, kDefaultNeeded, kPoisonedLastError);
    CheckOutcome(Convert(source, destination.data(), kDefaultNeeded - 1, ConvertMode::DriverDefault),
                 ConvertResult::Failed, kDefaultNeeded, ERROR_INSUFFICIENT_BUFFER);
    CheckOutcome(Convert(source, nullptr, 5000, ConvertMode::DriverDefault), ConvertResult::Failed,
                 kDefaultNeeded, ERROR_INSUFFICIENT_BUFFER);
    for (DWORD mode : {DWORD{0}, kUnknownMode, DWORD{8}}) {
        CAPTURE(mode);
        // 17 bytes could not hold a DEVMODE, yet these modes raise no error and hand the 17 back.
        CheckOutcome(Convert(source, destination.data(), 17, mode), ConvertResult::BuildDefaults, 17,
                     kPoisonedLastError);
    }
    CHECK(destination == original);
}

}  // namespace
}  // namespace kelm::test
