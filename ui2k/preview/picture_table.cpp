/*
 * Finds a picture's row by searching the model's table from the start; a row with picture id 0
 * ends the search, so key 0 finds nothing, and the first duplicate wins.
 */
#include "preview/picture_table.h"

#include "model/tables/model_tables.h"

namespace kelm::ui {

std::optional<std::size_t> FindPictureRowIndex(std::uint16_t pictureKey) {
    const auto table = GetPictureControlTable();
    for (std::size_t index = 0; index < table.size() && table[index].pictureId != 0; ++index) {
        if (table[index].pictureId == pictureKey)
            return index;
    }
    return std::nullopt;
}

const PictureControlRow* FindPictureRow(std::uint16_t pictureKey) {
    const auto index = FindPictureRowIndex(pictureKey);
    return index ? &GetPictureControlTable()[*index] : nullptr;
}

}  // namespace kelm::ui
