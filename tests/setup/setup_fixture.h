// A test printer whose machine work folder is its own test folder and whose driver folder is a
// second test folder, in which the tests write the install list and the packages it names.
#pragma once

#include <windows.h>

#include <winspool.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kelm/printer_context.h"
#include "platform/ini.h"
#include "settings/context/context_open.h"
#include "settings/environment/registry_settings.h"
#include "stand_ins.h"
#include "test_folder.h"
#include "test_printer.h"

namespace kelm::test {

// Passed as the default when an ini key is read, so that a missing key differs from one with an
// empty value.
inline constexpr wchar_t kAbsent[] = L"<absent>";
inline constexpr wchar_t kLanguage[] = L"us";

struct SetupFixture {
    TestPrinter printer{L"setup"};
    FakeRegistry registry;
    TestFolder drivers{L"setupdrivers"};
    DriverInfoStandIn driverFolder{drivers.path() + L"\\"};
    std::wstring installList = drivers.File(L"TK2ET172.ini");
    std::wstring settingsIni = printer.folder().File(L"TK2ET170.ini");
    std::wstring bidiIni = printer.folder().File(L"TK00C171.ini");

    // A failed REQUIRE throws, so the test body does not run without a ready printer. The work
    // folder is registered here, before any test can start a set-up.
    SetupFixture() {
        REQUIRE(printer.ready());
        registry.SetText(kDriverKey, kMachineWorkFolderValue, printer.folder().path());
    }

    // Opens a new context on each call and hands its ownership to the caller. The printer's handle
    // fills both handle parameters.
    std::unique_ptr<PrinterContext> Open() const {
        auto context = OpenPrinterContextEx(printer.handle(), printer.handle(), OpenFlag::NoLock,
                                            OpenMode::PropertySheets | OpenMode::ConversionOrEvent);
        REQUIRE(context != nullptr);
        return context;
    }

    static std::wstring Read(const std::wstring& ini, std::wstring_view section, const wchar_t* key) {
        return ReadIniString(section, key, kAbsent, 600, ini);
    }
    static void Write(const std::wstring& ini, std::wstring_view section, const wchar_t* key,
                      const std::wstring& value) {
        REQUIRE(WriteIniString(section, key, value.c_str(), ini));
    }

    // A printer-data value as its bytes; nothing when it cannot be read.
    std::optional<std::vector<std::uint8_t>> Data(const wchar_t* name) const {
        // A value longer than 1024 bytes makes the call fail, so it comes back as nothing, just
        // like one that does not exist.
        std::array<std::uint8_t, 1024> bytes{};
        DWORD type = 0;
        DWORD needed = 0;
        if (GetPrinterDataW(printer.handle(), const_cast<LPWSTR>(name), &type, bytes.data(),
                            static_cast<DWORD>(bytes.size()), &needed) != ERROR_SUCCESS)
            return std::nullopt;
        return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + needed);
    }
    // Reads the bytes as wide characters and stops at the first null. Six bytes holding "ab" and
    // its terminator give three characters and then "ab"; without a terminator the whole text is
    // kept, and an odd last byte is dropped.
    std::optional<std::wstring> DataText(const wchar_t* name) const {
        auto bytes = Data(name);
        if (!bytes)
            return std::nullopt;
        std::wstring text(bytes->size() / sizeof(wchar_t), L'\0');
        std::copy(bytes->begin(), bytes->begin() + text.size() * sizeof(wchar_t),
                  reinterpret_cast<std::uint8_t*>(text.data()));
        return text.substr(0, text.find(L'\0'));
    }
    // Takes the bytes by value because SetPrinterDataW wants a pointer to non-const data.
    void SetData(const wchar_t* name, DWORD type, std::vector<std::uint8_t> bytes) const {
        REQUIRE(SetPrinterDataW(printer.handle(), const_cast<LPWSTR>(name), type, bytes.data(),
                                static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS);
    }
    void SetDataText(const wchar_t* name, const std::wstring& text) const {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.c_str());
        // The size counts the terminator: "as before" has 9 characters and is stored as 20 bytes.
        SetData(name, REG_SZ, {bytes, bytes + (text.size() + 1) * sizeof(wchar_t)});
    }
};

}  // namespace kelm::test
