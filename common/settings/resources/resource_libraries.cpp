#include "settings/resources/resource_libraries.h"

#include "model/options/option_access.h"
#include "platform/system_paths.h"
#include "settings/environment/settings_paths.h"
#include "settings/resources/display_language.h"
#include "settings/resources/help_file.h"
#include "settings/resources/kept_libraries.h"

namespace kelm {

namespace {

constexpr wchar_t kExtensionDot = L'.';
constexpr std::size_t kCodeChars = 2;

// Places counted from the end of the resource library name.
constexpr std::size_t kBitmapMarkFromEnd = 8;
constexpr std::size_t kBitmapFillFromEnd = 6;
constexpr std::size_t kBitmapFillChars = 2;
constexpr wchar_t kBitmapMark = L'C';
constexpr wchar_t kBitmapFill = L'X';
constexpr std::size_t kCodeFromEnd = 6;

constexpr std::wstring_view kHelpExtension = L"hlp";
constexpr std::wstring_view kJapaneseCode = L"jp";

std::wstring ResourceLibraryName(const PrinterContext& context) {
    std::u16string_view name = GetResourceLibraryName(context);
    return std::wstring(name.begin(), name.end());
}

// The context borrows the kept module, so its slot frees nothing.
HMODULE LoadInto(LoadedModule& slot, const std::wstring& path) {
    HMODULE module = GetKeptLibrary(path);
    if (module != nullptr)
        slot = LoadedModule(module, ModuleRelease{});
    return module;
}

// The resource library name with the language code of the settings in front of its extension;
// empty when the name has no place for one.
std::wstring LanguageResourceName(const PrinterContext& context) {
    std::wstring name = ResourceLibraryName(context);
    std::size_t dot = name.rfind(kExtensionDot);
    if (dot == std::wstring::npos || dot < kCodeChars)
        return {};
    name.replace(dot - kCodeChars, kCodeChars, GetItemLanguageCode(context));
    return name;
}

}  // namespace

std::wstring GetLanguageResourcePath(PrinterContext& context) {
    std::wstring name = LanguageResourceName(context);
    return name.empty() ? std::wstring() : AppendToFolder(GetDriverDirectory(context), name);
}

std::wstring GetBitmapLibraryPath(PrinterContext& context) {
    std::wstring name = ResourceLibraryName(context);
    if (name.size() < kBitmapMarkFromEnd)
        return {};
    name[name.size() - kBitmapMarkFromEnd] = kBitmapMark;
    name.replace(name.size() - kBitmapFillFromEnd, kBitmapFillChars, kBitmapFillChars, kBitmapFill);
    return AppendToFolder(GetDriverDirectory(context), name);
}

bool IsJapaneseResourceLibrary(const PrinterContext& context) {
    // The end of the path is the end of the name, which needs no look-up of the driver folder.
    std::wstring name = LanguageResourceName(context);
    if (name.size() < kCodeFromEnd)
        return false;
    // The table's code of two letters equal to "jp" in either case is "jp".
    return CanonicalLanguageCode(std::wstring_view(name).substr(name.size() - kCodeFromEnd, kCodeChars)) ==
           kJapaneseCode;
}

HMODULE GetLanguageResourceLibrary(PrinterContext& context) {
    if (context.work.languageLibrary)
        return static_cast<HMODULE>(context.work.languageLibrary.get());
    return LoadInto(context.work.languageLibrary, GetLanguageResourcePath(context));
}

HMODULE LoadBitmapLibrary(PrinterContext& context) {
    if (context.work.bitmapLibrary)
        return static_cast<HMODULE>(context.work.bitmapLibrary.get());
    return LoadInto(context.work.bitmapLibrary, GetBitmapLibraryPath(context));
}

void FreeResourceLibraries(PrinterContext& context) {
    context.work.languageLibrary.reset();
    context.work.bitmapLibrary.reset();
}

std::wstring GetHelpFilePath(PrinterContext& context) {
    if (std::optional<std::wstring> name = ReadPrinterHelpFileName(context))
        return AppendToFolder(GetDriverDirectory(context), *name);
    std::wstring path = GetLanguageResourcePath(context);
    if (path.size() < kHelpExtension.size())
        return {};
    path.replace(path.size() - kHelpExtension.size(), kHelpExtension.size(), kHelpExtension);
    return path;
}

}  // namespace kelm
