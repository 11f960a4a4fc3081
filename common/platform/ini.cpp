#include "platform/ini.h"

#include <algorithm>
#include <array>
#include <cwctype>
#include <optional>

#include "kelm/printer_context.h"
#include "platform/driver_mutex.h"
#include "platform/handles.h"
#include "platform/ini_reads.h"
#include "platform/thread_slot.h"

namespace kelm {

namespace {

constexpr wchar_t kSectionReplacement = L',';
// The system reads a number from a key read into this many characters; a value of at most this
// many decimal digits alone is read without wrapping.
constexpr std::size_t kNumberChars = 30;
constexpr std::size_t kMostPlainDigits = 9;
constexpr UINT kDecimalBase = 10;

ThreadSlot<const IniWriteBatch*> currentBatch;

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

// Copies what fits of `text` into `buffer` and terminates it; the number of characters copied.
std::size_t CopyCut(std::wstring_view text, std::span<wchar_t> buffer) {
    if (buffer.empty())
        return 0;
    const std::size_t count = std::min(text.size(), buffer.size() - 1);
    std::copy_n(text.begin(), count, buffer.begin());
    buffer[count] = L'\0';
    return count;
}

// GetPrivateProfileIntW of a kept value: the default for an empty one, the number of a few
// decimal digits alone; nothing for any other, whose reading is left to the system.
std::optional<UINT> PlainNumber(std::wstring_view text, INT defaultValue) {
    if (text.empty())
        return static_cast<UINT>(defaultValue);
    if (text.size() > kMostPlainDigits ||
        !std::ranges::all_of(text, [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
        return std::nullopt;
    UINT value = 0;
    for (const wchar_t digit : text)
        value = value * kDecimalBase + static_cast<UINT>(digit - L'0');
    return value;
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
    if (const std::optional<std::wstring_view> kept =
            ReadKeptIniString(name->data(), key, L"", kNumberChars, path->data())) {
        if (const std::optional<UINT> number = PlainNumber(*kept, defaultValue))
            return *number;
    }
    const IniAccessHold hold(path->data());
    return GetPrivateProfileIntW(name->data(), key, defaultValue, path->data());
}

std::size_t ReadIniString(std::wstring_view section, const wchar_t* key, const wchar_t* defaultValue,
                          std::span<wchar_t> buffer, std::wstring_view iniPath) {
    auto name = SanitizeSection(section);
    auto path = TerminatedPath(iniPath);
    if (!name || !path) {
        std::ranges::fill(buffer, L'\0');
        return CopyCut(defaultValue != nullptr ? defaultValue : L"", buffer);
    }
    if (buffer.empty())
        return 0;
    if (const std::optional<std::wstring_view> kept =
            ReadKeptIniString(name->data(), key, defaultValue, buffer.size(), path->data()))
        return CopyCut(*kept, buffer);
    const IniAccessHold hold(path->data());
    return GetPrivateProfileStringW(name->data(), key, defaultValue != nullptr ? defaultValue : L"",
                                    buffer.data(), static_cast<DWORD>(buffer.size()), path->data());
}

std::wstring ReadIniString(std::wstring_view section, const wchar_t* key, const wchar_t* defaultValue,
                           std::size_t capacity, std::wstring_view iniPath) {
    std::wstring text(capacity, L'\0');
    text.resize(ReadIniString(section, key, defaultValue, std::span<wchar_t>(text), iniPath));
    return text;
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
    // Within a batch of the file this hold is the batch's own, and the batch gives the system's
    // cache back at its end.
    const IniAccessHold hold(path->data());
    const bool written = WritePrivateProfileStringW(name->data(), key, value, path->data()) != FALSE;
    const IniWriteBatch* batch = currentBatch.get();
    if (batch == nullptr || !batch->Covers(path->data()))
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, path->data());
    return written;
}

IniWriteBatch::IniWriteBatch(std::wstring_view iniPath)
    : path_(iniPath), hold_(iniPath), outer_(currentBatch.get()) {
    currentBatch.set(this);
}

IniWriteBatch::~IniWriteBatch() {
    currentBatch.set(outer_);
    if (auto path = TerminatedPath(path_)) {
        const DWORD lastError = GetLastError();
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, path->data());
        SetLastError(lastError);
    }
}

bool IniWriteBatch::Covers(std::wstring_view iniPath) const {
    // In capitals, as the file's lock is named.
    return !path_.empty() && std::ranges::equal(path_, iniPath, [](wchar_t a, wchar_t b) {
        return std::towupper(a) == std::towupper(b);
    });
}

void GiveBackIniCacheBeforeRewrite(std::wstring_view iniPath) {
    const IniWriteBatch* batch = currentBatch.get();
    auto path = TerminatedPath(iniPath);
    if (batch != nullptr && path && batch->Covers(path->data()))
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, path->data());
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
