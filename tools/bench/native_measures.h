// What the benchmarks run of the driver, on the host: compiling a description file, loading a
// cache file, and evaluating the conditions of a database on a context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kelm/option_database.h"
#include "kelm/printer_context.h"
#include "model/description/description_compiler.h"

namespace kelm::bench {

// A whole file mapped read-only, as the driver maps its description and its cache.
class MappedFile {
public:
    explicit MappedFile(const std::string& path);
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    explicit operator bool() const { return view_ != nullptr; }
    std::span<const std::uint8_t> Bytes() const { return {view_, size_}; }

private:
    const std::uint8_t* view_ = nullptr;
    std::size_t size_ = 0;
};

bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes);

// The description file compiled in the single-byte code page; nothing when it cannot be read.
std::optional<CompileResult> CompileDescriptionFile(const std::string& path);

// The database of a cache file, read as the driver reads it: the file mapped, its bytes copied
// out of the mapping and checked by the block reader. Nothing when the file is no good cache.
std::optional<OptionDatabase> LoadCacheFile(const std::string& path);

// A context of the model's tables on a database, with the given values set.
class EvaluationContext {
public:
    explicit EvaluationContext(const OptionDatabase& database);
    EvaluationContext(const EvaluationContext&) = delete;
    EvaluationContext& operator=(const EvaluationContext&) = delete;

    void SetValueId(ItemId item, std::uint16_t valueId);
    // Whether the item reads back that value id.
    bool HoldsValueId(ItemId item, std::uint16_t valueId) const;
    // Evaluates the database's first `count` conditions; gives how many hold.
    std::size_t EvaluateConditions(std::size_t count);

private:
    PrinterContext context_;
};

}  // namespace kelm::bench
