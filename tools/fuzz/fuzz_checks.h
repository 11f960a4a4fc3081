// What every fuzzer checks of a database: the block written from it reads back, and what is read
// back is the same database again when it goes through a block once more. So the writer and the
// checking reader agree on every record that a compile or a read can produce.
//
// The writer keeps records that nothing links (a rule block no option uses, a command text no
// template names); the reader leaves them out, so only the database read back is compared. A
// database that keeps nothing writes the header alone, which no cache may be (a cache holds more
// than its header): that block is not read.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "kelm/option_database.h"
#include "model/cache/block_format.h"
#include "model/cache/database_block.h"

namespace kelm::fuzz {

// A finding: libFuzzer reports the input that led here.
[[noreturn]] inline void Finding() { std::abort(); }

// The database that the block of `database` gives back; nothing for a block of the header alone.
inline std::optional<OptionDatabase> ThroughBlock(const OptionDatabase& database) {
    const std::vector<std::uint8_t> block = WriteDatabaseBlock(database);
    // A database of a fuzzer's input always fits a block.
    if (block.empty())
        Finding();
    if (block.size() == cache::kHeaderSize)
        return std::nullopt;
    std::optional<OptionDatabase> read = ReadDatabaseBlock(block);
    if (!read)
        Finding();
    return read;
}

// Checks the trip through a block and gives the database read back.
inline std::optional<OptionDatabase> CheckRoundTrip(const OptionDatabase& database) {
    std::optional<OptionDatabase> read = ThroughBlock(database);
    if (!read)
        return read;
    const std::optional<OptionDatabase> again = ThroughBlock(*read);
    if (again && *again != *read)
        Finding();
    return read;
}

}  // namespace kelm::fuzz
