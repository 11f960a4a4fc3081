#include "settings/resources/kept_libraries.h"

#include <string>
#include <vector>

#include "model/cache/loaded_databases.h"
#include "platform/handles.h"
#include "platform/process_lock.h"

namespace kelm {
namespace {

struct KeptLibrary {
    std::wstring key;  // the folded path
    UniqueLibrary module;
};

// Process-wide, until the library leaves the process.
struct KeptList {
    ProcessLock lock;
    std::vector<KeptLibrary> entries;
};

KeptList& List() {
    static KeptList list;
    return list;
}

class ListLock {
public:
    ListLock() : list_(List()) { list_.lock.Enter(); }
    ~ListLock() { list_.lock.Leave(); }
    ListLock(const ListLock&) = delete;
    ListLock& operator=(const ListLock&) = delete;
    std::vector<KeptLibrary>& Entries() { return list_.entries; }

private:
    KeptList& list_;
};

}  // namespace

HMODULE GetKeptLibrary(std::wstring_view path) {
    if (path.empty())
        return nullptr;
    std::wstring key = FoldCase(path);
    ListLock list;
    for (const KeptLibrary& entry : list.Entries()) {
        if (entry.key == key)
            return entry.module.get();
    }
    // Loading under the lock keeps two threads from loading the same library twice; the loader
    // runs no code of a resource library.
    UniqueLibrary module(LoadLibraryW(std::wstring(path).c_str()));
    if (!module)
        return nullptr;
    HMODULE loaded = module.get();
    list.Entries().push_back({std::move(key), std::move(module)});
    return loaded;
}

void FreeKeptLibraries() {
    std::vector<KeptLibrary> released;
    ListLock list;
    released.swap(list.Entries());
}

}  // namespace kelm
