/*
 * Reads a settings file whole and replaces it whole, so that an edit works on one text in memory.
 * The rewrite functions for a section and for keys differ only in the edit they hand to
 * RewriteIniText, which runs the sequence of read, edit, temporary file, checked write, access
 * list and replace under the file's lock. Each system step goes through a SettingsFileOperations
 * object, and a failed step ends the sequence with its error code. The read side takes a file
 * image under the same lock and can answer key reads from that text alone.
 */
#include "settings/settings_files/settings_file_io.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "platform/driver_mutex.h"
#include "platform/files.h"
#include "platform/handles.h"
#include "platform/ini_section.h"
#include "platform/path_names.h"
#include "platform/text.h"
#include "settings/settings_files/settings_file_conditions.h"
#include "settings/settings_files/settings_file_text.h"

namespace kelm {

namespace {

constexpr wchar_t kTemporaryPrefix[] = L"kst";
// Sizes up to this bound fit the DWORD counts of ReadFile and WriteFile without loss in the casts;
// a file of 0x80000000 bytes is refused with ERROR_FILE_TOO_LARGE.
constexpr DWORD kLargestFile = 0x7FFFFFFF;
constexpr std::size_t kDescriptorGuess = 1024;
constexpr char kCommentStart = ';';
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kBlanks = " \t";

// A file system without access lists (FAT) has none to keep.
bool HasNoAccessLists(DWORD error) { return error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION; }

// A missing folder counts like a missing file. Other errors, such as a sharing violation, must
// stay failures, or a rewrite would take an existing file for an empty one.
bool IsMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// TRUNCATE_EXISTING fails when the file does not exist and needs GENERIC_WRITE in `access`. The
// share mode of 0 keeps others from opening the file until the handle is closed.
UniqueFileHandle OpenToWrite(const std::wstring& path, DWORD access) {
    return UniqueFileHandle(
        CreateFileW(path.c_str(), access, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool WriteAndFlush(HANDLE file, std::string_view text) {
    DWORD written = 0;
    if (!text.empty() && (!WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
                          written != text.size()))
        return false;
    return FlushFileBuffers(file) != FALSE;
}

// Call it directly after the failed operation, before another call changes the last error. In a
// return statement it runs before the scope's clean-up, so deleting the temporary file cannot
// overwrite the code. A code of 0 becomes ERROR_WRITE_FAULT, so a failure never carries 0.
RewriteResult Failed(SettingsFileOperations& operations) {
    DWORD error = operations.LastError();
    return {false, error != 0 ? error : ERROR_WRITE_FAULT};
}

}  // namespace

FileImage SettingsFileOperations::ReadWhole(const std::wstring& path) {
    FileImage image;
    UniqueFileHandle file(
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) {
        image.error = GetLastError();
        image.state = IsMissing(image.error) ? FileImage::State::NotFound : FileImage::State::Failed;
        return image;
    }
    LARGE_INTEGER size{};
    // The state is still Failed from its initialiser, so the early returns from here on need to
    // set only the error.
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > kLargestFile) {
        image.error = size.QuadPart > kLargestFile ? ERROR_FILE_TOO_LARGE : GetLastError();
        return image;
    }
    image.text.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    // An empty file skips the read and still ends as Read, which keeps it distinct from a missing
    // one: its access list is carried over in a rewrite.
    if (!image.text.empty() &&
        (!ReadFile(file.get(), image.text.data(), static_cast<DWORD>(image.text.size()), &read, nullptr) ||
         read != image.text.size())) {
        image.error = read != image.text.size() && GetLastError() == 0 ? ERROR_READ_FAULT : GetLastError();
        image.text.clear();
        return image;
    }
    image.state = FileImage::State::Read;
    return image;
}

std::wstring SettingsFileOperations::CreateTemporary(const std::wstring& folder) {
    return CreateTemporaryFile(folder, kTemporaryPrefix);
}

bool SettingsFileOperations::WriteWhole(const std::wstring& path, std::string_view text) {
    UniqueFileHandle file = OpenToWrite(path, GENERIC_WRITE);
    return file && WriteAndFlush(file.get(), text);
}

bool SettingsFileOperations::WriteWholeChecked(const std::wstring& path, std::string_view text) {
    UniqueFileHandle file = OpenToWrite(path, GENERIC_READ | GENERIC_WRITE);
    if (!file || !WriteAndFlush(file.get(), text))
        return false;
    LARGE_INTEGER start{};
    // The write left the file pointer at the end; without this step the read would return 0 bytes.
    if (!SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN))
        return false;
    // One byte more than was written: a read that fills it finds the file longer than the text.
    std::string back(text.size() + 1, '\0');
    DWORD read = 0;
    if (!ReadFile(file.get(), back.data(), static_cast<DWORD>(back.size()), &read, nullptr))
        return false;
    if (read != text.size() || std::string_view(back).substr(0, read) != text) {
        // The read itself succeeded here, so the system has set no code for the mismatch.
        SetLastError(ERROR_WRITE_FAULT);
        return false;
    }
    return true;
}

bool SettingsFileOperations::CopyAccessList(const std::wstring& source, const std::wstring& target) {
    // One call mostly suffices: the descriptor of a file is rarely larger than the first guess.
    std::vector<std::byte> descriptor(kDescriptorGuess);
    DWORD needed = 0;
    while (!GetFileSecurityW(source.c_str(), DACL_SECURITY_INFORMATION, descriptor.data(),
                             static_cast<DWORD>(descriptor.size()), &needed)) {
        const DWORD error = GetLastError();
        if (HasNoAccessLists(error))
            return true;
        // Another round makes sense only with a larger buffer. With 1500 bytes needed, the first
        // call fails at 1024 and the second gets 1500; an answer that asks for no more than the
        // buffer holds would otherwise repeat forever.
        if (error != ERROR_INSUFFICIENT_BUFFER || needed <= descriptor.size())
            return false;
        descriptor.resize(needed);
    }
    return SetFileSecurityW(target.c_str(), DACL_SECURITY_INFORMATION, descriptor.data()) != FALSE ||
           HasNoAccessLists(GetLastError());
}

bool SettingsFileOperations::Replace(const std::wstring& from, const std::wstring& to) {
    // The write-through flag makes the call return only once the move has reached the disk.
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

void SettingsFileOperations::Delete(const std::wstring& path) { DeleteFileW(path.c_str()); }

DWORD SettingsFileOperations::LastError() { return GetLastError(); }

FileImage ReadFileImage(std::wstring_view path) {
    if (!IsAbsolutePath(path)) {
        FileImage refused;
        // The state stays Failed rather than NotFound, so a refused path does not look like a
        // missing file.
        refused.error = ERROR_INVALID_NAME;
        return refused;
    }
    // Read whole under the file's lock, so never while another program empties and rewrites it.
    const IniAccessHold hold(path);
    SettingsFileOperations system;
    return system.ReadWhole(std::wstring(path));
}

std::wstring ReadIniStringFromImage(std::string_view image, std::wstring_view section, const wchar_t* key,
                                    const wchar_t* defaultValue, std::size_t capacity) {
    // The section as the system's section read lists it: its key lines, each ended by a zero.
    const std::string lines = SectionLines(image, WideToAnsi(SanitizeSectionName(section)));
    std::wstring listing;
    for (std::size_t start = 0; start < lines.size();) {
        // A last line without a line break ends at the end of the text; `start` then lands beyond
        // it and the loop stops.
        const std::size_t end = std::min(lines.find(kLineEnd, start), lines.size());
        const std::string_view line = std::string_view(lines).substr(start, end - start);
        const std::size_t first = line.find_first_not_of(kBlanks);
        // An empty line must not get in: its lone zero would read as the end of the list. "A=1",
        // ";x", "", "B=2" become "A=1\0B=2\0" plus the closing zero below.
        if (first != std::string_view::npos && line[first] != kCommentStart)
            listing.append(AnsiToWide(line)).push_back(L'\0');
        start = end + kLineEnd.size();
    }
    listing.push_back(L'\0');
    const std::optional<std::wstring_view> value =
        IniSectionKeys(listing).Answer(key, defaultValue, capacity);
    return value ? std::wstring(*value) : std::wstring();
}

RewriteResult RewriteIniText(std::wstring_view path, const std::function<std::string(std::string_view)>& edit,
                             SettingsFileOperations& operations) {
    std::wstring target(path);
    std::wstring folder(GetFolderPart(path));
    if (!IsAbsolutePath(path) || folder.empty())
        return {false, ERROR_INVALID_NAME};
    // Read, changed and replaced as one: another program's write in between would be lost.
    const IniAccessHold hold(target);
    FileImage old = operations.ReadWhole(target);
    // Going on with the empty text of a failed read would replace the existing file with the new
    // keys or section alone.
    if (old.state == FileImage::State::Failed)
        return {false, old.error != 0 ? old.error : ERROR_READ_FAULT};
    std::string text = edit(old.text);
    std::wstring temporary = operations.CreateTemporary(folder);
    if (temporary.empty())
        return Failed(operations);
    // Set up as soon as the file exists, so that each failure below removes it.
    ScopeExit removeTemporary([&] { operations.Delete(temporary); });
    if (!operations.WriteWholeChecked(temporary, text))
        return Failed(operations);
    // Done before the replace, so the file never stands under its final name with the temporary
    // file's own access list. A file that was missing has no list to pass on.
    if (old.state == FileImage::State::Read && !operations.CopyAccessList(target, temporary))
        return Failed(operations);
    if (!operations.Replace(temporary, target))
        return Failed(operations);
    // After the move the temporary name no longer belongs to this rewrite, so nothing may be
    // deleted under it.
    removeTemporary.Dismiss();
    return {true, 0};
}

RewriteResult RewriteIniWithSection(std::wstring_view path, std::string_view name, std::string_view section,
                                    SettingsFileOperations& operations) {
    // The edit holds `name` and `section` by reference, which is enough because RewriteIniText
    // calls it before returning and does not keep it.
    return RewriteIniText(
        path, [&](std::string_view old) { return ReplaceIniSection(old, name, section); }, operations);
}

RewriteResult RewriteIniWithSection(std::wstring_view path, std::string_view name, std::string_view section) {
    SettingsFileOperations system;
    return RewriteIniWithSection(path, name, section, system);
}

RewriteResult RewriteIniWithKeys(std::wstring_view path, std::string_view name,
                                 std::span<const IniKeyValue> keys, SettingsFileOperations& operations) {
    return RewriteIniText(
        path, [&](std::string_view old) { return SetIniKeys(old, name, keys); }, operations);
}

RewriteResult RewriteIniWithKeys(std::wstring_view path, std::string_view name,
                                 std::span<const IniKeyValue> keys) {
    SettingsFileOperations system;
    return RewriteIniWithKeys(path, name, keys, system);
}

}  // namespace kelm
