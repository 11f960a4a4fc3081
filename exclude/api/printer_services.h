// Services of the interface that reach the printer, the driver ini and the job-control library.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "api/api_context.h"
#include "platform/handles.h"
#include "settings/job_control/job_control_items.h"

namespace kelm {

// The folder of the printer driver's driver file ending in "\" (the system folder before the NT
// family); empty when the driver information cannot be had.
std::wstring DriverFolderOfPrinter(PrinterHandle printer, const ModelRecord& model);
// The model's driver ini name when it is absolute, else the driver folder followed by it.
std::wstring DriverIniPath(PrinterHandle printer, const ModelRecord& model);

// An integer of the printer's driver ini; -1 when the key is missing or the ini path is empty.
std::int32_t ReadApiLevelFromIni(std::string_view printerName, const wchar_t* section, const wchar_t* key);
std::int32_t ReadApiLevel(std::string_view printerName);
// An integer of the driver ini of an open printer; 0 when missing or without a path.
std::int32_t ReadDriverIniInt(PrinterHandle printer, const ModelRecord& model, const wchar_t* section,
                              const wchar_t* key);

// Bits of "KELMAPIFunc1" in section "KELMAPI" of the context's driver ini.
bool IsPatternWatermarkEnabled(ApiContext& api);
bool IsExtraColorModeEnabled(ApiContext& api);
bool IsApiFlag2Set(ApiContext& api);

// The job-control library's data of (kind, sub-kind) for the printer, cut to what the kind holds
// and terminated; false when the library, the interface or the data is missing.
bool JobControlQuery(PrinterHandle printer, std::uint32_t kind, std::uint32_t subKind,
                     std::span<wchar_t> answer);
bool StoreJobControlValue(PrinterHandle printer, std::uint32_t kind, std::uint32_t subKind,
                          std::span<const std::byte> data);

// Loads the job-identity items of a JobControlKind mask from the job-control client (while it is switched
// on).
void LoadJobIdentity(ApiContext& api, std::uint32_t mask);
// Stores the job-identity item of one JobControlKind bit through the job-control client.
void SaveJobIdentity(ApiContext& api, std::uint32_t bit);

}  // namespace kelm
