// Fuzzes the checking reader of the database block: any bytes give a database or a clean
// refusal, and a database that is read goes through a block as fuzz_checks.h checks.
//
// Each input is read twice: as it stands, and with the header's total size set to the input's
// size, so that mutations get past the first check and reach the records.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "fuzz_checks.h"
#include "model/cache/block_format.h"

namespace kelm::fuzz {
namespace {

void ReadAndCheck(std::span<const std::uint8_t> block) {
    const std::optional<OptionDatabase> database = ReadDatabaseBlock(block);
    if (database)
        CheckRoundTrip(*database);
}

}  // namespace
}  // namespace kelm::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelm;
    fuzz::ReadAndCheck({data, size});
    constexpr std::size_t kSizeField = offsetof(cache::HeaderRecord, totalSize);
    if (size >= kSizeField + sizeof(std::uint32_t) && size <= UINT32_MAX) {
        std::vector<std::uint8_t> block(data, data + size);
        const auto totalSize = static_cast<std::uint32_t>(size);
        std::memcpy(block.data() + kSizeField, &totalSize, sizeof totalSize);
        fuzz::ReadAndCheck(block);
    }
    return 0;
}
