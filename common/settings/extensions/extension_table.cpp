#include "settings/extensions/extension_table.h"

#include <array>

#include "settings/extensions/extension_modules.h"

namespace kelm {
namespace {

// The presets, stamps, tray paper and settings summary answer no command and no event without a
// window; their rows keep their places so that every library's table has the same order.
constexpr std::array<PageExtensionRow, 10> kWindowlessRows{{
    {},                                                                     // presets
    {},                                                                     // stamps
    {.command = ApiColorMatchingOnCommand, .event = ColorMatchingOnEvent},  // colour matching
    {.event = CustomSizeOnEvent},                                           // custom sizes
    {.command = ApiChapterOnCommand, .event = ApiChapterOnEvent},           // designated pages
    {},                                                                     // tray paper
    {.event = FontSubstitutionOnEvent},                                     // font substitution
    {},                                                                     // settings summary
    {},                                                                     // unused
    {.command = ApiJobTypeOnCommand, .event = ApiJobTypeOnEvent},           // job type
}};

}  // namespace

std::span<const PageExtensionRow> GetWindowlessPageExtensionTable() { return kWindowlessRows; }

}  // namespace kelm
