// The document properties through the system's DocumentPropertiesW and through the library's
// own exports: size queries, the merge of an input DEVMODE and the DEVMODE handed back.
#include <windows.h>
#include <winspool.h>

#include <doctest/doctest.h>
#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>

#include "kelm/model_ids.h"
#include "kelm/settings_buffer.h"
#include "model/devmode/environment_bytes.h"
#include "model/items/item_lookup.h"
#include "option_db_builder.h"
#include "settings/takein/devmode_takein.h"
#include "test_printer.h"
#include "ui_library.h"

namespace kelm::test {
namespace {

// Cast once to LONG, the type in which DocumentPropertiesW and the driver's functions answer a
// size, so the checks compare like with like.
constexpr LONG kWholeDevmodeSize = static_cast<LONG>(kDevmodeSize);

// Passes no parent window and hands the raw answer back: a size for mode 0, IDOK for a filled
// output. The callers never set DM_IN_PROMPT, so no dialog opens and the tests run unattended.
LONG QueryDocumentProperties(TestPrinter& printer, HANDLE handle, DEVMODEW* output, DEVMODEW* input,
                             DWORD mode) {
    // DocumentPropertiesW takes the name as a writable string, hence a local copy that lives until
    // the call returns.
    std::wstring name = printer.name();
    return DocumentPropertiesW(nullptr, handle, name.data(), output, input, mode);
}

// The printer's current DEVMODE as the document properties hand it out.
GuardedDevmode PrinterDevmode(TestPrinter& printer) {
    GuardedDevmode devmode(kDevmodeSize);
    // REQUIRE ends the calling test on failure, so a caller never goes on with an unfilled buffer
    // as its reference.
    REQUIRE(QueryDocumentProperties(printer, printer.handle(), devmode.get(), nullptr, DM_OUT_BUFFER) ==
            IDOK);
    return devmode;
}

// This driver's whole DEVMODE: the public part, then this driver's current private part.
bool IsDriversDevmode(const DEVMODEW& devmode) {
    // The span reaches past the DEVMODEW type into the private part. The reference must therefore
    // point to the start of a buffer of at least kDevmodeSize bytes; a plain DEVMODEW variable
    // would be read beyond its end.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(&devmode), kDevmodeSize);
    // Both size fields must match before the private part is looked at, since && stops at the
    // first mismatch.
    return devmode.dmSize == kPublicDevmodeSize && devmode.dmDriverExtra == kPrivateDevmodeSize &&
           IsCurrentPrivateDevmode(bytes);
}

// A DEVMODE of another driver: the public part and a private part of its own size and version.
GuardedDevmode ForeignDevmode() {
    constexpr WORD kForeignPrivateSize = 48;
    constexpr WORD kForeignDriverVersion = 0x0123;
    // The buffer ends right after the 48 private bytes that dmDriverExtra declares, so its length
    // and its size fields agree.
    GuardedDevmode devmode(kPublicDevmodeSize + kForeignPrivateSize);
    DEVMODEW& fields = *devmode.get();
    std::wcscpy(fields.dmDeviceName, L"Another printer");
    fields.dmSpecVersion = DM_SPECVERSION;
    fields.dmDriverVersion = kForeignDriverVersion;
    fields.dmSize = kPublicDevmodeSize;
    fields.dmDriverExtra = kForeignPrivateSize;
    // A DEVMODE field counts only when its bit is set here, so these three bits go with the three
    // values below. The merge test expects exactly landscape, Letter and 3 copies back.
    fields.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    fields.dmOrientation = DMORIENT_LANDSCAPE;
    fields.dmPaperSize = DMPAPER_LETTER;
    fields.dmCopies = 3;
    std::memset(devmode.bytes() + kPublicDevmodeSize, 0x5a, kForeignPrivateSize);
    return devmode;
}

}  // namespace

TEST_CASE("A size query answers the size of the whole DEVMODE and writes nothing") {
    TestPrinter printer(L"size query");
    REQUIRE(printer.ready());
    // Mode 0 asks for nothing but the size, so no buffer is needed.
    CHECK(QueryDocumentProperties(printer, printer.handle(), nullptr, nullptr, 0) == kWholeDevmodeSize);

    auto* properties = UiExport<DrvDocumentPropertiesFunction>("DrvDocumentProperties");
    // Stops the test if the export was not found; a CHECK would go on and call through a null
    // pointer.
    REQUIRE(static_cast<bool>(properties));
    std::wstring name = printer.name();
    GuardedDevmode untouched(kDevmodeSize);
    // Mode 0 stays a size query even though an output buffer is passed. The buffer must be left
    // alone, which the dmSize check below shows because the buffer starts with dmSize 0.
    CHECK(properties(nullptr, printer.handle(), name.data(), untouched.get(), nullptr, 0) ==
          kWholeDevmodeSize);
    // The opposite mismatch: DM_OUT_BUFFER is set but there is no buffer to fill, and the answer
    // is again the size, not an error.
    CHECK(properties(nullptr, printer.handle(), name.data(), nullptr, nullptr, DM_OUT_BUFFER) ==
          kWholeDevmodeSize);
    CHECK(untouched.get()->dmSize == 0);
    CHECK(untouched.guardIntact());

    auto* advanced = UiExport<DrvAdvancedDocumentPropertiesFunction>("DrvAdvancedDocumentProperties");
    REQUIRE(static_cast<bool>(advanced));
    // This function has no mode argument, so the two null DEVMODEs are what make the call a size
    // query.
    CHECK(advanced(nullptr, printer.handle(), name.data(), nullptr, nullptr) == kWholeDevmodeSize);
}

TEST_CASE("The output DEVMODE is this driver's whole DEVMODE, with or without an input") {
    TestPrinter printer(L"output devmode");
    REQUIRE(printer.ready());
    // doctest runs the test body again for each subcase, so each one starts with its own printer
    // and its own reference DEVMODE.
    const GuardedDevmode current = PrinterDevmode(printer);
    CHECK(IsDriversDevmode(*current.get()));
    CHECK(current.guardIntact());

    SUBCASE("DM_IN_BUFFER without an input DEVMODE ignores the input") {
        GuardedDevmode output(kDevmodeSize);
        CHECK(QueryDocumentProperties(printer, printer.handle(), output.get(), nullptr,
                                      DM_IN_BUFFER | DM_OUT_BUFFER) == IDOK);
        CHECK(IsDriversDevmode(*output.get()));
        // Compares all bytes, public and private: the DM_IN_BUFFER bit with a null input must give
        // the same result as DM_OUT_BUFFER alone.
        CHECK(std::memcmp(output.get(), current.get(), kDevmodeSize) == 0);
        CHECK(output.guardIntact());
    }
    SUBCASE("the driver's own DEVMODE goes in and comes out whole") {
        GuardedDevmode output(kDevmodeSize);
        // The cast only matches the parameter type. This subcase asks for a complete DEVMODE of
        // this driver and, unlike the one above, does not demand equal bytes.
        CHECK(QueryDocumentProperties(printer, printer.handle(), output.get(),
                                      const_cast<DEVMODEW*>(current.get()),
                                      DM_IN_BUFFER | DM_OUT_BUFFER) == IDOK);
        CHECK(IsDriversDevmode(*output.get()));
        CHECK(output.guardIntact());
    }
}

TEST_CASE("A changed field of the input DEVMODE reaches the output, also when both are one buffer") {
    TestPrinter printer(L"merge input");
    REQUIRE(printer.ready());
    for (const bool oneBuffer : {false, true}) {
        CAPTURE(oneBuffer);
        // Taken anew in each round, because the one-buffer round overwrites it with the result.
        GuardedDevmode input = PrinterDevmode(printer);
        // Without this bit the new orientation would not count as set, and the merge could rightly
        // pass over it.
        input.get()->dmFields |= DM_ORIENTATION;
        input.get()->dmOrientation = DMORIENT_LANDSCAPE;
        GuardedDevmode separate(kDevmodeSize);
        // In the one-buffer round output and input are the same address. Code that cleared the
        // output before reading the input would lose the landscape setting there, while the round
        // with separate buffers would still pass.
        DEVMODEW* output = oneBuffer ? input.get() : separate.get();
        CHECK(QueryDocumentProperties(printer, printer.handle(), output, input.get(),
                                      DM_IN_BUFFER | DM_OUT_BUFFER) == IDOK);
        CHECK(IsDriversDevmode(*output));
        CHECK(output->dmOrientation == DMORIENT_LANDSCAPE);
        CHECK(input.guardIntact());
        CHECK(separate.guardIntact());
    }
}

TEST_CASE("A handed-back DEVMODE carries no password, user code or name of the job, but the fax number") {
    TestPrinter printer(L"job secrets");
    REQUIRE(printer.ready());
    GuardedDevmode input = PrinterDevmode(printer);
    // Serves only to look up item rows, which give the byte offset and size of each item within
    // the DEVMODE.
    PrinterContext scratch = MakeContextWith(nullptr);
    const ItemId secrets[] = {Item::kdmUserCode, Item::kdmOwnerName,    Item::kdmJOBPassword,
                              Item::kdmUserID,   Item::kdmDocumentName, Item::kdmStoredPassword};
    const ItemRow* telNo = FindItemRow(scratch, Item::kdmTelNo);
    for (const ItemId item : secrets) {
        const ItemRow* row = FindItemRow(scratch, item);
        // Fills all but the last byte of the field: a field of n bytes gets n - 1 letters, and its
        // last byte keeps what the printer's DEVMODE held. The size must be at least 1, as the
        // unsigned subtraction would wrap at 0.
        std::memset(input.bytes() + row->offset, 'S', row->size - 1u);
    }
    // The fax number is the counterexample: it must survive, so clearing every text of the job
    // would fail the test as well.
    std::memset(input.bytes() + telNo->offset, '5', 8);
    GuardedDevmode output(kDevmodeSize);
    REQUIRE(QueryDocumentProperties(printer, printer.handle(), output.get(), input.get(),
                                    DM_IN_BUFFER | DM_OUT_BUFFER) == IDOK);
    for (const ItemId item : secrets) {
        CAPTURE(item);
        const ItemRow* row = FindItemRow(scratch, item);
        const std::span<const std::uint8_t> field(output.bytes() + row->offset, row->size);
        // Each byte of the field must be zero, not just the first. A field cut short by a leading
        // zero, with letters still behind it, would read as an empty string but fail here.
        CHECK(std::ranges::count(field, 0) == row->size);
    }
    CHECK(std::memcmp(output.bytes() + telNo->offset, "55555555", 8) == 0);
}

TEST_CASE("An input DEVMODE of another driver keeps its public fields") {
    TestPrinter printer(L"foreign input");
    REQUIRE(printer.ready());
    GuardedDevmode input = ForeignDevmode();
    GuardedDevmode output(kDevmodeSize);
    // The input is laid out with a 48-byte private part, while the output has room for this
    // driver's whole DEVMODE; the three checks below compare the values that ForeignDevmode set.
    CHECK(QueryDocumentProperties(printer, printer.handle(), output.get(), input.get(),
                                  DM_IN_BUFFER | DM_OUT_BUFFER) == IDOK);
    CHECK(output.get()->dmOrientation == DMORIENT_LANDSCAPE);
    CHECK(output.get()->dmPaperSize == DMPAPER_LETTER);
    CHECK(output.get()->dmCopies == 3);
    CHECK(output.guardIntact());
    CHECK(input.guardIntact());
}

TEST_CASE("The handed-back DEVMODE says how the driver was called") {
    TestPrinter printer(L"environment bytes");
    REQUIRE(printer.ready());
    auto* properties = UiExport<DrvDocumentPropertiesFunction>("DrvDocumentProperties");
    REQUIRE(static_cast<bool>(properties));
    // One row per call: the mode passed in and the value the NoPermission byte must then have.
    struct Call {
        DWORD mode;
        std::uint8_t noPermission;
    };
    // Added to DM_OUT_BUFFER, which is 2, this bit gives mode 0x22 in the second row. It must not
    // stop the output from being filled, only switch the NoPermission byte on.
    constexpr DWORD kNoPermission = 0x20;
    for (const Call& call : {Call{DM_OUT_BUFFER, Value::KDMNOPERMISSION_OFF},
                             Call{DM_OUT_BUFFER | kNoPermission, Value::KDMNOPERMISSION_ON}}) {
        CAPTURE(call.mode);
        GuardedDevmode output(kDevmodeSize);
        std::wstring name = printer.name();
        // Calls the library's export directly, so the mode bits reach it exactly as the table
        // gives them.
        REQUIRE(properties(nullptr, printer.handle(), name.data(), output.get(), nullptr, call.mode) == IDOK);
        const std::uint8_t* bytes = output.bytes();
        CHECK(bytes[EnvironmentByte::CallSource] == Value::KDMCALLSRC_PROPERTY);
        CHECK(bytes[EnvironmentByte::OsKind] == Value::KDMOSKIND_2000);
        // The only one of the four bytes that depends on the row; the other three must be the same
        // in both calls.
        CHECK(bytes[EnvironmentByte::NoPermission] == call.noPermission);
        CHECK(bytes[EnvironmentByte::ServerClientMode] == Value::KDMSERVERCLIENT_SERVER);
        CHECK(output.guardIntact());
    }
}

TEST_CASE("Without a printer handle the printer is opened by its name") {
    TestPrinter printer(L"no handle");
    REQUIRE(printer.ready());
    // The reference comes through the system with an open handle. The call below has a null handle
    // and only the name, and must give the same bytes.
    const GuardedDevmode withHandle = PrinterDevmode(printer);

    auto* properties = UiExport<DrvDocumentPropertiesFunction>("DrvDocumentProperties");
    REQUIRE(static_cast<bool>(properties));
    std::wstring name = printer.name();
    GuardedDevmode output(kDevmodeSize);
    CHECK(properties(nullptr, nullptr, name.data(), output.get(), nullptr, DM_OUT_BUFFER) == IDOK);
    CHECK(std::memcmp(output.get(), withHandle.get(), kDevmodeSize) == 0);
    CHECK(output.guardIntact());

    std::wstring unknown = name + L" that does not exist";
    // With no handle, the name is all there is to open, so an unknown name makes the call fail
    // with -1.
    CHECK(properties(nullptr, nullptr, unknown.data(), output.get(), nullptr, DM_OUT_BUFFER) == -1);
    // Neither handle nor name: no printer can be determined, and the answer is -1 as well.
    CHECK(properties(nullptr, nullptr, nullptr, output.get(), nullptr, DM_OUT_BUFFER) == -1);
}

TEST_CASE("The sheet function refuses a call without its records and changes nothing") {
    auto* sheets = UiExport<DrvDocumentPropertySheetsFunction>("DrvDocumentPropertySheets");
    REQUIRE(static_cast<bool>(sheets));
    // A sheet record without its document-property header.
    std::array<std::uint8_t, 256> sheetInfo{};
    // The first record is present but the second argument, which carries the header's address, is
    // 0. The next line leaves out both.
    CHECK(sheets(sheetInfo.data(), 0) == -1);
    CHECK(sheets(nullptr, 0) == -1);
}

TEST_CASE("The handed-back collate fields follow the sort switch when collation is offered") {
    // kdmFuncSelectSort is bit 6 of the 32-bit field at this byte of the DEVMODE.
    constexpr std::size_t kSortFieldByte = 436;
    // Bit 6 is 0x40. In a little-endian 32-bit field bits 0 to 7 lie in the first byte, so the
    // test can work on the single byte at kSortFieldByte.
    constexpr std::uint8_t kSortBit = 1u << 6;
    TestPrinter printer(L"collate");
    REQUIRE(printer.ready());
    std::wstring name = printer.name();
    // Whether the printer offers collation is asked, not assumed, and the expectations below are
    // built from the answer.
    const bool offered = DeviceCapabilitiesW(name.c_str(), nullptr, DC_COLLATE, nullptr, nullptr) == 1;
    struct Call {
        bool sort;
        DWORD inputFields;
        short inputCollate;
    };
    // In each row dmCollate contradicts the sort switch, once with DM_COLLATE set and once
    // without. An output that merely copied the input's collate value would therefore fail in the
    // rows where the switch should decide.
    for (const Call& call : {Call{true, DM_COLLATE, DMCOLLATE_FALSE}, Call{true, 0, DMCOLLATE_FALSE},
                             Call{false, DM_COLLATE, DMCOLLATE_TRUE}, Call{false, 0, DMCOLLATE_TRUE}}) {
        CAPTURE(call.sort);
        CAPTURE(call.inputFields);
        CAPTURE(call.inputCollate);
        GuardedDevmode input = PrinterDevmode(printer);
        // Clears the bit first, so that a row with 0 really has no DM_COLLATE, whatever the
        // printer's DEVMODE had set.
        input.get()->dmFields = (input.get()->dmFields & ~DM_COLLATE) | call.inputFields;
        input.get()->dmCollate = call.inputCollate;
        std::uint8_t& sortField = input.bytes()[kSortFieldByte];
        // Changes only the sort bit; the other seven bits of the byte belong to the same field and
        // keep their values.
        sortField = call.sort ? sortField | kSortBit : sortField & ~kSortBit;
        GuardedDevmode output(kDevmodeSize);
        REQUIRE(QueryDocumentProperties(printer, printer.handle(), output.get(), input.get(),
                                        DM_IN_BUFFER | DM_OUT_BUFFER) == IDOK);
        CHECK(((output.bytes()[kSortFieldByte] & kSortBit) != 0) == call.sort);
        // The flag depends on the printer alone, not on the flag that came in.
        CHECK(((output.get()->dmFields & DM_COLLATE) != 0) == offered);
        // With collation offered and the sort bit set the result is DMCOLLATE_TRUE. If it is not
        // offered, all four rows expect DMCOLLATE_FALSE, though the sort bit itself must still
        // come through unchanged.
        const short collate = offered && call.sort ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
        CHECK(output.get()->dmCollate == collate);
        CHECK(output.guardIntact());
    }
}

TEST_CASE("The document sheets without sheet information merge the header's DEVMODEs and set cbOut") {
    // DOCUMENTPROPERTYHEADER, as DocumentPropertiesW passes it.
    struct PropertyHeader {
        // The record is passed by address as an LPARAM, so the order and types of these fields are
        // the contract with the driver and must not be changed.
        WORD cbSize;
        WORD reserved;
        HANDLE hPrinter;
        wchar_t* pszPrinterName;
        DEVMODEW* pdmIn;
        DEVMODEW* pdmOut;
        DWORD cbOut;
        DWORD fMode;
    };
    TestPrinter printer(L"sheets without info");
    REQUIRE(printer.ready());
    auto* sheets = UiExport<DrvDocumentPropertySheetsFunction>("DrvDocumentPropertySheets");
    REQUIRE(static_cast<bool>(sheets));
    std::wstring name = printer.name();
    GuardedDevmode input = PrinterDevmode(printer);
    input.get()->dmFields |= DM_ORIENTATION;
    input.get()->dmOrientation = DMORIENT_LANDSCAPE;
    GuardedDevmode output(kDevmodeSize);
    PropertyHeader header{
        sizeof(PropertyHeader), 0, printer.handle(), name.data(), input.get(), output.get(), 0, 0};

    // The header's mode is still 0, so this is the size query: the size comes back both as the
    // result and in cbOut, and the output buffer stays untouched.
    CHECK(sheets(nullptr, reinterpret_cast<LPARAM>(&header)) == kWholeDevmodeSize);
    CHECK(header.cbOut == static_cast<DWORD>(kDevmodeSize));
    CHECK(output.get()->dmSize == 0);

    // Reset so that the check after the second call proves that this call set cbOut, not the first
    // one.
    header.cbOut = 0;
    header.fMode = DM_IN_BUFFER | DM_OUT_BUFFER;
    // With a buffer to fill, success is 1 and no longer the size; the size is then found only in
    // cbOut.
    CHECK(sheets(nullptr, reinterpret_cast<LPARAM>(&header)) == 1);
    CHECK(header.cbOut == static_cast<DWORD>(kDevmodeSize));
    CHECK(IsDriversDevmode(*output.get()));
    CHECK(output.get()->dmOrientation == DMORIENT_LANDSCAPE);
    CHECK(output.guardIntact());
}

}  // namespace kelm::test
