#include "platform/ini.h"

#include <algorithm>
#include <array>
#include <optional>

#include "kelm/printer_context.h"
#include "platform/driver_mutex.h"
#include "platform/handles.h"
#include "platform/ini_reads.h"

namespace kelm {

namespace {

constexpr wchar_t kSectionReplacement = L',';
// A section's listing leaves out the comment lines, which begin with this.
constexpr wchar_t kCommentStart = L';';
// A section's listing is first read into this many characters, then into twice as many until it
// fits; a section that needs more than the most is read key by key.
constexpr std::size_t kFirstListingChars = 8192;
constexpr std::size_t kMostListingChars = std::size_t{1} << 20;
// GetPrivateProfileSectionW gives the size less this when the listing was cut to fit.
constexpr std::size_t kCutListingMargin = 2;

using SectionName = std::array<wchar_t, kSectionChars>;
using PathText = std::array<wchar_t, kPathChars>;

std::optional<SectionName> SanitizeSection(std::wstring_view section) {
    if (section.size() >= kSectionChars)
        return std::nullopt;
    SectionName name{};
    std::replace_copy_if(
        section.begin(), section.end(), name.begin(), [](wchar_t c) { return c == L'[' || c == L']'; },
        kSectionReplacement);
    return name;
}

std::optional<PathText> TerminatedPath(std::wstring_view path) {
    if (path.empty() || path.size() >= kPathChars)
        return std::nullopt;
    PathText text{};
    std::copy(path.begin(), path.end(), text.begin());
    return text;
}

std::size_t CopyDefault(const wchar_t* defaultValue, std::span<wchar_t> buffer) {
    std::fill(buffer.begin(), buffer.end(), L'\0');
    if (buffer.empty() || defaultValue == nullptr)
        return 0;
    std::wstring_view text = defaultValue;
    std::size_t count = std::min(text.size(), buffer.size() - 1);
    std::copy_n(text.begin(), count, buffer.begin());
    return count;
}

// The default as the system's key read gives it: without its trailing spaces, but never empty
// for that.
std::wstring_view DefaultAsRead(const wchar_t* defaultValue) {
    std::wstring_view text = defaultValue != nullptr ? defaultValue : L"";
    const std::size_t last = text.find_last_not_of(L' ');
    return text.substr(0, last == std::wstring_view::npos ? std::min<std::size_t>(text.size(), 1) : last + 1);
}

// The whole listing of the section, or nothing when it needs more than kMostListingChars.
std::optional<std::wstring> ReadSectionListing(const wchar_t* section, const wchar_t* path) {
    std::wstring listing(kFirstListingChars, L'\0');
    while (listing.size() <= kMostListingChars) {
        const DWORD copied =
            GetPrivateProfileSectionW(section, listing.data(), static_cast<DWORD>(listing.size()), path);
        if (copied + kCutListingMargin < listing.size()) {
            listing.resize(copied);
            return listing;
        }
        listing.assign(listing.size() * 2, L'\0');
    }
    return std::nullopt;
}

UniqueFileHandle OpenExclusive(const wchar_t* path) {
    return UniqueFileHandle(CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

UINT ReadIniInt(std::wstring_view section, const wchar_t* key, INT defaultValue, std::wstring_view iniPath) {
    auto name = SanitizeSection(section);
    auto path = TerminatedPath(iniPath);
    if (!name || !path)
        return static_cast<UINT>(defaultValue);
    return GetPrivateProfileIntW(name->data(), key, defaultValue, path->data());
}

std::size_t ReadIniString(std::wstring_view section, const wchar_t* key, const wchar_t* defaultValue,
                          std::span<wchar_t> buffer, std::wstring_view iniPath) {
    auto name = SanitizeSection(section);
    auto path = TerminatedPath(iniPath);
    if (!name || !path)
        return CopyDefault(defaultValue, buffer);
    if (buffer.empty())
        return 0;
    if (std::optional<std::size_t> kept =
            ReadKeptIniString(name->data(), key, defaultValue, buffer, path->data()))
        return *kept;
    return GetPrivateProfileStringW(name->data(), key, defaultValue != nullptr ? defaultValue : L"",
                                    buffer.data(), static_cast<DWORD>(buffer.size()), path->data());
}

std::wstring ReadIniString(std::wstring_view section, const wchar_t* key, const wchar_t* defaultValue,
                           std::size_t capacity, std::wstring_view iniPath) {
    std::wstring text(capacity, L'\0');
    text.resize(ReadIniString(section, key, defaultValue, std::span<wchar_t>(text), iniPath));
    return text;
}

const IniFileSnapshot::Section* IniFileSnapshot::FindOrRead(std::wstring_view section) {
    const std::optional<SectionName> name = SanitizeSection(section);
    const std::optional<PathText> path = TerminatedPath(path_);
    if (!name || !path)
        return nullptr;
    const std::wstring_view sanitised = name->data();
    for (const Section& kept : sections_) {
        if (kept.name == sanitised)
            return &kept;
    }
    Section read{std::wstring(sanitised), std::nullopt};
    if (std::optional<std::wstring> listing = ReadSectionListing(name->data(), path->data()))
        read.keys.emplace(*listing);
    sections_.push_back(std::move(read));
    return &sections_.back();
}

std::wstring IniFileSnapshot::ReadString(std::wstring_view section, const wchar_t* key,
                                         const wchar_t* defaultValue, std::size_t capacity) {
    const bool listed = key != nullptr && key[0] != kCommentStart && capacity != 0;
    const Section* read = listed ? FindOrRead(section) : nullptr;
    if (read == nullptr || !read->keys)
        return ReadIniString(section, key, defaultValue, capacity, path_);
    if (const std::optional<std::wstring_view> value = read->keys->Read(key, capacity))
        return std::wstring(*value);
    return std::wstring(DefaultAsRead(defaultValue).substr(0, capacity - 1));
}

bool WriteIniString(std::wstring_view section, const wchar_t* key, const wchar_t* value,
                    std::wstring_view iniPath) {
    auto name = SanitizeSection(section);
    auto path = TerminatedPath(iniPath);
    if (!name || !path)
        return false;
    ForgetIniReads();
    // The system writes a value as it stands: a line break in it would start a key line or a
    // section of its own. A reader ends the value there anyway.
    std::wstring firstLine;
    if (value != nullptr) {
        const std::wstring_view text(value);
        if (const std::size_t end = text.find_first_of(L"\r\n"); end != std::wstring_view::npos) {
            firstLine = text.substr(0, end);
            value = firstLine.c_str();
        }
    }
    const IniAccessHold hold(path->data());
    bool written = WritePrivateProfileStringW(name->data(), key, value, path->data()) != FALSE;
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, path->data());
    return written;
}

bool WriteIniKeepingFileTime(std::wstring_view section, const wchar_t* key, const wchar_t* value,
                             std::wstring_view iniPath) {
    auto path = TerminatedPath(iniPath);
    if (!path)
        return false;
    const IniAccessHold hold(path->data());
    std::optional<FILETIME> writeTime;
    if (UniqueFileHandle file = OpenExclusive(path->data())) {
        FILETIME time{};
        if (GetFileTime(file.get(), nullptr, nullptr, &time))
            writeTime = time;
    }
    bool written = WriteIniString(section, key, value, iniPath);
    if (writeTime) {
        if (UniqueFileHandle file = OpenExclusive(path->data()))
            SetFileTime(file.get(), nullptr, nullptr, &*writeTime);
    }
    return written;
}

}  // namespace kelm
