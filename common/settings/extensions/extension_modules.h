// The callbacks of the feature modules that need no window, as the rows of the windowless
// page-extension table carry them. Each answers true to end the loop that called it; a command
// callback answers true for the codes it owns.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/printer_context.h"

namespace kelm {

// Colour profiles: commands 111-124; events SettingsIniMigrated, the value texts of the stored
// profiles and ColorMatchingChanged.
bool ApiColorMatchingOnCommand(PrinterContext& context, std::uint16_t command, void* privateData);
bool ColorMatchingOnEvent(PrinterContext& context, std::uint32_t event, void* argument, void* privateData);
// Loads stored profile `index` into the items of the add-profile dialog (an index not below the
// count loads profile 0) and reads its name; false, with `name` untouched, when the model has
// neither the name edit nor the item of its symbol.
bool LoadProfileName(PrinterContext& context, int index, std::span<wchar_t> name);

// Custom sizes: the inch-exact copy of the custom paper size (events 38-46).
bool CustomSizeOnEvent(PrinterContext& context, std::uint32_t event, void* argument, void* privateData);

// Designated pages: commands 303-307 copy a media type to its siblings; the events of the stores,
// the settings files, the default trays and the device-settings load.
bool ApiChapterOnCommand(PrinterContext& context, std::uint16_t command, void* privateData);
bool ApiChapterOnEvent(PrinterContext& context, std::uint32_t event, void* argument, void* privateData);

// Font substitution: greys the device-font list where the substitutes cannot be changed.
bool FontSubstitutionOnEvent(PrinterContext& context, std::uint32_t event, void* argument, void* privateData);

// Job type: command 901 and the answers to the bidirectional fallback, tray details, the
// resolution list, an unusable resolution and the closing of a user sub-dialog.
bool ApiJobTypeOnCommand(PrinterContext& context, std::uint16_t command, void* privateData);
bool ApiJobTypeOnEvent(PrinterContext& context, std::uint32_t event, void* argument, void* privateData);

}  // namespace kelm
