// The colour-profile service of the interface: how many profiles the user has stored, and the
// name of one of them.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/printer_context.h"

namespace kelm {

enum class ColorProfileQueryMode : std::uint32_t { Count = 0, Name = 1 };

struct ColorProfileQuery {
    std::uint32_t number = 0;      // Count: the answer; Name: the profile asked for
    std::span<wchar_t> name = {};  // Name: receives the profile's name, terminated
};

// Count puts the number of stored profiles into the record. Name loads stored profile `number`
// into the items of the add-profile dialog (a number not below the count loads profile 0) and
// copies its name into the record when the model has that dialog's name edit or the item that
// the edit's symbol names. 1 for these modes, 0 for any other.
std::uint32_t QueryColorProfiles(PrinterContext& context, std::uint32_t mode, ColorProfileQuery& query);

}  // namespace kelm
