// The repair of the public fields of a default DEVMODE, field by field in DEVMODE order.
#include <windows.h>

#include "kelm/model_ids.h"
#include "model/devmode/devmode_layout.h"
#include "model/devmode/public_fields.h"
#include "model/items/item_access.h"
#include "model/items/text_fields.h"
#include "settings/merge/collation.h"
#include "settings/merge/field_options.h"
#include "settings/merge/public_fields.h"

namespace kelm {
namespace {

// Paper codes and bins the system defines, and those a driver may add from 256 on.
constexpr std::int16_t kLastSystemPaper = DMPAPER_PENV_10_ROTATED;  // 118
constexpr std::int16_t kLastSystemBin = DMBIN_FORMSOURCE;           // 15
constexpr std::int16_t kFirstDriverCode = DMPAPER_USER;             // 256, also DMBIN_USER

// Refuses 0, negative codes and the gap between the system's last code and 256. With
// kLastSystemPaper, 118 and 256 pass while 119 and 255 do not.
bool IsSystemOrDriverCode(std::int16_t value, std::int16_t lastSystem) {
    return (value >= 1 && value <= lastSystem) || value >= kFirstDriverCode;
}

// The system's named qualities are negative, from DMRES_HIGH (-4) to DMRES_DRAFT (-1), and pass
// for either option type, even outside a Numeric range. Other values are resolutions: with
// PickOne, 600 passes and 0 does not, and the value is not looked up among the options.
bool IsPrintQualityKept(const PrinterContext& context, std::int16_t value) {
    const std::uint16_t type = DescribedType(context, Item::dmPrintQuality);
    if (type != UiType::PickOne && type != UiType::Numeric)
        return false;
    if (value >= DMRES_HIGH && value <= DMRES_DRAFT)
        return true;
    return type == UiType::PickOne ? value > 0 : IsInNumericRangeOf(context, Item::dmPrintQuality, value);
}

// A short field kept when `kept`, else given the model's default; `bit` set in both cases when
// `alwaysSetBit`, else only when kept.
void KeepOrDefault(std::span<std::uint8_t> devmode, ShortDevmodeField field, bool kept,
                   std::int16_t modelDefault, std::uint32_t bit, bool alwaysSetBit) {
    if (!kept)
        field.Set(devmode, modelDefault);
    // The bit is only ever set here. A refused field without `alwaysSetBit` leaves dmFields as it
    // was, so a bit that was already set stays set.
    if (bit != 0 && (kept || alwaysSetBit))
        SetDevmodeFieldBits(devmode, bit);
}

// dmICMMethod, dmICMIntent, dmMediaType and dmDitherType: kept when described as PickOne and
// non-zero, and then named by `bit` when it is not 0.
void RepairListLong(const PrinterContext& context, std::span<std::uint8_t> devmode, ItemId item,
                    LongDevmodeField field, std::uint32_t modelDefault, std::uint32_t bit) {
    // Zero counts as no choice, so it takes the model's default even when the item is described. A
    // refused value leaves the field's bit in dmFields untouched.
    const bool kept = DescribedType(context, item) == UiType::PickOne && field.Get(devmode) != 0;
    if (!kept)
        field.Set(devmode, modelDefault);
    else if (bit != 0)
        SetDevmodeFieldBits(devmode, bit);
}

void RepairHeader(const PrinterContext& context, std::span<std::uint8_t> devmode) {
    const ModelRecord& model = context.model;
    if (!IsDescribed(context, Item::dmSpecVersion))
        PublicField::SpecVersion.Set(devmode, model.specVersion);
    if (!IsDescribed(context, Item::dmDriverVersion))
        PublicField::DriverVersion.Set(devmode, model.driverVersion);
    // This replaces dmFields as a whole, so it has to come before the repairs that set or clear
    // single bits; run later, it would wipe out their results.
    if (!IsDescribed(context, Item::dmFields))
        PublicField::Fields.Set(devmode, model.defaultFields);
    if (!IsDescribed(context, Item::dmSize))
        PublicField::Size.Set(devmode, static_cast<std::uint16_t>(GetPublicDevmodeSize()));
    // The extra size is the whole DEVMODE less its public part, so that dmSize and dmDriverExtra
    // add up to the full size when both are written here.
    if (!IsDescribed(context, Item::dmDriverExtra))
        PublicField::DriverExtra.Set(devmode,
                                     static_cast<std::uint16_t>(GetDevmodeSize() - GetPublicDevmodeSize()));
}

// dmPaperLength or dmPaperWidth: a positive Numeric value is kept and named when the other
// dimension is positive too; 0 stays as it is; anything else becomes the default, unnamed.
void RepairPaperDimension(const PrinterContext& context, std::span<std::uint8_t> devmode, ItemId item,
                          ShortDevmodeField field, ShortDevmodeField other, std::int16_t modelDefault,
                          std::uint32_t bit) {
    const std::int16_t value = field.Get(devmode);
    if (value == 0)
        return;
    if (value > 0 && DescribedType(context, item) == UiType::Numeric) {
        // This sets or clears the bit: a length of 2970 with a width of 0 keeps its value but
        // loses DM_PAPERLENGTH, since one dimension alone gives no paper size.
        SetDevmodeFieldBits(devmode, bit, other.Get(devmode) > 0);
        return;
    }
    field.Set(devmode, modelDefault);
    SetDevmodeFieldBits(devmode, bit, false);
}

void RepairPaper(const PrinterContext& context, std::span<std::uint8_t> devmode) {
    const ModelRecord& model = context.model;
    const std::int16_t orientation = PublicField::Orientation.Get(devmode);
    KeepOrDefault(devmode, PublicField::Orientation,
                  DescribedType(context, Item::dmOrientation) == UiType::PickOne &&
                      (orientation == DMORIENT_PORTRAIT || orientation == DMORIENT_LANDSCAPE),
                  model.defaultOrientation, DM_ORIENTATION, true);
    // The code must pass both tests: the item is described as PickPage and the number lies in the
    // system's or the driver's range. Whether this printer offers the paper is not checked here.
    KeepOrDefault(devmode, PublicField::PaperSize,
                  DescribedType(context, Item::dmPaperSize) == UiType::PickPage &&
                      IsSystemOrDriverCode(PublicField::PaperSize.Get(devmode), kLastSystemPaper),
                  model.defaultPaperSize, DM_PAPERSIZE, true);
    RepairPaperDimension(context, devmode, Item::dmPaperLength, PublicField::PaperLength,
                         PublicField::PaperWidth, model.defaultPaperLength, DM_PAPERLENGTH);
    // The width comes second and is judged against the length as already repaired, while the
    // length was judged against the width as it came in. Swapping the calls can change which bits
    // end up set.
    RepairPaperDimension(context, devmode, Item::dmPaperWidth, PublicField::PaperWidth,
                         PublicField::PaperLength, model.defaultPaperWidth, DM_PAPERWIDTH);
}

void RepairCounts(const PrinterContext& context, std::span<std::uint8_t> devmode) {
    const ModelRecord& model = context.model;
    const std::int16_t scale = PublicField::Scale.Get(devmode);
    const std::uint16_t scaleType = DescribedType(context, Item::dmScale);
    // A bit of 0 leaves DM_SCALE in dmFields alone, whether the scale is kept or replaced.
    KeepOrDefault(devmode, PublicField::Scale,
                  (scaleType == UiType::PickOne && scale > 0) ||
                      (scaleType == UiType::Numeric && IsInNumericRangeOf(context, Item::dmScale, scale)),
                  model.defaultScale, 0, false);
    const std::int16_t copies = PublicField::Copies.Get(devmode);
    // The count needs a Numeric option: without one IsInNumericRangeOf is false and even 2 copies
    // become the model's default. The test for a positive count refuses 0 also when the described
    // range starts there.
    KeepOrDefault(devmode, PublicField::Copies,
                  copies > 0 && IsInNumericRangeOf(context, Item::dmCopies, copies), model.defaultCopies,
                  DM_COPIES, true);
    // Bins follow the same rule as papers with a lower system limit: 15 and 256 pass, 16 does not.
    KeepOrDefault(devmode, PublicField::DefaultSource,
                  DescribedType(context, Item::dmDefaultSource) == UiType::PickSlot &&
                      IsSystemOrDriverCode(PublicField::DefaultSource.Get(devmode), kLastSystemBin),
                  model.defaultSource, DM_DEFAULTSOURCE, true);
}

void RepairQuality(const PrinterContext& context, std::span<std::uint8_t> devmode) {
    const ModelRecord& model = context.model;
    // The print quality is repaired before the y resolution, which may take its value from it
    // further down.
    KeepOrDefault(devmode, PublicField::PrintQuality,
                  IsPrintQualityKept(context, PublicField::PrintQuality.Get(devmode)),
                  model.defaultPrintQuality, DM_PRINTQUALITY, true);
    // A refused colour takes the model's default without DM_COLOR being set for it, unlike the
    // print quality and duplex around it.
    KeepOrDefault(
        devmode, PublicField::Color,
        DescribedType(context, Item::dmColor) == UiType::PickOne && PublicField::Color.Get(devmode) > 0,
        model.defaultColor, DM_COLOR, false);
    const std::uint16_t duplexType = DescribedType(context, Item::dmDuplex);
    // Either a list or an on/off option will do for duplex. Only the sign of the value is tested,
    // so any positive number is kept.
    KeepOrDefault(devmode, PublicField::Duplex,
                  (duplexType == UiType::PickOne || duplexType == UiType::Boolean) &&
                      PublicField::Duplex.Get(devmode) > 0,
                  model.defaultDuplex, DM_DUPLEX, true);

    // The y resolution is settled in three steps. A valid value stays and is named; otherwise it
    // copies the print quality when that is described; otherwise it takes the model's default.
    // With y at 0 and a kept quality of 600, y becomes 600. Only the first case sets
    // DM_YRESOLUTION, the other two leave the bit as it was.
    const std::int16_t y = PublicField::YResolution.Get(devmode);
    const std::uint16_t yType = DescribedType(context, Item::dmYResolution);
    if ((yType == UiType::PickOne && y > 0) ||
        (yType == UiType::Numeric && IsInNumericRangeOf(context, Item::dmYResolution, y))) {
        SetDevmodeFieldBits(devmode, DM_YRESOLUTION);
    } else if (IsDescribed(context, Item::dmPrintQuality)) {
        KeepOrDefault(devmode, PublicField::PrintQuality,
                      IsPrintQualityKept(context, PublicField::PrintQuality.Get(devmode)),
                      model.defaultPrintQuality, DM_PRINTQUALITY, true);
        PublicField::YResolution.Set(devmode, PublicField::PrintQuality.Get(devmode));
    } else {
        PublicField::YResolution.Set(devmode, model.defaultYResolution);
    }
    KeepOrDefault(
        devmode, PublicField::TTOption,
        DescribedType(context, Item::dmTTOption) == UiType::PickOne && PublicField::TTOption.Get(devmode) > 0,
        model.defaultTTOption, DM_TTOPTION, true);
}

void RepairFormName(const PrinterContext& context, std::span<std::uint8_t> devmode) {
    const std::span<std::uint8_t> field = FormNameField(devmode);
    if (field.empty())
        return;
    // The name is 16-bit text, so it is empty only when both bytes of its first unit are 0; a
    // first character such as U+0100 has a zero low byte. A field that is not empty must therefore
    // hold at least two bytes.
    const bool named = field[0] != 0 || field[1] != 0;
    if (IsDescribed(context, Item::dmFormName) && named) {
        SetDevmodeFieldBits(devmode, DM_FORMNAME);
        return;
    }
    // A model without a form name gives an empty text. Either way the bit is cleared, so dmFields
    // does not present the model's name as a chosen form.
    WriteWideField(field, context.model.defaultFormName != nullptr ? context.model.defaultFormName : L"");
    SetDevmodeFieldBits(devmode, DM_FORMNAME, false);
}

void RepairColorManagement(const PrinterContext& context, std::span<std::uint8_t> devmode) {
    const ModelRecord& model = context.model;
    RepairListLong(context, devmode, Item::dmICMMethod, PublicField::IcmMethod, model.defaultIcmMethod,
                   DM_ICMMETHOD);
    RepairListLong(context, devmode, Item::dmICMIntent, PublicField::IcmIntent, model.defaultIcmIntent,
                   DM_ICMINTENT);
    // With a bit of 0 the media type is repaired in value only, and DM_MEDIATYPE stays as dmFields
    // had it.
    RepairListLong(context, devmode, Item::dmMediaType, PublicField::MediaType, model.defaultMediaType, 0);
    RepairListLong(context, devmode, Item::dmDitherType, PublicField::DitherType, model.defaultDitherType,
                   DM_DITHERTYPE);
}

}  // namespace

void RepairPublicFields(PrinterContext& context) {
    const std::span<std::uint8_t> devmode = GetCurrentDevmode(context);
    if (devmode.empty())
        return;
    // The header goes first because it may rewrite dmFields, which the later steps update and
    // RepairCollation also reads to see whether a collation is named.
    RepairHeader(context, devmode);
    RepairPaper(context, devmode);
    RepairCounts(context, devmode);
    RepairQuality(context, devmode);
    RepairCollation(context, devmode);
    RepairFormName(context, devmode);
    RepairColorManagement(context, devmode);
}

}  // namespace kelm
