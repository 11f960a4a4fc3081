// The description cache file: the database block of a description, stored beside it under the
// description's name with the extension "BCS", and shared by the three libraries and every
// process. It is current when it was written no earlier than the description.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kelm/option_database.h"

namespace kelm {

// The cache path of a description: the extension of its file name replaced by "BCS", or ".BCS"
// appended to a file name without one (a dot in a folder name is no extension). Empty when the
// path has no file name or the cache path would not fit a path buffer.
std::wstring MakeCachePath(std::wstring_view descriptionPath);

// The database of the description's cache when the cache is current, its size is above the
// header's and equals the size its header gives, and every part of it checks out. Nothing
// otherwise: a cache that fails a check counts as stale.
std::optional<OptionDatabase> ReadDescriptionCache(std::wstring_view descriptionPath);

// Replaces the cache with the block: written under a temporary name in the same folder, then
// moved into place, so a reader sees the old cache or the whole new one. Failures are ignored.
void WriteDescriptionCache(std::wstring_view descriptionPath, std::span<const std::uint8_t> block);

// Deletes the description's cache; nothing when there is none.
void DeleteDescriptionCache(std::wstring_view descriptionPath);

// The version that the description declares, as a compile takes it from its first
// "FileVersion" statement; empty when it declares none or cannot be read.
std::wstring ReadDescriptionVersion(std::wstring_view descriptionPath);

}  // namespace kelm
