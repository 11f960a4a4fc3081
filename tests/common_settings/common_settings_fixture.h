// Contexts of the shipped description and DEVMODEs that carry a shared-settings request.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "kelm/model_ids.h"
#include "model/devmode/devmode_layout.h"
#include "model/items/item_access.h"
#include "option_db_builder.h"
#include "settings/common_settings/common_settings_block.h"
#include "settings/paper/option_actions.h"
#include "shipped_description.h"

namespace kelm::test {

struct Setting {
    ItemId item;
    std::uint32_t value;  // stored value
};

struct RequestField {
    std::size_t byte;
    std::uint8_t value;
};

inline constexpr std::uint32_t kOn = 1;
inline constexpr std::uint32_t kPortrait = 1;   // dmOrientation
inline constexpr std::uint32_t kLandscape = 2;  // dmOrientation

// What a rejected code leaves in an item of each width, as GetItemValue reads it back.
inline constexpr std::uint32_t kRejectedU8 = 0xff;
inline constexpr std::uint32_t kRejectedU16 = 0xffff;
inline constexpr std::uint32_t kRejectedS16 = 0xffffffff;

// Document items are named in descriptions by the symbol 10000 + id.
inline SymbolId SymbolOf(ItemId item) { return static_cast<SymbolId>(10000 + item); }

inline void Apply(PrinterContext& context, std::initializer_list<Setting> settings) {
    for (const Setting& setting : settings)
        SetItemValue(context, setting.item, setting.value);
}

inline PrinterContext ShippedContext(std::initializer_list<Setting> settings = {}) {
    PrinterContext context = MakeContextWith(&Database());
    SetItemValue(context, Item::dmOrientation, kPortrait);
    Apply(context, settings);
    return context;
}

// A context whose installed options are these settings, with the option actions run so that the
// DEVMODE's copies of the installed options follow, as in an opened context.
inline PrinterContext InstalledContext(std::initializer_list<Setting> installed) {
    PrinterContext context = ShippedContext(installed);
    RunAllOptionActions(context);
    return context;
}

inline std::vector<std::uint8_t> CurrentDevmodeCopy(PrinterContext& context) {
    const std::span<const std::uint8_t> current = GetCurrentDevmode(context).first(GetDevmodeSize());
    return {current.begin(), current.end()};
}

// The context's DEVMODE with the settings on top and a request of these fields, valid unless a
// field says otherwise.
inline std::vector<std::uint8_t> RequestDevmode(PrinterContext& context,
                                                std::initializer_list<Setting> settings,
                                                std::initializer_list<RequestField> fields) {
    PrinterContext source = MakeContextWith(&Database());
    std::ranges::copy(CurrentDevmodeCopy(context), GetCurrentDevmode(source).begin());
    Apply(source, settings);
    std::vector<std::uint8_t> devmode = CurrentDevmodeCopy(source);
    const std::span<std::uint8_t> request =
        std::span(devmode).subspan(DevmodeOffset::SharedSettingsRequest, CommonSettings::kBlockSize);
    request[CommonSettings::RequestByte::Valid] = CommonSettings::kValidRequest;
    for (const RequestField& field : fields)
        request[field.byte] = field.value;
    return devmode;
}

// Reads an item of a DEVMODE that is not a context's.
inline std::uint32_t ItemOf(std::span<const std::uint8_t> devmode, ItemId item) {
    PrinterContext probe = MakeContextWith(&Database());
    std::ranges::copy(devmode, GetCurrentDevmode(probe).begin());
    return GetItemValue(probe, item);
}

}  // namespace kelm::test
