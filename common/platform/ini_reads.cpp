#include "platform/ini_reads.h"

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "platform/thread_slot.h"

namespace kelm {
namespace {

// A section's listing is taken again with a larger buffer while the system fills the one given:
// it then answers the buffer's size less 2. A section beyond the last size is left to the system.
constexpr DWORD kFirstListingChars = 32768;
constexpr DWORD kLastListingChars = 1u << 22;
constexpr DWORD kTruncatedListingMargin = 2;

ThreadSlot<IniReadScope*> outermostScope;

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

// One key line of a listing: the name, and the value when the line has an '='.
struct KeptKey {
    std::wstring name;
    std::optional<std::wstring> value;
};

struct KeptSection {
    std::wstring path;
    std::wstring name;
    FileStamp stamp;
    std::vector<KeptKey> keys;
};

bool EqualIgnoringCase(std::wstring_view left, std::wstring_view right) {
    return std::ranges::equal(left, right,
                              [](wchar_t a, wchar_t b) { return std::towupper(a) == std::towupper(b); });
}

// The section's lines as the system lists them: "name=value" or "name", each ended by a zero,
// and a second zero after the last.
std::optional<std::vector<KeptKey>> ListSection(const wchar_t* section, const wchar_t* path) {
    std::vector<wchar_t> listing;
    for (DWORD size = kFirstListingChars; size <= kLastListingChars; size *= 2) {
        listing.assign(size, L'\0');
        const DWORD copied = GetPrivateProfileSectionW(section, listing.data(), size, path);
        if (copied + kTruncatedListingMargin == size)
            continue;
        std::vector<KeptKey> keys;
        for (std::size_t start = 0; start < copied && listing[start] != L'\0';) {
            const std::wstring_view line(&listing[start]);
            const std::size_t equals = line.find(L'=');
            if (equals == std::wstring_view::npos)
                keys.push_back({std::wstring(line), std::nullopt});
            else
                keys.push_back({std::wstring(line.substr(0, equals)), std::wstring(line.substr(equals + 1))});
            start += line.size() + 1;
        }
        return keys;
    }
    return std::nullopt;
}

// The system takes a text in quotes without them, and a default without its trailing spaces; how
// it lists such a value differs from one system to the next, so those are left to it.
bool IsPlainText(std::wstring_view text) {
    if (!text.empty() && (text.front() == L'"' || text.front() == L'\''))
        return false;
    return text.empty() || text.back() != L' ';
}

std::size_t CopyCut(std::wstring_view text, std::span<wchar_t> buffer) {
    const std::size_t count = std::min(text.size(), buffer.size() - 1);
    std::copy_n(text.begin(), count, buffer.begin());
    buffer[count] = L'\0';
    return count;
}

}  // namespace

struct IniReadScope::Kept {
    std::vector<KeptSection> sections;
};

IniReadScope::IniReadScope() : outermost_(outermostScope.get() == nullptr) {
    if (outermost_)
        outermostScope.set(this);
}

IniReadScope::~IniReadScope() {
    if (outermost_)
        outermostScope.set(nullptr);
}

IniReadScope::Kept* KeptSections() {
    IniReadScope* outermost = outermostScope.get();
    if (outermost == nullptr)
        return nullptr;
    if (!outermost->kept_)
        outermost->kept_ = std::make_unique<IniReadScope::Kept>();
    return outermost->kept_.get();
}

void ForgetIniReads() {
    if (IniReadScope* outermost = outermostScope.get())
        outermost->kept_.reset();
}

std::optional<std::size_t> ReadKeptIniString(const wchar_t* section, const wchar_t* key,
                                             const wchar_t* defaultValue, std::span<wchar_t> buffer,
                                             const wchar_t* path) {
    IniReadScope::Kept* kept = KeptSections();
    if (kept == nullptr || key == nullptr || *key == L'\0' || buffer.empty())
        return std::nullopt;
    const std::optional<FileStamp> stamp = StampOf(path);
    if (!stamp)
        return std::nullopt;
    auto found = std::ranges::find_if(
        kept->sections, [&](const KeptSection& each) { return each.path == path && each.name == section; });
    if (found != kept->sections.end() && !(found->stamp == *stamp)) {
        kept->sections.erase(found);
        found = kept->sections.end();
    }
    if (found == kept->sections.end()) {
        std::optional<std::vector<KeptKey>> keys = ListSection(section, path);
        // A file that changed while it was listed is left to the system for this read.
        if (!keys || !(StampOf(path) == stamp))
            return std::nullopt;
        kept->sections.push_back({path, section, *stamp, std::move(*keys)});
        found = std::prev(kept->sections.end());
    }
    const auto line = std::ranges::find_if(
        found->keys, [&](const KeptKey& each) { return EqualIgnoringCase(each.name, key); });
    const std::wstring_view answer = line != found->keys.end() && line->value
                                         ? std::wstring_view(*line->value)
                                         : std::wstring_view(defaultValue != nullptr ? defaultValue : L"");
    if (!IsPlainText(answer))
        return std::nullopt;
    return CopyCut(answer, buffer);
}

}  // namespace kelm
