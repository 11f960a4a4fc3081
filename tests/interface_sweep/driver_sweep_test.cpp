// A seeded sweep of the numbered-identifier exports of the interface library with corrupt input:
// status records of any identifier and version, spoilt from the context's own or drawn whole;
// capability buffers of exactly the entries answered; corrupt DEVMODEs to merge; level records
// and printer names of any bytes. Every record, DEVMODE, bitmap and buffer ends at a no-access
// page. Each call answers its failure value or a result of its kind, writes nothing past what it
// was given and opens no window, and the context keeps handing out a DEVMODE the driver reads.
#include <doctest/doctest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "devmode_spoil.h"
#include "fenced_bytes.h"
#include "interface_library.h"
#include "interface_sweep.h"
#include "kelm/settings_buffer.h"
#include "own_machine_folder.h"
#include "platform/text.h"
#include "settings/devmode/devmode_forms.h"
#include "sweep_scale.h"
#include "test_printer.h"

namespace kelm::test {
namespace {

constexpr std::size_t kRounds = 1500;
// After this many rounds in one the context is closed and another opened at a drawn level.
constexpr std::uint32_t kNewContextEvery = 200;
constexpr std::uint32_t kHighestLevel = 12;
// Identifiers are drawn up to these bounds, and now and then from all 32-bit numbers.
constexpr std::uint32_t kLowIds = 90;
constexpr std::uint32_t kFirstHighId = 257;
constexpr std::uint32_t kHighIds = 30;
constexpr std::uint32_t kAnyIdEvery = 16;
constexpr std::uint32_t kMostVersion = 4;
// Bytes spoilt in a record taken from the context, at most.
constexpr std::uint32_t kMostSpoilt = 6;
constexpr std::size_t kLargestRecord = FencedBytes::kPage;
constexpr std::size_t kLongestList = 4096;
constexpr std::size_t kShortName = 24;
constexpr std::size_t kLongName = 64;
constexpr std::size_t kPairBytes = 4;
constexpr std::uint32_t kDevmodeFlagBits = 0x1f;
constexpr std::uint32_t kNullEvery = 24;
// Set modes are drawn below this: apply, version only and the unknown ones around them.
constexpr std::uint32_t kSetModes = 4;

// The bytes of one entry of a capability's list, by the identifiers of kelmapi.h; a list of the
// identifiers not named is of DWORDs.
std::size_t EntryBytes(std::uint32_t id) {
    switch (id) {
        case KELM_CAP_PAPER_SOURCE_NAMES:
            return kShortName;
        case KELM_CAP_MEDIA_TYPE_NAMES:
        case KELM_CAP_OUTPUT_TRAY_NAMES:
        case KELM_CAP_PAPER_NAMES:
        case KELM_CAP_OUTPUT_PAPER_NAMES:
        case KELM_CAP_WATERMARK_NAMES:
        case KELM_CAP_PRINT_MACRO_NAMES:
        case KELM_CAP_BALANCE_MACRO_NAMES:
        case KELM_CAP_QUALITY_SET_NAMES:
        case KELM_CAP_ICM_INTENT_NAMES:
        case KELM_CAP_COLOR_MATCHING_MODE_NAMES:
            return kLongName;
        case KELM_CAP_PAPER_SIZES:
            return sizeof(KELM_PAPER_SIZE);
        default:
            return sizeof(DWORD);
    }
}

// The capabilities whose buffer is one pair, whatever the answer.
bool AnswersPair(std::uint32_t id) {
    return id == KELM_CAP_MAX_EXTENT || id == KELM_CAP_MIN_EXTENT || id == KELM_CAP_SCALE_MAX ||
           id == KELM_CAP_SCALE_MIN;
}

std::uint32_t DrawId(std::mt19937& random) {
    if (OneIn(random, kAnyIdEvery))
        return static_cast<std::uint32_t>(random());
    return OneIn(random, 2) ? random() % kLowIds : kFirstHighId + random() % kHighIds;
}

void SpoilBytes(std::span<std::uint8_t> bytes, std::mt19937& random) {
    const std::uint32_t spoilt = random() % (kMostSpoilt + 1);
    for (std::uint32_t i = 0; i < spoilt && !bytes.empty(); ++i)
        bytes[random() % bytes.size()] ^= static_cast<std::uint8_t>(NonZeroByte(random));
}

class DriverSweep {
public:
    DriverSweep()
        : ownMachineFolder_(UseOwnMachineWorkFolder({InterfaceLibrary()})),
          printer_(L"interface records", kSetUpPrinter),
          name_(WideToAnsi(printer_.name())) {
        Reopen(KELM_LEVEL_NEWEST);
    }
    ~DriverSweep() {
        if (context_ != nullptr)
            Interface().disable(context_);
    }
    DriverSweep(const DriverSweep&) = delete;
    DriverSweep& operator=(const DriverSweep&) = delete;

