// KELM_CAPS_ALL: every capability answer in one record that the caller owns, and its release.
#include "capabilities/capability_aggregate.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "api/api_levels.h"
#include "capabilities/capability_dispatch.h"
#include "settings/capabilities/device_capabilities.h"

namespace kelm {
namespace {

// The record is a wire format: 146 slots of 4 bytes in a 32-bit program.
static_assert(sizeof(void*) != 4 || sizeof(KELM_CAPABILITIES) == 584);
static_assert(sizeof(KELM_VALUE_LIST) == sizeof(KELM_NAME_LIST) &&
              sizeof(KELM_VALUE_LIST) == sizeof(KELM_PAPER_SIZE_LIST));
static_assert(offsetof(KELM_VALUE_LIST, values) == offsetof(KELM_NAME_LIST, names) &&
              offsetof(KELM_VALUE_LIST, values) == offsetof(KELM_PAPER_SIZE_LIST, sizes));

enum class SlotKind : std::uint8_t {
    Single,  // the answer as it is, -1 and 0 included
    Halves,  // two 16-bit halves that the handler writes into a 4-byte buffer
    List,    // a count and a block of entries
};

// A capability whose answer must have been neither 0 nor -1 for the slot to be asked.
enum class Gate : std::uint8_t { None, WatermarkOffered, ShiftOffered };

struct AggregateSlot {
    std::uint32_t capability;
    std::uint32_t status;  // whose bit in the supported-status bitmap the slot needs
    std::size_t offset;
    SlotKind kind = SlotKind::Single;
    std::uint32_t entrySize = 0;
    Gate gate = Gate::None;
};

using Caps = KELM_CAPABILITIES;

constexpr AggregateSlot Single(std::uint32_t capability, std::uint32_t status, std::size_t offset,
                               Gate gate = Gate::None) {
    return {capability, status, offset, SlotKind::Single, 0, gate};
}
constexpr AggregateSlot Halves(std::uint32_t capability, std::uint32_t status, std::size_t offset) {
    return {capability, status, offset, SlotKind::Halves};
}
constexpr AggregateSlot List(std::uint32_t capability, std::uint32_t status, std::size_t offset,
                             std::uint32_t entrySize, Gate gate = Gate::None) {
    return {capability, status, offset, SlotKind::List, entrySize, gate};
}

constexpr std::uint32_t kValue = sizeof(DWORD);
constexpr std::uint32_t kShortName = KELM_NAME_SHORT;
constexpr std::uint32_t kLongName = KELM_NAME_LONG;
constexpr std::uint32_t kPaperSize = sizeof(KELM_PAPER_SIZE);

// In the order the record is built.
constexpr std::array kSlots{
    Single(1, 1, offsetof(Caps, settingsFile)),
    List(2, 2, offsetof(Caps, paperSources), kValue),
    List(3, 2, offsetof(Caps, paperSourceNames), kShortName),
    List(4, 3, offsetof(Caps, mediaTypes), kValue),
    List(5, 3, offsetof(Caps, mediaTypeNames), kLongName),
    List(6, 4, offsetof(Caps, outputTrays), kValue),
    List(7, 4, offsetof(Caps, outputTrayNames), kLongName),
    Single(8, 5, offsetof(Caps, color)),
    Single(9, 6, offsetof(Caps, landscape)),
    List(10, 7, offsetof(Caps, papers), kValue),
    List(11, 7, offsetof(Caps, paperNames), kLongName),
    List(12, 7, offsetof(Caps, paperSizes), kPaperSize),
    Halves(13, 7, offsetof(Caps, maxExtent)),
    Halves(14, 7, offsetof(Caps, minExtent)),
    List(15, 8, offsetof(Caps, outputPapers), kValue),
    List(16, 8, offsetof(Caps, outputPaperNames), kLongName),
    Single(17, 9, offsetof(Caps, maxCopies)),
    List(18, 10, offsetof(Caps, jobTypes), kValue),
    Single(19, 11, offsetof(Caps, scale)),
    Halves(20, 11, offsetof(Caps, scaleMax)),
    Halves(21, 11, offsetof(Caps, scaleMin)),
    Single(22, 12, offsetof(Caps, cover)),
    Single(23, 13, offsetof(Caps, insertedSheet)),
    Single(24, 14, offsetof(Caps, nup)),
    Single(25, 15, offsetof(Caps, duplex)),
    Single(26, 15, offsetof(Caps, oddMarginMax)),
    Single(27, 15, offsetof(Caps, oddMarginMin)),
    Single(28, 15, offsetof(Caps, evenMarginMax)),
    Single(29, 15, offsetof(Caps, evenMarginMin)),
    List(30, 16, offsetof(Caps, watermarkKinds), kValue),
    Single(31, 17, offsetof(Caps, watermark)),
    List(32, 17, offsetof(Caps, watermarkIds), kValue, Gate::WatermarkOffered),
    List(33, 17, offsetof(Caps, watermarkNames), kLongName, Gate::WatermarkOffered),
    Single(34, 18, offsetof(Caps, imageShift)),
    Single(35, 18, offsetof(Caps, shiftXMax), Gate::ShiftOffered),
    Single(36, 18, offsetof(Caps, shiftXMin), Gate::ShiftOffered),
    Single(37, 18, offsetof(Caps, shiftYMax), Gate::ShiftOffered),
    Single(38, 18, offsetof(Caps, shiftYMin), Gate::ShiftOffered),
    List(39, 19, offsetof(Caps, sortTypes), kValue),
    List(40, 20, offsetof(Caps, staplePositions), kValue),
    List(41, 21, offsetof(Caps, punchPositions), kValue),
    Single(42, 22, offsetof(Caps, outputDirection)),
    Single(43, 23, offsetof(Caps, outputOrder)),
    Single(44, 24, offsetof(Caps, separatorPages)),
    List(45, 25, offsetof(Caps, emulations), kValue),
    Single(46, 26, offsetof(Caps, userId)),
    List(47, 27, offsetof(Caps, printAreas), kValue),
    Single(48, 28, offsetof(Caps, paperRotation)),
    Single(49, 29, offsetof(Caps, actionMerge)),
    Single(50, 30, offsetof(Caps, actionProof)),
    Single(51, 31, offsetof(Caps, actionSecurity)),
    Single(52, 32, offsetof(Caps, actionStored)),
    Single(53, 33, offsetof(Caps, actionOverlay)),
    List(54, 34, offsetof(Caps, resolutions), kValue),
    Single(55, 35, offsetof(Caps, colorPlanes)),
    List(56, 13, offsetof(Caps, insertedSheetKinds), kValue),
    Single(57, 36, offsetof(Caps, reserved36)),
    List(66, 20, offsetof(Caps, stapleChoices), kValue),
    List(67, 21, offsetof(Caps, punchChoices), kValue),
    Single(60, 38, offsetof(Caps, adjustMode)),
    Single(257, 257, offsetof(Caps, adjustObject)),
    List(61, 39, offsetof(Caps, colorModes), kValue),
    Single(62, 40, offsetof(Caps, brightness)),
    Single(258, 40, offsetof(Caps, brightnessMax)),
    Single(259, 40, offsetof(Caps, brightnessMin)),
    Single(63, 41, offsetof(Caps, contrast)),
    Single(260, 41, offsetof(Caps, contrastMax)),
    Single(261, 41, offsetof(Caps, contrastMin)),
    Single(64, 42, offsetof(Caps, saturation)),
    Single(262, 42, offsetof(Caps, saturationMax)),
    Single(263, 42, offsetof(Caps, saturationMin)),
    Single(65, 43, offsetof(Caps, colorBalance)),
    Single(264, 43, offsetof(Caps, colorBalanceMax)),
    Single(265, 43, offsetof(Caps, colorBalanceMin)),
    List(266, 259, offsetof(Caps, printMacros), kValue),
    List(267, 259, offsetof(Caps, printMacroNames), kLongName),
    List(268, 260, offsetof(Caps, balanceMacros), kValue),
    List(269, 260, offsetof(Caps, balanceMacroNames), kLongName),
    Single(270, 258, offsetof(Caps, userMacro)),
    List(271, 261, offsetof(Caps, qualitySets), kValue),
    List(272, 261, offsetof(Caps, qualitySetNames), kLongName),
    Single(69, 45, offsetof(Caps, a4Fit)),
    Single(273, 263, offsetof(Caps, ecoColor)),
    Single(274, 264, offsetof(Caps, tonerSavePlace)),
    List(275, 264, offsetof(Caps, tonerSaveLevels), kValue),
    Single(70, 46, offsetof(Caps, colorRevision)),
    Single(71, 47, offsetof(Caps, headerFooter)),
    Single(72, 48, offsetof(Caps, emfSpool)),
    Single(73, 49, offsetof(Caps, imagePrint)),
    Single(74, 50, offsetof(Caps, trackingId)),
    List(75, 51, offsetof(Caps, foldTypes), kValue),
    Single(76, 19, offsetof(Caps, separationCycleMax)),
    List(77, 16, offsetof(Caps, twoPlaneKinds), kValue),
    Single(78, 16, offsetof(Caps, watermarkOrder)),
    Single(79, 47, offsetof(Caps, headerFooterOrder)),
    Single(80, 52, offsetof(Caps, reserved80[0])),
    Single(81, 53, offsetof(Caps, reserved80[1])),
    Single(82, 54, offsetof(Caps, reserved80[2])),
    Single(83, 10, offsetof(Caps, passwordLength)),
    Single(276, 265, offsetof(Caps, colorMatching)),
    List(277, 266, offsetof(Caps, icmTypes), kValue),
    List(278, 267, offsetof(Caps, icmIntents), kValue),
    List(279, 267, offsetof(Caps, icmIntentNames), kLongName),
    Single(280, 268, offsetof(Caps, printerSide)),
    List(281, 269, offsetof(Caps, colorMatchingModes), kValue),
    List(282, 269, offsetof(Caps, colorMatchingModeNames), kLongName),
};

// The fields from stapleChoices on are answered from this level.
constexpr std::int32_t kExtendedRecordLevel = 6;
constexpr std::size_t kExtendedSlots = offsetof(KELM_CAPABILITIES, stapleChoices);

std::uint8_t* SlotAddress(KELM_CAPABILITIES* record, std::size_t offset) {
    return reinterpret_cast<std::uint8_t*>(record) + offset;
}

void StoreSingle(KELM_CAPABILITIES* record, std::size_t offset, std::int32_t answer) {
    std::memcpy(SlotAddress(record, offset), &answer, sizeof answer);
}

void StoreList(KELM_CAPABILITIES* record, std::size_t offset, std::uint32_t count, void* block) {
    KELM_VALUE_LIST list{count, static_cast<DWORD*>(block)};
    std::memcpy(SlotAddress(record, offset), &list, sizeof list);
}

void* ListBlock(const KELM_CAPABILITIES* record, std::size_t offset) {
    KELM_VALUE_LIST list{};
    std::memcpy(&list, reinterpret_cast<const std::uint8_t*>(record) + offset, sizeof list);
    return list.values;
}

bool Answered(std::int32_t answer) { return answer != 0 && answer != kNoCapabilityList; }

// Asks the list without a buffer, then into a zero-filled block of the size it answered.
void FillList(ApiContext& api, KELM_CAPABILITIES* record, const AggregateSlot& slot) {
    const std::int32_t count = AskCapability(api, slot.capability);
    if (!Answered(count) || count < 0)
        return;
    void* block = std::calloc(static_cast<std::size_t>(count), slot.entrySize);
    if (block == nullptr)
        return;
    const std::int32_t again = AskCapability(api, slot.capability, block);
    if (!Answered(again) || again < 0 || again > count) {
        std::free(block);
        return;
    }
    StoreList(record, slot.offset, static_cast<std::uint32_t>(again), block);
}

void FillSlot(ApiContext& api, KELM_CAPABILITIES* record, const AggregateSlot& slot) {
    switch (slot.kind) {
        case SlotKind::Single:
            StoreSingle(record, slot.offset, AskCapability(api, slot.capability));
            return;
        case SlotKind::Halves: {
            std::array<std::uint8_t, sizeof(KELM_PAPER_EXTENT)> halves{};
            AskCapability(api, slot.capability, halves.data());
            std::memcpy(SlotAddress(record, slot.offset), halves.data(), halves.size());
            return;
        }
        case SlotKind::List:
            FillList(api, record, slot);
            return;
    }
}

bool IsGateOpen(const KELM_CAPABILITIES& record, Gate gate) {
    switch (gate) {
        case Gate::None:
            return true;
        case Gate::WatermarkOffered:
            return Answered(record.watermark);
        case Gate::ShiftOffered:
            return record.imageShift != 0;
    }
    return false;
}

}  // namespace

KELM_CAPABILITIES* GetAllCapabilities(ApiContext& api) {
    // One printer handle serves every answer of the record. It is taken first, as taking it may run
    // out of memory; from then on a handler that does fails its own answer alone, and every block
    // below is handed out or freed.
    ApiPrinterScope printer(api);
    auto* record = static_cast<KELM_CAPABILITIES*>(std::calloc(1, sizeof(KELM_CAPABILITIES)));
    if (record == nullptr)
        return nullptr;
    const std::int32_t bitmapSize = AskCapability(api, KELM_CAPS_STATUS_BITMAP);
    record->statusBitmap = static_cast<BYTE*>(std::calloc(1, static_cast<std::size_t>(bitmapSize)));
    if (record->statusBitmap == nullptr) {
        std::free(record);
        return nullptr;
    }
    AskCapability(api, KELM_CAPS_STATUS_BITMAP, record->statusBitmap);
    const bool extended = CurrentApiLevel() >= kExtendedRecordLevel;
    for (const AggregateSlot& slot : kSlots) {
        if (slot.offset >= kExtendedSlots && !extended)
            continue;
        if (!HasIdentifierBit(record->statusBitmap, slot.status) || !IsGateOpen(*record, slot.gate))
            continue;
        FillSlot(api, record, slot);
    }
    return record;
}

std::int32_t FreeAllCapabilities(KELM_CAPABILITIES* record) {
    if (record == nullptr)
        return 1;
    std::free(record->statusBitmap);
    for (const AggregateSlot& slot : kSlots) {
        if (slot.kind == SlotKind::List)
            std::free(ListBlock(record, slot.offset));
    }
    std::free(record);
    return 1;
}

}  // namespace kelm
