#include "model/cache/loaded_databases.h"

#include <windows.h>

#include <vector>

#include "platform/process_lock.h"

namespace kelm {
namespace {

struct LoadedDatabase {
    std::wstring key;  // the folded description path
    std::unique_ptr<const OptionDatabase> database;
};

// Process-wide, until the library leaves the process.
struct LoadedList {
    ProcessLock lock;
    std::vector<LoadedDatabase> entries;
};

LoadedList& List() {
    static LoadedList list;
    return list;
}

class ListLock {
public:
    ListLock() : list_(List()) { list_.lock.Enter(); }
    ~ListLock() { list_.lock.Leave(); }
    ListLock(const ListLock&) = delete;
    ListLock& operator=(const ListLock&) = delete;
    std::vector<LoadedDatabase>& Entries() { return list_.entries; }

private:
    LoadedList& list_;
};

const OptionDatabase* FindKey(const std::vector<LoadedDatabase>& entries, const std::wstring& key) {
    for (const LoadedDatabase& entry : entries) {
        if (entry.key == key)
            return entry.database.get();
    }
    return nullptr;
}

}  // namespace

std::wstring FoldCase(std::wstring_view text) {
    std::wstring folded(text);
    if (!folded.empty())
        CharUpperBuffW(folded.data(), static_cast<DWORD>(folded.size()));
    return folded;
}

const OptionDatabase* FindLoadedDatabase(std::wstring_view path) {
    const std::wstring key = FoldCase(path);
    ListLock list;
    return FindKey(list.Entries(), key);
}

const OptionDatabase* AddLoadedDatabase(std::unique_ptr<const OptionDatabase> database,
                                        std::wstring_view path) {
    if (!database)
        return nullptr;
    std::wstring key = FoldCase(path);
    ListLock list;
    if (const OptionDatabase* kept = FindKey(list.Entries(), key))
        return kept;
    list.Entries().push_back({std::move(key), std::move(database)});
    return list.Entries().back().database.get();
}

void FreeLoadedDatabases() {
    std::vector<LoadedDatabase> released;
    ListLock list;
    released.swap(list.Entries());
}

}  // namespace kelm