    bool ready() const { return ownMachineFolder_ && printer_.ready() && context_ != nullptr; }

    void Round(std::size_t round, std::mt19937& random) {
        if (round % kNewContextEvery == kNewContextEvery - 1)
            Reopen(random() % (kHighestLevel + 1));
        REQUIRE(context_ != nullptr);
        switch (random() % kCalls) {
            case 0:
                SetStatus(random);
                break;
            case 1:
                GetStatus(random);
                break;
            case 2:
                GetCaps(random);
                break;
            case 3:
                MergeDevmode(random);
                break;
            default:
                Names(random);
                break;
        }
        CheckContextDevmode();
    }

private:
    static constexpr std::uint32_t kCalls = 5;

    bool ownMachineFolder_;
    TestPrinter printer_;
    std::string name_;
    HKELMDRV context_ = nullptr;
    FencedBytes recordRoom_{kLargestRecord};
    FencedBytes bitmapRoom_;
    FencedBytes listRoom_{kLongestList * kLongName};
    FencedBytes inputRoom_{kLargestClaim};
    FencedBytes outputRoom_;

    // A new context, with the level asked through a record that ends at a fence.
    void Reopen(std::uint32_t level) {
        if (context_ != nullptr)
            Interface().disable(context_);
        context_ = Interface().enable(name_.c_str());
        const KELM_INIT_INFO info{.reserved = 0, .level = level};
        const std::span<std::uint8_t> placed = recordRoom_.AtEnd(sizeof info);
        std::memcpy(placed.data(), &info, sizeof info);
        CHECK(Interface().init(1, reinterpret_cast<const KELM_INIT_INFO*>(placed.data())) == 1);
        CHECK(Interface().init(1, nullptr) == 0);
    }

    // The room a caller gives a set: the largest record of the versions served at this level (the
    // newest, version 0, may lie above it while an older one is served), else a value record.
    std::size_t RecordRoom(std::uint32_t id) const {
        std::size_t room = sizeof(KELM_STATUS_VALUE);
        for (LONG version = 0; version <= static_cast<LONG>(kMostVersion); ++version) {
            const LONG size = Interface().getStatus(context_, id, nullptr, version);
            if (size > 0 && static_cast<std::size_t>(size) <= kLargestRecord)
                room = std::max(room, static_cast<std::size_t>(size));
        }
        return room;
    }

    // The record of a set: the context's own with a few bytes and the version spoilt, or drawn
    // bytes whole.
    std::span<std::uint8_t> DrawRecord(std::uint32_t id, std::mt19937& random) {
        const std::size_t size = RecordRoom(id);
        const std::span<std::uint8_t> record = recordRoom_.AtEnd(size);
        if (OneIn(random, 4)) {
            for (std::uint8_t& byte : record)
                byte = static_cast<std::uint8_t>(random());
        } else {
            Interface().getStatus(context_, id, record.data(), 0);
            SpoilBytes(record, random);
        }
        if (OneIn(random, 2)) {
            const auto version = static_cast<DWORD>(random() % (kMostVersion + 1));
            std::memcpy(record.data(), &version, sizeof version);
        }
        return record;
    }

    void SetStatus(std::mt19937& random) {
        const std::uint32_t id = DrawId(random);
        CAPTURE(id);
        const std::span<std::uint8_t> record = DrawRecord(id, random);
        const LONG bitmapBytes = Interface().getCaps(context_, KELM_CAPS_STATUS_BITMAP, nullptr);
        REQUIRE(bitmapBytes > 0);
        const bool withChanged = OneIn(random, 2);
        const std::span<std::uint8_t> changed = bitmapRoom_.AtEnd(static_cast<std::size_t>(bitmapBytes));
        const auto mode = static_cast<LONG>(OneIn(random, 3) ? random() % kSetModes : KELM_SET_APPLY);
        const bool nullRecord = OneIn(random, kNullEvery);
        const LONG result = Interface().setStatus(context_, id, nullRecord ? nullptr : record.data(),
                                                  withChanged ? changed.data() : nullptr, mode);
        CHECK(result >= KELM_FAILED);
        if (nullRecord)
            CHECK(result == KELM_FAILED);
    }

