// A seeded sweep of the command-block exports of the interface library with corrupt input: texts
// of spoilt command lines, unknown and half-known command names, null handles and names, buffers
// of any size up to the one needed, each text and buffer ending at a no-access page. Each call
// answers one of its documented results, tells the size it needs, writes nothing past the buffer
// it was given, leaves the caller's text as it was and opens no window; the handle stays usable.
#include <doctest/doctest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fenced_bytes.h"
#include "interface_library.h"
#include "interface_sweep.h"
#include "platform/text.h"
#include "sweep_scale.h"
#include "test_printer.h"

namespace kelm::test {
namespace {

constexpr std::size_t kRounds = 1500;
// The largest buffer the sweep hands out; larger needs are asked with this much room.
constexpr std::size_t kLargestBuffer = 6 * FencedBytes::kPage;
// One call in this many has a null handle or a null printer name.
constexpr std::uint32_t kNullEvery = 24;
// Spoilt lines in a drawn base or update text, at most.
constexpr std::uint32_t kMostLines = 12;
constexpr std::uint32_t kMostSpoilt = 4;
constexpr LONG kUnset = -7;
// Watermark kinds are drawn from -1 to 2, only-allowed flags from 0 to 2: the known and a few more.
constexpr LONG kFirstWatermarkKind = -1;
constexpr std::uint32_t kWatermarkKinds = 4;
constexpr std::uint32_t kOnlyAllowedFlags = 3;
// A spoilt byte of a line is changed, taken out, or the line cut there.
constexpr std::uint32_t kLineSpoils = 3;

constexpr std::string_view kCommands[] = {
    "APLPAGESIZE",      "APLPAGELAYOUT",   "PAPER",     "TRAY",
    "DUPLEX",           "COLLATE",         "COPIES",    "OUTBIN",
    "STAPLE",           "PUNCH",           "PUNCHHOLE", "MEMORYSIZE",
    "USERCODE",         "TRAYPAPER1",      "TRAYPAPER", "TRAYPAPER9",
    "TRAYPAPERORIENT1", "TRAYPAPERMEDIA2", "WMKCHAR",   "WMKORDER",
    "FORCEFEED",        "RESOLUTION",      "",          "NOSUCHCOMMAND",
};
constexpr std::string_view kValues[] = {"A4", "LETTER",      "PORTRAIT",   "LANDSCAPE", "SAME",  "ALL",
                                        "ON", "OFF",         "SORT",       "LEFTTOP",   "TRAY1", "2",
                                        "-1", "99999999999", "\"SECRET\"", ""};
constexpr std::string_view kRequiredBase =
    "@PJL SET APLPAGESIZE = A4 \r\n"
    "@PJL SET APLPAGELAYOUT = PORTRAIT \r\n"
    "@PJL SET PAPER = SAME \r\n"
    "@PJL SET TRAY = ALL \r\n";

template <class Items>
std::string_view Draw(const Items& items, std::mt19937& random) {
    return items[random() % std::size(items)];
}

// A command line, now and then with a few bytes spoilt, a separator missing or its end cut.
std::string DrawLine(std::mt19937& random) {
    std::string line = "@PJL SET " + std::string(Draw(kCommands, random)) + " = " +
                       std::string(Draw(kValues, random)) + " \r\n";
    const std::uint32_t spoilt = random() % (kMostSpoilt + 1);
    for (std::uint32_t i = 0; i < spoilt && !line.empty(); ++i) {
        const std::size_t at = random() % line.size();
        switch (random() % kLineSpoils) {
            case 0:
                line[at] = NonZeroByte(random);
                break;
            case 1:
                line.erase(at, 1);
                break;
            default:
                line.resize(at);
                break;
        }
    }
    return line;
}

// A base text: the required lines or none, and then drawn lines.
std::string DrawText(std::mt19937& random) {
    std::string text = OneIn(random, 2) ? std::string(kRequiredBase) : std::string();
    const std::uint32_t lines = random() % kMostLines;
    for (std::uint32_t i = 0; i < lines; ++i)
        text += DrawLine(random);
    return text;
}

// A command name as another program might pass it: known, spoilt, or any bytes.
std::string DrawCommand(std::mt19937& random) {
    std::string command(Draw(kCommands, random));
    if (OneIn(random, 4) && !command.empty())
        command[random() % command.size()] = NonZeroByte(random);
    if (OneIn(random, 8))
        command = RandomText(random);
    return command;
}

// The caller's room: its texts and its output, each against a fence.
class ExclusiveSweep {
public:
    ExclusiveSweep()
        : printer_(L"interface sweep", kSetUpPrinter),
          name_(WideToAnsi(printer_.name())),
          handle_(name_.c_str()) {}

