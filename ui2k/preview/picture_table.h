// Look-ups in the model's picture table.
#pragma once

#include <cstdint>
#include <optional>

#include "kelm/model.h"

namespace kelm::ui {

// PictureControlRow::kind of a row that also sets the preview's background colour.
inline constexpr std::uint16_t kPictureRowSetsBackground = 3;

// The first row of `pictureKey`; null when the table has none.
const PictureControlRow* FindPictureRow(std::uint16_t pictureKey);
// The index of that row in the table.
std::optional<std::size_t> FindPictureRowIndex(std::uint16_t pictureKey);

}  // namespace kelm::ui
