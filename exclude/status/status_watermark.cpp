// Statuses 16 and 17: the interface's own watermark, kept as stamp 256 beside the stored stamps,
// and the choice of the watermark that prints.
#include <array>
#include <cstdint>
#include <string_view>

#include "api/lookup_tables.h"
#include "api/path_services.h"
#include "api/printer_services.h"
#include "api/settings_state.h"
#include "capabilities/capability_dispatch.h"
#include "kelm/model_ids.h"
#include "model/extensions/settings_snapshots.h"
#include "model/items/item_access.h"
#include "model/lists/item_lists.h"
#include "platform/text.h"
#include "settings/stored_lists/stamps.h"
#include "status/status_family.h"
#include "status/status_handlers.h"
#include "status/status_texts.h"
#include "status/status_watermark_fields.h"

namespace kelm {
namespace {

KELM_WATERMARK_STATUS& WatermarkRecord(const StatusSetCall& call) {
    return *static_cast<KELM_WATERMARK_STATUS*>(call.record);
}

// Stores the red, green and blue parts of a colour index in three items, in that order. An index
// without a table entry leaves all three as they were.
void WriteColor(PrinterContext& context, std::uint32_t index, const std::array<ItemId, 3>& components) {
    const WatermarkColor* color = FindWatermarkColor(index);
    if (color == nullptr)
        return;
    SetItemValue(context, components[0], color->red);
    SetItemValue(context, components[1], color->green);
    SetItemValue(context, components[2], color->blue);
}

// The colour is stored twice, as its index and as its three parts, so a change to one has to go
// with the other. The record's size is a font size here; for an image, WriteWatermark stores the
// same field as a scale.
void WriteTextFields(PrinterContext& context, const KELM_WATERMARK_STATUS& record) {
    SetItemValue(context, Item::wdmWmFontStyle, record.fontStyle);
    SetItemValue(context, Item::wdmWmEffect, record.frame);
    SetItemValue(context, Item::wdmWmColor, record.color);
    WriteColor(context, record.color, {Item::wdmWmColorR, Item::wdmWmColorG, Item::wdmWmColorB});
    SetItemValue(context, Item::wdmWmDensity, record.density);
    SetItemValue(context, Item::wdmWmFontPoint, record.size);
    SetItemValue(context, Item::wdmWmAngle, record.angle);
    SetItemAnsiText(context, Item::wdmWmChar, FieldText(record.text));
    SetItemAnsiText(context, Item::wdmWmFontName, FieldText(record.fontName));
}

void WritePatternFields(PrinterContext& context, const KELM_WATERMARK_STATUS& record) {
    SetItemValue(context, Item::wdmWmLinePitch, record.linePitch);
    SetItemValue(context, Item::wdmWmTextPattern, record.textPattern);
    SetItemValue(context, Item::wdmWmTilePattern, record.tilePattern);
    SetItemValue(context, Item::wdmWmTileColor, record.tileColor);
    WriteColor(context, record.tileColor,
               {Item::wdmWmTileColorR, Item::wdmWmTileColorG, Item::wdmWmTileColorB});
    SetItemValue(context, Item::wdmWmTileDensity, record.tileDensity);
    SetItemValue(context, Item::wdmWmTileMask, record.tileMask);
    // Only the one bit of the record's rotation field counts. FillPatternFields turns any nonzero
    // item value back into that bit.
    SetItemValue(context, Item::wdmWmTileRotate,
                 (record.tileRotation & kTileRotationBit) != 0 ? kTileRotated : 0);
}

// Writes a record that CheckWatermark has accepted into the watermark items. The kind and the
// presence of a text decide which fields are written; the items of the other fields keep their
// values, which is why the caller empties the two texts first.
void WriteWatermark(PrinterContext& context, const KELM_WATERMARK_STATUS& record,
                    const WatermarkOffer& offer) {
    const WatermarkShape shape = ShapeOf(record);
    SetItemValue(context, Item::kdmWmKind, record.kind);
    if (shape.textual)
        SetItemValue(context, Item::wdmWmUnit, 0);
    if (shape.placed)
        SetItemValue(context, Item::wdmWmPosi, record.position);
    SetItemValue(context, Item::wdmWmOpaque, record.opaque);
    SetItemValue(context, Item::wdmWmPage, record.firstPageOnly);
    SetItemValue(context, Item::wdmWmStartPage, 1);
    SetItemValue(context, Item::wdmWmEndPage, 1);
    if (shape.textual)
        WriteTextFields(context, record);
    if (record.kind == KELM_WATERMARK_IMAGE)
        SetItemValue(context, Item::wdmWmFontScale, record.size);
    // The path field serves three kinds. For an image or overlay it is a file that CheckFile has
    // accepted; for a pattern it is a text, checked only for its length.
    if (record.kind == KELM_WATERMARK_IMAGE || record.kind == KELM_WATERMARK_OVERLAY ||
        record.kind == KELM_WATERMARK_PATTERN)
        SetItemAnsiText(context, Item::wdmWmImage, FieldText(record.path));
    if (shape.patternText)
        WritePatternFields(context, record);
    // A pattern without text skips WriteTextFields, so its empty text is stored here.
    // FillWatermark later reads that emptiness to tell the two pattern forms apart.
    if (record.kind == KELM_WATERMARK_PATTERN) {
        SetItemAnsiText(context, Item::wdmWmChar, FieldText(record.text));
        SetItemValue(context, Item::wdmWmSecretPattern, record.patternSelection);
    }
    if (offer.twoPlane)
        SetItemValue(context, Item::wdmWMPrinterStamp2PlanePrint, record.twoPlanePrint);
    if (offer.order)
        SetItemValue(context, Item::wdmWMFuncSelectOrder, record.printOrder);
}

}  // namespace

// Every test runs before the first item is written, so a refused record changes no settings. The
// offer comes before the check because the check depends on it, and the write uses the record
// after the check, which may have set its colour to 0.
std::int32_t SetWatermarkDefinition(const StatusSetCall& call) {
    const std::optional<std::uint32_t> version = ServedSetVersion(call);
    if (!version)
        return -1;
    KELM_WATERMARK_STATUS& record = WatermarkRecord(call);
    const std::optional<WatermarkOffer> offer = AskWatermarkOffer(call.api, record.kind, *version);
    if (!offer || !CheckWatermark(call.api, record, *version, *offer))
        return -1;
    PrinterContext& context = *call.api.context;
    // The watermark items serve as the work area from which the stamp is saved. No return may come
    // between this push and its pop, or the snapshot would stay open.
    PushSettingsSnapshot(context);
    // An image record writes no text and a text record writes no image path. Without these two
    // lines the saved stamp could take over such a leftover from the current settings.
    SetItemAnsiText(context, Item::wdmWmChar, {});
    SetItemAnsiText(context, Item::wdmWmImage, {});
    WriteWatermark(context, record, *offer);
    SaveStamp(context, kUncountedStamp);
    PopSettingsSnapshot(context, true);
    return 1;
}

// The version is tested before the null record, so asking for the size of an unserved version
// fails too. Asking for the size needs no stored watermark; reading the record does.
std::int32_t GetWatermarkDefinition(const StatusGetCall& call) {
    if (!IsGetVersionServed(call))
        return -1;
    const std::int32_t size = RecordSizeOf(call.row.id, call.version, sizeof(KELM_WATERMARK_STATUS));
    auto* record = static_cast<KELM_WATERMARK_STATUS*>(call.record);
    if (record == nullptr)
        return size;
    if (!IsCurrentStampStored(call.api)) {
        SetApiError(call.api, KELM_ERROR_NO_WATERMARK);
        return -1;
    }
    PrinterContext& context = *call.api.context;
    PushSettingsSnapshot(context);
    SetItemAnsiText(context, Item::wdmWmChar, {});
    SetItemAnsiText(context, Item::wdmWmImage, {});
    LoadStamp(context, kUncountedStamp);
    // The result is kept until the snapshot is popped, so that a refusal closes it as well.
    // FillWatermark refuses only a pattern asked for with a version below 2, hence the version
    // error.
    const bool filled = FillWatermark(call.api, *record, call.version);
    PopSettingsSnapshot(context, true);
    if (!filled) {
        SetApiError(call.api, KELM_ERROR_VERSION);
        return -1;
    }
    return size;
}

// Selects the watermark that prints. The interface's own watermark needs a stored stamp, and any
// other id has to be in the capability's list.
std::int32_t SetWatermarkChoice(const StatusSetCall& call) {
    if (SwitchedOffBySet(call, Item::kdmFuncSelectWaterMark))
        return 1;
    const KELM_STATUS_VALUE& record = ValueRecord(call);
    PrinterContext& context = *call.api.context;
    std::uint32_t stamp = KELM_OWN_WATERMARK;
    if (record.value == KELM_OWN_WATERMARK) {
        if (!IsCurrentStampStored(call.api)) {
            SetApiError(call.api, KELM_ERROR_NO_WATERMARK);
            return -1;
        }
    } else {
        // No answer means that the list could not be held, which sets an error. An id that is
        // merely absent from the list is refused without setting one here.
        const std::optional<bool> listed = IsWatermarkIdOffered(call.api, record.value);
        if (!listed) {
            SetApiError(call.api, KELM_ERROR_FAILED);
            return -1;
        }
        if (!*listed)
            return -1;
        // Listed ids count from 1 and stamps from 0: id 3 is stored as stamp 2, and
        // GetWatermarkChoice adds the 1 again. The interface's own watermark keeps its number both
        // ways.
        stamp = record.value - 1;
    }
    // Both items are written only after the id has passed, so a refusal leaves the earlier choice
    // and its switch in place.
    SetItemValue(context, Item::kdmWmID, stamp);
    SetItemValue(context, Item::kdmFuncSelectWaterMark, record.enabled);
    return 1;
}

// The value is reported whether or not the watermark is switched on, so a caller has to read the
// enabled field as well.
std::int32_t GetWatermarkChoice(const StatusGetCall& call) {
    KELM_STATUS_VALUE* record = ValueRecord(call);
    if (record == nullptr)
        return sizeof(KELM_STATUS_VALUE);
    const PrinterContext& context = *call.api.context;
    const std::uint32_t stamp = GetItemValue(context, Item::kdmWmID);
    record->value = stamp == KELM_OWN_WATERMARK ? stamp : stamp + 1;
    record->enabled = GetItemValue(context, Item::kdmFuncSelectWaterMark);
    return sizeof(KELM_STATUS_VALUE);
}

}  // namespace kelm
