#include "model/cache/description_cache.h"

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#include "model/cache/block_format.h"
#include "model/cache/database_block.h"
#include "model/description/description_compiler.h"
#include "model/description/description_file.h"
#include "platform/handles.h"
#include "platform/system_paths.h"

namespace kelm {
namespace {

constexpr std::wstring_view kCacheExtension = L"BCS";
constexpr wchar_t kTemporaryPrefix[] = L"kbc";
constexpr std::wstring_view kPathSeparators = L"\\/:";

UniqueFileHandle OpenForReading(const std::wstring& path) {
    return UniqueFileHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool ReadWriteTime(const UniqueFileHandle& file, FILETIME& time) {
    return file && GetFileTime(file.get(), nullptr, nullptr, &time);
}

// Current: both files open and the cache was written no earlier than the description.
bool IsCacheCurrent(const UniqueFileHandle& description, const UniqueFileHandle& cache) {
    FILETIME descriptionTime{};
    FILETIME cacheTime{};
    return ReadWriteTime(description, descriptionTime) && ReadWriteTime(cache, cacheTime) &&
           CompareFileTime(&cacheTime, &descriptionTime) >= 0;
}

bool ReadExactly(const UniqueFileHandle& file, std::uint8_t* bytes, DWORD size) {
    DWORD read = 0;
    return ReadFile(file.get(), bytes, size, &read, nullptr) && read == size;
}

// The block of a cache file: more than a header, and as long as its header says. It is read
// into memory of its own, so no other program can change a byte between its check and its use,
// and a failing disk gives a failed read where a mapping would fault. The size field is read
// first, so a file of another size costs no memory. Empty when the file is no such block, cannot
// be read whole, or needs more memory than there is.
std::vector<std::uint8_t> ReadCacheBlock(const UniqueFileHandle& file) {
    constexpr DWORD kSizeFieldEnd = offsetof(cache::HeaderRecord, totalSize) + sizeof(std::uint32_t);
    LARGE_INTEGER fileSize{};
    if (!GetFileSizeEx(file.get(), &fileSize) || fileSize.QuadPart <= cache::kHeaderSize ||
        fileSize.QuadPart > MAXDWORD) {
        return {};
    }
    const auto size = static_cast<DWORD>(fileSize.QuadPart);
    std::array<std::uint8_t, kSizeFieldEnd> start{};
    std::uint32_t totalSize = 0;
    if (!ReadExactly(file, start.data(), kSizeFieldEnd))
        return {};
    std::memcpy(&totalSize, start.data() + offsetof(cache::HeaderRecord, totalSize), sizeof totalSize);
    if (totalSize != size)
        return {};
    try {
        std::vector<std::uint8_t> block(size);
        std::memcpy(block.data(), start.data(), start.size());
        if (!ReadExactly(file, block.data() + kSizeFieldEnd, size - kSizeFieldEnd))
            return {};
        return block;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

// The folder that holds a path's file; "." for a bare file name.
std::wstring FolderOf(std::wstring_view path) {
    const std::size_t separator = path.find_last_of(kPathSeparators);
    if (separator == std::wstring_view::npos)
        return L".";
    return std::wstring(path.substr(0, separator + 1));
}

bool WriteWholeFile(const wchar_t* path, std::span<const std::uint8_t> bytes) {
    const UniqueFileHandle file(
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file && WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

}  // namespace

std::wstring MakeCachePath(std::wstring_view descriptionPath) {
    const std::size_t nameStart = descriptionPath.find_last_of(kPathSeparators) + 1;  // npos + 1 == 0
    if (nameStart >= descriptionPath.size())
        return {};
    const std::size_t dot = descriptionPath.rfind(L'.');
    std::wstring path(descriptionPath);
    if (dot == std::wstring_view::npos || dot < nameStart) {
        path += L'.';
    } else {
        path.resize(dot + 1);
    }
    path += kCacheExtension;
    return FitsPath(path.size()) ? path : std::wstring();
}

std::optional<OptionDatabase> ReadDescriptionCache(std::wstring_view descriptionPath) {
    const std::wstring cachePath = MakeCachePath(descriptionPath);
    if (cachePath.empty())
        return std::nullopt;
    const UniqueFileHandle cache = OpenForReading(cachePath);
    if (!IsCacheCurrent(OpenForReading(std::wstring(descriptionPath)), cache))
        return std::nullopt;
    const std::vector<std::uint8_t> block = ReadCacheBlock(cache);
    if (block.empty())
        return std::nullopt;
    return ReadDatabaseBlock(block);
}

void WriteDescriptionCache(std::wstring_view descriptionPath, std::span<const std::uint8_t> block) {
    const std::wstring cachePath = MakeCachePath(descriptionPath);
    if (cachePath.empty() || block.size() > MAXDWORD)
        return;
    std::array<wchar_t, MAX_PATH> temporary{};
    if (GetTempFileNameW(FolderOf(cachePath).c_str(), kTemporaryPrefix, 0, temporary.data()) == 0)
        return;
    ScopeExit removeTemporary([&] { DeleteFileW(temporary.data()); });
    if (!WriteWholeFile(temporary.data(), block))
        return;
    if (MoveFileExW(temporary.data(), cachePath.c_str(), MOVEFILE_REPLACE_EXISTING))
        removeTemporary.Dismiss();
}

void DeleteDescriptionCache(std::wstring_view descriptionPath) {
    const std::wstring cachePath = MakeCachePath(descriptionPath);
    if (!cachePath.empty())
        DeleteFileW(cachePath.c_str());
}

std::wstring ReadDescriptionVersion(std::wstring_view descriptionPath) {
    const MappedFile file(std::wstring(descriptionPath).c_str());
    if (!file)
        return {};
    const std::u16string version = ReadDescriptionVersion(file.Bytes(), AnsiCodePage());
    return std::wstring(version.begin(), version.end());
}

}  // namespace kelm