    bool ready() const { return printer_.ready() && static_cast<bool>(handle_); }

    // Whether the handle still takes the required base.
    bool TakesBase() {
        LONG needed = kUnset;
        const LONG result =
            Interface().setCommandBase(handle_.get(), Place(std::string(kRequiredBase)), &needed);
        return result == KELM_EXC_DONE || result == KELM_EXC_CHANGED;
    }

    void Round(std::mt19937& random) {
        const bool nullHandle = OneIn(random, kNullEvery);
        HKELMEXC handle = nullHandle ? nullptr : handle_.get();
        CAPTURE(nullHandle);
        const auto call = static_cast<Call>(random() % kCalls);
        CAPTURE(static_cast<int>(call));
        switch (call) {
            case Call::SetBase:
                SetText(handle, random, true);
                break;
            case Call::Update:
                SetText(handle, random, false);
                break;
            case Call::Base:
                Fill(random, nullHandle, [&](LONG size, LPSTR buffer, LONG* needed) {
                    return Interface().getCommandBase(handle, size, buffer, needed);
                });
                break;
            case Call::Change:
                Fill(random, nullHandle, [&](LONG size, LPSTR buffer, LONG* needed) {
                    return Interface().getCommandChange(handle, size, buffer, needed);
                });
                break;
            case Call::Values:
                WithCommand(random, [&](const char* command, LONG onlyAllowed) {
                    Fill(random, nullHandle, [&](LONG size, LPSTR buffer, LONG* needed) {
                        return Interface().getCommandValue(handle, command, onlyAllowed, size, buffer,
                                                           needed);
                    });
                });
                break;
            case Call::Option:
                WithCommand(random, [&](const char* command, LONG) {
                    Fill(random, nullHandle, [&](LONG size, LPSTR buffer, LONG* needed) {
                        return Interface().getPrinterOption(handle, command, size, buffer, needed);
                    });
                });
                break;
            case Call::Value:
                WithCommand(random, [&](const char* command, LONG) {
                    Fill(random, nullHandle, [&](LONG size, LPSTR buffer, LONG* needed) {
                        return Interface().getPrinterValue(handle, command, size, buffer, needed);
                    });
                });
                break;
            case Call::Watermarks: {
                const auto kind = kFirstWatermarkKind + static_cast<LONG>(random() % kWatermarkKinds);
                Fill(random, nullHandle, [&](LONG size, LPSTR buffer, LONG* needed) {
                    return Interface().getWaterMarkList(handle, kind, size, buffer, needed);
                });
                break;
            }
            case Call::IniName:
                Fill(random, nullHandle, [&](LONG size, LPSTR buffer, LONG* needed) {
                    return Interface().getIniFileName(nullHandle ? nullptr : name_.c_str(), size, buffer,
                                                      needed);
                });
                break;
            case Call::Devmode: {
                const auto flags = static_cast<LONG>(OneIn(random, 3) ? random() : KELM_EXC_DEVMODE_DEFAULTS);
                Fill(random, nullHandle, [&](LONG size, LPSTR buffer, LONG* needed) {
                    return Interface().getDriverDevmode(nullHandle ? nullptr : name_.c_str(), flags, size,
                                                        reinterpret_cast<DEVMODEA*>(buffer), needed);
                });
                break;
            }
        }
    }

private:
    enum class Call { SetBase, Update, Base, Change, Values, Option, Value, Watermarks, IniName, Devmode };
    static constexpr std::uint32_t kCalls = 10;

