// Settings items as printer-data values: their names, and the read that an area load makes
// through one enumeration of the printer's values.
#pragma once

#include "kelm/model.h"
#include "kelm/printer_context.h"
#include "platform/printer_data_image.h"

namespace kelm {

// The name of the item's value: that of the printer-data value table, else the row's value name.
const wchar_t* PrinterDataNameOf(const ItemRow& row);

// Reads the item under `name` from `image`, or from the spooler when there is none.
bool ReadItemValue(PrinterHandle printer, PrinterContext& context, const ItemRow& row, const wchar_t* name,
                   const PrinterDataImage* image);

}  // namespace kelm
