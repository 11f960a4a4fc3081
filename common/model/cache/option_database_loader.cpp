/*
 * Finds a printer's option database in three places, cheapest first: the list kept in this
 * process, the cache file beside the description, then a compile of the description itself. A
 * database from the cache or a compile goes into the process list, which owns it, so callers get a
 * plain pointer they must not delete. Failures, running out of memory included, come back as null
 * or an empty optional.
 */
#include "model/cache/option_database_loader.h"

#include <windows.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "model/cache/database_block.h"
#include "model/cache/description_cache.h"
#include "model/cache/loaded_databases.h"
#include "model/description/description_compiler.h"
#include "model/description/description_file.h"
#include "platform/driver_mutex.h"
#include "platform/handles.h"

namespace kelm {
namespace {

std::wstring_view ExpectedVersion(const PrinterContext& context) {
    // A null version becomes an empty text, which matches a description that declares no version.
    const wchar_t* version = context.model.descriptionVersion;
    return version ? std::wstring_view(version) : std::wstring_view();
}

bool SameVersion(std::wstring_view one, std::wstring_view other) { return FoldCase(one) == FoldCase(other); }

std::wstring WideOf(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

// An empty file cannot be mapped, but it is a description all the same: one without options.
bool IsEmptyFile(const std::wstring& path) {
    const UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    return file && GetFileSizeEx(file.get(), &size) && size.QuadPart == 0;
}

std::optional<OptionDatabase> CompileFile(const std::wstring& path) {
    const MappedFile file(path.c_str());
    // The mapping also fails for a missing or locked file, so a second open tells those from an
    // empty file, which goes on to compile as zero bytes.
    if (!file && !IsEmptyFile(path))
        return std::nullopt;
    std::optional<CompileResult> result =
        CompileDescription(file ? file.Bytes() : std::span<const std::uint8_t>(), AnsiCodePage());
    if (!result)
        return std::nullopt;
    return std::move(result->database);
}

const OptionDatabase* Keep(OptionDatabase database, std::wstring_view path) {
    // The pointer may be to another thread's database for the same path, so use the result and not
    // the one passed in.
    return AddLoadedDatabase(std::make_unique<const OptionDatabase>(std::move(database)), path);
}

}  // namespace

std::optional<OptionDatabase> CompileAndStoreDescription(const PrinterContext* context,
                                                         std::wstring_view path, bool writeAllowed) {
    try {
        std::optional<OptionDatabase> database = CompileFile(std::wstring(path));
        if (!database)
            return std::nullopt;
        // Without a context there is no expected version, and writeAllowed alone decides.
        if (writeAllowed &&
            (!context || SameVersion(ExpectedVersion(*context), WideOf(database->fileVersion)))) {
            const std::vector<std::uint8_t> block = WriteDatabaseBlock(*database);
            // An empty block means the database does not fit the cache format; nothing is stored,
            // but the caller still gets the database.
            if (!block.empty())
                WriteDescriptionCache(path, block);
        }
        return database;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

const OptionDatabase* LoadDescriptionDatabase(const PrinterContext& context, std::wstring_view path) {
    try {
        if (const OptionDatabase* kept = FindLoadedDatabase(path))
            return kept;
        bool writeAllowed = true;
        if (std::optional<OptionDatabase> cached = ReadDescriptionCache(path)) {
            const std::wstring version = ReadDescriptionVersion(path);
            // The context, the description and the cache must all agree. With "1.2" expected and
            // "1.3" declared, the cache is deleted and the compiled database is used but not
            // stored. With "1.3" expected and declared but "1.2" in the cache, the new compile
            // replaces it.
            writeAllowed = SameVersion(ExpectedVersion(context), version);
            if (writeAllowed && SameVersion(WideOf(cached->fileVersion), version)) {
                return Keep(std::move(*cached), path);
            }
            DeleteDescriptionCache(path);
        }
        std::optional<OptionDatabase> compiled = CompileAndStoreDescription(&context, path, writeAllowed);
        return compiled ? Keep(std::move(*compiled), path) : nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

const OptionDatabase* LoadOptionDatabase(const PrinterContext& context) {
    // Declared outside the try block, so it lasts until the function returns, through the path
    // query and the whole load.
    const DriverMutexHold hold(&context);
    try {
        const std::optional<std::wstring> path = GetDescriptionFilePath(context.printer);
        if (!path || path->empty())
            return nullptr;
        return LoadDescriptionDatabase(context, *path);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace kelm
