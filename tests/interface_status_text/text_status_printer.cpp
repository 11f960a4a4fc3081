#include "text_status_printer.h"

#include <doctest/doctest.h>

#include <vector>

#include "kelm/model_ids.h"
#include "kelm/printer_context.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "platform/text.h"
#include "settings/context/context_open.h"
#include "settings/persistence/printer_data_store.h"

namespace kelm::test {
namespace {

int CALLBACK KeepTrueTypeFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM found) {
    const std::wstring_view face(font->lfFaceName);
    const bool plain = !face.empty() && face.front() != L'@' &&
                       face.find_first_not_of(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz ") ==
                           std::wstring_view::npos;
    if ((type & TRUETYPE_FONTTYPE) == 0 || !plain || face.size() >= 31)
        return 1;
    *reinterpret_cast<std::wstring*>(found) = face;
    return 0;
}

// Room for the settings ini's path and for its section names.
constexpr std::size_t kPathChars = MAX_PATH;
constexpr std::size_t kSectionListChars = 32768;
constexpr wchar_t kOwnStampSection[] = L"Stamp256";

}  // namespace

std::string InstalledTrueTypeFace() {
    HDC screen = GetDC(nullptr);
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    std::wstring face;
    EnumFontFamiliesExW(screen, &wanted, KeepTrueTypeFace, reinterpret_cast<LPARAM>(&face), 0);
    ReleaseDC(nullptr, screen);
    return WideToAnsi(face);
}

void InstallHardDisk(const TestPrinter& printer) {
    std::unique_ptr<PrinterContext> context =
        OpenPrinterContext(printer.handle(), printer.handle(), OpenMode::PropertySheets);
    REQUIRE(context != nullptr);
    SetItemValue(*context, Item::kdmOutputOptionTypeHDD, 1);
    CHECK(StoreSettingItem(printer.handle(), *context, FindItemRow(*context, Item::kdmOutputOptionTypeHDD)));
    ClosePrinterContextEx(std::move(context), 1);
}

TextStatusPrinter::TextStatusPrinter(void (*beforeEnable)(const TestPrinter&))
    : printer_(L"status text", kSetUpPrinter),
      jobControl_(InterfaceLibrary()),
      name_(WideToAnsi(printer_.name())) {
    REQUIRE(printer_.ready());
    REQUIRE(jobControl_.ready());
    if (beforeEnable != nullptr)
        beforeEnable(printer_);
    driver_ = std::make_unique<ScopedDriverContext>(name_.c_str(), KELM_LEVEL_NEWEST);
    REQUIRE(*driver_);
}

LONG TextStatusPrinter::Set(DWORD id, void* record) const {
    return Interface().setStatus(driver(), id, record, nullptr, KELM_SET_APPLY);
}

LONG TextStatusPrinter::Get(DWORD id, void* record, LONG version) const {
    return Interface().getStatus(driver(), id, record, version);
}

LONG TextStatusPrinter::LastError() const { return Interface().getLastError(driver()); }

std::wstring TextStatusPrinter::SettingsIni() const {
    char path[kPathChars] = {};
    LONG needed = 0;
    REQUIRE(Interface().getIniFileName(name_.c_str(), sizeof path, path, &needed) == KELM_EXC_DONE);
    return AnsiToWide(path);
}

std::wstring TextStatusPrinter::OwnStampSection() const {
    const std::wstring ini = SettingsIni();
    std::vector<wchar_t> names(kSectionListChars);
    GetPrivateProfileSectionNamesW(names.data(), static_cast<DWORD>(names.size()), ini.c_str());
    for (const wchar_t* name = names.data(); *name != L'\0'; name += wcslen(name) + 1) {
        if (std::wstring_view(name).starts_with(kOwnStampSection))
            return name;
    }
    return {};
}

std::wstring TextStatusPrinter::OwnStampKey(const wchar_t* key) const {
    const std::wstring section = OwnStampSection();
    wchar_t value[kPathChars] = {};
    if (!section.empty())
        GetPrivateProfileStringW(section.c_str(), key, L"", value, kPathChars, SettingsIni().c_str());
    return value;
}

void TextStatusPrinter::DropOwnStamp() const {
    const std::wstring section = OwnStampSection();
    REQUIRE(!section.empty());
    REQUIRE(WritePrivateProfileStringW(section.c_str(), nullptr, nullptr, SettingsIni().c_str()));
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, SettingsIni().c_str());
}

}  // namespace kelm::test
