// Writes the seed blocks of the cache fuzzer: the database block of each description given,
// as the cache file stores it.
//
//   make_cache_seeds <output folder> <description>...
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "model/cache/database_block.h"
#include "model/description/code_page.h"
#include "model/description/description_compiler.h"

namespace {

// A path that cannot be opened gives nothing, while an empty file gives an empty vector, so the
// caller can tell the two apart.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    // The program's own name counts in argc, so fewer than 3 means that no description was given.
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_cache_seeds <output folder> <description>...\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path description = argv[i];
        const std::optional<std::vector<std::uint8_t>> bytes = ReadFile(description);
        // A failed read or compile is carried on as an empty block, so the one test further down
        // handles every failure.
        const std::optional<kelm::CompileResult> compiled =
            bytes ? kelm::CompileDescription(*bytes, kelm::SingleByteCodePage()) : std::nullopt;
        const std::vector<std::uint8_t> block =
            compiled ? kelm::WriteDatabaseBlock(compiled->database) : std::vector<std::uint8_t>();
        // Only the file name is kept: in/one.txt becomes one.BCS in the output folder.
        // Descriptions that differ only by folder or extension therefore share a seed, and the
        // last one written stays.
        std::filesystem::path seed = folder / description.filename();
        seed.replace_extension(".BCS");
        // The empty block is tested first, so no file is created for it. The first failure ends
        // the run; seeds already written stay.
        if (block.empty() || !WriteFile(seed, block)) {
            std::fprintf(stderr, "make_cache_seeds: no block from %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
