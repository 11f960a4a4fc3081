/*
 * Checks file names and paths, tells usable image files, resolves the path of a file that may not
 * exist yet, and looks up installed fonts. The narrow-string functions all walk the text through
 * ForEachCharacter, so in a double-byte code page a trail byte is never taken for a separator or a
 * forbidden character. The path resolvers share ResolveNewFilePath, which briefly creates a
 * missing file through ProbeFile and therefore touches the disk. Both leave the caller's output
 * string alone when they fail.
 */
#include "api/path_services.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <optional>

#include "platform/environment.h"
#include "platform/handles.h"
#include "platform/path_names.h"
#include "platform/text.h"

namespace kelm {
namespace {

constexpr char kBackslash = '\\';
constexpr char kDriveSeparator = ':';
// The backslash is missing here because CheckFileNameChars decides on it by flag. The colon is
// included, so a drive prefix must be taken off before the check.
constexpr std::string_view kForbiddenNameChars = "/:;,*?\"<>|";
constexpr std::string_view kOverlayExtension = "kpo";
constexpr std::wstring_view kOverlayExtensionWide = L"kpo";

// Image kinds of IsUsableImageFile.
constexpr std::uint32_t kBitmapImage = 2;
constexpr std::uint32_t kOverlayImage = 3;

// A bitmap file's information-header size lies at this offset; only the 40-byte header is taken.
constexpr DWORD kBitmapInfoSizeOffset = 14;
constexpr std::uint32_t kBitmapInfoHeaderSize = 40;

// Counts the terminator, so the longest result is 259 characters. It sizes the wide buffers and
// also limits the ANSI form in GetFullPathOfNewFile.
constexpr DWORD kShortPathChars = 260;

bool IsLeadByte(char byte, UINT codePage) {
    return IsDBCSLeadByteEx(codePage, static_cast<BYTE>(byte)) != FALSE;
}

// Calls `visit` with the offset of every character's first byte; a trail byte is never visited.
template <typename Visit>
void ForEachCharacter(std::string_view text, UINT codePage, Visit visit) {
    // In code page 932 the bytes 0x95 0x5C form one character whose second byte equals a
    // backslash. The walk visits 0x95 and steps over 0x5C, so no separator is seen.
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!visit(at))
            return;
        // A lead byte at the very end has no partner to skip and counts as a character of its own.
        if (IsLeadByte(text[at], codePage) && at + 1 < text.size())
            ++at;
    }
}

// The offset of the last single-byte `byte`, or npos.
std::size_t FindLastChar(std::string_view text, char byte, UINT codePage) {
    std::size_t found = std::string_view::npos;
    ForEachCharacter(text, codePage, [&](std::size_t at) {
        if (text[at] == byte)
            found = at;
        return true;
    });
    return found;
}

// Changes A to Z only and ignores the locale, so other bytes, including those of double-byte
// characters, must match exactly.
char FoldAscii(char byte) { return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte; }

bool EqualsNoCase(std::string_view text, std::string_view expected) {
    return text.size() == expected.size() &&
           std::equal(text.begin(), text.end(), expected.begin(),
                      [](char a, char b) { return FoldAscii(a) == FoldAscii(b); });
}

bool HasOverlayExtension(std::wstring_view path) {
    const std::wstring extension(GetFileExtension(path));
    // The length -1 marks the first string as null-terminated, which is why the extension is
    // copied into a wstring. The invariant locale keeps the result independent of the user's
    // language.
    return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, extension.c_str(), -1,
                          kOverlayExtensionWide.data(),
                          static_cast<int>(kOverlayExtensionWide.size())) == CSTR_EQUAL;
}

