#include "model/commands/command_table.h"

#include "model/commands/command_values.h"

namespace kelm {
namespace {

using namespace command_values;

constexpr std::uint32_t kJob = CommandCategory::JobSettings;
constexpr std::uint32_t kJobWithCondition = CommandCategory::JobSettings | CommandCategory::OwnCondition;
constexpr std::uint32_t kDevice = CommandCategory::DeviceConfiguration;

constexpr CommandEntry Keywords(ItemId item, const char* name, std::uint32_t category,
                                std::span<const CommandValue> values) {
    return {.item = item,
            .kind = CommandKind::Enumerated,
            .category = category,
            .width = CommandWidth::Keyword,
            .name = name,
            .values = values};
}

constexpr CommandEntry Number(ItemId item, const char* name, std::uint32_t category, std::uint32_t width) {
    return {.item = item, .kind = CommandKind::Numeric, .category = category, .width = width, .name = name};
}

// A variable whose writer handles it itself; `selector` is one CommandKind selector bit.
constexpr CommandEntry Special(CommandEntry entry, std::uint32_t selector) {
    entry.kind |= CommandKind::Special | selector;
    return entry;
}

constexpr CommandEntry WithTestSettings(CommandEntry entry, std::span<const ConditionTerm> settings) {
    entry.testSettings = settings;
    return entry;
}

constexpr CommandEntry WithCondition(CommandEntry entry, std::span<const ConditionTerm> condition) {
    entry.condition = condition;
    return entry;
}

constexpr CommandEntry kCommandTable[] = {
    Keywords(Item::kdmSortType, "COLLATE", kJobWithCondition, kCollateValues),
    Keywords(Item::kdmOutputTrayID, "OUTBIN", kJobWithCondition, kOutputBinValues),
    Keywords(Item::dmDefaultSource, "TRAY", kJobWithCondition, kTrayValues),
    Keywords(Item::kdmFuncSelectDuplex, "DUPLEX", kJobWithCondition, kDuplexValues),
    WithCondition(Keywords(Item::kdmStapleType, "STAPLE", kJobWithCondition, kStapleValues), kAnyFinisher),
    Special(Keywords(Item::kdmPunchType, "PUNCH", kJobWithCondition, kPunchValues), CommandKind::Punch),
    Number(Item::kdmPrinterMemory, "MEMORYSIZE", kDevice, CommandWidth::Keyword),
    WithTestSettings(Number(Item::kdmLogCode, "USERCODE", kDevice, CommandWidth::UserCode), kUserCodeInUse),
    Keywords(Item::kdmTray1Paper, "TRAYPAPER1", kDevice, kTrayPaperValues),
    Keywords(Item::kdmTray2Paper, "TRAYPAPER2", kDevice, kTrayPaperValues),
    Keywords(Item::kdmTray3Paper, "TRAYPAPER3", kDevice, kTrayPaperValues),
    Keywords(Item::kdmTray4Paper, "TRAYPAPER4", kDevice, kTrayPaperValues),
    Keywords(Item::kdmTray5Paper, "TRAYPAPER5", kDevice, kTrayPaperValues),
    Keywords(Item::kdmTray6Paper, "TRAYPAPER6", kDevice, kTrayPaperValues),
    Keywords(Item::kdmTray7Paper, "TRAYPAPER7", kDevice, kTrayPaperValues),
    Keywords(Item::kdmTrayOrient0, "TRAYPAPERORIENT1", kDevice, kTrayOrientationValues),
    Keywords(Item::kdmTrayOrient1, "TRAYPAPERORIENT2", kDevice, kTrayOrientationValues),
    Keywords(Item::kdmTrayOrient2, "TRAYPAPERORIENT3", kDevice, kTrayOrientationValues),
    Keywords(Item::kdmTrayOrient3, "TRAYPAPERORIENT4", kDevice, kTrayOrientationValues),
    Keywords(Item::kdmTrayOrient4, "TRAYPAPERORIENT5", kDevice, kTrayOrientationValues),
    Keywords(Item::kdmTrayOrient5, "TRAYPAPERORIENT6", kDevice, kTrayOrientationValues),
    Keywords(Item::kdmTrayOrient6, "TRAYPAPERORIENT7", kDevice, kTrayOrientationValues),
    Keywords(Item::kdmTray1Media, "TRAYPAPERMEDIA1", kDevice, kMediaValues),
    Keywords(Item::kdmTray2Media, "TRAYPAPERMEDIA2", kDevice, kMediaValues),
    Keywords(Item::kdmTray3Media, "TRAYPAPERMEDIA3", kDevice, kMediaValues),
    Keywords(Item::kdmTray4Media, "TRAYPAPERMEDIA4", kDevice, kMediaValues),
    Keywords(Item::kdmTray5Media, "TRAYPAPERMEDIA5", kDevice, kMediaValues),
    Keywords(Item::kdmTray6Media, "TRAYPAPERMEDIA6", kDevice, kMediaValues),
    Keywords(Item::kdmTray7Media, "TRAYPAPERMEDIA7", kDevice, kMediaValues),
    Keywords(Item::dmPaperSize, "APLPAGESIZE", kJob, kPageSizeValues),
    Keywords(Item::dmOrientation, "APLPAGELAYOUT", kJob, kPageLayoutValues),
    Keywords(Item::kdmOutPaperSize, "PAPER", kJobWithCondition, kOutputPaperValues),
    Number(Item::dmCopies, "COPIES", kJob, CommandWidth::Number),
    Keywords(Item::kdmScaleType, "SCALETYPE", kJob, kScaleTypeValues),
    Number(Item::kdmScaleV, "PAPERSCALEH", kJob, CommandWidth::Number),
    Number(Item::kdmScaleH, "PAPERSCALEW", kJob, CommandWidth::Number),
    Special(Keywords(Item::kdmDuplexType, "BINDING", kJob, kBindingValues), CommandKind::Binding),
    Number(Item::kdmMarginOdd, "MARGINODD", kJob, CommandWidth::Number),
    Number(Item::kdmMarginEven, "MARGINEVEN", kJob, CommandWidth::Number),
    Keywords(Item::kdmNUPType, "NUP", kJob, kNupValues),
    Keywords(Item::kdmNUPLine, "NUPENCLOSURE", kJob, kNupEnclosureValues),
    Keywords(Item::kdmMediaType, "MEDIATYPE", kJob, kMediaValues),
    Keywords(Item::kdmDstResolutionH, "DSTRESOLUTIONH", kJob, kResolutionValues),
    Keywords(Item::kdmDstResolutionW, "DSTRESOLUTIONW", kJob, kResolutionValues),
    Keywords(Item::dmYResolution, "SRCRESOLUTIONH", kJob, kResolutionValues),
    Keywords(Item::dmPrintQuality, "SRCRESOLUTIONW", kJob, kResolutionValues),
    Keywords(Item::dmColor, "COLORSELECT", kJob, kColorSelectValues),
    Keywords(Item::kdmShiftDir, "SIMPLEXBINDING", kJob, kSimplexBindingValues),
    // Forced feeding stands for no item and carries neither keywords nor a number of its own.
    {.kind = CommandKind::Special | CommandKind::ForceFeed,
     .category = kJob,
     .width = CommandWidth::Keyword,
     .name = "FORCEFEED"},
    Special(Keywords(Item::Derived624, "PUNCHHOLE", kJobWithCondition, kPunchHoleValues),
            CommandKind::PunchHole),
    Special(Keywords(Item::Derived625, "BOOKLET", kJob, kBookletValues), CommandKind::Booklet),
};

}  // namespace

std::span<const CommandEntry> GetCommandTable() { return kCommandTable; }

const CommandEntry* FindCommandEntry(ItemId item) {
    if (item == 0) {
        return nullptr;
    }
    for (const CommandEntry& entry : kCommandTable) {
        if (entry.item == item) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace kelm
