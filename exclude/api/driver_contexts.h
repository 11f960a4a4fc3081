// The driver contexts of the KELMDrv exports: the interface levels that the driver ini grants
// and the program asks for, the context from enable to disable, and the device modes it hands
// out.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "api/api_context.h"
#include "kelmapi.h"

namespace kelm {

// KELMDrvCheckAPIVer: the level of the printer's driver ini (3 without one, at most 10, a value
// below -1 read as 0: the count tables start at level 0) becomes the granted level and, when it is
// 3 or lower, the current one. 0 for a null or empty name.
std::int32_t CheckApiLevel(const char* printerName);
// KELMDrvInit: with a non-zero flag the current level becomes the granted one, lowered to the
// level of the record when that is smaller; 1. A zero flag or a null record changes nothing and
// answers 0.
std::int32_t InitApiLevel(std::int32_t flag, const KELM_INIT_INFO* info);

// KELMDrvEnable: the level check, the supported-identifier bitmaps built at the granted level,
// then a context on the printer with its extension. Null when the printer cannot be opened or no
// context can be had; a context whose extension ran out of memory is still given.
ApiContext* EnableDriverContext(const char* printerName);
// KELMDrvDisable: destroys the context at once (nothing for null).
void DisableDriverContext(ApiContext* api);

// KELMDrvGetDevmode: the model's defaults (1), the printer's stored settings (2) or the current
// settings re-checked (4), in that order of precedence; the DEVMODE size, with the bytes copied
// into `devmode` when it is given. -1 with error 1 for other flags, 100 when the printer cannot be
// opened.
std::int32_t GetApiDevmode(ApiContext* api, std::uint32_t flags, DEVMODEW* devmode);
// KELMDrvGetDevmodeEx: flags with 1, 2 or 4 as GetApiDevmode; 8 takes in `input` first (error 5
// without it); other flags error 1.
std::int32_t GetApiDevmodeEx(ApiContext* api, std::uint32_t flags, DEVMODEW* devmode, const DEVMODEW* input);

// The model's defaults of a context that the caller opened on a printer handle it holds, as
// KELMDrvGetDevmode with flags 1 gives them: the context is lent to a driver context for the call
// and handed back. The DEVMODE size, or -1.
std::int32_t GetDefaultDevmodeOfContext(std::unique_ptr<PrinterContext>& context, DEVMODEW* devmode);

// The operating-system kind byte, and on Windows 9x that system's DEVMODE version, media-type
// field and private header.
void ApplyPlatformDefaults(ApiContext& api);
// Readies the settings for a caller: tab view, no preset, the custom-size table reloaded on
// demand; with the defaults no user quality set, with the stored settings below level 6 the
// selected user quality set's planes; then the layout update of the output paper.
void PrepareDevmodeForApi(ApiContext& api, std::uint32_t flags);
// The model that needs it prints at 600 dpi: the page does not fit the raster limits, or duplex
// with the smallest memory at the resolution that needs more.
bool NeedsResolutionFallback(ApiContext& api);
// RevalidateKeepingFinishing is declared with the shared fix-ups (api/settings_state.h).

}  // namespace kelm
