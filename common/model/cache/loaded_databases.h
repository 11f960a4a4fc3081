// The option databases that this library has loaded in this process, one for each description.
//
// A database is kept from its first load until the library leaves the process, and shared by
// every context whose printer has the same description. Descriptions are told apart by their
// whole path, compared as Windows compares file names: without regard to case, every character
// folded to its upper case on its own. The list has a lock of its own, since contexts that are
// opened without the driver mutex load databases too.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kelm/option_database.h"

namespace kelm {

// The form in which paths and versions are compared: each character upper-cased.
std::wstring FoldCase(std::wstring_view text);

// The database kept for the description at `path`, or null.
const OptionDatabase* FindLoadedDatabase(std::wstring_view path);

// Keeps the database for the description at `path` and gives it back. When another thread has
// kept one for that description meanwhile, that one is given and this one released.
const OptionDatabase* AddLoadedDatabase(std::unique_ptr<const OptionDatabase> database,
                                        std::wstring_view path);

// Releases every kept database; when the library leaves the process, with no context left.
void FreeLoadedDatabases();

}  // namespace kelm
