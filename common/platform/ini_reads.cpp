#include "platform/ini_reads.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/driver_mutex.h"

namespace kelm {
namespace {

// A section's listing is first read into this many characters, then into twice as many until it
// fits; a section that needs more than the most is left to the system's key reads.
constexpr std::size_t kFirstListingChars = 8192;
constexpr std::size_t kMostListingChars = std::size_t{1} << 20;
// GetPrivateProfileSectionW gives the size less this when the listing was cut to fit.
constexpr std::size_t kCutListingMargin = 2;

struct FileStamp {
    ULONGLONG size = 0;
    FILETIME written{};

    bool operator==(const FileStamp& other) const {
        return size == other.size && written.dwLowDateTime == other.written.dwLowDateTime &&
               written.dwHighDateTime == other.written.dwHighDateTime;
    }
};

std::optional<FileStamp> StampOf(const wchar_t* path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data))
        return std::nullopt;
    return FileStamp{(ULONGLONG{data.nFileSizeHigh} << 32) | data.nFileSizeLow, data.ftLastWriteTime};
}

struct KeptSection {
    std::wstring path;
    std::wstring name;
    FileStamp stamp;
    std::optional<IniSectionKeys> keys;  // nothing: too long to list, read key by key
};

}  // namespace

struct KeptIniSections {
    std::vector<KeptSection> sections;
};

namespace {

// The kept section of `path`, listed anew when its file changed since; null when the file cannot
// be looked at or changed while it was listed (when the wait for its lock gave up).
const KeptSection* FindOrList(KeptIniSections& kept, const wchar_t* section, const wchar_t* path) {
    std::optional<FileStamp> stamp = StampOf(path);
    if (!stamp)
        return nullptr;
    const auto found = std::ranges::find_if(
        kept.sections, [&](const KeptSection& each) { return each.path == path && each.name == section; });
    if (found != kept.sections.end()) {
        if (found->stamp == *stamp)
            return &*found;
        kept.sections.erase(found);
    }
    const IniAccessHold hold(path);
    stamp = StampOf(path);
    std::optional<IniSectionKeys> keys = ListIniSection(section, path);
    if (!stamp || !(StampOf(path) == stamp))
        return nullptr;
    kept.sections.push_back({path, section, *stamp, std::move(keys)});
    return &kept.sections.back();
}

}  // namespace

IniReadScope::IniReadScope() = default;
IniReadScope::~IniReadScope() = default;

void ForgetIniReads() { ReadScope<KeptIniSections>::Forget(); }

std::optional<IniSectionKeys> ListIniSection(const wchar_t* section, const wchar_t* path) {
    const IniAccessHold hold(path);
    std::vector<wchar_t> listing(kFirstListingChars, L'\0');
    while (listing.size() <= kMostListingChars) {
        const DWORD copied =
            GetPrivateProfileSectionW(section, listing.data(), static_cast<DWORD>(listing.size()), path);
        if (copied + kCutListingMargin < listing.size())
            return IniSectionKeys(std::wstring_view(listing.data(), copied));
        listing.assign(listing.size() * 2, L'\0');
    }
    return std::nullopt;
}

std::optional<std::wstring_view> ReadKeptIniString(const wchar_t* section, const wchar_t* key,
                                                   const wchar_t* defaultValue, std::size_t capacity,
                                                   const wchar_t* path) {
    if (key == nullptr)
        return std::nullopt;
    KeptIniSections* kept = ReadScope<KeptIniSections>::Current(true);
    if (kept == nullptr)
        return std::nullopt;
    const KeptSection* found = FindOrList(*kept, section, path);
    if (found == nullptr || !found->keys)
        return std::nullopt;
    return found->keys->Answer(key, defaultValue != nullptr ? defaultValue : L"", capacity);
}

}  // namespace kelm
