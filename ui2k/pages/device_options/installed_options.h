// The installable options of the printer as the device page switches them: one row for each option
// that needs more than its own check, with what switching it on or off sets besides, and the
// finishers that an option needs one of.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "kelm/model.h"
#include "kelm/printer_context.h"

namespace kelm::ui {

struct OptionSetting {
    ItemId item;
    std::uint32_t valueId;
};

// An option that needs one of several others: each is named by its item and its option value id.
struct OptionAlternative {
    ItemId item;
    std::uint16_t option;
};

struct InstalledOptionRow {
    std::uint16_t option;                     // value id of the option in the device page's list
    OptionSetting own;                        // the option is on while its item reads this value
    std::optional<OptionSetting> second{};    // and, where it has one, this item too
    std::optional<OptionSetting> blocking{};  // while this holds, the option cannot be switched
    std::span<const OptionAlternative> alternatives{};
    std::span<const OptionSetting> onSettings{};   // set when the option is switched on
    std::span<const OptionSetting> offSettings{};  // set when it is switched off
    bool refillsTrays = false;                     // the tray list changes with it
    bool redrawsOptions = false;                   // other rows of the option list change with it
};

// What the tray and option lists need after a change.
namespace OptionFollowUp {
enum : std::uint32_t {
    RefillTrays = 1,
    RedrawOptions = 2,
};
}

// The row of the option value id; null for an option that is only listed.
const InstalledOptionRow* FindInstalledOptionRow(std::uint16_t option);

bool IsOptionOn(const PrinterContext& context, const InstalledOptionRow& row);
bool IsOptionBlocked(const PrinterContext& context, const InstalledOptionRow& row);

// Switches the option on or off with what goes with it, then settles the options that need one of
// several others; OptionFollowUp bits of what the lists need.
std::uint32_t ToggleInstalledOption(PrinterContext& context, const InstalledOptionRow& row);

// Runs the actions of every option's items, which keep the device mode's copy of what is installed
// in step after the options were set otherwise than through this list.
void RunInstalledOptionActions(PrinterContext& context);

// Every option that is on and needs one of its alternatives gets one: the first, or the second
// when the first is `clicked` or has no row. OptionFollowUp bits of the rows switched on.
std::uint32_t SettleDependentOptions(PrinterContext& context, std::uint16_t clicked);

}  // namespace kelm::ui
