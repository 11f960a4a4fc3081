// The command table: the PJL variables the driver reads and writes as "@PJL SET" lines, each tied
// to the settings item it stands for, with the keywords of its values, the settings that go with
// each value and the conditions under which a value, or the whole variable, applies. Every library
// carries the same table.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/model.h"
#include "model/commands/command_conditions.h"

namespace kelm {

// Bits of CommandEntry::kind.
namespace CommandKind {
enum : std::uint32_t {
    Enumerated = 0x1,  // the value is one of the keywords
    Numeric = 0x2,     // the item's number is the value
    TryOnCopy = 0x8,   // allowed values are tried on a copy of the settings (no row has it)
    ForceFeed = 0x100,
    Punch = 0x200,
    PunchHole = 0x400,
    Binding = 0x800,
    Booklet = 0x1000,
    Special = 0x10000,  // with one of the five bits above: the variable's writer handles it itself
};
}  // namespace CommandKind

// Bits of CommandEntry::category.
namespace CommandCategory {
enum : std::uint32_t {
    JobSettings = 0x1,          // job and page settings; the only entries capability lists look at
    OwnCondition = 0x2,         // the entry is used only while its condition holds
    DeviceConfiguration = 0x4,  // a setting of the printer's configuration
};
}  // namespace CommandCategory

// CommandEntry::width: how many bytes a value occupies when the variable is exchanged.
namespace CommandWidth {
enum : std::uint32_t {
    Keyword = 1,
    Number = 8,
    UserCode = 16,
};
}  // namespace CommandWidth

// Bits of CommandValue::flags.
namespace CommandValueFlag {
enum : std::uint32_t {
    SwitchesOff = 0x1,     // the value turns the function off
    Secondary = 0x10,      // a further item value for a keyword; for the writers of the variable
    PunchVariant = 0x100,  // a punch position of one punch-unit variant; for the writers
};
}  // namespace CommandValueFlag

struct CommandValue {
    const char* keyword = nullptr;
    std::uint32_t itemValue = 0;                 // the item value the keyword stands for
    std::uint32_t flags = 0;                     // CommandValueFlag bits
    std::span<const ConditionTerm> settings{};   // set, as item = value pairs, when the value is taken
    std::span<const ConditionTerm> condition{};  // must hold for the value to be allowed; empty = always
};

struct CommandEntry {
    ItemId item = 0;                                // 0 for a variable that stands for no item
    std::uint32_t kind = 0;                         // CommandKind bits
    std::uint32_t category = 0;                     // CommandCategory bits
    std::uint32_t width = 0;                        // CommandWidth
    const char* name = nullptr;                     // the PJL variable
    std::span<const ConditionTerm> testSettings{};  // applied, as pairs, before a value is tried
    std::span<const CommandValue> values{};         // empty for numeric variables
    std::span<const ConditionTerm> condition{};     // the entry's own condition, over DEVMODE mirrors
};

// All rows, in table order.
std::span<const CommandEntry> GetCommandTable();

// The first row that stands for `item`, or null; item 0 matches no row.
const CommandEntry* FindCommandEntry(ItemId item);

}  // namespace kelm
