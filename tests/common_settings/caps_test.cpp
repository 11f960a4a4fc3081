// The answer block that a program reads back from a DEVMODE the driver hands out: what the
// printer offers with each set of installed options, and the request block cleared.
#include <doctest/doctest.h>

#include <algorithm>
#include <array>
#include <initializer_list>

#include "common_settings_fixture.h"
#include "settings/common_settings/common_settings.h"
#include "settings/validation/value_validation.h"

namespace kelm::test {
namespace {

using namespace CommonSettings;
using Block = std::array<std::uint8_t, kBlockSize>;

std::span<const std::uint8_t> BlockAt(std::span<const std::uint8_t> devmode, std::size_t offset) {
    return devmode.subspan(offset, kBlockSize);
}

bool SameBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    return std::ranges::equal(a, b);
}

// Byte by byte: 1 duplex; 2 sort; 3 fixed; 4 punch; 5-6 staple; 7-8 output trays; 10 square
// resolutions; 11-12 fixed; 13-15 output papers; 17 fixed. The printer offers 600 and 1200 dpi
// and the output papers 8, 9, 11, 12, 13, 1, 5, 6 and 3; its own output tray (bit 1) is always
// reported, beside tray 0.
constexpr Block kNothingInstalled{0, 0, 0x05, 3, 0, 0, 0, 0x03, 0, 0, 0x06, 1, 0x3f, 0xb7, 0x0d, 0, 0, 1};

TEST_CASE("the answer reports what the installed options offer") {
    struct Case {
        const char* name;
        std::initializer_list<Setting> installed;
        Block answer;
    };
    Block duplex = kNothingInstalled;
    duplex[1] = 0x07;
    // Shift sorting, the three punch positions, every staple position but the booklet's, and the
    // finisher's proof and shift trays (its booklet tray has no bit).
    Block finisher = kNothingInstalled;
    finisher[2] = 0x07;
    finisher[4] = 0x07;
    finisher[5] = 0xc3;
    finisher[6] = 0x07;
    finisher[8] = 0x60;
    // A booklet maker staples nothing but booklets; its proof tray is reported, its booklet tray
    // not.
    Block bookletMaker = finisher;
    bookletMaker[5] = 0;
    bookletMaker[6] = 0;
    bookletMaker[8] = 0x40;
    const Case cases[] = {
        {"nothing", {}, kNothingInstalled},
        {"duplex unit", {{Item::kdmSourceOptionTypeDuplex, kOn}}, duplex},
        {"finisher MF", {{Item::kdmOutputOption2TypeFIN1NA, kOn}}, finisher},
        {"finisher 100", {{Item::kdmOutputOption2TypeFIN3NA, kOn}}, finisher},
        {"finisher 100 with booklet maker",
         {{Item::kdmOutputOption2TypeFIN3NA, kOn}, {Item::kdmOutputOptionTypeFinBF, kOn}},
         bookletMaker},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        PrinterContext context = InstalledContext(c.installed);
        REQUIRE(BuildCommonSettingsCaps(context));
        CHECK(SameBytes(BlockAt(GetCurrentDevmode(context), DevmodeOffset::SharedSettingsAnswer), c.answer));
    }
}

TEST_CASE("handing a DEVMODE back clears the request and leaves the rest of it") {
    PrinterContext context = InstalledContext({});
    std::vector<std::uint8_t> request = RequestDevmode(context, {}, {{RequestByte::Paper, 2}});
    std::ranges::copy(request, GetCurrentDevmode(context).begin());
    REQUIRE(BuildCommonSettingsCaps(context));
    const std::span<const std::uint8_t> devmode = GetCurrentDevmode(context);
    CHECK(SameBytes(BlockAt(devmode, DevmodeOffset::SharedSettingsRequest), Block{}));
    CHECK(SameBytes(devmode.first(DevmodeOffset::SharedSettingsRequest),
                    std::span(request).first(DevmodeOffset::SharedSettingsRequest)));
    const std::size_t afterAnswer = DevmodeOffset::SharedSettingsAnswer + kBlockSize;
    CHECK(SameBytes(devmode.subspan(afterAnswer), std::span(request).subspan(afterAnswer)));
}

TEST_CASE("a request code whose answer bit is set asks for a value the printer offers") {
    PrinterContext context = InstalledContext({{Item::kdmOutputOption2TypeFIN1NA, kOn}});
    REQUIRE(BuildCommonSettingsCaps(context));
    const std::span<const std::uint8_t> answer =
        BlockAt(GetCurrentDevmode(context), DevmodeOffset::SharedSettingsAnswer);
    struct Field {
        std::size_t requestByte;
        std::size_t answerByte;
        std::uint8_t firstCode;  // the code of answer bit 0
        std::uint8_t lastCode;
        ItemId item;
    };
    const Field fields[] = {
        {RequestByte::Sort, AnswerByte::Sort, 2, 4, Item::kdmSortType},
        {RequestByte::Punch, AnswerByte::Punch, 2, 4, Item::kdmPunchType},
        {RequestByte::Staple, AnswerByte::Staple, 2, 12, Item::kdmStapleType},
        {RequestByte::Paper, AnswerByte::Paper, 1, 18, Item::kdmOutPaperSize},
    };
    for (const Field& field : fields) {
        for (std::uint8_t code = field.firstCode; code <= field.lastCode; ++code) {
            const std::size_t bit = code - field.firstCode;
            if ((answer[field.answerByte + bit / 8] >> (bit % 8) & 1) == 0)
                continue;
            CAPTURE(field.item);
            CAPTURE(code);
            std::vector<std::uint8_t> devmode = RequestDevmode(context, {}, {{field.requestByte, code}});
            REQUIRE(ApplyCommonSettings(context, devmode));
            PrinterContext probe = InstalledContext({{Item::kdmOutputOption2TypeFIN1NA, kOn}});
            std::ranges::copy(devmode, GetCurrentDevmode(probe).begin());
            CHECK(IsValueOffered(probe, FindItemRow(probe, field.item), field.item,
                                 GetItemValue(probe, field.item)));
        }
    }
}

}  // namespace
}  // namespace kelm::test