bool IsBitmapFile(const std::wstring& path) {
    UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    if (SetFilePointer(file.get(), kBitmapInfoSizeOffset, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return false;
    std::uint32_t headerSize = 0;
    DWORD read = 0;
    // Moving the file pointer past the end is not an error, so a file too short for the field
    // shows up only here, as fewer than four bytes read.
    return ReadFile(file.get(), &headerSize, sizeof headerSize, &read, nullptr) &&
           read == sizeof headerSize && headerSize == kBitmapInfoHeaderSize;
}

bool IsMissingFileError(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// A file made only so that its path can be resolved: created where nothing stands (never over an
// existing file), with its folder when that one level is missing; both are removed again.
class ProbeFile {
public:
    explicit ProbeFile(const std::wstring& path) : path_(path) {
        file_.reset(Create());
        // The error code must be read straight after the failed create, before another system call
        // replaces it. Only a missing folder is worth a second attempt.
        if (!file_ && GetLastError() == ERROR_PATH_NOT_FOUND && CreateParentFolder())
            file_.reset(Create());
    }
    ~ProbeFile() {
        if (file_) {
            // The handle has to be closed before the delete, since the file was opened without
            // delete sharing. The folder comes last because RemoveDirectoryW removes only empty
            // folders.
            file_.reset();
            DeleteFileW(path_.c_str());
        }
        if (!folder_.empty())
            RemoveDirectoryW(folder_.c_str());
    }
    ProbeFile(const ProbeFile&) = delete;
    ProbeFile& operator=(const ProbeFile&) = delete;

    bool IsMade() const { return static_cast<bool>(file_); }

private:
    HANDLE Create() const {
        // CREATE_NEW fails if the file exists, so holding a handle proves that this probe made the
        // file and may delete it.
        return CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    bool CreateParentFolder() {
        const std::size_t slash = path_.find_last_of(L"\\/");
        // Without a separator there is no folder to make, and a separator at position 0 means the
        // root, which cannot be created.
        if (slash == std::wstring::npos || slash == 0)
            return false;
        std::wstring folder = path_.substr(0, slash);
        if (!CreateDirectoryW(folder.c_str(), nullptr))
            return false;
        // Recorded only after the folder was really created, so the destructor never removes one
        // that was already there. It is removed even if the second attempt at the file fails.
        folder_ = std::move(folder);
        return true;
    }

    std::wstring path_;
    std::wstring folder_;  // the folder this probe created, removed with it
    UniqueFileHandle file_;
};

// GetShortPathNameW works only for an existing file, which is why new paths go through the probe.
std::optional<std::wstring> ShortPathOf(const std::wstring& path) {
    std::array<wchar_t, kShortPathChars> buffer{};
    const DWORD length = GetShortPathNameW(path.c_str(), buffer.data(), kShortPathChars);
    // When the buffer is too small the call returns the size it needs rather than 0, so both cases
    // have to be tested.
    if (length == 0 || length >= kShortPathChars)
        return std::nullopt;
    return std::wstring(buffer.data(), length);
}

// GetFullPathNameW works on the text alone and does not need the file. For a new path the probe
// therefore adds the condition that the file can be created there.
std::optional<std::wstring> FullPathOf(const std::wstring& path) {
    std::array<wchar_t, kShortPathChars> buffer{};
    const DWORD length = GetFullPathNameW(path.c_str(), kShortPathChars, buffer.data(), nullptr);
    if (length == 0 || length >= kShortPathChars)
        return std::nullopt;
    return std::wstring(buffer.data(), length);
}

// `resolve` on the path; for a missing file, on a probe file made there for the time of the call.
template <typename Resolve>
std::optional<std::wstring> ResolveNewFilePath(const std::wstring& path, Resolve resolve) {
    // Errors other than a missing file or folder, such as denied access, do not show that the
    // place is free, so no probe is tried and the path is resolved as it stands.
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES || !IsMissingFileError(GetLastError()))
        return resolve(path);
    ProbeFile probe(path);
    if (!probe.IsMade())
        return std::nullopt;
    // The result is built before the probe is destroyed, so the file still exists during the call.
    return resolve(path);
}

}  // namespace

bool CheckFileNameChars(std::string_view name, bool allowBackslash, UINT codePage) {
    bool valid = true;
    ForEachCharacter(name, codePage, [&](std::size_t at) {
        const char byte = name[at];
        // A lead byte is accepted without a look at the lists, and the walk then skips its
        // partner.
        if (IsLeadByte(byte, codePage))
            return true;
        if (kForbiddenNameChars.find(byte) != std::string_view::npos ||
            (byte == kBackslash && !allowBackslash))
            valid = false;
        return valid;
    });
    return valid;
}

bool IsValidFileName(std::string_view name, UINT codePage) {
    return CheckFileNameChars(name, false, codePage);
}

bool IsValidPathChars(std::string_view path, UINT codePage) {
    // Takes off a prefix such as C: so that its colon is not refused; a colon further on still
    // fails. The lead-byte test keeps a double-byte character from passing as a drive letter.
    if (path.size() >= 2 && !IsLeadByte(path[0], codePage) && path[1] == kDriveSeparator)
        path.remove_prefix(2);
    return CheckFileNameChars(path, true, codePage);
}

// The result is a view into the caller's path. Without a backslash it is the whole path; after a
// closing backslash, as in C:\docs\, it is empty.
std::string_view FileNamePart(std::string_view path, UINT codePage) {
    const std::size_t slash = FindLastChar(path, kBackslash, codePage);
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Gives the text after the last dot of the file name: C:\a.b\form.kpo gives kpo, and C:\a.b\form
// gives nothing because the dot belongs to a folder. A bare form.kpo without a backslash also
// gives nothing.
std::string_view ExtensionPart(std::string_view path, UINT codePage) {
    if (FindLastChar(path, kBackslash, codePage) == std::string_view::npos)
        return path.substr(0, 0);
    const std::string_view name = FileNamePart(path, codePage);
    const std::size_t dot = FindLastChar(name, '.', codePage);
    return dot == std::string_view::npos ? name.substr(name.size()) : name.substr(dot + 1);
}

bool IsOverlayFileName(std::string_view path, UINT codePage) {
    return IsValidPathChars(path, codePage) &&
           FindLastChar(path, kBackslash, codePage) != std::string_view::npos &&
           IsValidFileName(FileNamePart(path, codePage), codePage) &&
           EqualsNoCase(ExtensionPart(path, codePage), kOverlayExtension);
}

// Accepts a drive path such as C:\x or a start of two backslashes. C:x, \x and forward slashes
// fail. The length test comes first so that the indexing stays in range.
bool IsApiAbsolutePath(std::wstring_view path) {
    return (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') || path.starts_with(L"\\\\");
}

bool ContainsChar(std::string_view text, char byte, UINT codePage) {
    return FindLastChar(text, byte, codePage) != std::string_view::npos;
}

bool IsUsableImageFile(ApiContext&, std::uint32_t kind, std::wstring_view path) {
    if ((kind != kBitmapImage && kind != kOverlayImage) || !IsApiAbsolutePath(path))
        return false;
    const std::wstring file(path);
    // Bitmaps are judged by their content whatever the extension; overlays by their extension and
    // by being a file, without opening them.
    if (kind == kBitmapImage)
        return IsBitmapFile(file);
    const DWORD attributes = GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
           HasOverlayExtension(path);
}

bool GetShortPathOfNewFile(std::wstring_view path, std::wstring& shortPath) {
    // On this platform the path is returned as given, without resolving it or making a probe file.
    if (IsWindows9x()) {
        shortPath.assign(path);
        return true;
    }
    const std::optional<std::wstring> resolved = ResolveNewFilePath(std::wstring(path), ShortPathOf);
    if (!resolved)
        return false;
    shortPath = *resolved;
    return true;
}

bool GetFullPathOfNewFile(std::string_view path, std::string& fullPath) {
    const std::optional<std::wstring> resolved = ResolveNewFilePath(AnsiToWide(path), FullPathOf);
    if (!resolved)
        return false;
    // A path whose ANSI form outgrows the caller's 260 bytes fails rather than being cut short.
    std::string ansi = WideToAnsi(*resolved);
    // A path of 200 two-byte characters passes the wide limit but makes 400 bytes and fails here.
    // An empty conversion counts as failure too.
    if (ansi.empty() || ansi.size() >= kShortPathChars)
        return false;
    fullPath = std::move(ansi);
    return true;
}

bool IsFontInstalled(std::string_view face) {
    struct Search {
        std::wstring face;
        bool found = false;
    } search{AnsiToWide(face)};
    // Runs once per font family. It captures nothing, so it can be converted to a plain function
    // pointer, and its state travels through the LPARAM. Returning 0 ends the enumeration at the
    // first match.
    const auto visit = [](const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM data) -> int {
        auto& state = *reinterpret_cast<Search*>(data);
        // Only TrueType fonts count, and names starting with @, the vertical variants, are passed
        // over. The name must match exactly, including case.
        if ((type & TRUETYPE_FONTTYPE) != 0 && font->lfFaceName[0] != L'@' && state.face == font->lfFaceName)
            state.found = true;
        return state.found ? 0 : 1;
    };
    if (search.face.empty())
        return false;
    HWND desktop = GetDesktopWindow();
    HDC screen = GetDC(desktop);
    if (screen == nullptr)
        return false;
    EnumFontFamiliesW(screen, nullptr, reinterpret_cast<FONTENUMPROCW>(+visit),
                      reinterpret_cast<LPARAM>(&search));
    ReleaseDC(desktop, screen);
    return search.found;
}

}  // namespace kelm
