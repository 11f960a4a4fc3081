// Loading a printer's option database: from this process's loaded databases, from the
// description's cache, or by compiling the description.
#pragma once

#include <optional>
#include <string_view>

#include "kelm/option_database.h"
#include "kelm/printer_context.h"

namespace kelm {

// The option database of the context's printer, under the driver mutex (unless the context was
// opened without it): the database this process keeps for the printer's description; else the
// description's cache when it is current, the description declares the version that the model
// expects and the cache holds that version; else the description compiled. A cache that is
// read but fails the version tests is deleted; a compiled database is cached when its version is
// the model's. Null when the printer has no description, it cannot be read, or memory runs out;
// nothing is kept then, so the next load tries again. The database stays with the loaded
// databases until FreeLoadedDatabases.
const OptionDatabase* LoadOptionDatabase(const PrinterContext& context);

// The same for the description at `path`, for a caller that holds the driver mutex.
const OptionDatabase* LoadDescriptionDatabase(const PrinterContext& context, std::wstring_view path);

// Compiles the description at `path`. When writing is allowed, and with a context only when the
// description's FileVersion is the version its model expects (ignoring case), the database is
// also written to the cache. Nothing when the file cannot be read or memory runs out.
std::optional<OptionDatabase> CompileAndStoreDescription(const PrinterContext* context,
                                                         std::wstring_view path, bool writeAllowed);

}  // namespace kelm
