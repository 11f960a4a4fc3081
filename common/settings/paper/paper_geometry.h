// The paper of the public DEVMODE in device dots: the source paper (the document's page, items
// kdmSrcPaperLengthDot to kdmSrcYOffset) and the destination paper (the printed sheet, items
// kdmDstPaperLengthDot to kdmDstYOffset), derived from the description's page records or from the
// custom sizes, and the DEVMODE paper fields written back from them.
//
// Sizes in tenths of a millimetre are {width, length} as the DEVMODE holds them; printable areas
// and paper sizes read from page records are in dots at the destination resolution.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "kelm/model.h"
#include "kelm/printer_context.h"
#include "model/items/paper_fit.h"

namespace kelm {

// A paper size {width, length}, in tenths of a millimetre or in dots as the function says.
struct PaperSize {
    std::uint32_t width = 0;
    std::uint32_t length = 0;
};

// The printable area of a page record, in dots from the paper's top left corner.
struct PrintableArea {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

struct PaperGeometry {
    PrintableArea area;
    PaperSize size;  // dots
};

// Whether dmPaperSize `paperSize` is offered by the description's paper option. Without that
// option nothing is offered.
bool IsOfferedPaperSize(PrinterContext& context, std::uint32_t paperSize);

// Whether the non-zero `code` is one of the custom paper table's codes.
bool IsInCustomPaperTable(const PrinterContext& context, std::uint32_t code);

// Whether `code` is a custom paper code: 384-393, 448 or 256.
bool IsCustomPaperCode(std::uint32_t code);

// The custom paper table row (0-9) of the stored custom size that dmPaperSize holds; empty for any
// other paper.
std::optional<std::size_t> GetPageSizeCustomIndex(const PrinterContext& context);
// The same for kdmOutPaperSize.
std::optional<std::size_t> GetPaperCustomIndex(const PrinterContext& context);

// The printable area and paper size of the paper option's value `paperValueId` at the
// destination resolution and the current orientation. A paper with records only for the other
// orientation gives that record turned. Empty without a description, a paper option, that value
// or a page record of the resolution.
std::optional<PaperGeometry> GetPaperPrintableArea(const PrinterContext& context, std::uint32_t paperValueId);

// The paper size in tenths of a millimetre that the description gives for the paper held in
// `item`, or with 0 in the item that carries the paper option's symbol; turned in landscape.
std::optional<PaperSize> GetPageRecordSize(const PrinterContext& context, ItemId item = 0);

// The size in tenths of a millimetre of the selected source paper; empty without a description,
// a paper option, or a page record of a standard paper.
std::optional<PaperSize> GetSelectedPaperSize(PrinterContext& context);
// The same for the output paper of kdmOutPaperSize. dmPaperSize is unchanged afterwards.
std::optional<PaperSize> GetDstPaperSize(PrinterContext& context);

// The size in tenths of a millimetre of custom paper `code` as the source paper: the DEVMODE's
// own size when it names no paper or the user size, else the code's custom-size row (which is
// loaded into the custom-size items). Whether it is turned in landscape follows the library's
// customSizeSwap.
PaperSize GetSelectedCustomPaperSize(PrinterContext& context, std::uint32_t code);
// The size in tenths of a millimetre of custom paper `code` as the output paper; turned only when
// the library's customSizeSwap turns by the row's orientation.
PaperSize GetCustomPaperSize(PrinterContext& context, std::uint32_t code);

// What SelectCustomSizeTray does with the tray of a custom paper.
namespace CustomTrayMode {
enum : std::uint32_t {
    Query = 0,             // answer the tray
    SetDefaultSource = 1,  // set dmDefaultSource to it and answer 1
};
}

// The tray of custom paper `code`'s row as `mode` asks; 0 for any other code or mode.
std::uint32_t SelectCustomSizeTray(PrinterContext& context, std::uint32_t code, std::uint32_t mode);

// A length in 1/1200 inch as a DEVMODE paper length or width, in tenths of a millimetre.
std::int16_t ToDevmodePaperLength(std::uint32_t length);

// The source paper geometry (kdmSrcPaperLengthDot to kdmSrcYOffset) of paper `code` of `item`'s
// value list, and for a custom size the DEVMODE's paper length and width. A paper that is neither
// custom nor offered with a page record changes nothing. The oriented form turns a custom size
// for a landscape DEVMODE; the library's srcPaperSwap may differ from that.
void SetSrcPaper(PrinterContext& context, std::uint32_t code, ItemId item, std::span<std::uint8_t> devmode);
void SetSrcPaperOriented(PrinterContext& context, std::uint32_t code, ItemId item,
                         std::span<std::uint8_t> devmode);

// The destination paper geometry (kdmDstPaperLengthDot to kdmDstYOffset) of paper `code` of
// `item`'s value list, and kdmDstPaperLengthMM/WidthMM. Code OutputPaper::SameAsInput is the source paper.
// Custom sizes are not clamped to the model's limits and the DEVMODE is not written. The oriented form turns
// a custom size for a landscape DEVMODE; the library's dstPaperSwap may differ from that.
void SetDstPaper(PrinterContext& context, std::uint32_t code, ItemId item, std::span<std::uint8_t> devmode);
void SetDstPaperOriented(PrinterContext& context, std::uint32_t code, ItemId item,
                         std::span<std::uint8_t> devmode);

// The source paper geometry of the DEVMODE's own dmPaperLength and dmPaperWidth, with the
// margins of the user size's page record.
void SetSrcPaperFromDevmodeSize(PrinterContext& context, std::span<std::uint8_t> devmode);

}  // namespace kelm
