#include "model/ui_services/printer_default_devmode.h"

#include <windows.h>
#include <winspool.h>

#include <cstddef>
#include <cstring>
#include <span>

#include "model/devmode/byte_fields.h"
#include "model/devmode/devmode_layout.h"
#include "platform/spooler.h"

namespace kelm {
namespace {

// The spooler's DEVMODE need not be aligned (Wine's is not): its fields are read as bytes.
constexpr std::size_t kSizeOffset = offsetof(DEVMODEW, dmSize);
constexpr std::size_t kDriverExtraOffset = offsetof(DEVMODEW, dmDriverExtra);
constexpr std::size_t kSizeFieldsEnd = kDriverExtraOffset + sizeof(WORD);

}  // namespace

bool CopyPrinterDefaultDevmode(PrinterContext& context) {
    if (!context.settings)
        return false;
    SpoolerInfo<PRINTER_INFO_2W> info = GetPrinterInfo<PRINTER_INFO_2W>(context.printer);
    if (!info || !info->pDevMode)
        return false;
    const auto* devmode = reinterpret_cast<const std::uint8_t*>(info->pDevMode);
    std::span<const std::uint8_t> sizeFields(devmode, kSizeFieldsEnd);
    if (LoadLittleEndian<std::uint16_t>(sizeFields, kSizeOffset) != GetPublicDevmodeSize() ||
        LoadLittleEndian<std::uint16_t>(sizeFields, kDriverExtraOffset) != GetPrivateDevmodeSize())
        return false;
    std::memcpy(context.settings->bytes.data(), devmode, GetDevmodeSize());
    return true;
}

}  // namespace kelm
