#include "settings/bidi/bidi_tray_maps.h"

#include <algorithm>

#include "settings/bidi/bidi_client.h"

namespace kelm::bidi {
namespace {

constexpr std::uint32_t kFirstTray = 3;

// Among several candidate trays the one earliest here wins.
constexpr std::uint32_t kPreferredTrayOrder[] = {3, 4, 5, 6, 7, 8, 9, 11, 2, 1, 10, 12, 51, 52, 53, 54, 101};

template <typename Pair>
bool IsEmptyMap(std::span<const Pair> map) {
    if (map.empty())
        return true;
    if constexpr (requires { map.front().item; })
        return map.front().item == 0 && map.front().code == 0;
    else
        return map.front().value == 0 && map.front().code == 0;
}

template <typename Pair>
std::span<const Pair> ChooseMap(std::span<const Pair> model, std::span<const Pair> generic) {
    return IsEmptyMap(model) ? generic : model;
}

}  // namespace

ItemId LookUpItem(std::span<const ItemCodePair> map, std::uint32_t code) {
    for (const ItemCodePair& pair : map) {
        if (pair.item == 0)
            break;
        if (pair.code == code)
            return static_cast<ItemId>(pair.item & 0xFFFF);
    }
    return 0;
}

std::uint32_t LookUpValue(std::span<const ValueCodePair> map, std::uint32_t code) {
    for (const ValueCodePair& pair : map) {
        if (pair.value == 0)
            break;
        if (pair.code == code)
            return pair.value & 0xFFFF;
    }
    return 0;
}

TrayItems FindTrayItems(std::uint32_t deviceTrayCode) {
    return TrayItems{
        .field = LookUpItem(ChooseMap(GetModelTrayFieldMap(), GetGenericTrayFieldMap()), deviceTrayCode),
        .orientation =
            LookUpItem(ChooseMap(GetModelTrayOrientMap(), GetGenericTrayOrientMap()), deviceTrayCode),
        .paper = LookUpItem(ChooseMap(GetModelTrayPaperMap(), GetGenericTrayPaperMap()), deviceTrayCode),
        .media = LookUpItem(ChooseMap(GetModelTrayMediaMap(), GetGenericTrayMediaMap()), deviceTrayCode),
        .lock = LookUpItem(ChooseMap(GetModelTrayLockMap(), GetGenericTrayLockMap()), deviceTrayCode),
    };
}

std::uint32_t PreferredTray(std::span<const std::uint32_t> candidates) {
    for (const std::uint32_t tray : kPreferredTrayOrder) {
        if (std::ranges::find(candidates, tray) != candidates.end())
            return tray;
    }
    return kFirstTray;
}

}  // namespace kelm::bidi

namespace kelm {

std::uint32_t MapBidiTrayCode(std::uint32_t deviceTrayCode) {
    return bidi::LookUpValue(bidi::ChooseMap(GetModelTraySourceMap(), GetGenericTraySourceMap()),
                             deviceTrayCode);
}

}  // namespace kelm
