#include "model/description/option_records.h"

namespace kelm::description {
namespace {

std::uint64_t ValueKey(std::int32_t handle, std::uint16_t valueId) {
    return static_cast<std::uint64_t>(handle) << 16 | valueId;
}

template <class Map, class Key>
std::int32_t FindOr(const Map& map, Key key) {
    const auto found = map.find(key);
    return found == map.end() ? kNone : found->second;
}

}  // namespace

std::int32_t FirstOptionOfSymbol(const CompileState& state, SymbolId symbol) {
    return FindOr(state.firstOfSymbol, symbol);
}

std::int32_t OpenBaseOption(const CompileState& state) {
    return state.optionOpen ? FirstOptionOfSymbol(state, state.openSymbol) : kNone;
}

std::int32_t OpenVariantOption(const CompileState& state) {
    if (!state.optionOpen)
        return kNone;
    return FindOr(state.firstOfVariant,
                  static_cast<std::uint32_t>(state.openSymbol) << 16 | state.openVariant);
}

// Short lists are searched as they stand; a list that grows beyond this many values gets its
// values indexed, so that long lists are not searched value by value.
inline constexpr std::size_t kIndexedListSize = 16;

const std::vector<ListValue>* ListOfHandle(const CompileState& state, std::int32_t handle) {
    return handle == kNone ? nullptr : std::get_if<std::vector<ListValue>>(&state.valuePool[handle]);
}

std::int32_t ListValuePosition(const CompileState& state, std::int32_t handle, std::uint16_t valueId) {
    const std::vector<ListValue>* list = ListOfHandle(state, handle);
    if (!list)
        return kNone;
    if (list->size() <= kIndexedListSize) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            if ((*list)[i].valueId == valueId)
                return static_cast<std::int32_t>(i);
        }
        return kNone;
    }
    const auto found = state.valuePositions.find(ValueKey(handle, valueId));
    return found == state.valuePositions.end() ? kNone : static_cast<std::int32_t>(found->second);
}

void AppendListValue(CompileState& state, std::int32_t option, ListValue value) {
    std::vector<ListValue>* list = EnsureValueRecord<std::vector<ListValue>>(state, option);
    if (!list)
        return;
    const std::int32_t handle = state.database.options[option].values;
    if (ListValuePosition(state, handle, value.valueId) != kNone)
        return;
    list->push_back(std::move(value));
    if (list->size() == kIndexedListSize + 1) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            state.valuePositions.emplace(ValueKey(handle, (*list)[i].valueId), static_cast<std::uint32_t>(i));
        }
    } else if (list->size() > kIndexedListSize + 1) {
        state.valuePositions.emplace(ValueKey(handle, list->back().valueId),
                                     static_cast<std::uint32_t>(list->size() - 1));
    }
}

ListValue* FindListValue(CompileState& state, std::int32_t handle, std::uint16_t valueId) {
    const std::int32_t position = ListValuePosition(state, handle, valueId);
    if (position == kNone)
        return nullptr;
    auto* list = std::get_if<std::vector<ListValue>>(&state.valuePool[handle]);
    return list ? &(*list)[position] : nullptr;
}

std::optional<std::uint16_t> FindValueReported(CompileState& state, std::string_view keyword) {
    const std::optional<std::uint16_t> value = state.names.FindValue(keyword);
    if (!value)
        ReportUnresolved(state, keyword, NameKind::ValueKeyword);
    return value;
}

}  // namespace kelm::description
