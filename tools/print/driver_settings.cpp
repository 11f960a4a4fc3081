// The DEVMODEs and driver settings of the sample print, its test and the rendering benchmark.
#include "driver_settings.h"

#include <winspool.h>

#include "devmode_items.h"
#include "kelm/model_ids.h"

namespace kelm::print {
namespace {

constexpr std::uint32_t kRasterOn = 1;

// A view into the vector, not a copy: it holds only until the vector reallocates, and the vector
// must hold at least sizeof(DEVMODEW) bytes before a field is touched.
DEVMODEW* AsDevmode(std::vector<std::uint8_t>& bytes) { return reinterpret_cast<DEVMODEW*>(bytes.data()); }

}  // namespace

std::vector<std::uint8_t> DocumentPropertiesOf(HANDLE printer, const std::wstring& printerName,
                                               std::vector<std::uint8_t>* input) {
    wchar_t* name = const_cast<wchar_t*>(printerName.c_str());
    // With mode 0 the call only reports the size needed, which includes the driver's private data
    // behind the public fields.
    const LONG size = DocumentPropertiesW(nullptr, printer, name, nullptr, nullptr, 0);
    if (size <= 0)
        return {};
    std::vector<std::uint8_t> output(static_cast<std::size_t>(size));
    const DWORD mode = DM_OUT_BUFFER | (input != nullptr ? DM_IN_BUFFER : 0);
    // No prompt flag is passed, so no dialog opens, and IDOK is the only success.
    if (DocumentPropertiesW(nullptr, printer, name, AsDevmode(output), input ? AsDevmode(*input) : nullptr,
                            mode) != IDOK)
        return {};
    return output;
}

std::vector<std::uint8_t> OptionsDevmode(HANDLE printer, const std::wstring& printerName,
                                         const PrintOptions& options, std::string& fault) {
    std::vector<std::uint8_t> devmode = DocumentPropertiesOf(printer, printerName, nullptr);
    // A shorter buffer would put the field writes below past its end.
    if (devmode.size() < sizeof(DEVMODEW)) {
        fault = "the driver gave no default DEVMODE";
        return {};
    }
    DEVMODEW& fields = *AsDevmode(devmode);
    fields.dmPaperSize = options.paperSize;
    fields.dmOrientation = options.orientation;
    fields.dmDuplex = options.duplex;
    fields.dmCopies = options.copies;
    // A field counts only when its bit in dmFields is set, so the values and these bits must
    // change together.
    fields.dmFields |= DM_PAPERSIZE | DM_ORIENTATION | DM_DUPLEX | DM_COPIES;
    // An explicit length, width or form name from the defaults could otherwise compete with
    // dmPaperSize.
    fields.dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME);
    if (options.raster && !test::SetDevmodeItem(devmode, Item::kdmImagePrint, kRasterOn)) {
        fault = "raster mode could not be set";
        return {};
    }
    std::vector<std::uint8_t> merged = DocumentPropertiesOf(printer, printerName, &devmode);
    // An item that cannot be read counts as wanted + 1 and so never matches: with raster off,
    // wanted is 0 and a missing item reads as 1.
    const std::uint32_t wanted = options.raster ? kRasterOn : 0;
    if (merged.empty()) {
        fault = "the driver refused the DEVMODE of the options";
    } else if (test::DevmodeItem(merged, Item::kdmImagePrint).value_or(wanted + 1) != wanted) {
        fault = options.raster ? "the driver's merge turned raster mode off"
                               : "the driver's merge chose raster mode";
        // Callers tell failure by the empty result, so a merge in the wrong mode must not be
        // returned.
        merged.clear();
    }
    return merged;
}

std::vector<std::uint8_t> TurnedDevmode(HANDLE printer, const std::wstring& printerName,
                                        const std::vector<std::uint8_t>& devmode, std::string& fault) {
    std::vector<std::uint8_t> turned = devmode;
    DEVMODEW& fields = *AsDevmode(turned);
    // Any value other than landscape, even an unset one, turns to landscape.
    fields.dmOrientation =
        fields.dmOrientation == DMORIENT_LANDSCAPE ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
    fields.dmFields |= DM_ORIENTATION;
    std::vector<std::uint8_t> merged = DocumentPropertiesOf(printer, printerName, &turned);
    if (merged.empty())
        fault = "the driver refused the turned DEVMODE";
    return merged;
}

}  // namespace kelm::print
