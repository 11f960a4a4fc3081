/*
 * Splits paths at their last backslash and last dot by searching the text alone, without asking
 * the file system. The other functions build on FileNameStart and GetFileExtension, whose views
 * point into the caller's path even when empty.
 */
#include "platform/path_names.h"

#include "kelm/printer_context.h"

namespace kelm {

namespace {

constexpr wchar_t kSeparator = L'\\';
constexpr wchar_t kDot = L'.';
constexpr wchar_t kDriveMark = L':';
constexpr std::size_t kDriveMarkIndex = 1;
constexpr std::size_t kMaxShortExtension = 3;
constexpr std::wstring_view kQualityExtension = L"ksq";

std::size_t FileNameStart(std::wstring_view path) {
    std::size_t separator = path.rfind(kSeparator);
    return separator == std::wstring_view::npos ? 0 : separator + 1;
}

}  // namespace

bool IsAbsolutePath(std::wstring_view path) {
    return path.size() > kDriveMarkIndex && path[kDriveMarkIndex] == kDriveMark;
}

std::wstring_view GetFileNamePart(std::wstring_view path) { return path.substr(FileNameStart(path)); }

std::wstring_view GetFileExtension(std::wstring_view path) {
    std::size_t start = FileNameStart(path);
    if (start == path.size())
        return path.substr(0, 0);
    // The dot is sought in the whole path, so one in a folder name must be ruled out: in a.b\c the
    // dot at 1 lies before the name's start at 4.
    std::size_t dot = path.rfind(kDot);
    if (dot == std::wstring_view::npos || dot < start)
        return path.substr(start, 0);
    return path.substr(dot + 1);
}

// The first dot of the name decides whether there is a title, the last one how long the extension
// is: a.tar.gz passes with gz, .x.gz fails.
bool HasShortExtension(std::wstring_view path) {
    std::wstring_view name = GetFileNamePart(path);
    std::size_t dot = name.find(kDot);
    if (dot == 0 || dot == std::wstring_view::npos)
        return false;
    std::size_t extension = GetFileExtension(path).size();
    return extension >= 1 && extension <= kMaxShortExtension;
}

std::wstring ReplaceFileExtension(std::wstring_view path, std::wstring_view extension) {
    if (path.empty())
        return {};
    std::wstring_view old = GetFileExtension(path);
    // The extension's view doubles as a position, which is why GetFileExtension must not return a
    // default-made view: a\b.c gives 4, so a\b. is kept.
    std::size_t keep = static_cast<std::size_t>(old.data() - path.data());
    // Equality is refused too, which leaves a character for the terminating zero.
    if (keep + extension.size() >= kPathChars)
        return {};
    std::wstring result(path.substr(0, keep));
    result += extension;
    return result;
}

std::wstring MakeQualityFileName(std::wstring_view path) {
    return ReplaceFileExtension(path, kQualityExtension);
}

std::wstring_view GetFolderPart(std::wstring_view path) {
    std::size_t separator = path.rfind(kSeparator);
    return separator == std::wstring_view::npos ? path.substr(0, 0) : path.substr(0, separator);
}

std::wstring_view SkipLeadingSpaces(std::wstring_view text) {
    std::size_t first = text.find_first_not_of(L" \t");
    return first == std::wstring_view::npos ? text.substr(text.size()) : text.substr(first);
}

}  // namespace kelm
