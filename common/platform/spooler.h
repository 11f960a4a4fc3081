// Printer and driver information from the spooler, read after a size probe.
#pragma once

#include <windows.h>
#include <winspool.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kelm/printer_context.h"
#include "platform/spooler_reads.h"

namespace kelm {

// A zero-filled block that holds one spooler structure and the texts it points to.
template <class Info>
class SpoolerInfo {
public:
    SpoolerInfo() = default;
    explicit SpoolerInfo(std::shared_ptr<const std::byte[]> block) : block_(std::move(block)) {}

    explicit operator bool() const { return block_ != nullptr; }
    const Info* get() const { return reinterpret_cast<const Info*>(block_.get()); }
    const Info* operator->() const { return get(); }

private:
    std::shared_ptr<const std::byte[]> block_;
};

// The block of GetPrinterW or GetPrinterDriverW (current environment) at `level`; null when the
// probe does not ask for a buffer or the read fails. Shared with the current scope, which gives
// the same block to the next read.
std::shared_ptr<const std::byte[]> ReadPrinterInfoBlock(PrinterHandle printer, DWORD level);
std::shared_ptr<const std::byte[]> ReadPrinterDriverInfoBlock(PrinterHandle printer, DWORD level);

namespace detail {
constexpr DWORD InfoLevel(const PRINTER_INFO_1W*) { return 1; }
constexpr DWORD InfoLevel(const PRINTER_INFO_2W*) { return 2; }
constexpr DWORD InfoLevel(const PRINTER_INFO_4W*) { return 4; }
constexpr DWORD InfoLevel(const PRINTER_INFO_5W*) { return 5; }
constexpr DWORD InfoLevel(const DRIVER_INFO_1W*) { return 1; }
constexpr DWORD InfoLevel(const DRIVER_INFO_2W*) { return 2; }
constexpr DWORD InfoLevel(const DRIVER_INFO_3W*) { return 3; }
}  // namespace detail

// PRINTER_INFO_n of the printer, or an empty result.
template <class Info>
SpoolerInfo<Info> GetPrinterInfo(PrinterHandle printer) {
    return SpoolerInfo<Info>(
        ReadPrinterInfoBlock(printer, detail::InfoLevel(static_cast<const Info*>(nullptr))));
}

// DRIVER_INFO_n of the printer's driver, or an empty result.
template <class Info>
SpoolerInfo<Info> GetPrinterDriverInfo(PrinterHandle printer) {
    return SpoolerInfo<Info>(
        ReadPrinterDriverInfoBlock(printer, detail::InfoLevel(static_cast<const Info*>(nullptr))));
}

// The folder of the printer's driver file with its final backslash (pDriverPath up to its last
// backslash); empty when the driver information cannot be read.
std::wstring GetPrinterDriverFolder(PrinterHandle printer);

// The printer's driver folder, or, when the spooler cannot give it, the spooler's driver folder
// of this build's environment under the system folder. Ends with a backslash.
std::wstring GetDriverDirectoryOrSpool(PrinterHandle printer);

// True when the printer's Attributes have any bit of `mask`.
bool HasPrinterAttribute(PrinterHandle printer, DWORD mask);

// True when the printer is a connection to a print server (its information names a server).
// Asked of the spooler each time: the only key that tells printers apart, the name, costs the
// same call as the answer.
//
// Both answer from the PRINTER_INFO_2 that the current scope keeps, else from PRINTER_INFO_4,
// which holds the same attributes and server and which the spooler gives without gathering the
// port, driver, device mode and security of level 2, at about a quarter of its cost.
bool IsClientPrinterHandle(PrinterHandle printer);
inline bool IsLocalPrinterHandle(PrinterHandle printer) { return !IsClientPrinterHandle(printer); }

bool IsBidiEnabled(const PrinterContext& context);
bool IsClientPrinter(const PrinterContext& context);

// Printer data value "AdminChange" (4 bytes): true when it was read and is nonzero; `value`
// receives it whenever it was read.
bool ReadAdminChange(PrinterHandle printer, std::uint32_t* value = nullptr);

}  // namespace kelm
