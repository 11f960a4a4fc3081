// A printer that answers over bidirectional communication: a test printer with the spooler's
// bidirectional attribute, a driver folder of the test's own holding the install list and a copy
// of the scripted stand-in library, and a context opened on it with the windowless page
// extensions.
#pragma once

#include <windows.h>

#include <winspool.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <doctest/doctest.h>
#include "bidi_stand_in_state.h"
#include "kelm/library_traits.h"
#include "platform/ini.h"
#include "settings/context/context_open.h"
#include "settings/environment/registry_settings.h"
#include "settings/environment/settings_paths.h"
#include "settings/extensions/extension_table.h"
#include "settings/resources/display_language.h"
#include "stand_ins.h"
#include "test_library_traits.h"
#include "test_printer.h"

namespace kelm::test {

inline constexpr wchar_t kStandInModel[] = L"KELM Bidi 60";

// The stand-in as built beside this program.
inline std::wstring BuiltStandInPath() {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self);
    return path.substr(0, path.rfind(L'\\') + 1) + bidi::kLibraryFile;
}

// Sets or clears the spooler's bidirectional attribute of the printer.
inline void SetSpoolerBidi(HANDLE printer, bool on) {
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    std::vector<BYTE> block(needed);
    REQUIRE(GetPrinterW(printer, 2, block.data(), needed, &needed));
    auto* info = reinterpret_cast<PRINTER_INFO_2W*>(block.data());
    info->Attributes = on ? info->Attributes | PRINTER_ATTRIBUTE_ENABLE_BIDI
                          : info->Attributes & ~DWORD{PRINTER_ATTRIBUTE_ENABLE_BIDI};
    info->pSecurityDescriptor = nullptr;
    REQUIRE(SetPrinterW(printer, 2, block.data(), 0));
}

struct BidiFixture {
    LibraryTraits traits{.pageExtensions = GetWindowlessPageExtensionTable()};
    ScopedLibraryTraits scopedTraits{traits};
    TestPrinter printer{L"bidiclient"};
    FakeRegistry registry;
    TestFolder drivers{L"bidiclient-drivers"};
    DriverInfoStandIn driverInfo{drivers.path() + L"\\"};
    HMODULE library = nullptr;
    bidi::State* state = nullptr;
    std::unique_ptr<PrinterContext> context;

    BidiFixture() {
        REQUIRE(printer.ready());
        registry.SetText(kDriverKey, kMachineWorkFolderValue, printer.folder().path());
        const std::wstring libraryPath = drivers.File(bidi::kLibraryFile);
        REQUIRE(CopyFileW(BuiltStandInPath().c_str(), libraryPath.c_str(), FALSE));
        library = LoadLibraryW(libraryPath.c_str());
        REQUIRE(library != nullptr);
        auto* stateOf = reinterpret_cast<bidi::StateFunction*>(
            reinterpret_cast<void*>(GetProcAddress(library, bidi::kStateExport)));
        REQUIRE(static_cast<bool>(stateOf));
        state = stateOf();
        bidi::Reset(*state);
        std::copy_n(kStandInModel, std::size(kStandInModel), state->modelName);
        WriteIniString(L"Models", kTestDriverName, kStandInModel, drivers.File(L"TK2ET172.ini"));
        SetSpoolerBidi(printer.handle(), true);
        context = OpenPrinterContextEx(printer.handle(), printer.handle(), OpenFlag::NoLock,
                                       OpenMode::PropertySheets);
        REQUIRE(context != nullptr);
    }
    ~BidiFixture() {
        context.reset();
        if (library != nullptr)
            FreeLibrary(library);
    }
    BidiFixture(const BidiFixture&) = delete;
    BidiFixture& operator=(const BidiFixture&) = delete;

    // A switch of the settings ini's language section.
    void SetSwitch(const wchar_t* key, const wchar_t* value) {
        REQUIRE(WriteIniString(GetLanguageCode(*context), key, value, GetSettingsIniPath(*context)));
    }

    // The calls to one slot, in order.
    std::vector<bidi::Call> CallsTo(std::uint32_t slot) const {
        std::vector<bidi::Call> calls;
        for (std::uint32_t i = 0; i < std::min<std::uint32_t>(state->callCount, bidi::kMaxCalls); ++i) {
            if (state->calls[i].slot == slot)
                calls.push_back(state->calls[i]);
        }
        return calls;
    }
};

}  // namespace kelm::test
