// The DEVMODEs and driver settings of the sample print, its test and the rendering benchmark.
#include "driver_settings.h"

#include <winspool.h>

#include <algorithm>
#include <memory>

#include "kelm/model_ids.h"
#include "kelm/printer_context.h"
#include "model/items/item_access.h"
#include "settings/context/context_open.h"
#include "settings/takein/devmode_takein.h"

namespace kelm::print {
namespace {

// The take-in of a DocumentProperties(DM_IN_BUFFER | DM_OUT_BUFFER) call without a sheet.
constexpr std::uint32_t kMergeTakeIn =
    TakeInFlag::Copy | TakeInFlag::Modify | TakeInFlag::DocumentProperties | TakeInFlag::WithoutSheet;

constexpr std::uint32_t kRasterOn = 1;

DEVMODEW* AsDevmode(std::vector<std::uint8_t>& bytes) { return reinterpret_cast<DEVMODEW*>(bytes.data()); }

std::unique_ptr<PrinterContext> ContextOf(HANDLE printer, std::span<const std::uint8_t> devmode) {
    std::unique_ptr<PrinterContext> context =
        OpenPrinterContext(printer, printer, OpenMode::DocumentPropertiesNoUi);
    if (context && (!context->settings || !TakeDevmode(*context, devmode, kMergeTakeIn)))
        context.reset();
    return context;
}

}  // namespace

std::vector<std::uint8_t> DocumentPropertiesOf(HANDLE printer, const std::wstring& printerName,
                                               std::vector<std::uint8_t>* input) {
    wchar_t* name = const_cast<wchar_t*>(printerName.c_str());
    const LONG size = DocumentPropertiesW(nullptr, printer, name, nullptr, nullptr, 0);
    if (size <= 0)
        return {};
    std::vector<std::uint8_t> output(static_cast<std::size_t>(size));
    const DWORD mode = DM_OUT_BUFFER | (input != nullptr ? DM_IN_BUFFER : 0);
    if (DocumentPropertiesW(nullptr, printer, name, AsDevmode(output), input ? AsDevmode(*input) : nullptr,
                            mode) != IDOK)
        return {};
    return output;
}

bool SetDriverItems(HANDLE printer, std::vector<std::uint8_t>& devmode,
                    std::span<const ItemSetting> settings) {
    std::unique_ptr<PrinterContext> context = ContextOf(printer, devmode);
    if (!context)
        return false;
    for (const ItemSetting& setting : settings)
        SetItemValue(*context, setting.item, setting.value);
    const std::size_t size = std::min(devmode.size(), kDevmodeSize);
    std::copy_n(context->settings->bytes.begin(), size, devmode.begin());
    ClosePrinterContext(std::move(context));
    return true;
}

std::optional<std::uint32_t> DriverItemOf(HANDLE printer, std::span<const std::uint8_t> devmode,
                                          ItemId item) {
    std::unique_ptr<PrinterContext> context = ContextOf(printer, devmode);
    if (!context)
        return std::nullopt;
    const std::uint32_t value = GetItemValue(*context, item);
    ClosePrinterContext(std::move(context));
    return value;
}

std::vector<std::uint8_t> OptionsDevmode(HANDLE printer, const std::wstring& printerName,
                                         const PrintOptions& options, std::string& fault) {
    std::vector<std::uint8_t> devmode = DocumentPropertiesOf(printer, printerName, nullptr);
    if (devmode.size() < sizeof(DEVMODEW)) {
        fault = "the driver gave no default DEVMODE";
        return {};
    }
    DEVMODEW& fields = *AsDevmode(devmode);
    fields.dmPaperSize = options.paperSize;
    fields.dmOrientation = options.orientation;
    fields.dmDuplex = options.duplex;
    fields.dmCopies = options.copies;
    fields.dmFields |= DM_PAPERSIZE | DM_ORIENTATION | DM_DUPLEX | DM_COPIES;
    fields.dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME);
    constexpr ItemSetting kRaster[] = {{Item::kdmImagePrint, kRasterOn}};
    if (options.raster && !SetDriverItems(printer, devmode, kRaster)) {
        fault = "raster mode could not be set";
        return {};
    }
    std::vector<std::uint8_t> merged = DocumentPropertiesOf(printer, printerName, &devmode);
    const std::uint32_t wanted = options.raster ? kRasterOn : 0;
    if (merged.empty()) {
        fault = "the driver refused the DEVMODE of the options";
    } else if (DriverItemOf(printer, merged, Item::kdmImagePrint).value_or(wanted + 1) != wanted) {
        fault = options.raster ? "the driver's merge turned raster mode off"
                               : "the driver's merge chose raster mode";
        merged.clear();
    }
    return merged;
}

std::vector<std::uint8_t> TurnedDevmode(HANDLE printer, const std::wstring& printerName,
                                        const std::vector<std::uint8_t>& devmode, std::string& fault) {
    std::vector<std::uint8_t> turned = devmode;
    DEVMODEW& fields = *AsDevmode(turned);
    fields.dmOrientation =
        fields.dmOrientation == DMORIENT_LANDSCAPE ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
    fields.dmFields |= DM_ORIENTATION;
    std::vector<std::uint8_t> merged = DocumentPropertiesOf(printer, printerName, &turned);
    if (merged.empty())
        fault = "the driver refused the turned DEVMODE";
    return merged;
}

}  // namespace kelm::print
