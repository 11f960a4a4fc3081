/*
 * Replaces the start of the context's settings with the DEVMODE that the spooler stores for the
 * printer, after checking that its layout sizes are this driver's.
 */
#include "model/ui_services/printer_default_devmode.h"

#include <windows.h>
#include <winspool.h>

#include <cstddef>
#include <cstring>
#include <span>

#include "model/devmode/devmode_layout.h"
#include "model/devmode/public_fields.h"
#include "platform/spooler.h"

namespace kelm {

StoredDevmodeCopy CopyPrinterDefaultDevmode(PrinterContext& context) {
    if (!context.settings)
        return StoredDevmodeCopy::NotTaken;
    SpoolerInfo<PRINTER_INFO_2W> info = GetPrinterInfo<PRINTER_INFO_2W>(context.printer);
    if (!info)
        return StoredDevmodeCopy::Unreadable;
    if (!info->pDevMode)
        return StoredDevmodeCopy::NotTaken;
    // The spooler's DEVMODE need not be aligned (Wine's is not): its fields are read as bytes.
    const std::span<const std::uint8_t> sizeFields = DevmodeSizeFields(info->pDevMode);
    // The copy below has a fixed length, whatever the source holds, so both sizes must match
    // before it runs.
    if (PublicField::Size.Get(sizeFields) != GetPublicDevmodeSize() ||
        PublicField::DriverExtra.Get(sizeFields) != GetPrivateDevmodeSize())
        return StoredDevmodeCopy::NotTaken;
    // pDevMode points into the block that info owns, so info must live until the copy is done.
    std::memcpy(context.settings->bytes.data(), info->pDevMode, GetDevmodeSize());
    ClearTextFieldTails(std::span(context.settings->bytes).first(GetDevmodeSize()));
    return StoredDevmodeCopy::Copied;
}

}  // namespace kelm
