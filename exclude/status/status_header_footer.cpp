// Status 47: the header and footer, with its date, page-number and text parts.
#include <array>
#include <cstdint>

#include "api/item_services.h"
#include "api/path_services.h"
#include "capabilities/capability_dispatch.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/rules/rule_queries.h"
#include "status/status_handlers.h"
#include "status/status_texts.h"

namespace kelm {
namespace {

constexpr std::uint32_t kPartBits = KELM_HF_DATE | KELM_HF_PAGE | KELM_HF_TEXT;
// The text source that prints the record's own text.
constexpr std::uint32_t kOwnTextSource = 2;
// The first record version that carries the print order.
constexpr std::uint32_t kPrintOrderVersion = 2;
// Value id 0 asks the rules about the option itself.
constexpr std::uint32_t kOptionItself = 0;

// One part of the header and footer: its switch, and its position and format (for the text part
// the source) with their record fields.
struct HeaderPart {
    // The two member pointers let one loop reach the fields of whichever part it handles.
    std::uint32_t bit;
    ItemId switchItem;
    ItemId positionItem;
    ItemId formatItem;
    DWORD KELM_HEADER_FOOTER_STATUS::*position;
    DWORD KELM_HEADER_FOOTER_STATUS::*format;
};

// Set, check and get all walk this table, so a part's items and record fields are paired in one
// place.
constexpr std::array<HeaderPart, 3> kParts{{
    {KELM_HF_DATE, Item::kdmHFFuncSelectDate, Item::kdmHFDatePosi, Item::kdmHFDateForm,
     &KELM_HEADER_FOOTER_STATUS::datePosition, &KELM_HEADER_FOOTER_STATUS::dateFormat},
    {KELM_HF_PAGE, Item::kdmHFFuncSelectPage, Item::kdmHFPagePosi, Item::kdmHFPageForm,
     &KELM_HEADER_FOOTER_STATUS::pagePosition, &KELM_HEADER_FOOTER_STATUS::pageFormat},
    {KELM_HF_TEXT, Item::kdmHFFuncSelectString, Item::kdmHFStrPosi, Item::kdmHFStrForm,
     &KELM_HEADER_FOOTER_STATUS::textPosition, &KELM_HEADER_FOOTER_STATUS::textSource},
}};

KELM_HEADER_FOOTER_STATUS& HeaderRecord(const StatusSetCall& call) {
    return *static_cast<KELM_HEADER_FOOTER_STATUS*>(call.record);
}

// The text field matters only when the text part is on and its source is 2; otherwise its content
// is neither checked, stored nor compared.
bool HasOwnText(const KELM_HEADER_FOOTER_STATUS& record) {
    return (record.parts & KELM_HF_TEXT) != 0 && record.textSource == kOwnTextSource;
}

bool OffersPrintOrder(ApiContext& api, std::uint32_t version) {
    return version >= kPrintOrderVersion && IsCapabilityOffered(api, KELM_CAP_HEADER_FOOTER_ORDER);
}

// A model without a node for the margin option counts as not disabled.
bool IsMarginFeatureDisabled(ApiContext& api) {
    const OptionNode* option = FindLinkedOptionNode(api, Item::kdmFuncSelectMargin);
    return option != nullptr && IsValueDisabled(*api.context, option, kOptionItself);
}

bool Accepts(ApiContext& api, ItemId item, std::uint32_t value) {
    return api::IsAccepted(api::CheckItemValue(api, item, value));
}

// Judges the whole record without writing an item, so SetHeaderFooter can refuse before it changes
// anything. Fields of a part that is off are skipped, whatever they hold.
bool CheckParts(ApiContext& api, const KELM_HEADER_FOOTER_STATUS& record, std::uint32_t version) {
    for (const HeaderPart& part : kParts) {
        if ((record.parts & part.bit) == 0)
            continue;
        if (!Accepts(api, part.positionItem, record.*part.position) ||
            !Accepts(api, part.formatItem, record.*part.format))
            return false;
    }
    if (HasOwnText(record) && FieldText(record.text).empty())
        return false;
    // With no part on, the font and print order have no use and may hold anything.
    if (record.parts == 0)
        return true;
    const std::string_view face = FieldText(record.fontName);
    // A missing font name and one that is not installed give the same error, KELM_ERROR_FONT.
    if (face.empty() || !IsFontInstalled(face)) {
        SetApiError(api, KELM_ERROR_FONT);
        return false;
    }
    if (!Accepts(api, Item::kdmHFFontPoint, record.fontSize))
        return false;
    // A record below version 2, or a model without the capability, passes with its print order
    // unread.
    return !OffersPrintOrder(api, version) || Accepts(api, Item::kdmHFFuncSelectOrder, record.printOrder);
}

}  // namespace

// The margin feature gates the whole set: while the rules disable it, even a record that switches
// every part off is refused.
std::int32_t SetHeaderFooter(const StatusSetCall& call) {
    const std::optional<std::uint32_t> version = ServedSetVersion(call);
    if (!version || IsMarginFeatureDisabled(call.api))
        return -1;
    KELM_HEADER_FOOTER_STATUS& record = HeaderRecord(call);
    // Unknown bits are dropped in the caller's record itself. Without this, a record holding only
    // unknown bits would count as having a part on and would need a valid font.
    record.parts &= kPartBits;
    if (!CheckParts(call.api, record, *version))
        return -1;
    PrinterContext& context = *call.api.context;
    for (const HeaderPart& part : kParts) {
        const bool on = (record.parts & part.bit) != 0;
        // Each switch is written, on or off, so the set replaces the earlier choice of parts
        // instead of adding to it. A part that is off keeps its stored position and format.
        SetItemValue(context, part.switchItem, on ? 1 : 0);
        if (!on)
            continue;
        SetItemValue(context, part.positionItem, record.*part.position);
        SetItemValue(context, part.formatItem, record.*part.format);
    }
    if (HasOwnText(record))
        SetItemAnsiText(context, Item::kdmHFString, FieldText(record.text));
    // The margin feature carries the header and footer, so any part that is on switches it on too.
    // With no part on, the margin switch, font and print order keep their values.
    if (record.parts != 0) {
        SetItemValue(context, Item::kdmFuncSelectMargin, 1);
        SetItemAnsiText(context, Item::kdmHFFontName, FieldText(record.fontName));
        SetItemValue(context, Item::kdmHFFontPoint, record.fontSize);
        if (OffersPrintOrder(call.api, *version))
            SetItemValue(context, Item::kdmHFFuncSelectOrder, record.printOrder);
    }
    return 1;
}

// Mirrors the set: it compares just the fields that SetHeaderFooter wrote for this record, so
// ignored fields cannot cause a failure.
std::int32_t CheckHeaderFooter(const StatusSetCall& call) {
    const std::optional<std::uint32_t> version = ServedSetVersion(call);
    if (!version)
        return -1;
    const KELM_HEADER_FOOTER_STATUS& record = HeaderRecord(call);
    const PrinterContext& context = *call.api.context;
    for (const HeaderPart& part : kParts) {
        const bool on = (record.parts & part.bit) != 0;
        // Compared as on or off, so any nonzero switch value counts as on. A part that came on
        // without being asked for fails just like one that did not stay on.
        if ((GetItemValue(context, part.switchItem) != 0) != on)
            return -1;
        if (on && (GetItemValue(context, part.positionItem) != record.*part.position ||
                   GetItemValue(context, part.formatItem) != record.*part.format))
            return -1;
    }
    if (HasOwnText(record) && ItemAnsiText(context, Item::kdmHFString) != FieldText(record.text))
        return -1;
    // The switches are already proven off here, and the font was not written.
    if (record.parts == 0)
        return 1;
    if (ItemAnsiText(context, Item::kdmHFFontName) != FieldText(record.fontName) ||
        GetItemValue(context, Item::kdmHFFontPoint) != record.fontSize)
        return -1;
    if (OffersPrintOrder(call.api, *version) &&
        GetItemValue(context, Item::kdmHFFuncSelectOrder) != record.printOrder)
        return -1;
    return 1;
}

std::int32_t GetHeaderFooter(const StatusGetCall& call) {
    if (!IsGetVersionServed(call))
        return -1;
    // Settled before the null test, so a call without a record gets the size as its answer.
    const std::int32_t size = RecordSizeOf(call.row.id, call.version, sizeof(KELM_HEADER_FOOTER_STATUS));
    auto* record = static_cast<KELM_HEADER_FOOTER_STATUS*>(call.record);
    if (record == nullptr)
        return size;
    const PrinterContext& context = *call.api.context;
    // Cleared first because the loop only adds bits to it.
    record->parts = 0;
    for (const HeaderPart& part : kParts) {
        if (GetItemValue(context, part.switchItem) != 0)
            record->parts |= part.bit;
        // Filled for parts that are off as well, so a caller can show the stored choice; parts
        // alone tells which ones print.
        record->*part.position = GetItemValue(context, part.positionItem);
        record->*part.format = GetItemValue(context, part.formatItem);
    }
    StoreFieldText(record->text, ItemAnsiText(context, Item::kdmHFString));
    StoreFieldText(record->fontName, ItemAnsiText(context, Item::kdmHFFontName));
    record->fontSize = GetItemValue(context, Item::kdmHFFontPoint);
    // An older record does not carry this field, so it must not be written there. From version 2
    // on it is always set, to 0 when the model offers no print order.
    if (call.version >= kPrintOrderVersion)
        record->printOrder =
            OffersPrintOrder(call.api, call.version) ? GetItemValue(context, Item::kdmHFFuncSelectOrder) : 0;
    return size;
}

}  // namespace kelm
