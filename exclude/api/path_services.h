// File-name and path tests of the interface's records. The 8-bit texts are in the ANSI code
// page; lead bytes of double-byte characters take their trail byte with them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "api/api_context.h"

namespace kelm {

// The 8-bit tests read their text in `codePage`, the ANSI code page unless a caller knows better.
bool CheckFileNameChars(std::string_view name, bool allowBackslash, UINT codePage = CP_ACP);
bool IsValidFileName(std::string_view name, UINT codePage = CP_ACP);
bool IsValidPathChars(std::string_view path, UINT codePage = CP_ACP);
// The text after the last backslash, or the whole path.
std::string_view FileNamePart(std::string_view path, UINT codePage = CP_ACP);
// The text after the last "." of the file-name part; empty for a path without a backslash.
std::string_view ExtensionPart(std::string_view path, UINT codePage = CP_ACP);
// Valid path characters, a folder, a valid file name and the extension "kpo" (any case).
bool IsOverlayFileName(std::string_view path, UINT codePage = CP_ACP);
bool IsApiAbsolutePath(std::wstring_view path);  // "X:\" or "\\" at the start
bool ContainsChar(std::string_view text, char byte, UINT codePage = CP_ACP);

// Kind 2 an absolute path of a bitmap that opens; kind 3 an absolute path of an existing "kpo"
// file; any other kind false.
bool IsUsableImageFile(ApiContext& api, std::uint32_t kind, std::wstring_view path);
// The short or full path of a file that may not exist yet; a missing file (and its missing
// folder, one level) is created for the test and removed again. An existing file is never
// truncated.
bool GetShortPathOfNewFile(std::wstring_view path, std::wstring& shortPath);
bool GetFullPathOfNewFile(std::string_view path, std::string& fullPath);

// A TrueType family of exactly that face is installed (faces beginning with '@' passed over).
bool IsFontInstalled(std::string_view face);

}  // namespace kelm
