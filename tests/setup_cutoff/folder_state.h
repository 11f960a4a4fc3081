// The files of a folder tree as bytes, to be put back and compared with what a cut-off set-up
// left.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kelm::test {

// Each file's path below the folder, in lower case, and its bytes.
using FolderState = std::map<std::wstring, std::vector<std::uint8_t>>;

FolderState ReadFolderState(const std::wstring& folder);

// Empties the folder and writes the files of the state back. False when a file cannot be written.
bool RestoreFolderState(const std::wstring& folder, const FolderState& state);

// What is wrong with a file after a cut, between its state before the set-up and after a whole
// one (either may lack it): empty when it equals one of them, when it is an ini file that is
// whole (its keys written one by one, each write leaves a whole file, whose lists may be cleared
// or half rebuilt), or when it is a settings file's temporary copy that a cut kept from being
// moved into place. Names the fault otherwise: a file that neither state has (left behind), one
// that is missing although both have it, or one cut short.
std::wstring CutFileFault(const std::wstring& name, const std::vector<std::uint8_t>* after,
                          const std::vector<std::uint8_t>* before, const std::vector<std::uint8_t>* whole);

}  // namespace kelm::test
