#include "model/cache/loaded_databases.h"

#include <windows.h>

#include "platform/kept_list.h"

namespace kelm {
namespace {

// Keyed by the folded description path; process-wide, until the library leaves the process.
using LoadedList = KeptList<std::wstring, std::unique_ptr<const OptionDatabase>>;

LoadedList& List() {
    static LoadedList list;
    return list;
}

}  // namespace

std::wstring FoldCase(std::wstring_view text) {
    std::wstring folded(text);
    if (!folded.empty())
        CharUpperBuffW(folded.data(), static_cast<DWORD>(folded.size()));
    return folded;
}

const OptionDatabase* FindLoadedDatabase(std::wstring_view path) { return List().Find(FoldCase(path)); }

const OptionDatabase* AddLoadedDatabase(std::unique_ptr<const OptionDatabase> database,
                                        std::wstring_view path) {
    if (!database)
        return nullptr;
    // When another thread has kept one meanwhile, this one is released on return, outside the lock.
    return List().FindOrKeep(FoldCase(path), [&] { return std::move(database); });
}

void FreeLoadedDatabases() { List().ReleaseAll(); }

}  // namespace kelm
