// Settings files read and rewritten whole. A rewrite never leaves less than the old content or
// the new: the new text goes to a temporary file in the same folder, is read back through the
// handle that wrote it and compared, gets the old file's access list and only then takes the old
// file's place.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "settings/settings_files/settings_file_text.h"

namespace kelm {

// A whole file read into memory.
struct FileImage {
    enum class State { Read, NotFound, Failed };
    State state = State::Failed;
    std::string text;  // the bytes of a file read; empty otherwise
    DWORD error = 0;   // the system error code of a failed read
};

// The file operations of a rewrite. The system's own are the default; tests put in their own.
class SettingsFileOperations {
public:
    virtual ~SettingsFileOperations() = default;
    // The whole file, opened for reading with write sharing denied.
    virtual FileImage ReadWhole(const std::wstring& path);
    // A new, empty file of a unique name in `folder`; empty on failure.
    virtual std::wstring CreateTemporary(const std::wstring& folder);
    // Writes `text` as the whole content of the existing file and flushes it to disk.
    virtual bool WriteWhole(const std::wstring& path, std::string_view text);
    // WriteWhole, then the file read back from its start through the same handle: true only when
    // it holds exactly `text`.
    virtual bool WriteWholeChecked(const std::wstring& path, std::string_view text);
    // Gives `target` the access list (DACL) of `source`; true on a file system without them.
    virtual bool CopyAccessList(const std::wstring& source, const std::wstring& target);
    // Puts `from` in the place of `to`, replacing it.
    virtual bool Replace(const std::wstring& from, const std::wstring& to);
    virtual void Delete(const std::wstring& path);
    // The system error code of the last failed operation.
    virtual DWORD LastError();
};

// The file at an absolute path (one with a drive letter), read under its ini lock
// (IniAccessHold). A path without one fails.
FileImage ReadFileImage(std::wstring_view path);

// What the system's key read of `key` in `section` (sanitised) of an ANSI ini file answers, taken
// from the file's text as read: a file read once, whose read is known to have succeeded, so that a
// failed read cannot pass for a missing key. Comment lines (';') are left out as the system
// leaves them.
std::wstring ReadIniStringFromImage(std::string_view image, std::wstring_view section, const wchar_t* key,
                                    const wchar_t* defaultValue, std::size_t capacity);

// The outcome of a rewrite: done, or the system error code of the step that failed.
struct RewriteResult {
    bool done = false;
    DWORD error = 0;
};

// Rewrites the file at `path` with `section` (a section text whose header line names `name`,
// both 8-bit text) standing first, in place of the old section of that name. A missing file
// counts as empty; any other read failure writes nothing.
RewriteResult RewriteIniWithSection(std::wstring_view path, std::string_view name, std::string_view section,
                                    SettingsFileOperations& operations);
RewriteResult RewriteIniWithSection(std::wstring_view path, std::string_view name, std::string_view section);

// Rewrites the file at `path` with the text that `edit` makes of its old text (empty for a
// missing file), written once.
RewriteResult RewriteIniText(std::wstring_view path, const std::function<std::string(std::string_view)>& edit,
                             SettingsFileOperations& operations);

// Rewrites the file at `path` with `keys` set in section `name` (SetIniKeys): the text that
// writing the keys one by one through the system's profile calls gives, written once.
RewriteResult RewriteIniWithKeys(std::wstring_view path, std::string_view name,
                                 std::span<const IniKeyValue> keys, SettingsFileOperations& operations);
RewriteResult RewriteIniWithKeys(std::wstring_view path, std::string_view name,
                                 std::span<const IniKeyValue> keys);

}  // namespace kelm
