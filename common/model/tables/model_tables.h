// The model's constant tables that other code reads whole: resolutions, display languages,
// built-in value lists, control sizes and the picture rectangles of the previews. They are the
// tables of GetModelDescriptor(), in table order.
#pragma once

#include <span>

#include "kelm/model.h"

namespace kelm {

// Resolution codes and the dots per inch they stand for.
std::span<const ResolutionRow> GetResolutionTable();

// The display languages; a row's index is the value of kdmLanguageID and kdmDspLanguageID.
std::span<const LanguageRow> GetLanguageTable();

// The stored values an item may take whatever the description offers, one list per item.
std::span<const BuiltInValueList> GetBuiltInValueLists();

// The controls whose size the property sheets set themselves (read by the user interface).
std::span<const ControlSizeRow> GetControlSizeTable();

// The pictures of the previews and the click rectangles of picture values (read by the user
// interface).
std::span<const PictureControlRow> GetPictureControlTable();

}  // namespace kelm
