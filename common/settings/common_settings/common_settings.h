// The shared-settings block of the private DEVMODE, through which programs outside the driver
// request a small fixed set of finishing, tray, resolution, zoom, layout and paper settings
// without knowing the item layout, and read back what the printer can do.
//
// Layout (DEVMODE bytes; the marker and version are part of the private header):
//   276 text[8]   marker "TCOMMON"
//   284 u8        version 5
//   285 32 bytes  request block, item kdmTcomMember (common_settings_block.h)
//   317 32 bytes  answer block, item kdmTcomCaps
// A request is honoured whenever its valid byte is 1; the marker and version identify the block
// for programs and are not checked when a DEVMODE is taken in.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/model.h"
#include "kelm/printer_context.h"

namespace kelm {

// Applies the request block of `devmode` (a whole DEVMODE, GetDevmodeSize bytes) to that
// DEVMODE. A request that is not valid changes nothing. A valid one marks the take-in with
// TakeInFlag::SharedSettings and then, by its mode, replaces the DEVMODE by the defaults, by the
// printer's answer, or by itself with the requested items written, their option actions run and
// the resolution and duplex fields re-derived; the context's own DEVMODE is used as scratch and
// is the same afterwards. False when memory runs out (the DEVMODE is then unchanged), for a
// shorter span, and for a context without settings; true otherwise.
bool ApplyCommonSettings(PrinterContext& context, std::span<std::uint8_t> devmode);

// Writes the answer block (what the printer with its installed options offers) into kdmTcomCaps
// of the context's DEVMODE and clears the request block kdmTcomMember. False, with both blocks
// left as they were, when memory runs out.
bool BuildCommonSettingsCaps(PrinterContext& context);

// Sets a listed item to the stored value and gives its mask bit; another item is left alone
// and gives 0.
std::uint32_t SetListedItem(PrinterContext& context, ItemId item, std::uint32_t value);

// Runs the option actions of every listed item whose bit is in `mask` and that has an option, in
// the order of the listed items.
void RunListedItemTransacts(PrinterContext& context, std::uint32_t mask);

// The external codes of the item's option values that no rule hides, in value-list order, into
// `output` when it is not empty (entries past its size are counted, not written). The count, or
// -1 when the item has no PickOne option with values, when a value has no option value name,
// and when nothing is listed; entries written before a -1 stay.
std::int32_t ListItemExternalValues(PrinterContext& context, std::span<std::uint16_t> output, ItemId item);

// ListItemExternalValues of kdmOutputTrayID: the output tray ids on offer.
std::int32_t ListOutputTrays(PrinterContext& context, std::span<std::uint16_t> output);

}  // namespace kelm
