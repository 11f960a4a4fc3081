// Index look-ups in the records of an option database. Records refer to each other by index, and
// kNone (or any index outside the list) means no record.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "kelm/option_database.h"

namespace kelm {

template <class Record>
const Record* RecordAt(const std::vector<Record>& records, std::integral auto index) {
    if (std::cmp_less(index, 0) || std::cmp_greater_equal(index, records.size()))
        return nullptr;
    return &records[static_cast<std::size_t>(index)];
}

// A list of a database's lists of one kind; empty for no list.
template <class Entry>
std::span<const Entry> ListAt(const std::vector<std::vector<Entry>>& lists, std::int32_t index) {
    const std::vector<Entry>* list = RecordAt(lists, index);
    return list ? std::span<const Entry>(*list) : std::span<const Entry>();
}

// The cells of a condition; empty for no condition.
inline std::span<const ConditionCell> ConditionAt(const OptionDatabase& database, std::int32_t index) {
    return ListAt(database.conditions, index);
}

}  // namespace kelm
