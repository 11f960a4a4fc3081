// The answer block of the shared settings: what the printer with its installed options offers.
#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <optional>
#include <span>
#include <vector>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/lists/finisher_trays.h"
#include "settings/capabilities/device_capabilities.h"
#include "settings/common_settings/common_settings.h"
#include "settings/common_settings/common_settings_block.h"

namespace kelm {
namespace {

using namespace CommonSettings;

using AnswerBlock = std::array<std::uint8_t, kBlockSize>;

constexpr std::size_t kBitsPerByte = 8;
constexpr std::uint8_t kAlwaysOfferedTrayBit = 1;  // tray 2, the printer's own output tray
constexpr std::size_t kOtherShiftTrayBit = 13;     // a finisher shift tray without a fixed bit
constexpr std::size_t kOtherProofTrayBit = 14;     // a finisher proof tray without a fixed bit

// Sets bit `bit` of the bit set that starts at `byte` (bit 8 is bit 0 of the next byte).
void SetAnswerBit(AnswerBlock& answer, std::size_t byte, std::size_t bit) {
    answer[byte + bit / kBitsPerByte] |= static_cast<std::uint8_t>(1u << (bit % kBitsPerByte));
}

// Sets the bit of every table entry that equals the value; false when none does. Negative
// entries stand for no value.
bool SetBitsOfValue(AnswerBlock& answer, std::size_t byte, std::span<const std::int32_t> table,
                    std::uint32_t value) {
    bool found = false;
    for (std::size_t bit = 0; bit < table.size(); ++bit) {
        if (table[bit] >= 0 && static_cast<std::uint32_t>(table[bit]) == value) {
            SetAnswerBit(answer, byte, bit);
            found = true;
        }
    }
    return found;
}

// The values of the item that the command table allows now; empty when none, null when memory
// runs out.
std::optional<std::vector<std::uint32_t>> AllowedCommandValues(PrinterContext& context, ItemId item) {
    std::size_t count = 0;
    const std::int32_t result = GetAllowedCommandValues(context, item, 0, nullptr, &count);
    if (result == AllowedValues::OutOfMemory)
        return std::nullopt;
    std::vector<std::uint32_t> values;
    if (result != AllowedValues::NoRoom || count == 0)
        return values;
    values.resize(count);
    if (GetAllowedCommandValues(context, item, count, values.data(), &count) == AllowedValues::OutOfMemory)
        return std::nullopt;
    values.resize(std::min(count, values.size()));
    return values;
}

bool AnswerAllowedValues(PrinterContext& context, AnswerBlock& answer, ItemId item, std::size_t byte,
                         std::span<const std::int32_t> table) {
    const std::optional<std::vector<std::uint32_t>> values = AllowedCommandValues(context, item);
    if (!values)
        return false;
    for (std::uint32_t value : *values)
        SetBitsOfValue(answer, byte, table, value);
    return true;
}

void AnswerOutputTrays(PrinterContext& context, AnswerBlock& answer) {
    SetAnswerBit(answer, AnswerByte::OutputTray, kAlwaysOfferedTrayBit);
    const std::int32_t count = ListOutputTrays(context, {});
    if (count <= 0)
        return;
    std::vector<std::uint16_t> trays(static_cast<std::size_t>(count));
    if (ListOutputTrays(context, trays) != count)
        return;
    const std::span<const std::int32_t> fixed = std::span(kOutputTrays).first(kAnsweredTrayCount);
    for (std::uint16_t tray : trays) {
        if (SetBitsOfValue(answer, AnswerByte::OutputTray, fixed, tray))
            continue;
        if (IsFinisherOutputTray(tray, kShiftTraySelector))
            SetAnswerBit(answer, AnswerByte::OutputTray, kOtherShiftTrayBit);
        else if (IsFinisherOutputTray(tray, kProofTraySelector))
            SetAnswerBit(answer, AnswerByte::OutputTray, kOtherProofTrayBit);
    }
}

// Only square resolutions are answered.
void AnswerResolutions(PrinterContext& context, AnswerBlock& answer) {
    const std::int32_t count = ListResolutions(context, nullptr);
    if (count <= 0)
        return;
    std::vector<ResolutionPair> pairs(static_cast<std::size_t>(count));
    if (ListResolutions(context, pairs.data()) != count)
        return;
    for (const ResolutionPair& pair : pairs) {
        if (pair.x == pair.y)
            SetBitsOfValue(answer, AnswerByte::Resolution, kResolutions, static_cast<std::uint32_t>(pair.x));
    }
}

// Null when memory runs out.
std::optional<AnswerBlock> BuildAnswer(PrinterContext& context) {
    AnswerBlock answer{};
    if (IsDuplexUnitInstalled(context))
        answer[AnswerByte::Duplex] = kDuplexTypesOffered;
    if (!AnswerAllowedValues(context, answer, Item::kdmSortType, AnswerByte::Sort, kSortTypes) ||
        !AnswerAllowedValues(context, answer, Item::kdmPunchType, AnswerByte::Punch, kPunchTypes) ||
        !AnswerAllowedValues(context, answer, Item::kdmStapleType, AnswerByte::Staple, kStapleAnswerTypes))
        return std::nullopt;
    AnswerOutputTrays(context, answer);
    AnswerResolutions(context, answer);
    if (!AnswerAllowedValues(context, answer, Item::kdmOutPaperSize, AnswerByte::Paper, kPapers))
        return std::nullopt;
    for (const FixedAnswer& fixed : kFixedAnswers)
        answer[fixed.byte] = fixed.value;
    return answer;
}

}  // namespace

bool BuildCommonSettingsCaps(PrinterContext& context) {
    std::optional<AnswerBlock> answer;
    try {
        answer = BuildAnswer(context);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!answer)
        return false;
    constexpr AnswerBlock kNoRequest{};
    SetRowValue(context, FindItemRow(context, Item::kdmTcomCaps), *answer);
    SetRowValue(context, FindItemRow(context, Item::kdmTcomMember), kNoRequest);
    return true;
}

}  // namespace kelm
