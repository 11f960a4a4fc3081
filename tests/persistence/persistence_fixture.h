// A context of the library's model tables on a printer of the test's own, with its settings ini
// in the printer's test folder, and a record of the printer-data writes of the code under test.
#pragma once

#include <windows.h>
#include <winspool.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "import_patch.h"
#include "kelm/model_ids.h"
#include "kelm/printer_context.h"
#include "settings/persistence/printer_data_store.h"
#include "test_printer.h"

namespace kelm::test {

// The libraries' designated-page module: of the items offered to the settings ini under their key
// names, it lets only its own through.
inline bool KeepDesignatedPagesOnly(PrinterContext&, std::uint32_t event, void* argument, void*) {
    if (event == StoreEvent::LoadingItem || event == StoreEvent::SavingItem) {
        auto* query = static_cast<ItemStoreQuery*>(argument);
        query->skip = query->row->id < Item::wdmChapterNum || query->row->id > Item::wdmChapterUseTray7;
    }
    return false;
}

struct PersistencePrinter {
    TestPrinter printer;
    std::wstring iniPath = printer.folder().File(L"TK2ET170.ini");
    PrinterContext context = Open();

    // A fresh context of `kind` on the same printer and settings ini. It works without the driver
    // mutex, which is machine-wide and which other test programs check meanwhile.
    PrinterContext Open(std::uint16_t kind = 0, std::uint32_t mode = OpenMode::PropertySheets) const {
        PrinterContext opened;
        PrepareContextTables(opened, static_cast<std::uint16_t>(kind | OpenFlag::NoLock), mode);
        opened.printer = printer.handle();
        opened.model.settingsIniName = iniPath.c_str();
        opened.work.pageExtensions = {{PageExtensionRow{.event = &KeepDesignatedPagesOnly}, {}}};
        return opened;
    }

    // The stored bytes and registry type of a value; empty when it cannot be read.
    std::optional<std::vector<std::uint8_t>> Value(const wchar_t* name, DWORD* type = nullptr) const {
        std::vector<std::uint8_t> bytes(4096);
        DWORD read = 0;
        DWORD storedType = 0;
        if (GetPrinterDataW(printer.handle(), const_cast<LPWSTR>(name), &storedType, bytes.data(),
                            static_cast<DWORD>(bytes.size()), &read) != ERROR_SUCCESS)
            return std::nullopt;
        if (type != nullptr)
            *type = storedType;
        bytes.resize(read);
        return bytes;
    }

    bool Set(const wchar_t* name, std::vector<std::uint8_t> bytes, DWORD type = REG_BINARY) const {
        return SetPrinterDataW(printer.handle(), const_cast<LPWSTR>(name), type, bytes.data(),
                               static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
    }
};

// Records the names that the core writes with SetPrinterDataW and, with `fail`, refuses them.
class SetPrinterDataRecorder {
public:
    explicit SetPrinterDataRecorder(bool fail = false)
        : patch_(GetModuleHandleW(nullptr), "winspool.drv", "SetPrinterDataW", &Set) {
        written = {};
        sizes = {};
        failing = fail;
        real = patch_.original<decltype(SetPrinterDataW)>();
    }
    bool active() const { return patch_.active(); }

    static inline std::vector<std::wstring> written;
    static inline std::vector<DWORD> sizes;
    static inline bool failing = false;

private:
    static DWORD WINAPI Set(HANDLE printer, LPWSTR name, DWORD type, LPBYTE data, DWORD size) {
        written.push_back(name);
        sizes.push_back(size);
        return failing ? ERROR_ACCESS_DENIED : real(printer, name, type, data, size);
    }
    static inline decltype(SetPrinterDataW)* real = nullptr;
    ImportPatch patch_;
};

// Counts the core's GetPrinterDataW calls.
class GetPrinterDataCounter {
public:
    GetPrinterDataCounter() : patch_(GetModuleHandleW(nullptr), "winspool.drv", "GetPrinterDataW", &Get) {
        calls = 0;
        real = patch_.original<decltype(GetPrinterDataW)>();
    }
    bool active() const { return patch_.active(); }

    static inline int calls = 0;

private:
    static DWORD WINAPI Get(HANDLE printer, LPWSTR name, LPDWORD type, LPBYTE data, DWORD size,
                            LPDWORD needed) {
        ++calls;
        return real(printer, name, type, data, size, needed);
    }
    static inline decltype(GetPrinterDataW)* real = nullptr;
    ImportPatch patch_;
};

inline std::vector<std::uint8_t> LittleEndian(std::uint32_t value, std::size_t bytes) {
    std::vector<std::uint8_t> data(bytes);
    for (std::size_t at = 0; at < bytes; ++at)
        data[at] = static_cast<std::uint8_t>(value >> (8 * at));
    return data;
}

}  // namespace kelm::test
