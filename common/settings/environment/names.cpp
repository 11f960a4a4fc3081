/*
 * Answers name questions from the spooler's printer record and keeps the answers as text in the
 * context's work area. The model name rests on the rest: the driver name serves as the key looked
 * up in the install list, whose path is worked out first.
 */
#include "settings/environment/names.h"

#include "platform/ini.h"
#include "platform/spooler.h"
#include "settings/environment/settings_paths.h"
#include "settings/persistence/printer_data_values.h"

namespace kelm {

namespace {

constexpr wchar_t kModelsSection[] = L"Models";

}  // namespace

const std::wstring& GetPrinterName(PrinterContext& context) {
    // Empty text doubles as "not read yet", so a failed read is tried again on the next call.
    if (context.work.printerName.empty())
        context.work.printerName = CopyPrinterName(context.printer);
    return context.work.printerName;
}

std::wstring CopyPrinterName(PrinterHandle printer) {
    auto info = GetPrinterInfo<PRINTER_INFO_2W>(printer);
    if (!info || info->pPrinterName == nullptr)
        return {};
    // A name of 260 characters still leaves room for the terminator; one of 261 gives empty text,
    // not a shortened name that could match another printer.
    std::wstring_view name = info->pPrinterName;
    return name.size() < kPrinterNameChars ? std::wstring(name) : std::wstring();
}

const std::wstring& GetDriverName(PrinterContext& context) {
    if (context.work.driverName.empty())
        context.work.driverName = CopyDriverName(context.printer, context.model);
    return context.work.driverName;
}

std::wstring CopyDriverName(PrinterHandle printer, const ModelRecord& model) {
    auto info = GetPrinterInfo<PRINTER_INFO_2W>(printer);
    if (info && info->pDriverName != nullptr && info->pDriverName[0] != L'\0')
        return info->pDriverName;
    return model.defaultDriverName != nullptr ? model.defaultDriverName : L"";
}

const std::wstring& GetModelName(PrinterContext& context) {
    const std::wstring& driverName = GetDriverName(context);
    const std::wstring& installList = GetInstallListPath(context);
    context.work.modelName =
        ReadIniString(kModelsSection, driverName.c_str(), L"", kModelNameChars, installList);
    return context.work.modelName;
}

std::wstring_view GetBatchInstallDoneKey() { return PrinterDataName::kBatchInstallDone; }

}  // namespace kelm
