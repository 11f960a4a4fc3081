// The merge of an incoming DEVMODE's public fields, in the order the fields depend on each other:
// the source and orientation before the paper, the print quality before the y resolution.
#include <windows.h>

#include "kelm/model_ids.h"
#include "model/devmode/public_fields.h"
#include "settings/merge/collation.h"
#include "settings/merge/field_options.h"
#include "settings/merge/paper_merge.h"
#include "settings/merge/public_fields.h"
#include "settings/validation/public_field_validators.h"

namespace kelm {
namespace {

using ShortValidator = bool (*)(std::int16_t, PrinterContext&);
using LongValidator = bool (*)(std::uint32_t, PrinterContext&);

// A named field taken when valid, else reset to its default; named in the result either way.
void MergeResettable(PrinterContext& context, std::span<std::uint8_t> current,
                     std::span<const std::uint8_t> incoming, std::uint32_t names, ItemId item,
                     ShortDevmodeField field, std::int16_t modelDefault, ShortValidator valid,
                     std::uint32_t bit) {
    if ((names & bit) == 0)
        return;
    const std::int16_t value = field.Get(incoming);
    if (valid(value, context))
        field.Set(current, value);
    else
        ResetPublicField(context, current, item, field, modelDefault);
    SetDevmodeFieldBits(current, bit);
}

// A named field taken when valid, else given the model's default. `bitOnRefusal` says whether
// the result names the field also when the value was refused.
void MergeShort(PrinterContext& context, std::span<std::uint8_t> current,
                std::span<const std::uint8_t> incoming, std::uint32_t names, ShortDevmodeField field,
                std::int16_t modelDefault, ShortValidator valid, std::uint32_t bit, bool bitOnRefusal) {
    if ((names & bit) == 0)
        return;
    const std::int16_t value = field.Get(incoming);
    const bool accepted = valid(value, context);
    field.Set(current, accepted ? value : modelDefault);
    if (accepted || bitOnRefusal)
        SetDevmodeFieldBits(current, bit);
}

// The same for the 32-bit fields; `bit` 0 leaves dmFields alone.
void MergeLong(PrinterContext& context, std::span<std::uint8_t> current,
               std::span<const std::uint8_t> incoming, std::uint32_t names, std::uint32_t nameBit,
               LongDevmodeField field, std::uint32_t modelDefault, LongValidator valid, std::uint32_t bit) {
    if ((names & nameBit) == 0)
        return;
    const std::uint32_t value = field.Get(incoming);
    const bool accepted = valid(value, context);
    field.Set(current, accepted ? value : modelDefault);
    if (bit != 0 && accepted)
        SetDevmodeFieldBits(current, bit);
}

// dmScale and dmCopies: the model's range, or the description's where it gives the item a
// Numeric option with a value record; a value outside it takes the model's default.
void MergeCount(PrinterContext& context, std::span<std::uint8_t> current,
                std::span<const std::uint8_t> incoming, ItemId item, ShortDevmodeField field,
                ExtentLimits modelLimits, std::int16_t modelDefault) {
    std::int32_t minimum = static_cast<std::int32_t>(modelLimits.minimum);
    std::int32_t maximum = static_cast<std::int32_t>(modelLimits.maximum);
    if (const std::optional<NumericValue> range = NumericRangeOf(context, item)) {
        minimum = range->minimum;
        maximum = range->maximum;
    }
    const std::int16_t value = field.Get(incoming);
    field.Set(current, value >= minimum && value <= maximum ? value : modelDefault);
}

void MergeScaleAndCopies(PrinterContext& context, std::span<std::uint8_t> current,
                         std::span<const std::uint8_t> incoming, std::uint32_t names) {
    const ModelRecord& model = context.model;
    if ((names & DM_SCALE) != 0)
        MergeCount(context, current, incoming, Item::dmScale, PublicField::Scale, model.scale,
                   model.defaultScale);
    // The driver scales through its own items: the public scale is never named.
    SetDevmodeFieldBits(current, DM_SCALE, false);
    if ((names & DM_COPIES) != 0) {
        MergeCount(context, current, incoming, Item::dmCopies, PublicField::Copies, model.copies,
                   model.defaultCopies);
        SetDevmodeFieldBits(current, DM_COPIES);
    }
}

void MergeOutputFields(PrinterContext& context, std::span<std::uint8_t> current,
                       std::span<const std::uint8_t> incoming, std::uint32_t names) {
    const ModelRecord& model = context.model;
    MergeShort(context, current, incoming, names, PublicField::Duplex, model.defaultDuplex, IsValidDuplex,
               DM_DUPLEX, true);
    MergeShort(context, current, incoming, names, PublicField::Color, model.defaultColor, IsValidColor,
               DM_COLOR, true);
    MergeShort(context, current, incoming, names, PublicField::TTOption, model.defaultTTOption,
               IsValidTTOption, DM_TTOPTION, false);
    MergeCollation(context, current, incoming);
    MergeLong(context, current, incoming, names, DM_ICMMETHOD, PublicField::IcmMethod, model.defaultIcmMethod,
              IsValidICMMethod, DM_ICMMETHOD);
    MergeLong(context, current, incoming, names, DM_ICMINTENT, PublicField::IcmIntent, model.defaultIcmIntent,
              IsValidICMIntent, DM_ICMINTENT);
    MergeLong(context, current, incoming, names, DM_DITHERTYPE, PublicField::DitherType,
              model.defaultDitherType, IsValidDitherType, DM_DITHERTYPE);
}

}  // namespace

void MergePublicFields(std::span<std::uint8_t> current, std::span<const std::uint8_t> incoming,
                       PrinterContext& context) {
    if (current.empty() || incoming.empty())
        return;
    const ModelRecord& model = context.model;
    std::uint32_t names = PublicField::Fields.Get(incoming);
    MergeResettable(context, current, incoming, names, Item::dmDefaultSource, PublicField::DefaultSource,
                    model.defaultSource, IsValidDefaultSource, DM_DEFAULTSOURCE);
    MergeResettable(context, current, incoming, names, Item::dmOrientation, PublicField::Orientation,
                    model.defaultOrientation, IsValidOrientation, DM_ORIENTATION);
    // The user paper code stands for the size the DEVMODE gives, whatever its dmFields say.
    if (PublicField::PaperSize.Get(incoming) == DMPAPER_USER)
        names = (names & ~DM_PAPERSIZE) | DM_PAPERLENGTH | DM_PAPERWIDTH;
    MergePaperFields(context, current, incoming, names);
    MergeScaleAndCopies(context, current, incoming, names);
    // The media type keeps what dmFields says of it.
    MergeLong(context, current, incoming, names, DM_MEDIATYPE, PublicField::MediaType, model.defaultMediaType,
              IsValidMediaType, 0);
    if ((names & DM_PRINTQUALITY) != 0)
        MergePrintQuality(current, incoming, context);
    PublicField::YResolution.Set(current, PublicField::PrintQuality.Get(current));
    SetDevmodeFieldBits(current, DM_YRESOLUTION);
    MergeOutputFields(context, current, incoming, names);
}

}  // namespace kelm
