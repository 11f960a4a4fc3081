// The value and name lists of the capability answers: command values, the enabled values of a
// list option, and the names that go with them.
#include "capabilities/value_lists.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "api/item_services.h"
#include "kelm/model_ids.h"
#include "model/items/item_lookup.h"
#include "platform/text.h"
#include "settings/capabilities/device_capabilities.h"
#include "settings/capabilities/option_value_walk.h"
#include "settings/resources/resource_libraries.h"

namespace kelm {
namespace {

using capabilities::StoreEntry;

// The text a value without a name of its own is shown with.
constexpr std::uint32_t kUnknownNameString = 204;
// Room for one resource string.
constexpr std::size_t kResourceTextChars = 1025;

// The map codes whose names are resource strings of their own, for the mode-0 name lists of the
// print and balance macros: {map code, string id}, the first match wins.
struct MacroName {
    std::uint32_t code;
    std::uint32_t stringId;
};
// The codes are in no sorted order, so the table is searched from the start. Two codes may share a
// string, as 2565 and 2132 both do with 60405.
constexpr std::array<MacroName, 22> kMacroNames{{
    {2284, 261},   {2285, 262},   {2286, 263},   {2431, 1012},  {2435, 1013},  {2436, 1014},
    {2447, 1018},  {2448, 1019},  {2747, 1130},  {2746, 1131},  {2745, 1132},  {2856, 1143},
    {2857, 1144},  {2122, 60401}, {2126, 60402}, {2127, 60403}, {2128, 60404}, {2481, 491},
    {2565, 60405}, {2883, 13014}, {2131, 60407}, {2132, 60405},
}};

// The numbers are part of the contract with the capability handlers, which pass the mode as a
// plain integer: the macro name rows pass 0 and AnswerIntentNames passes 1.
enum class MapMode : std::uint32_t { ThroughNameTable = 0, CodeIsString = 1 };

// A name slot of `width` bytes given the wide text, cut within the slot.
void WriteNameSlot(char* names, std::uint32_t width, std::size_t index, std::wstring_view text) {
    WideToAnsi(std::span<char>(names + index * width, width), text);
}

// A value without a name keeps its slot, emptied, so that the names after it still stand at the
// index of their value.
void ClearNameSlot(char* names, std::uint32_t width, std::size_t index) {
    std::memset(names + index * width, 0, width);
}

// The output trays as capability 6 lists them: a leading 0 for "no tray", then the trays; a
// single tray is not a choice, so then only the 0 is listed.
std::int32_t ListOutputTrays(ApiContext& api, std::uint32_t* values, std::size_t allowed) {
    // The trays are fetched even when only the count is wanted, because the count depends on what
    // is left after the zeros are removed. With 0, 3 and 5 allowed, 3 and 5 remain and the list is
    // 0, 3, 5 with a count of 3. With 0 and 3 allowed, only 3 remains and the list is a lone 0
    // with a count of 1.
    std::vector<std::uint32_t> taken(allowed);
    std::size_t count = allowed;
    GetAllowedCommandValues(*api.context, Item::kdmOutputTrayID, taken.size(), taken.data(), &count);
    // The call may report fewer or more values than there is room for; only those inside the
    // vector are kept.
    taken.resize(std::min(count, taken.size()));
    // An allowed 0 would otherwise appear twice, since the list always gets its own leading 0.
    std::erase(taken, 0u);
    if (values != nullptr)
        StoreEntry(values, 0, std::uint32_t{0});
    // The leading 0 and a single tray make no choice.
    if (taken.size() + 1 <= 2)
        return 1;
    if (values != nullptr) {
        for (std::size_t index = 0; index < taken.size(); ++index)
            StoreEntry(values, index + 1, taken[index]);
    }
    return static_cast<std::int32_t>(taken.size() + 1);
}

// The code of an external value in the item's value map; an item without a map names its values
// by their value-name rows. 0 when the value has neither.
std::uint32_t FindMapCode(ApiContext& api, ItemId item, std::uint32_t value) {
    const ItemRow* row = FindItemRow(*api.context, item);
    // Only the portrait pairs are searched, and the first pair with the value decides. When the
    // item has a map, the value-name rows are not tried, even if the map lacks the value.
    if (row != nullptr && row->map != nullptr) {
        for (const ValuePair& pair : row->map->portrait) {
            if (pair.value == value)
                return pair.valueId == kUnsupportedValueId ? 0 : pair.valueId;
        }
        return 0;
    }
    // Several kinds of row can exist for an item, so the flag must be tested too; only Option rows
    // give the code here.
    for (const ValueNameRow& name : api.context->tables->valueNames) {
        if (name.item == item && name.flag == ValueNameKind::Option && name.storedValue == value)
            return static_cast<std::uint32_t>(name.valueId);
    }
    return 0;
}

std::uint32_t NameStringOf(std::uint32_t code, MapMode mode) {
    // A 0 code means no name in both modes, so it must not be passed on as a string id.
    if (code == 0)
        return 0;
    if (mode == MapMode::CodeIsString)
        return code;
    const auto found = std::find_if(kMacroNames.begin(), kMacroNames.end(),
                                    [code](const MacroName& name) { return name.code == code; });
    // A code that is missing from the table gives 0, which leaves the value with an empty name.
    return found == kMacroNames.end() ? 0 : found->stringId;
}

// Must choose its list by the same rules as WideNamesOf: ListItemValueNames takes the code at one
// index to belong to the name at the same index. The bin list ignores the item passed in and reads
// dmDefaultSource.
ShortCodeList ShortCodesOf(NameSource source) {
    switch (source) {
        case NameSource::Bins:
            return [](ApiContext& api, std::uint16_t* codes, ItemId) {
                return ListBinCodes(*api.context, codes, Item::dmDefaultSource);
            };
        case NameSource::Papers:
            // An item whose option is a plain list rather than a paper list names its papers by
            // the option's values.
            return [](ApiContext& api, std::uint16_t* codes, ItemId item) {
                const std::int32_t count = ListPaperCodeList(api, codes, item);
                // Only kNoCapabilityList leads to the option's values; a paper list that is merely
                // empty stays an answer of 0.
                return count != kNoCapabilityList ? count : ListEnumValueIds(api, codes, item, 0);
            };
        case NameSource::OptionValues:
            break;
    }
    // Also serves a source number outside the enumeration, which is possible because the handler
    // casts it from the row's argument.
    return [](ApiContext& api, std::uint16_t* codes, ItemId item) {
        return ListEnumValueIds(api, codes, item, 0);
    };
}

WideNameList WideNamesOf(NameSource source) {
    switch (source) {
        case NameSource::Bins:
            return [](ApiContext& api, wchar_t* names, std::size_t charsPerName, ItemId) {
                return ListBinNames(*api.context, names, charsPerName, Item::dmDefaultSource);
            };
        case NameSource::Papers:
            return [](ApiContext& api, wchar_t* names, std::size_t charsPerName, ItemId item) {
                // The fallback has to match the one in ShortCodesOf, or paper codes would be
                // paired with names from a different list.
                const std::int32_t count = ListPaperNameList(api, names, charsPerName, item);
                return count != kNoCapabilityList
                           ? count
                           : ListEnumValueNames(api, names, static_cast<std::uint32_t>(charsPerName), item,
                                                0);
            };
        case NameSource::OptionValues:
            break;
    }
    return [](ApiContext& api, wchar_t* names, std::size_t charsPerName, ItemId item) {
        return ListEnumValueNames(api, names, static_cast<std::uint32_t>(charsPerName), item, 0);
    };
}

}  // namespace

std::int32_t ListItemValues(ApiContext& api, std::uint32_t* values, ItemId item) {
    std::size_t count = 0;
    // Asks for the size first, with no room given. NoRoom together with a count above 0 is
    // therefore the good outcome, and any other answer means there is nothing to list.
    const std::int32_t answer = GetAllowedCommandValues(*api.context, item, 0, nullptr, &count);
    // Running out of memory is reported as a failure, while an item without values gives a plain
    // count of 0.
    if (answer != AllowedValues::NoRoom || count == 0)
        return answer == AllowedValues::OutOfMemory ? kNoCapabilityList : 0;
    // Trays need the leading 0 and the single-tray rule, so their count can differ from the one
    // just obtained.
    if (item == Item::kdmOutputTrayID)
        return ListOutputTrays(api, values, count);
    if (values != nullptr) {
        std::vector<std::uint32_t> taken(count);
        // Carries the room in and the number of values out, so it must start at the vector's size.
        std::size_t copied = count;
        GetAllowedCommandValues(*api.context, item, taken.size(), taken.data(), &copied);
        const std::size_t written = std::min(copied, count);
        for (std::size_t index = 0; index < written; ++index)
            StoreEntry(values, index, taken[index]);
    }
    return static_cast<std::int32_t>(count);
}

std::int32_t ListEnabledValueIds(ApiContext& api, std::int32_t* values, ItemId item) {
    PrinterContext& context = *api.context;
    const ValueNameRow* name = nullptr;
    // The first callback leaves the name row it found in name and the second reads it from there,
    // so the two have to run in turn for the same value. What is stored is the row's storedValue,
    // the number used in the settings, and not the valueId the option lists. A null buffer leaves
    // only the counting.
    return capabilities::WalkOptionValues(
        context, item, UiType::PickOne, false,
        [&](const ListValue& value) {
            name = capabilities::FindOptionValueName(item, value.valueId);
            return name == nullptr ? capabilities::ValueCheck::Fail : capabilities::ValueCheck::Go;
        },
        [&](const ListValue&, std::size_t index) {
            if (values != nullptr)
                StoreEntry(values, index, static_cast<std::int32_t>(name->storedValue));
        });
}

// Lists 16-bit codes and widens them, because the entries of a capability buffer have 32 bits. The
// list runs once for its size and once for its codes, and a failure or an empty list from the
// first run is returned as it is.
std::int32_t CollectShortCodes(ApiContext& api, std::uint32_t* codes, ItemId item, ShortCodeList list) {
    const std::int32_t count = list(api, nullptr, item);
    if (codes == nullptr || count <= 0)
        return count;
    std::vector<std::uint16_t> shortCodes(static_cast<std::size_t>(count));
    const std::int32_t again = list(api, shortCodes.data(), item);
    if (again < 0)
        return kNoCapabilityList;
    // The second run may answer a different number than the first, so the copy stops at the room
    // that was made, and the answer is what was really written.
    const std::size_t written = std::min(static_cast<std::size_t>(again), shortCodes.size());
    for (std::size_t index = 0; index < written; ++index)
        StoreEntry(codes, index, std::uint32_t{shortCodes[index]});
    return static_cast<std::int32_t>(written);
}

// The same two runs as CollectShortCodes, for names. One width serves both sides: it is the number
// of characters for a wide name and the number of bytes for the slot it is converted into.
std::int32_t CollectWideNames(ApiContext& api, char* names, std::uint32_t width, ItemId item,
                              WideNameList list) {
    const std::int32_t count = list(api, nullptr, width, item);
    if (names == nullptr || count <= 0 || width == 0)
        return count;
    // The count is widened before the multiplication so that the product is formed in size_t.
    // Three names of width 64 take 192 characters, and the name at index 2 starts at 128.
    std::vector<wchar_t> wide(static_cast<std::size_t>(count) * width);
    const std::int32_t again = list(api, wide.data(), width, item);
    if (again < 0)
        return kNoCapabilityList;
    const std::size_t written = std::min(static_cast<std::size_t>(again), static_cast<std::size_t>(count));
    for (std::size_t index = 0; index < written; ++index)
        WriteNameSlot(names, width, index, std::wstring_view(wide.data() + index * width, width));
    return static_cast<std::int32_t>(written);
}

// Gives ListPaperCodes the signature of a ShortCodeList, so that it can be handed to
// CollectShortCodes.
std::int32_t ListPaperCodeList(ApiContext& api, std::uint16_t* codes, ItemId item) {
    return ListPaperCodes(*api.context, codes, item);
}

// The counterpart for names, with the signature CollectWideNames expects.
std::int32_t ListPaperNameList(ApiContext& api, wchar_t* names, std::size_t charsPerName, ItemId item) {
    return ListPaperNames(*api.context, names, charsPerName, item);
}

std::int32_t ListItemValueNames(ApiContext& api, char* names, ItemId item, std::uint32_t width,
                                NameSource source) {
    const std::int32_t count = ListItemValues(api, nullptr, item);
    // No values is answered as kNoCapabilityList here, while ListItemValues itself answers 0.
    if (count <= 0)
        return kNoCapabilityList;
    // The count is answered only when the names can be given, as a caller sizes its buffer by it.
    const ShortCodeList codeList = ShortCodesOf(source);
    const WideNameList nameList = WideNamesOf(source);
    // These two runs only count. The codes must match the names in number, but not the item's
    // values, since a value is later looked up among the codes.
    const std::int32_t codeCount = CollectShortCodes(api, nullptr, item, codeList);
    const std::int32_t nameCount = CollectWideNames(api, nullptr, width, item, nameList);
    if (codeCount <= 0 || nameCount <= 0 || codeCount != nameCount)
        return kNoCapabilityList;
    if (names == nullptr)
        return count;
    std::vector<std::uint32_t> values(static_cast<std::size_t>(count));
    const std::int32_t taken = ListItemValues(api, values.data(), item);
    // Shrinks the list when the second run gives fewer values, so that no slot is written for a
    // value that was not delivered.
    values.resize(static_cast<std::size_t>(std::clamp(taken, 0, count)));
    std::vector<std::uint32_t> codes(static_cast<std::size_t>(codeCount));
    std::vector<char> codeNames(static_cast<std::size_t>(codeCount) * width);
    const std::int32_t codesTaken = CollectShortCodes(api, codes.data(), item, codeList);
    const std::int32_t namesTaken = CollectWideNames(api, codeNames.data(), width, item, nameList);
    // A list that changed between the runs is refused outright, because codes and names could no
    // longer be paired by index.
    if (codesTaken != codeCount || namesTaken != nameCount)
        return kNoCapabilityList;

    std::array<wchar_t, kResourceTextChars> unknown{};
    bool unknownLoaded = false;
    for (std::size_t index = 0; index < values.size(); ++index) {
        // Values and codes may be in different orders, so each value is searched for. With values
        // 7 and 15 and codes 1 and 7, the value 7 is found at index 1 and gets the second name,
        // while 15 is not found and gets the text for unknown values.
        const auto found = std::find(codes.begin(), codes.end(), values[index]);
        if (found != codes.end()) {
            const std::size_t at = static_cast<std::size_t>(found - codes.begin());
            std::memcpy(names + index * width, codeNames.data() + at * width, width);
            continue;
        }
        // The resource is loaded at the first value without a name and reused for later ones, so a
        // list with all its names never loads it.
        if (!unknownLoaded) {
            LoadResourceString(*api.context, kUnknownNameString, unknown, false);
            unknownLoaded = true;
        }
        WriteNameSlot(names, width, index, unknown.data());
    }
    return count;
}

std::int32_t ListValueNamesByMap(ApiContext& api, char* names, ItemId item, std::uint32_t width,
                                 std::uint32_t mode) {
    // The slots follow the order of ListEnabledValueIds, so these names line up with the values a
    // caller gets for the same item.
    const std::int32_t count = ListEnabledValueIds(api, nullptr, item);
    // An empty list of names counts as no capability, whereas a negative count is passed on
    // unchanged below.
    if (count == 0)
        return kNoCapabilityList;
    if (names == nullptr || count < 0)
        return count;
    const auto mapMode = static_cast<MapMode>(mode);
    if (mapMode != MapMode::ThroughNameTable && mapMode != MapMode::CodeIsString)
        return kNoCapabilityList;
    std::vector<std::int32_t> values(static_cast<std::size_t>(count));
    const std::int32_t taken = ListEnabledValueIds(api, values.data(), item);
    values.resize(static_cast<std::size_t>(std::clamp(taken, 0, count)));

    // At least one character, so that the string always has a buffer to be loaded into, even for a
    // width of 0.
    std::vector<wchar_t> text(std::max<std::size_t>(width, 1));
    for (std::size_t index = 0; index < values.size(); ++index) {
        // The value becomes a map code and the code a string id. If the code is 2747, mode 0 finds
        // string 1130 in the macro table, and mode 1 loads string 2747 itself.
        const std::uint32_t stringId =
            NameStringOf(FindMapCode(api, item, static_cast<std::uint32_t>(values[index])), mapMode);
        if (stringId == 0) {
            ClearNameSlot(names, width, index);
            continue;
        }
        LoadResourceString(*api.context, stringId, text, false);
        WriteNameSlot(names, width, index, text.data());
    }
    return count;
}

}  // namespace kelm
