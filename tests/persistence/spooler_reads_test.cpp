// Within one piece of work the spooler is asked each question once, and what the driver writes
// meanwhile is what it reads back.
#include <doctest/doctest.h>
#include <windows.h>
#include <winspool.h>

#include <array>
#include <cstddef>
#include <vector>

#include "import_patch.h"
#include "platform/handles.h"
#include "platform/printer_data_image.h"
#include "platform/spooler.h"
#include "settings/persistence/printer_data_store.h"
#include "test_printer.h"

namespace kelm::test {
namespace {

// Counts how often the spooler is really asked while the reading functions run inside or outside a
// SpoolerReadScope. ReadCounter puts its own functions in place of the program's imports of
// GetPrinterW and GetPrinterDataW; they count and pass the call on, so answers stay real. The
// tests then compare the counts after repeated reads, writes and closes. Writes and closes must
// make the kept answers go away, or a later read in the scope would return old data.
constexpr wchar_t kValue[] = L"BatchInstallDone";

// Counts the test program's calls of the spooler's reads; the core is linked into it.
struct ReadCounter {
    // The counters are static because the spooler functions are replaced by plain function
    // pointers that carry no object. All counters therefore share them, and one should live at a
    // time.
    static inline int printerReads = 0;
    static inline DWORD lastLevel = 0;
    static inline int valueReads = 0;
    static inline decltype(&GetPrinterW) getPrinter = nullptr;
    static inline decltype(&GetPrinterDataW) getValue = nullptr;

    static BOOL WINAPI CountPrinter(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
        ++printerReads;
        // Remembers the information level, so that a test can tell which of the two possible
        // questions was asked, not only that one was.
        lastLevel = level;
        return getPrinter(printer, level, buffer, size, needed);
    }
    static DWORD WINAPI CountValue(HANDLE printer, LPWSTR name, LPDWORD type, LPBYTE buffer, DWORD size,
                                   LPDWORD needed) {
        ++valueReads;
        return getValue(printer, name, type, buffer, size, needed);
    }

    // The patches are members and so in place before the constructor body runs; the body fetches
    // the real functions first, since a read through the patch needs them.
    ImportPatch printerPatch{GetModuleHandleW(nullptr), "winspool.drv", "GetPrinterW", &CountPrinter};
    ImportPatch valuePatch{GetModuleHandleW(nullptr), "winspool.drv", "GetPrinterDataW", &CountValue};

