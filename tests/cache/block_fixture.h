// Databases to pack, the bytes of their blocks, and what a block keeps of a database.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include <doctest/doctest.h>

#include "kelm/option_database.h"
#include "model/cache/block_format.h"
#include "model/description/description_compiler.h"

namespace kelm::test {

inline std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline OptionDatabase CompileDatabase(std::string_view text) {
    std::optional<CompileResult> result = CompileDescription(BytesOf(text), SingleByteCodePage());
    REQUIRE(result.has_value());
    return std::move(result->database);
}

// A description that uses every kind of record the block holds, with a few things that no
// header link reaches (Judge 3, Item 2, CommandString 3).
extern const std::string_view kFullDescription;

// What the block of a database gives back (see ReadDatabaseBlock): the database with its texts
// cut at their first NUL, empty lists and value data of another kind dropped, only the
// conditions, lists and command strings that something reaches, and the template lists in the
// reader's order.
OptionDatabase Reachable(const OptionDatabase& database);

template <class Record>
Record RecordAt(std::span<const std::uint8_t> block, std::uint32_t offset) {
    REQUIRE(offset + sizeof(Record) <= block.size());
    Record record{};
    std::memcpy(&record, block.data() + offset, sizeof record);
    return record;
}

template <class Record>
void PutRecord(std::vector<std::uint8_t>& block, std::uint32_t offset, const Record& record) {
    REQUIRE(offset + sizeof(Record) <= block.size());
    std::memcpy(block.data() + offset, &record, sizeof record);
}

inline cache::HeaderRecord HeaderOf(std::span<const std::uint8_t> block) {
    return RecordAt<cache::HeaderRecord>(block, 0);
}

inline std::uint32_t U32At(std::span<const std::uint8_t> block, std::uint32_t offset) {
    return RecordAt<std::uint32_t>(block, offset);
}

// The offset behind an encoded link.
inline std::uint32_t Decoded(cache::Link link) { return link >> cache::kEncodedLinkShift; }

// The option records of a block in list order, with their offsets.
struct OptionAt {
    std::uint32_t offset;
    cache::OptionRecord record;
};
std::vector<OptionAt> OptionsOf(std::span<const std::uint8_t> block);

}  // namespace kelm::test
