// Parts of file names and paths. No allocation except where a new path is built; views point
// into the given text.
#pragma once

#include <string>
#include <string_view>

namespace kelm {

// True when the name carries a drive: its second character is ':'.
bool IsAbsolutePath(std::wstring_view path);

// The text behind the last backslash; the whole path when it has none.
std::wstring_view GetFileNamePart(std::wstring_view path);

// The text behind the last dot of the file-name part. Without a dot: an empty view at the start
// of the file-name part; for an empty file-name part: an empty view at the start of the path.
std::wstring_view GetFileExtension(std::wstring_view path);

// True when the file-name part has a title of at least one character and an extension of one
// to three characters.
bool HasShortExtension(std::wstring_view path);

// The path with the text from the start of its extension (see GetFileExtension) replaced by
// `extension`: a\b.c.d with "ksq" gives a\b.c.ksq, a\b gives a\ksq. Empty for an empty path or a
// result that does not fit a path buffer.
std::wstring ReplaceFileExtension(std::wstring_view path, std::wstring_view extension);

// The quality-set file name that belongs to a settings file: its extension becomes "ksq".
std::wstring MakeQualityFileName(std::wstring_view path);

// The folder part of a path: the text before its last backslash; empty when it has none.
std::wstring_view GetFolderPart(std::wstring_view path);

// The text from its first character that is not a blank.
std::wstring_view SkipLeadingSpaces(std::wstring_view text);

}  // namespace kelm
