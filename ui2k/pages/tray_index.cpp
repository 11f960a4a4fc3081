#include "pages/tray_index.h"

#include <algorithm>
#include <array>

namespace kelm::ui {
namespace {

struct TrayIndexRow {
    std::uint32_t index;
    std::uint16_t valueId;
};

// Several value ids name the same tray; the first row of an id wins. The ids without a name are
// trays that other models' descriptions offer.
constexpr std::array<TrayIndexRow, 17> kTrayIndexes{{
    {0, 2},  // IDS_SOURCE_TRAY1
    {1, 3},  // IDS_SOURCE_TRAY2
    {2, 5},  // IDS_SOURCE_TRAY3
    {3, 6},
    {25, 7},
    {25, 169},
    {27, 4},
    {27, 618},
    {28, 8},
    {25, 800},
    {25, 801},
    {29, 823},  // IDS_SOURCE_COVERFEEDER
    {4, 439},
    {5, 839},  // IDS_SOURCE_LCT_TRAY6
    {6, 837},  // IDS_OPTION_TRAY7
    {3, 865},  // IDS_SOURCE_LCT_TRAY4
    {4, 866},  // IDS_SOURCE_LCT_TRAY5
}};

}  // namespace

std::uint32_t GetTrayIndex(std::uint32_t trayValueId) {
    const auto found = std::ranges::find(kTrayIndexes, trayValueId, &TrayIndexRow::valueId);
    return found != kTrayIndexes.end() ? found->index : 0;
}

}  // namespace kelm::ui
