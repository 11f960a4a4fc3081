#include "settings/resources/kept_libraries.h"

#include <string>

#include "model/cache/loaded_databases.h"
#include "platform/handles.h"
#include "platform/kept_list.h"

namespace kelm {
namespace {

// Keyed by the folded path; process-wide, until the library leaves the process.
using KeptLibraries = KeptList<std::wstring, UniqueLibrary>;

KeptLibraries& List() {
    static KeptLibraries list;
    return list;
}

}  // namespace

HMODULE GetKeptLibrary(std::wstring_view path) {
    if (path.empty())
        return nullptr;
    // Loading under the list's lock keeps two threads from loading the same library twice; the
    // loader runs no code of a resource library.
    return List().FindOrKeep(FoldCase(path),
                             [&] { return UniqueLibrary(LoadLibraryW(std::wstring(path).c_str())); });
}

void FreeKeptLibraries() { List().ReleaseAll(); }

}  // namespace kelm
