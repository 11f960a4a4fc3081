/*
 * Runs the description compiler, the cache block reader and the condition evaluator on the host.
 * Files reach the first two through a read-only mapping that lasts no longer than the call, and a
 * file that cannot be mapped gives nothing. Conditions run on a context whose tables are prepared
 * once and then altered item by item.
 */
#include "native_measures.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "kelm/library_traits.h"
#include "model/cache/database_block.h"
#include "model/description/code_page.h"
#include "model/items/item_access.h"
#include "model/rules/condition_evaluator.h"

namespace kelm {

// The bench is a library of its own: no page extensions, no derived items.
const LibraryTraits& GetLibraryTraits() {
    static const LibraryTraits traits{};
    return traits;
}

namespace bench {

MappedFile::MappedFile(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY);
    if (file < 0)
        return;
    struct stat status {};
    // An empty file counts as unreadable, since mmap refuses a length of zero; the view stays null
    // and the object tests false.
    if (fstat(file, &status) == 0 && status.st_size > 0) {
        void* view = mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, file, 0);
        if (view != MAP_FAILED) {
            view_ = static_cast<const std::uint8_t*>(view);
            size_ = static_cast<std::size_t>(status.st_size);
        }
    }
    // The mapping outlives the descriptor, so it can be closed on both paths.
    close(file);
}

MappedFile::~MappedFile() {
    if (view_)
        munmap(const_cast<std::uint8_t*>(view_), size_);
}

bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose flushes what stdio still buffers, so a full disk may show only here; it stands first
    // so that the file is closed after a short write too.
    return std::fclose(file) == 0 && written;
}

std::optional<CompileResult> CompileDescriptionFile(const std::string& path) {
    const MappedFile file(path);
    if (!file)
        return std::nullopt;
    return CompileDescription(file.Bytes(), SingleByteCodePage());
}

std::optional<OptionDatabase> LoadCacheFile(const std::string& path) {
    std::vector<std::uint8_t> block;
    {
        // The mapping ends with this scope, so the reader below works on the copy alone.
        const MappedFile file(path);
        if (!file)
            return std::nullopt;
        block.assign(file.Bytes().begin(), file.Bytes().end());
    }
    return ReadDatabaseBlock(block);
}

EvaluationContext::EvaluationContext(const OptionDatabase& database) {
    PrepareContextTables(context_, 0, 0);
    // Only the address is kept, so the database must outlive this context.
    context_.options = &database;
}

void EvaluationContext::SetValueId(ItemId item, std::uint16_t valueId) {
    SetItemValueId(context_, item, valueId);
}

bool EvaluationContext::HoldsValueId(ItemId item, std::uint16_t valueId) const {
    return GetItemValueId(context_, item) == valueId;
}

std::size_t EvaluationContext::EvaluateConditions(std::size_t count) {
    std::size_t holding = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (EvaluateConditionAt(static_cast<std::int32_t>(i), context_) != 0)
            ++holding;
    }
    return holding;
}

}  // namespace bench
}  // namespace kelm
