// Test printers exist on the spooler with this build's driver, and leave nothing behind.
#include <doctest/doctest.h>
#include <windows.h>
#include <winspool.h>

#include <string>
#include <vector>

#include "import_patch.h"
#include "test_folder.h"
#include "test_paths.h"
#include "test_printer.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

// Creates real printers, a folder and an import patch, then asks Windows what exists and compares
// that with what the helper objects report. The helpers clean up in their destructors, so a test
// copies the name or path out of the inner block, lets the object die and looks again. Spooler
// queries run in pairs: the first call has no buffer and reports the size, the second fills a
// buffer of that size. Strings in the returned structures point into that buffer, so it outlives
// the checks on them.
bool IsListed(const std::wstring& name) {
    for (const std::wstring& listed : LocalPrinterNames()) {
        if (listed == name) {
            return true;
        }
    }
    return false;
}

TEST_CASE("a test printer is listed, uses the test driver and prints to its own file") {
    // The second suffix brings spaces and square brackets into the printer name; the empty one
    // leaves the plain name.
    for (const std::wstring_view suffix : {std::wstring_view{}, std::wstring_view{L" [2nd floor]"}}) {
        CAPTURE(suffix);
        // Declared outside the block, because the last check needs the name after the printer
        // object is gone.
        std::wstring name;
        {
            const TestPrinter printer(L"selftest", {.nameSuffix = suffix});
            REQUIRE(printer.ready());
            name = printer.name();
            CHECK(name.ends_with(suffix));
            CHECK(IsListed(name));

            DWORD needed = 0;
            // This call is expected to fail; its use is the byte count it leaves in needed.
            GetPrinterW(printer.handle(), 2, nullptr, 0, &needed);
            std::vector<BYTE> buffer(needed);
            REQUIRE(GetPrinterW(printer.handle(), 2, buffer.data(), needed, &needed));
            const auto& info = *reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
            CHECK(std::wstring(info.pPrinterName) == name);
            CHECK(std::wstring(info.pDriverName) == kTestDriverName);
            CHECK(std::wstring(info.pPortName) == printer.outputPath());
            CHECK(printer.outputPath().starts_with(printer.folder().path() + L"\\"));
        }
        CHECK_FALSE(IsListed(name));
    }
}

TEST_CASE("the installed driver is the package of this build") {
    REQUIRE(InstallTestDriver());
    const TestPrinter printer(L"selftest");
    REQUIRE(printer.ready());
    DWORD needed = 0;
    GetPrinterDriverW(printer.handle(), nullptr, 3, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    REQUIRE(GetPrinterDriverW(printer.handle(), nullptr, 3, buffer.data(), needed, &needed));
    const auto& info = *reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
    // The leading backslash makes the whole file name match, so a longer name with the same ending
    // is refused.
    CHECK(std::wstring(info.pDriverPath).ends_with(L"\\TK2EE100.dll"));
    CHECK(std::wstring(info.pConfigFile).ends_with(L"\\TK2EE130.dll"));
    CHECK(std::wstring(info.pDataFile).ends_with(L"\\TK2EM169.KMD"));
    // Another program's installation then finds it current and rewrites none of the files in use.
    CHECK(TestDriverIsCurrent());
}

TEST_CASE("an import patch reaches a loaded library of the package") {
    const HMODULE library = LoadLibraryW((std::wstring(kPackageDir) + L"\\TK2EE140.dll").c_str());
    REQUIRE(library != nullptr);
    {
        // The replacement is Sleep itself, so a patched call still behaves as before. The inner
        // block ends the patch while the library is still loaded; after FreeLibrary its import
        // table may no longer be mapped.
        const ImportPatch patch(library, "kernel32.dll", "Sleep", &Sleep);
        CHECK(patch.active());
    }
    FreeLibrary(library);
}

TEST_CASE("a test folder is empty at the start and gone with everything inside at the end") {
    std::wstring path;
    {
        const TestFolder folder(L"selftest");
        REQUIRE(folder.created());
        path = folder.path();
        CHECK(path.starts_with(std::wstring(kTestFolderRoot) + L"\\selftest-"));
        REQUIRE(CreateDirectoryW(folder.File(L"inner").c_str(), nullptr));
        // A read-only file one level down is the hard case for the clean-up: DeleteFile refuses it
        // until the attribute is cleared, and a folder that still holds a file cannot be removed.
        HANDLE file = CreateFileW(folder.File(L"inner\\data.bin").c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_READONLY, nullptr);
        REQUIRE(file != INVALID_HANDLE_VALUE);
        // Opened without sharing, the file could not be deleted while this handle was open.
        CloseHandle(file);
    }
    CHECK(GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES);
}

// The set-up records the printer's name in printer data.
bool HasPrinterNameValue(HANDLE printer) {
    DWORD type = 0;
    DWORD needed = 0;
    // With a zero-length buffer an existing value answers ERROR_MORE_DATA, while a missing one
    // gives another error, so the value is detected without being read.
    return GetPrinterDataW(printer, const_cast<wchar_t*>(L"PrinterName"), &type, nullptr, 0, &needed) ==
           ERROR_MORE_DATA;
}

// The printer's stored default DEVMODE, as the spooler keeps it; empty without one.
std::wstring StoredDeviceName(HANDLE printer) {
    DWORD needed = 0;
    GetPrinterW(printer, 8, nullptr, 0, &needed);
    std::vector<BYTE> block(needed);
    if (needed == 0 || !GetPrinterW(printer, 8, block.data(), needed, &needed))
        return {};
    // Level 8 holds the printer-wide default DEVMODE. Its pointer is null when none is stored, and
    // the name is copied out before the block is freed.
    const DEVMODEW* devmode = reinterpret_cast<const PRINTER_INFO_8W*>(block.data())->pDevMode;
    return devmode == nullptr ? std::wstring{} : std::wstring(devmode->dmDeviceName);
}

TEST_CASE("a printer set up as the spooler sets it up has run the set-up and stores its default DEVMODE") {
    const TestPrinter bare(L"selftest bare");
    REQUIRE(bare.ready());
    CHECK_FALSE(HasPrinterNameValue(bare.handle()));

    // A name longer than the DEVMODE's field, which keeps its start.
    const TestPrinter printer(L"selftest set up with a long name", kSetUpPrinter);
    REQUIRE(printer.ready());
    CHECK(HasPrinterNameValue(printer.handle()));
    // Guards the next check: a name of 31 characters would fit whole and show no cut. The field
    // has 32 places, one of them for the terminator, so a 32-character name keeps its first 31.
    REQUIRE(printer.name().size() >= CCHDEVICENAME);
    CHECK(StoredDeviceName(printer.handle()) == printer.name().substr(0, CCHDEVICENAME - 1));
}

}  // namespace
}  // namespace kelm::test