    void GetStatus(std::mt19937& random) {
        const std::uint32_t id = DrawId(random);
        const auto version = static_cast<LONG>(OneIn(random, 8) ? random() : random() % (kMostVersion + 1));
        CAPTURE(id);
        CAPTURE(version);
        const LONG size = Interface().getStatus(context_, id, nullptr, version);
        CHECK(size >= KELM_FAILED);
        if (size <= 0)
            return;
        REQUIRE(static_cast<std::size_t>(size) <= kLargestRecord);
        const std::span<std::uint8_t> record = recordRoom_.AtEnd(static_cast<std::size_t>(size));
        const LONG filled = Interface().getStatus(context_, id, record.data(), version);
        CHECK((filled == size || filled == KELM_FAILED));
    }

    // The count without a buffer, then the list into exactly that many entries.
    void GetCaps(std::mt19937& random) {
        const std::uint32_t id = DrawId(random);
        CAPTURE(id);
        if (id == KELM_CAPS_ALL || id == KELM_CAPS_FREE_ALL)
            return;
        const INT_PTR count = Interface().getCaps(context_, id, nullptr);
        CHECK(count >= KELM_FAILED);
        std::size_t bytes = 0;
        if (AnswersPair(id))
            bytes = kPairBytes;
        else if (id == KELM_CAPS_STATUS_BITMAP)
            bytes = static_cast<std::size_t>(count);
        else if (count > 0 && static_cast<std::size_t>(count) < kLongestList)
            bytes = static_cast<std::size_t>(count) * EntryBytes(id);
        const std::span<std::uint8_t> buffer = listRoom_.AtEnd(bytes);
        CHECK(Interface().getCaps(context_, id, buffer.data()) == count);
    }

    // The context's own DEVMODE spoilt, merged into an output of exactly the DEVMODE's size.
    void MergeDevmode(std::mt19937& random) {
        std::vector<std::uint8_t> own(kDevmodeSize);
        REQUIRE(Interface().getDevmode(context_, KELM_DEVMODE_CURRENT,
                                       reinterpret_cast<DEVMODEW*>(own.data())) == kDevmodeSize);
        const auto spoilt = static_cast<Spoilt>(random() % kSpoiltKinds);
        const std::vector<std::uint8_t> corrupt = Spoil(own, spoilt, random() % own.size(), random);
        const std::span<std::uint8_t> input = inputRoom_.Place(corrupt);
        const std::span<std::uint8_t> output = outputRoom_.AtEnd(kDevmodeSize);
        const auto flags =
            static_cast<LONG>(OneIn(random, 4) ? random() % (kDevmodeFlagBits + 1) : KELM_DEVMODE_MERGE);
        CAPTURE(static_cast<int>(spoilt));
        CAPTURE(flags);
        const LONG result =
            Interface().getDevmodeEx(context_, flags, reinterpret_cast<DEVMODEW*>(output.data()),
                                     reinterpret_cast<const DEVMODEW*>(input.data()), nullptr);
        CHECK((result == KELM_FAILED || result == kDevmodeSize));
        if (result == kDevmodeSize)
            CHECK(IsReadableDevmode(output));
        CHECK(std::ranges::equal(input, corrupt));
    }

    // Printer names of drawn bytes for the level check and the enable, ending at a fence.
    void Names(std::mt19937& random) {
        std::string name = OneIn(random, 2) ? name_ : RandomText(random);
        if (!name.empty() && OneIn(random, 2))
            name[random() % name.size()] = NonZeroByte(random);
        const std::span<std::uint8_t> placed = recordRoom_.AtEnd(name.size() + 1);
        std::ranges::copy(name, placed.begin());
        placed.back() = 0;
        const auto* text = reinterpret_cast<const char*>(placed.data());
        const LONG level = Interface().checkApiVer(text);
        CHECK((level >= 0 && level <= KELM_LEVEL_NEWEST));
        HKELMDRV other = Interface().enable(text);
        if (other != nullptr)
            CHECK(Interface().disable(other) == 1);
        if (name == name_)
            CHECK(other != nullptr);
    }

    void CheckContextDevmode() {
        const std::span<std::uint8_t> output = outputRoom_.AtEnd(kDevmodeSize);
        REQUIRE(Interface().getDevmode(context_, KELM_DEVMODE_CURRENT,
                                       reinterpret_cast<DEVMODEW*>(output.data())) == kDevmodeSize);
        CHECK(IsReadableDevmode(output));
    }
};

}  // namespace

TEST_CASE("Corrupt status records, capability buffers, DEVMODEs and names through the identifier exports") {
    DriverSweep sweep;
    REQUIRE(sweep.ready());
    const int windows = CountOwnWindows();
    std::mt19937 random(kInterfaceSweepSeed);
    const std::size_t rounds = SweepRounds(kRounds);
    for (std::size_t round = 0; round < rounds; ++round) {
        CAPTURE(round);
        sweep.Round(round, random);
    }
    ReportSweepRounds("interface records", rounds);
    CHECK(CountOwnWindows() == windows);
}

}  // namespace kelm::test
