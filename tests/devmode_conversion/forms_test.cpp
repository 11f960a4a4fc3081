// Copies between DEVMODE forms: what is copied from which form, what the destination keeps, and
// that neither side is touched beyond its own fields.
#include <doctest/doctest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "devmode_samples.h"
#include "model/devmode/devmode_layout.h"
#include "settings/devmode/devmode_forms.h"

namespace kelm::test {
namespace {

// Copies DEVMODEs between forms of different public and private sizes and checks the destination
// byte by byte. A Form gives sizes and versions, MakeDevmode builds a DEVMODE from it, the copy
// runs, and the Check functions look at the header fields, the copied ranges and the rewritten
// area offsets. The destination's earlier bytes are kept as a reference, because a copy that ends
// early must leave the rest as it was. CopyDevmodeIn, CopyDevmodeForm and CopyDevmodeOut differ in
// what they refuse and in what they still write when they do.
constexpr std::uint16_t kSpecVersion31 = 0x30a;
constexpr std::uint16_t kOtherDriverVersion = 0x0123;
constexpr std::uint8_t kSourceFill = 0x40;

// No index reaches SIZE_MAX, so the refreshed range is empty. The sum with the length wraps to 5,
// which does not matter because the first half of the test is already false.
constexpr std::size_t kNoRefresh = SIZE_MAX;
constexpr std::size_t kAreaOffsetsLength = 6;

// The destination's bytes from `destinationStart` to `end`, outside its size and version fields
// and the area offsets at `refreshedAt`, are the source's from `sourceStart` for `length` bytes
// and their own (`original`) after that.
void CheckCopied(std::span<const std::uint8_t> destination, std::size_t destinationStart,
                 std::span<const std::uint8_t> source, std::size_t sourceStart, std::size_t length,
                 std::size_t end, std::span<const std::uint8_t> original,
                 std::size_t refreshedAt = kNoRefresh) {
    // Differences are counted, so a bad copy gives one failure instead of one for each byte.
    std::size_t wrong = 0;
    for (std::size_t at = destinationStart; at < end; ++at) {
        // These positions count from the start of the whole DEVMODE, so in a range of the private
        // part this is false throughout.
        const bool sizeField = at >= DevmodeHeader::SpecVersion && at < DevmodeHeader::FieldsEnd;
        const bool refreshed = at >= refreshedAt && at < refreshedAt + kAreaOffsetsLength;
        if (sizeField || refreshed)
            continue;
        const std::size_t i = at - destinationStart;
        // With destinationStart 188 and sourceStart 220, the byte at 190 has i = 2 and must equal
        // source[222]. Once i reaches length, the destination's old byte is expected. The caller
        // must keep sourceStart + length within source.
        wrong += destination[at] != (i < length ? source[sourceStart + i] : original[at]);
    }
    CHECK(wrong == 0);
}

// specVersion is passed apart from form because a copy can write the version that belongs to the
// size: a destination built with 0x111 and size 212 ends up with kSpecVersion400.
void CheckKeepsForm(std::span<const std::uint8_t> devmode, const Form& form, std::uint16_t specVersion) {
    CHECK(At<std::uint16_t>(devmode, DevmodeHeader::SpecVersion) == specVersion);
    CHECK(At<std::uint16_t>(devmode, DevmodeHeader::DriverVersion) == form.driverVersion);
    CHECK(At<std::uint16_t>(devmode, DevmodeHeader::Size) == form.size);
    CHECK(At<std::uint16_t>(devmode, DevmodeHeader::DriverExtra) == form.driverExtra);
}

void CheckAreaOffsets(std::span<const std::uint8_t> devmode, std::size_t privateStart) {
    // The place moves with the private part, 361 in the driver's form and 329 when it starts at
    // 188, while the three values stay those of the driver's layout.
    const std::size_t at = privateStart + kAreaOffsetsInPrivate;
    CHECK(At<std::uint16_t>(devmode, at) == 0);
    CHECK(At<std::uint16_t>(devmode, at + 2) == kDevmodeSize);
    CHECK(At<std::uint16_t>(devmode, at + 4) == kDevmodeSize + kPrinterConfigSize);
}

TEST_CASE("the dmSpecVersion follows the public size, else the DEVMODE's own") {
    struct Case {
        Form form;
        std::uint16_t expected;
    };
    // The 0x999 in the first three rows shows the size winning over the stored version. For the
    // sizes 148, 100 and 300 the stored version is returned.
    const Case cases[] = {
        {{188, 0, 0x999, 0}, kSpecVersion351},
        {{212, 0, 0x999, 0}, kSpecVersion400},
        {{220, 0, 0x999, 0}, kSpecVersion401},
        {{148, 0, 0x400, 0}, 0x400},
        {{100, 0, kSpecVersion31, 0}, kSpecVersion31},
        {{300, 0, 0x500, 0}, 0x500},
        {{71, 0, 0x401, 0}, 0},  // too short to hold its own size fields
    };
    for (const Case& test : cases) {
        CAPTURE(test.form.size);
        CHECK(GetDevmodeSpecVersion(MakeDevmode(test.form)) == test.expected);
    }
    CHECK(GetDevmodeSpecVersion({}) == 0);
    const std::vector<std::uint8_t> whole = MakeDevmode(DriverForm());
    // The header states 220 but the span has 71 bytes: the length of the span counts as well as
    // the size it states.
    CHECK(GetDevmodeSpecVersion(std::span(whole).first(DevmodeHeader::FieldsEnd - 1)) == 0);
}

TEST_CASE("a DEVMODE of any form is copied into the driver's form") {
    struct Case {
        const char* name;
        Form source;
        int expected;  // result of the copy
        std::size_t publicCopied;
        bool privateCopied;
    };
    const std::uint16_t ours = Model().driverVersion;
    // The private part is taken from a source with 1016 private bytes and this driver's version. A
    // refusal does not mean an untouched destination: apart from the 3.51 form, the refused rows
    // still copy their public part, up to 220 bytes.
    const Case cases[] = {
        {"this driver's form", {220, 1016, 0x401, ours}, 1236, 220, true},
        {"NT 4 public part", {212, 1016, 0x400, ours}, 212 + 1016, 212, true},
        {"larger public part", {300, 1016, 0x500, ours}, 220 + 1016, 220, true},
        {"Windows 9x private part", {220, 1024, 0x401, ours}, kDevmodeCopyRefused, 220, false},
        {"Windows 9x form", {148, 1024, 0x400, ours}, kDevmodeCopyRefused, 148, false},
        {"Windows 3.1 form", {100, 0, kSpecVersion31, ours}, kDevmodeCopyRefused, 100, false},
        {"another driver version", {220, 1016, 0x401, kOtherDriverVersion}, kDevmodeCopyRefused, 220, false},
        {"3.51 form", {188, 1016, 0x320, ours}, kDevmodeCopyRefused, 0, false},
    };
    for (const Case& test : cases) {
        CAPTURE(std::string(test.name));
        const std::vector<std::uint8_t> source = MakeDevmode(test.source, kSourceFill);
        const std::vector<std::uint8_t> original = MakeDevmode(DriverForm());
        std::vector<std::uint8_t> destination = original;
        CHECK(CopyDevmodeIn(source, destination) == test.expected);
        CheckKeepsForm(destination, DriverForm(), kSpecVersion401);
        // In the NT 4 row the first 212 bytes are the source's and the last 8 of the 220 stay the
        // destination's own.
        CheckCopied(destination, 0, source, 0, test.publicCopied, kPublicDevmodeSize, original);
        const std::size_t privateLength = test.privateCopied ? kPrivateDevmodeSize : 0;
        const std::size_t refreshedAt =
            test.privateCopied ? kPublicDevmodeSize + kAreaOffsetsInPrivate : kNoRefresh;
        // The private part starts right behind the public one, so in the larger form it is read
        // from 300 but written at 220.
        CheckCopied(destination, kPublicDevmodeSize, source, test.source.size, privateLength, kDevmodeSize,
                    original, refreshedAt);
        if (test.privateCopied)
            CheckAreaOffsets(destination, kPublicDevmodeSize);
    }
}

TEST_CASE("a copy into a shorter form keeps that form and places the area offsets in its private part") {
    const std::uint16_t ours = Model().driverVersion;
    struct Case {
        Form destination;
        std::uint16_t specVersion;  // the destination keeps the version of its size
        int expected;
        bool offsetsRefreshed;
    };
    // The result is the number of bytes copied, limited by the source's 1016 private bytes: 1024
    // in the destination still give 148 + 1016. With 500 private bytes the offsets are not
    // rewritten, although their place at 141 would fit.
    const Case cases[] = {
        {{188, 1016, 0x320, 0x350}, kSpecVersion351, 188 + 1016, true},
        {{212, 1016, 0x111, ours}, kSpecVersion400, 212 + 1016, true},
        {{220, 1016, 0x401, ours}, kSpecVersion401, 1236, true},
        {{148, 1024, 0x400, ours}, 0x400, 148 + 1016, true},
        {{220, 500, 0x401, ours}, kSpecVersion401, 220 + 500, false},
    };
    const std::vector<std::uint8_t> source = MakeDevmode(DriverForm(), kSourceFill);
    for (const Case& test : cases) {
        CAPTURE(test.destination.size);
        CAPTURE(test.destination.driverExtra);
        const std::vector<std::uint8_t> original = MakeDevmode(test.destination);
        std::vector<std::uint8_t> destination = original;
        CHECK(CopyDevmodeForm(source, destination) == test.expected);
        CheckKeepsForm(destination, test.destination, test.specVersion);
        const std::size_t privateStart = test.destination.size;
        const std::size_t publicLength = std::min<std::size_t>(privateStart, kPublicDevmodeSize);
        CheckCopied(destination, 0, source, 0, publicLength, privateStart, original);
        // Every other private byte is the source's, also those at the driver's own fixed place
        // of the offsets (361).
        const std::size_t privateLength =
            std::min<std::size_t>(test.destination.driverExtra, kPrivateDevmodeSize);
        const std::size_t refreshedAt =
            test.offsetsRefreshed ? privateStart + kAreaOffsetsInPrivate : kNoRefresh;
        // The range runs to the destination's end, so with 1024 private bytes it also checks that
        // the last 8 keep their old values.
        CheckCopied(destination, privateStart, source, kPublicDevmodeSize, privateLength, destination.size(),
                    original, refreshedAt);
        if (test.offsetsRefreshed)
            CheckAreaOffsets(destination, privateStart);
    }
}

TEST_CASE("a form copy refuses sources of another public size and DEVMODEs of no version") {
    std::vector<std::uint8_t> destination = MakeDevmode(DriverForm());
    const std::vector<std::uint8_t> original = destination;
    const std::vector<std::uint8_t> nt4 = MakeDevmode({212, 1016, 0x400, Model().driverVersion});
    const std::vector<std::uint8_t> source = MakeDevmode(DriverForm(), kSourceFill);
    // Size 150 has no version of its own and the stored one is 0, so this form counts as having
    // none.
    std::vector<std::uint8_t> noVersion = MakeDevmode({150, 1016, 0, Model().driverVersion});
    CHECK(CopyDevmodeForm(nt4, destination) == kDevmodeCopyRefused);
    CHECK(CopyDevmodeForm({}, destination) == kDevmodeCopyRefused);
    CHECK(CopyDevmodeForm(source, {}) == kDevmodeCopyRefused);
    CHECK(CopyDevmodeForm(source, noVersion) == kDevmodeCopyRefused);
    CHECK(CopyDevmodeIn({}, destination) == kDevmodeCopyRefused);
    CHECK(destination == original);
}

TEST_CASE("DEVMODEs whose spans end before their size fields say are read and written only within them") {
    FencedBytes sourceRoom;
    FencedBytes destinationRoom;
    const std::vector<std::uint8_t> whole = MakeDevmode(DriverForm(), kSourceFill);
    const std::vector<std::uint8_t> driverDevmode = MakeDevmode(DriverForm());

    SUBCASE("a source cut in its private part gives no private part to a take-in") {
        std::span<std::uint8_t> source = sourceRoom.Place(std::span(whole).first(600));
        std::span<std::uint8_t> destination = destinationRoom.Place(driverDevmode);
        CHECK(CopyDevmodeIn(source, destination) == kDevmodeCopyRefused);
        // This has to be checked before the next copy, since CopyDevmodeForm does take the partial
        // private part: 220 + 380 = 600 bytes.
        CHECK(std::equal(destination.begin() + kPublicDevmodeSize, destination.end(),
                         driverDevmode.begin() + kPublicDevmodeSize));
        CHECK(CopyDevmodeForm(source, destination) == 600);
    }
    SUBCASE("a source cut in its public part") {
        std::span<std::uint8_t> source = sourceRoom.Place(std::span(whole).first(150));
        std::span<std::uint8_t> destination = destinationRoom.Place(driverDevmode);
        CHECK(CopyDevmodeIn(source, destination) == kDevmodeCopyRefused);
        // The 150 bytes end inside the public part; the copy stops there, and the destination's
        // size and version fields remain.
        CHECK(CopyDevmodeForm(source, destination) == 150);
        CheckKeepsForm(destination, DriverForm(), kSpecVersion401);
    }
    SUBCASE("a destination cut in its private part") {
        std::span<std::uint8_t> source = sourceRoom.Place(whole);
        std::span<std::uint8_t> destination = destinationRoom.Place(std::span(driverDevmode).first(300));
        // Both copies stop at the 300 bytes the span has, 220 public and 80 private, not at the
        // size its header states.
        CHECK(CopyDevmodeIn(source, destination) == 300);
        CHECK(CopyDevmodeForm(source, destination) == 300);
        CheckKeepsForm(destination, DriverForm(), kSpecVersion401);
    }
}

TEST_CASE("a DEVMODE handed back takes the caller's form when that is smaller") {
    std::vector<std::uint8_t> context = MakeDevmode(DriverForm(), kSourceFill);
    Put(std::span(context), DevmodeHeader::SpecVersion, kSpecVersion401);
    struct Case {
        const char* name;
        Form caller;
        Form expected;
        HandBack result;
    };
    const std::uint16_t ours = Model().driverVersion;
    // The smaller of the caller's and the driver's sizes goes out: 2000 and 1024 private bytes
    // become 1016. The driver version turns to ours where a private part is copied; without one
    // the caller's 0x77 stays.
    const Case cases[] = {
        {"3.51 form", {188, 1016, 0x320, 0x350}, {188, 1016, 0x320, ours}, HandBack::Copied},
        {"no private part", {220, 0, 0x401, 0x77}, {220, 0, 0x401, 0x77}, HandBack::Copied},
        {"larger form", {300, 2000, 0x500, 0x77}, DriverForm(), HandBack::Copied},
        {"Windows 9x form", {148, 1024, 0x400, 0x77}, {148, 1016, 0x400, ours}, HandBack::Copied},
        {"a form of no version", {150, 1016, 0, ours}, {150, 1016, 0, ours}, HandBack::NothingCopied},
    };
    for (const Case& test : cases) {
        CAPTURE(std::string(test.name));
        // The output starts zeroed, so a block of zeros can serve as the original bytes below.
        std::vector<std::uint8_t> output(kDevmodeSize);
        CHECK(CopyDevmodeOut(context, MakeDevmode(test.caller), output) == test.result);
        // The header fields are checked for NothingCopied too: the caller's form stands in the
        // output although no data followed.
        CheckKeepsForm(output, test.expected, test.expected.specVersion);
        if (test.result == HandBack::Copied) {
            const std::vector<std::uint8_t> zeros(kDevmodeSize);
            const std::size_t publicLength = test.expected.size;
            const std::size_t end = publicLength + test.expected.driverExtra;
            // The offsets are rewritten along with a full private part; with driverExtra 0 there
            // is no place for them.
            const bool whole = test.expected.driverExtra == kPrivateDevmodeSize;
            CheckCopied(output, 0, context, 0, publicLength, publicLength, zeros);
            CheckCopied(output, publicLength, context, kPublicDevmodeSize, test.expected.driverExtra, end,
                        zeros, whole ? publicLength + kAreaOffsetsInPrivate : kNoRefresh);
        }
    }

    SUBCASE("without a caller's DEVMODE, or an unreadable one, the context's goes out whole") {
        // 40 bytes end before the size fields, so the second caller is treated like the empty one.
        for (std::vector<std::uint8_t> caller :
             {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>(40, 0xff)}) {
            std::vector<std::uint8_t> output(kDevmodeSize);
            CHECK(CopyDevmodeOut(context, caller, output) == HandBack::Copied);
            CHECK(output == context);
        }
    }
    SUBCASE("caller and output in one buffer") {
        std::vector<std::uint8_t> buffer = MakeDevmode({188, 1016, 0x320, 0x350});
        // The 1204 bytes grow to 1236 to serve as output. The caller's form must be read before
        // the output is written, as they are the same bytes.
        buffer.resize(kDevmodeSize);
        CHECK(CopyDevmodeOut(context, buffer, buffer) == HandBack::Copied);
        CheckKeepsForm(buffer, {188, 1016, 0x320, ours}, 0x320);
        CHECK(std::equal(buffer.begin() + 72, buffer.begin() + 188, context.begin() + 72));
    }
    SUBCASE("no output, or one too short for the form") {
        std::vector<std::uint8_t> shortOutput(kDevmodeSize - 1, 0xcc);
        CHECK(CopyDevmodeOut(context, MakeDevmode(DriverForm()), {}) == HandBack::NoOutput);
        CHECK(CopyDevmodeOut(context, MakeDevmode(DriverForm()), shortOutput) == HandBack::NoOutput);
        // Without a caller's DEVMODE the whole 1236 bytes go out, so 1235 are too few here as
        // well.
        CHECK(CopyDevmodeOut(context, {}, shortOutput) == HandBack::NoOutput);
        CHECK(std::ranges::all_of(shortOutput, [](std::uint8_t byte) { return byte == 0xcc; }));
    }
}

}  // namespace
}  // namespace kelm::test
