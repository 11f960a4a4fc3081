// The owner and the access list that the machine work folder and its files get.
//
// Owner: the built-in administrators group. Access list: one entry that allows Everyone all file
// access (0x1F01FF), inherited by files and folders (object and container inherit). Every user
// writes in that folder, so links and junctions in it (and a link in its place) are never
// followed, and a file that has further names (hard links) elsewhere is left alone.
#pragma once

#include <string_view>

namespace kelm {

// What a security pass covers besides the folder itself.
namespace SecurityScope {
enum : unsigned {
    FilesInFolder = 0,     // the folder and the files directly in it
    FolderOnly = 0x1,      // the folder alone
    Subfolders = 0x2,      // also the subfolders themselves
    SubfolderItems = 0x4,  // also the entries of the subfolders, recursively
};
}

// Sets the administrators group as owner. False when the descriptor cannot be built or the
// folder is a link; failures of single entries are not reported, nor a folder that is missing.
bool SetAdministratorsOwner(std::wstring_view folder, unsigned scope);

// Sets the Everyone access list. Results as for SetAdministratorsOwner.
bool SetEveryoneFullAccess(std::wstring_view folder, unsigned scope);

}  // namespace kelm