    ReadCounter() {
        getPrinter = printerPatch.original<BOOL WINAPI(HANDLE, DWORD, LPBYTE, DWORD, LPDWORD)>();
        getValue = valuePatch.original<DWORD WINAPI(HANDLE, LPWSTR, LPDWORD, LPBYTE, DWORD, LPDWORD)>();
        // Static counts outlive the object, so each test starts them again at zero.
        printerReads = 0;
        valueReads = 0;
    }
};

// A failed read gives 0, the same as a stored 0, so the tests store 2 and 3 to keep the two apart.
std::byte StoredByte(HANDLE printer) {
    std::array<std::byte, 4> value{};
    DWORD read = 0;
    return ReadPrinterDataBytes(printer, kValue, value, read) == ERROR_SUCCESS ? value[0] : std::byte{0};
}

TEST_CASE("a scope reads the printer information once and forgets it on a write and on a close") {
    TestPrinter printer(L"spooler reads");
    REQUIRE(printer.ready());
    const HANDLE handle = printer.handle();
    ReadCounter counter;
    REQUIRE(counter.printerPatch.active());

    GetPrinterInfo<PRINTER_INFO_2W>(handle);
    GetPrinterInfo<PRINTER_INFO_2W>(handle);
    // Two calls and two reads: without a scope nothing is kept, and one call costs one read, with
    // no extra read to learn the size.
    CHECK(ReadCounter::printerReads == 2);

    ReadCounter::printerReads = 0;
    {
        const SpoolerReadScope outer;
        const SpoolerInfo<PRINTER_INFO_2W> first = GetPrinterInfo<PRINTER_INFO_2W>(handle);
        {
            // A nested scope shares what the outer one has kept, and its end must not throw that
            // away; the count is still 1 after another read below.
            const SpoolerReadScope inner;
            CHECK(IsClientPrinterHandle(handle) == (first->pServerName != nullptr));
            HasPrinterAttribute(handle, PRINTER_ATTRIBUTE_ENABLE_BIDI);
        }
        GetPrinterInfo<PRINTER_INFO_2W>(handle);
        CHECK(ReadCounter::printerReads == 1);
        // Another level is another question.
        GetPrinterInfo<PRINTER_INFO_1W>(handle);
        CHECK(ReadCounter::printerReads == 2);

        const std::byte one[1] = {std::byte{1}};
        REQUIRE(SetPrinterDataBinary(handle, one, kValue));
        // The write has made the scope forget level 2, so this read goes to the spooler and the
        // count rises from 2 to 3.
        GetPrinterInfo<PRINTER_INFO_2W>(handle);
        CHECK(ReadCounter::printerReads == 3);
        // What the first read gave stays whole after it was forgotten.
        CHECK(first->pPrinterName != nullptr);

        UniquePrinter other;
        PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
        REQUIRE(OpenPrinterW(const_cast<wchar_t*>(printer.name().c_str()), other.put(), &defaults));
        // Closes a different handle to the same printer, and this too makes the scope forget what
        // it read through the first handle.
        other.reset();
        GetPrinterInfo<PRINTER_INFO_2W>(handle);
        CHECK(ReadCounter::printerReads == 4);
    }
}

TEST_CASE("the attributes and the server come from a kept level 2, else from the lighter level 4") {
    TestPrinter printer(L"spooler places");
    REQUIRE(printer.ready());
    const HANDLE handle = printer.handle();
    // A bit that only the spooler's own record of the printer holds, so that both levels must
    // tell it alike.
    SpoolerInfo<PRINTER_INFO_2W> stored = GetPrinterInfo<PRINTER_INFO_2W>(handle);
    REQUIRE(stored);
    // Copies only the fixed part of the structure. Its string pointers still point into the buffer
    // of the stored information, which must therefore live until SetPrinterW has returned.
    std::vector<BYTE> changed(reinterpret_cast<const BYTE*>(stored.get()),
                              reinterpret_cast<const BYTE*>(stored.get()) + sizeof(PRINTER_INFO_2W));
    auto* info = reinterpret_cast<PRINTER_INFO_2W*>(changed.data());
    info->Attributes |= PRINTER_ATTRIBUTE_ENABLE_BIDI;
    // With a null descriptor the call leaves the printer's security as it is and needs no right to
    // change it.
    info->pSecurityDescriptor = nullptr;
    REQUIRE(SetPrinterW(handle, 2, changed.data(), 0));

    ReadCounter counter;
    REQUIRE(counter.printerPatch.active());
    {
        const SpoolerReadScope reads;
        CHECK(HasPrinterAttribute(handle, PRINTER_ATTRIBUTE_ENABLE_BIDI));
        CHECK_FALSE(IsClientPrinterHandle(handle));
        // Two questions, one read: the level 4 answer holds both the attributes and the server
        // name, and the second question uses the kept copy.
        CHECK(ReadCounter::printerReads == 1);
        CHECK(ReadCounter::lastLevel == 4);
    }
    ReadCounter::printerReads = 0;
    {
        const SpoolerReadScope reads;
        // Level 2 is read first on purpose; it contains what level 4 would tell, so the two
        // questions after it cost nothing.
        GetPrinterInfo<PRINTER_INFO_2W>(handle);
        CHECK(HasPrinterAttribute(handle, PRINTER_ATTRIBUTE_ENABLE_BIDI));
        CHECK_FALSE(IsClientPrinterHandle(handle));
        CHECK(ReadCounter::printerReads == 1);
        CHECK(ReadCounter::lastLevel == 2);
    }
}

TEST_CASE("within a scope values come from its enumeration, and a value written shows at once") {
    TestPrinter printer(L"spooler values");
    REQUIRE(printer.ready());
    const HANDLE handle = printer.handle();
    const std::byte two[1] = {std::byte{2}};
    const std::byte three[1] = {std::byte{3}};
    // Stored before the counter exists and outside a scope, so that the reads below start with
    // nothing kept.
    REQUIRE(SetPrinterDataBinary(handle, two, kValue));
    ReadCounter counter;
    REQUIRE(counter.valuePatch.active());

    // Without an enumeration in the scope each value is read by itself.
    {
        const SpoolerReadScope reads;
        CHECK(StoredByte(handle) == std::byte{2});
        CHECK(ReadCounter::valueReads == 1);
    }
    ReadCounter::valueReads = 0;
    {
        const SpoolerReadScope reads;
        REQUIRE(PrinterDataImage::Read(handle) != nullptr);
        // The same pointer twice means that the enumeration is kept for the scope and not made
        // anew.
        CHECK(PrinterDataImage::Read(handle) == PrinterDataImage::Read(handle));
        CHECK(StoredByte(handle) == std::byte{2});
        std::array<std::byte, 4> missing{};
        DWORD read = 1;
        // The enumeration holds every value of the printer, so a name that is not in it can be
        // answered as not found without asking the spooler.
        CHECK(ReadPrinterDataBytes(handle, L"NoSuchValue", missing, read) == ERROR_FILE_NOT_FOUND);
        CHECK(ReadCounter::valueReads == 0);

        REQUIRE(SetPrinterDataBinary(handle, three, kValue));
        CHECK(StoredByte(handle) == std::byte{3});
        // After the write the enumeration no longer answers for this value; the one read counted
        // here fetched the new 3 from the spooler.
        CHECK(ReadCounter::valueReads == 1);
    }
}

}  // namespace
}  // namespace kelm::test
