// The answers of the device-capability queries, and the capability lists that other settings code
// asks for: which values of a command-table variable the installed options and current settings
// allow.
//
// The lists are drawn from the options of the printer's description, leave out the values its
// rules hide, and give the codes of the printer-driver interface (DMPAPER_, DMBIN_ codes, dots per
// inch). They cross the spooler boundary, so their order, units and element sizes are fixed.
//
// A list takes an output pointer that may be null: the answer is then the number of entries that
// would be written. Nothing is written past the answer. Answers of -1 mean there is nothing to
// list; entries written before the failure may stand in the buffer then.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "kelm/model.h"
#include "kelm/printer_context.h"
#include "model/commands/command_conditions.h"
#include "model/commands/command_table.h"
#include "settings/capabilities/resolution_codes.h"

namespace kelm {

inline constexpr std::int32_t kNoCapabilityList = -1;

// Slot widths, in wide characters, of the name lists of the device-capability queries.
inline constexpr std::size_t kBinNameChars = 24;
inline constexpr std::size_t kPaperNameChars = 64;

// A paper size in tenths of a millimetre, laid out as POINT.
struct PaperSizePoint {
    std::int32_t width;
    std::int32_t length;
};

// A paper extent in tenths of a millimetre, laid out as POINTS.
struct PaperExtentPoint {
    std::int16_t width;
    std::int16_t length;
};

// Resolutions as dots per inch.
struct ResolutionPair {
    std::int32_t x;
    std::int32_t y;
    friend bool operator==(const ResolutionPair&, const ResolutionPair&) = default;
};

// The two forms of the resolution list.
enum class ResolutionForm : std::uint8_t {
    Pairs,  // one ResolutionPair an entry
    Codes,  // one u32 resolution code an entry
};

// Paper sources (kdmDefaultSource, item 13 whatever `item` is): the DMBIN_ codes as u16 each, or
// the names in slots of `charsPerName` wide characters, each slot zero-filled and cut to fit. A
// page extension that answers the source-list event keeps hidden sources in the lists.
std::int32_t ListBinCodes(PrinterContext& context, std::uint16_t* codes, ItemId item);
std::int32_t ListBinNames(PrinterContext& context, wchar_t* names, std::size_t charsPerName, ItemId item);

// Papers of dmPaperSize or kdmOutPaperSize (other items answer -1), as DMPAPER_ codes (u16 each),
// names in slots of `charsPerName` wide characters, and sizes. The three lists leave out the same
// values, so their entries stand side by side.
std::int32_t ListPaperCodes(PrinterContext& context, std::uint16_t* codes, ItemId item);
std::int32_t ListPaperNames(PrinterContext& context, wchar_t* names, std::size_t charsPerName, ItemId item);
std::int32_t ListPaperSizes(PrinterContext& context, PaperSizePoint* sizes, ItemId item);

// The smallest and largest paper the model takes, from its custom-size limits, clamped to those
// limits as they show in tenths of a millimetre, rounded inward. `extent` receives the size when
// it is not null; the answer is the length in the high 16 bits and the width in the low 16 bits.
std::uint32_t GetMinPaperExtent(const ModelRecord& model, PaperExtentPoint* extent);
std::uint32_t GetMaxPaperExtent(const ModelRecord& model, PaperExtentPoint* extent);

// The resolutions offered (kdmDstResolutionW, or kdmDstResolutionBoth's list when the first is a
// number). Never fails: without a list, or when a value cannot be looked up, the answer is 1 and
// the one entry is the model's default resolution. `output` holds ResolutionPair entries or u32
// codes as `form` says.
std::int32_t ListResolutionValues(PrinterContext& context, void* output, ResolutionForm form);
std::int32_t ListResolutions(PrinterContext& context, ResolutionPair* pairs);

// The landscape rotation of the model, in degrees.
std::uint32_t GetOrientationAngle(const ModelRecord& model);

// Whether the DEVMODE's private machine type marks a colour machine.
bool IsColorMachineDevmode(std::span<const std::uint8_t> devmode);

// Whether the duplex unit is installed (kdmSourceOptionTypeDuplex).
bool IsDuplexUnitInstalled(const PrinterContext& context);

// The command-table row that stands for `item` when its category shares a bit with `categoryMask`
// and, for a row used only under its own condition, that condition holds over the document's
// option mirrors; else null.
const CommandEntry* FindCommandEntry(const PrinterContext& context, ItemId item, std::uint32_t categoryMask);

// Whether the value of the row is allowed under the current settings: its condition holds. For a
// row that tries its values, the value and the settings that go with it are set on the settings,
// the dependent items recoupled, and the value is allowed when every set item kept its value; the
// DEVMODE is put back afterwards. False for a null row or value.
bool IsCommandValueAvailable(PrinterContext& context, const CommandEntry* entry, const CommandValue* value);

// Results of GetAllowedCommandValues.
namespace AllowedValues {
enum : std::int32_t {
    OutOfMemory = -1,
    CopiedOrNone = 0,  // the values were copied, or the item has no job-settings row or no value allowed
    NoRoom = 1,        // values are allowed, but `values` is null or holds fewer than `*count`
};
}

// The item values that the job-settings row of `item` allows, in table order, u32 each. `*count`
// receives their number (0 unless values are allowed); they are copied only when `values` holds
// `capacity` entries and that is enough.
std::int32_t GetAllowedCommandValues(PrinterContext& context, ItemId item, std::size_t capacity,
                                     std::uint32_t* values, std::size_t* count);

// Whether the job-settings row of `item` allows a value other than the one that switches the
// function off. These two answer nothing when memory runs out: std::bad_alloc goes to the
// export's guard.
bool HasAllowedCommandValue(PrinterContext& context, ItemId item);

// Whether collation can be offered: the sort row allows a value, and not only "off".
bool CanCollate(PrinterContext& context);

// Re-derives the items that follow from the settings after a trial change: the print quality falls
// back to 600 dpi when the page exceeds the raster limit, the resolutions and the paper geometry
// follow, and every option's actions run. Always 0.
std::int32_t RecoupleDependentItems(PrinterContext& context);

}  // namespace kelm
