// The string ids of the messages that refuse or question a preset's name, shared by every place
// that saves or renames a preset: the frame's save button, the save-preset dialog and the
// maintenance dialog.
#pragma once

#include <cstdint>

namespace kelm::ui::presets::Message {
enum : std::uint32_t {
    NameMissing = 10031,
    PresetProtected = 10024,  // a read-only preset, or the driver's own first one
    PresetExists = 10032,     // Yes overwrites the preset of that name
    ListFull = 10049,
    NameOfAnotherPreset = 10052,
    // The first preset is the driver's own: nothing is ever saved into it. The first message tells
    // a name that only the first preset carries, the second that the first preset is current.
    FirstPresetName = 34900,
    FirstPresetFixed = 34901,
};
}  // namespace kelm::ui::presets::Message
