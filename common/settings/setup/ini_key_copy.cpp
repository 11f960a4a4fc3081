#include "settings/setup/ini_key_copy.h"

#include <windows.h>

#include "platform/text.h"
#include "settings/settings_files/settings_file_io.h"

namespace kelm {
namespace {

std::string AnsiSection(std::wstring_view section) { return WideToAnsi(SanitizeSectionName(section)); }

// The system's profile calls may hold writes of their own for the file: they go out first, so
// that the image is the file as those calls see it.
void FlushProfileCache(std::wstring_view path) {
    const std::wstring file(path);
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, file.c_str());
}

}  // namespace

IniSource::IniSource(std::wstring_view path) {
    FlushProfileCache(path);
    FileImage image = ReadFileImage(path);
    if (image.state == FileImage::State::Read)
        text_ = std::move(image.text);
}

SectionKeyCopy::SectionKeyCopy(const IniSource& source, std::wstring_view section)
    : section_(AnsiSection(section)) {
    source_ = SectionImage(source.text(), section_);
}

std::optional<std::string> SectionKeyCopy::Read(const wchar_t* key) {
    if (key == nullptr)
        return std::nullopt;
    std::optional<std::string_view> value = source_.ReadString(WideToAnsi(key));
    if (!value)
        return std::nullopt;
    return std::string(*value);
}

void SectionKeyCopy::Copy(const wchar_t* key) { Set(key, Read(key).value_or(std::string())); }

void SectionKeyCopy::CopyPresent(const wchar_t* key) {
    if (std::optional<std::string> value = Read(key))
        Set(key, std::move(*value));
}

void SectionKeyCopy::CopyNonEmpty(const wchar_t* key) {
    if (std::optional<std::string> value = Read(key); value && !value->empty())
        Set(key, std::move(*value));
}

void SectionKeyCopy::Set(const wchar_t* key, std::string value) {
    if (key != nullptr)
        keys_.push_back({WideToAnsi(key), std::move(value)});
}

bool SectionKeyCopy::WriteInto(std::wstring_view targetIni) {
    if (keys_.empty())
        return true;
    FlushProfileCache(targetIni);
    return RewriteIniWithKeys(targetIni, section_, keys_).done;
}

}  // namespace kelm
