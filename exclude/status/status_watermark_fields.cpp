/*
 * Checks a caller's watermark record before a set stores it, and fills a record from the watermark
 * items for a get. ShapeOf derives from the kind and the presence of a text which field groups
 * count, and both directions use it, so they have to change together. AskWatermarkOffer settles
 * whether the fields of version 3 take part. A set needs that offer before CheckWatermark; a get
 * has to load the stamp into the items before FillWatermark.
 */
#include "status/status_watermark_fields.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "api/api_levels.h"
#include "api/path_services.h"
#include "api/printer_services.h"
#include "capabilities/capability_dispatch.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/lists/item_lists.h"
#include "platform/text.h"
#include "status/status_texts.h"

namespace kelm {
namespace {

// The first record versions with the pattern fields and with the two-plane and order fields.
constexpr std::uint32_t kPatternVersion = 2;
constexpr std::uint32_t kTwoPlaneVersion = 3;
// The lowest interface level that knows pattern watermarks.
constexpr std::int32_t kPatternLevel = 3;
constexpr std::uint32_t kMaxPercent = 100;
// The names tell which bounds are exclusive: font sizes 6 to 999 pass, while 5 and 1000 are
// refused. The image scale includes both its ends, 30 and 999.
constexpr std::uint32_t kMinFontPointAbove = 5;
constexpr std::uint32_t kMaxSizeBelow = 1000;
constexpr std::uint32_t kMinImageScale = 30;
constexpr std::uint32_t kMaxImageScale = 999;
constexpr std::uint32_t kAngles = 360;
constexpr std::uint32_t kMaxLinePitchBelow = 1000;
constexpr std::size_t kMaxPatternSecondText = 32;
// The positions that a rotated text may take: the centre, alone or tiled.
constexpr std::uint32_t kCentre = 0;
constexpr std::uint32_t kCentreTiled = 64;
// The colours that a pattern's text may take: black, cyan and magenta.
constexpr std::array<std::uint32_t, 3> kPatternTextColors{0, 4, 5};
// Room for every kind, and for stamp 256 and the 256 stored stamps.
constexpr std::size_t kMaxListedKinds = 8;
constexpr std::size_t kMaxWatermarkIds = 257;

// The built-in values are compared as signed numbers. Without the range test, 0xFFFFFFFF would be
// looked up as -1 and could match a negative entry.
bool InList(ItemId item, std::uint32_t value) {
    return value <= static_cast<std::uint32_t>(INT32_MAX) &&
           IsBuiltInValue(item, static_cast<std::int32_t>(value));
}
bool IsFlag(std::uint32_t value) { return value <= 1; }

bool IsTwoPlaneKind(std::uint32_t kind) {
    return kind == KELM_WATERMARK_TEXT || kind == KELM_WATERMARK_IMAGE;
}

// Whether a list capability's DWORD entries hold `value`; nothing when they do not fit.
template <std::size_t Capacity>
std::optional<bool> ListHolds(ApiContext& api, std::uint32_t capability, std::uint32_t value) {
    // Asks twice, first for the count and then for the entries. An empty or failed count means
    // that the value is not held.
    const std::int32_t count = AskCapability(api, capability);
    if (count <= 0)
        return false;
    // This has to come before the second call, which gets a buffer of Capacity entries. It is also
    // the only case that answers nothing.
    if (static_cast<std::size_t>(count) > Capacity)
        return std::nullopt;
    std::array<DWORD, Capacity> entries{};
    // The second answer may differ from the first: after 5 and then 3, three entries are searched,
    // and after 5 and then -1, none. An answer above the first count is cut to it.
    const std::int32_t filled = std::min(AskCapability(api, capability, entries.data()), count);
    const auto end = entries.begin() + std::max(filled, 0);
    return std::find(entries.begin(), end, value) != end;
}

bool CheckFont(ApiContext& api, const KELM_WATERMARK_STATUS& record) {
    const std::string_view face = FieldText(record.fontName);
    if (!face.empty() && IsFontInstalled(face))
        return true;
    SetApiError(api, KELM_ERROR_FONT);
    return false;
}

// Tests the colour and may also change it, so the record is not const here or in the callers.
bool CheckColor(KELM_WATERMARK_STATUS& record, std::uint32_t version, const WatermarkOffer& offer) {
    if (record.kind == KELM_WATERMARK_PATTERN)
        return std::ranges::find(kPatternTextColors, record.color) != kPatternTextColors.end();
    // With a two-plane offer the asked colour is not tested but replaced by 0, and WriteTextFields
    // then stores that 0.
    if (version >= kTwoPlaneVersion && offer.twoPlane) {
        record.color = 0;
        return true;
    }
    return InList(Item::wdmWmColor, record.color);
}

// Runs for a text and for a pattern that has a text. The font is tested last, so its error is set
// only when all the fields before it are valid.
bool CheckTextFields(ApiContext& api, KELM_WATERMARK_STATUS& record, std::uint32_t version,
                     const WatermarkOffer& offer) {
    if (!InList(Item::wdmWmFontStyle, record.fontStyle) || !InList(Item::wdmWmEffect, record.frame) ||
        !CheckColor(record, version, offer))
        return false;
    if (record.density > kMaxPercent || record.size <= kMinFontPointAbove || record.size >= kMaxSizeBelow ||
        record.angle >= kAngles)
        return false;
    // Only the text kind needs this test, since a pattern without text never gets here.
    if (record.kind == KELM_WATERMARK_TEXT && FieldText(record.text).empty())
        return false;
    return CheckFont(api, record);
}

// Rotation turns a text about the page's centre, so a turned text stays there, alone or tiled.
bool CheckTextPlacement(const KELM_WATERMARK_STATUS& record) {
    // An angle of 45 passes at position 0 or 64 and is refused at any other; an angle of 0 fits
    // every position.
    return record.angle == 0 || record.position == kCentre || record.position == kCentreTiled;
}

// An empty path is refused before the file is looked at. Both failures set the path error.
bool CheckFile(ApiContext& api, const KELM_WATERMARK_STATUS& record) {
    const std::string_view path = FieldText(record.path);
    if (!path.empty() && IsUsableImageFile(api, record.kind, AnsiToWide(path)))
        return true;
    SetApiError(api, KELM_ERROR_PATH);
    return false;
}

// The path field of a pattern holds a text of at most 32 bytes, not a file. The pitch and tile
// fields are tested only when the pattern has a text, as only then are they stored; the selection
// is tested for both forms.
bool CheckPatternFields(const KELM_WATERMARK_STATUS& record, const WatermarkShape& shape) {
    if (FieldText(record.path).size() > kMaxPatternSecondText)
        return false;
    if (shape.patternText &&
        (record.linePitch >= kMaxLinePitchBelow || !InList(Item::wdmWmTextPattern, record.textPattern) ||
         !InList(Item::wdmWmTilePattern, record.tilePattern) ||
         !InList(Item::wdmWmTileColor, record.tileColor) || !InList(Item::wdmWmTileMask, record.tileMask) ||
         record.tileDensity > kMaxPercent))
        return false;
    return InList(Item::wdmWmSecretPattern, record.patternSelection);
}

bool IsKindServed(ApiContext& api, std::uint32_t kind, std::uint32_t version) {
    if (!InList(Item::kdmWmKind, kind))
        return false;
    // A pattern needs interface level 3, record version 2 and the printer's consent, all at once.
    // The printer is asked last, only when the first two hold.
    return kind != KELM_WATERMARK_PATTERN || (CurrentApiLevel() >= kPatternLevel &&
                                              version >= kPatternVersion && IsPatternWatermarkEnabled(api));
}

}  // namespace

// A text is textual and placed, an image only placed, and a pattern with a text has all three
// flags set here. An overlay or a pattern without text gets none of them.
WatermarkShape ShapeOf(std::uint32_t kind, bool hasText) {
    WatermarkShape shape;
    shape.patternText = kind == KELM_WATERMARK_PATTERN && hasText;
    shape.textual = kind == KELM_WATERMARK_TEXT || shape.patternText;
    shape.placed = kind == KELM_WATERMARK_TEXT || kind == KELM_WATERMARK_IMAGE || shape.patternText;
    return shape;
}

WatermarkShape ShapeOf(const KELM_WATERMARK_STATUS& record) {
    return ShapeOf(record.kind, !FieldText(record.text).empty());
}

// Answers nothing, with the last error set, only when the list of kinds is too long to hold. An
// older version or another kind gets a default offer without any question to the printer.
std::optional<WatermarkOffer> AskWatermarkOffer(ApiContext& api, std::uint32_t kind, std::uint32_t version) {
    WatermarkOffer offer;
    if (version < kTwoPlaneVersion || !IsTwoPlaneKind(kind))
        return offer;
    const std::optional<bool> twoPlane = ListHolds<kMaxListedKinds>(api, KELM_CAP_TWO_PLANE_KINDS, kind);
    if (!twoPlane) {
        SetApiError(api, KELM_ERROR_FAILED);
        return std::nullopt;
    }
    offer.twoPlane = *twoPlane;
    offer.order = IsCapabilityOffered(api, KELM_CAP_WATERMARK_ORDER);
    return offer;
}

// Fields that the kind does not use are mostly passed over, so a caller need not clear them. Font
// and file failures set their own error, while the other tests made here just answer false. A set
// may write to the items only after this has answered true.
bool CheckWatermark(ApiContext& api, KELM_WATERMARK_STATUS& record, std::uint32_t version,
                    const WatermarkOffer& offer) {
    if (!IsKindServed(api, record.kind, version))
        return false;
    const WatermarkShape shape = ShapeOf(record);
    if (shape.placed && !InList(Item::wdmWmPosi, record.position))
        return false;
    if ((shape.placed || record.kind == KELM_WATERMARK_OVERLAY) && !IsFlag(record.opaque))
        return false;
    if (!IsFlag(record.firstPageOnly))
        return false;
    if (shape.textual && !CheckTextFields(api, record, version, offer))
        return false;
    // An image's size is a scale in percent terms of its own range, 30 to 999, so a size of 10 is
    // fine for a text but refused here.
    if (record.kind == KELM_WATERMARK_IMAGE && (record.size < kMinImageScale || record.size > kMaxImageScale))
        return false;
    if ((record.kind == KELM_WATERMARK_IMAGE || record.kind == KELM_WATERMARK_OVERLAY) &&
        !CheckFile(api, record))
        return false;
    if (shape.textual && !CheckTextPlacement(record))
        return false;
    if (record.kind == KELM_WATERMARK_PATTERN && !CheckPatternFields(record, shape))
        return false;
    // The last two fields are looked at only when offered; otherwise any value in them is accepted
    // and WriteWatermark does not store it.
    if (offer.twoPlane && !IsFlag(record.twoPlanePrint))
        return false;
    return !offer.order || IsFlag(record.printOrder);
}

namespace {

// The text itself is left to FillWatermark, which stores it for patterns without text too.
void FillTextFields(const PrinterContext& context, KELM_WATERMARK_STATUS& record) {
    record.fontStyle = GetItemValue(context, Item::wdmWmFontStyle);
    record.frame = GetItemValue(context, Item::wdmWmEffect);
    record.color = GetItemValue(context, Item::wdmWmColor);
    record.density = GetItemValue(context, Item::wdmWmDensity);
    record.size = GetItemValue(context, Item::wdmWmFontPoint);
    record.angle = GetItemValue(context, Item::wdmWmAngle);
    StoreFieldText(record.fontName, ItemAnsiText(context, Item::wdmWmFontName));
}

void FillPatternFields(const PrinterContext& context, KELM_WATERMARK_STATUS& record) {
    record.linePitch = GetItemValue(context, Item::wdmWmLinePitch);
    record.textPattern = GetItemValue(context, Item::wdmWmTextPattern);
    record.tilePattern = GetItemValue(context, Item::wdmWmTilePattern);
    record.tileColor = GetItemValue(context, Item::wdmWmTileColor);
    record.tileDensity = GetItemValue(context, Item::wdmWmTileDensity);
    record.tileMask = GetItemValue(context, Item::wdmWmTileMask);
    record.tileRotation = GetItemValue(context, Item::wdmWmTileRotate) != 0 ? kTileRotationBit : 0;
}

// The record's kind has to be filled in before this call, because the offer depends on it. When
// the list of kinds cannot be held, a default offer is used and the get goes on.
void FillOfferedFields(ApiContext& api, KELM_WATERMARK_STATUS& record, std::uint32_t version) {
    const WatermarkOffer offer = AskWatermarkOffer(api, record.kind, version).value_or(WatermarkOffer{});
    const PrinterContext& context = *api.context;
    if (offer.twoPlane)
        record.twoPlanePrint = GetItemValue(context, Item::wdmWMPrinterStamp2PlanePrint);
    if (offer.order)
        record.printOrder = GetItemValue(context, Item::wdmWMFuncSelectOrder);
}

}  // namespace

bool FillWatermark(ApiContext& api, KELM_WATERMARK_STATUS& record, std::uint32_t version) {
    const PrinterContext& context = *api.context;
    const std::uint32_t kind = GetItemValue(context, Item::kdmWmKind);
    // Version 1 has no pattern fields, so a pattern cannot be described in it. The test stands
    // before the first write, which leaves the caller's record untouched on refusal.
    if (kind == KELM_WATERMARK_PATTERN && version < kPatternVersion)
        return false;
    const std::size_t size =
        static_cast<std::size_t>(RecordSizeOf(KELM_STATUS_WATERMARK_DEFINITION, version, 0));
    auto* bytes = reinterpret_cast<std::uint8_t*>(&record);
    const std::size_t first = offsetof(KELM_WATERMARK_STATUS, kind);
    // Clears from the kind to the end of the asked version, so unused fields read as 0 and the
    // version field before them is kept. The clamp gives an empty range for size 0 and never
    // passes the structure's end.
    std::fill(bytes + first, bytes + std::clamp(size, first, sizeof(record)), 0);

    // The shape comes from the stamp's items, because the record's own text is not filled yet.
    const WatermarkShape shape = ShapeOf(kind, !ItemAnsiText(context, Item::wdmWmChar).empty());
    record.kind = kind;
    if (shape.placed)
        record.position = GetItemValue(context, Item::wdmWmPosi);
    if (shape.placed || kind == KELM_WATERMARK_OVERLAY)
        record.opaque = GetItemValue(context, Item::wdmWmOpaque);
    record.firstPageOnly = GetItemValue(context, Item::wdmWmPage);
    if (shape.textual)
        FillTextFields(context, record);
    if (kind == KELM_WATERMARK_TEXT || kind == KELM_WATERMARK_PATTERN)
        StoreFieldText(record.text, ItemAnsiText(context, Item::wdmWmChar));
    // FillTextFields does not run for an image, so the size is written once, here as a scale.
    if (kind == KELM_WATERMARK_IMAGE)
        record.size = GetItemValue(context, Item::wdmWmFontScale);
    if (kind == KELM_WATERMARK_IMAGE || kind == KELM_WATERMARK_OVERLAY || kind == KELM_WATERMARK_PATTERN)
        StoreFieldText(record.path, ItemAnsiText(context, Item::wdmWmImage));
    if (version >= kPatternVersion && shape.patternText)
        FillPatternFields(context, record);
    if (version >= kPatternVersion && kind == KELM_WATERMARK_PATTERN)
        record.patternSelection = GetItemValue(context, Item::wdmWmSecretPattern);
    if (version >= kTwoPlaneVersion)
        FillOfferedFields(api, record, version);
    return true;
}

// The list may hold up to 257 ids; a longer one gives no answer, which the caller has to keep
// apart from false.
std::optional<bool> IsWatermarkIdOffered(ApiContext& api, std::uint32_t id) {
    return ListHolds<kMaxWatermarkIds>(api, KELM_CAP_WATERMARK_IDS, id);
}

}  // namespace kelm