    TestPrinter printer_;
    std::string name_;
    ScopedExclusive handle_;
    FencedBytes textRoom_{kLargestBuffer};
    FencedBytes outputRoom_{kLargestBuffer};

    // A text placed so that its terminator is the last byte before the fence.
    const char* Place(const std::string& text) {
        const std::span<std::uint8_t> placed = textRoom_.AtEnd(text.size() + 1);
        std::ranges::copy(text, placed.begin());
        placed.back() = 0;
        return reinterpret_cast<const char*>(placed.data());
    }

    void SetText(HKELMEXC handle, std::mt19937& random, bool base) {
        const std::string text = base ? DrawText(random) : DrawLine(random);
        CAPTURE(text);
        const bool nullText = OneIn(random, kNullEvery);
        const char* placed = nullText ? nullptr : Place(text);
        LONG needed = kUnset;
        const LONG result = base ? Interface().setCommandBase(handle, placed, &needed)
                                 : Interface().updateCommand(handle, placed, &needed);
        CHECK((result == KELM_EXC_DONE || result == KELM_EXC_CHANGED || result == KELM_EXC_FAILED ||
               (base && result == KELM_EXC_INCOMPLETE_BASE)));
        if (handle == nullptr)
            CHECK(result == KELM_EXC_FAILED);
        if (placed != nullptr)
            CHECK(std::string_view(placed) == text);
    }

    template <class Action>
    void WithCommand(std::mt19937& random, Action action) {
        const std::string command = DrawCommand(random);
        CAPTURE(command);
        const bool nullCommand = OneIn(random, kNullEvery);
        const char* placed = nullCommand ? nullptr : Place(command);
        action(placed, static_cast<LONG>(random() % kOnlyAllowedFlags));
        if (placed != nullptr)
            CHECK(std::string_view(placed) == command);
    }

    // Asks the size, then hands a buffer of a drawn size up to the one needed, or of none with a
    // size claimed: the answer must match the room, and nothing outside the buffer is written.
    template <class Export>
    void Fill(std::mt19937& random, bool mustFail, Export call) {
        LONG needed = kUnset;
        const LONG sized = call(0, nullptr, &needed);
        CHECK((sized == KELM_EXC_DONE || sized == KELM_EXC_MORE_DATA || sized == KELM_EXC_FAILED));
        if (mustFail)
            CHECK(sized == KELM_EXC_FAILED);
        if (sized == KELM_EXC_FAILED)
            return;
        REQUIRE(needed >= 0);
        CHECK((sized == KELM_EXC_DONE) == (needed == 0));
        const auto most = std::min<std::size_t>(static_cast<std::size_t>(needed) + 1, kLargestBuffer);
        const std::size_t size =
            OneIn(random, 2) ? std::min<std::size_t>(needed, kLargestBuffer) : random() % most;
        const std::span<std::uint8_t> buffer =
            OneIn(random, 2) ? outputRoom_.AtEnd(size) : outputRoom_.AtStart(size);
        CAPTURE(needed);
        CAPTURE(size);
        LONG again = kUnset;
        const LONG result = call(static_cast<LONG>(size), reinterpret_cast<LPSTR>(buffer.data()), &again);
        CHECK((result == KELM_EXC_DONE || result == KELM_EXC_MORE_DATA || result == KELM_EXC_FAILED));
        if (result != KELM_EXC_FAILED) {
            CHECK(again >= 0);
            CHECK((result == KELM_EXC_MORE_DATA) == (static_cast<std::size_t>(again) > size));
        }
        CHECK(outputRoom_.OutsideIntact(buffer));
    }
};

}  // namespace

TEST_CASE("Corrupt command texts, names and buffers through the command-block exports") {
    ExclusiveSweep sweep;
    REQUIRE(sweep.ready());
    const int windows = CountOwnWindows();
    std::mt19937 random(kInterfaceSweepSeed);
    const std::size_t rounds = SweepRounds(kRounds);
    for (std::size_t round = 0; round < rounds; ++round) {
        CAPTURE(round);
        sweep.Round(random);
    }
    ReportSweepRounds("command blocks", rounds);
    CHECK(sweep.TakesBase());
    CHECK(CountOwnWindows() == windows);
}

}  // namespace kelm::test
