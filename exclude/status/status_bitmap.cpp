// The changed-identifier bitmap: which supported identifiers a set changed, judged item by item
// against the saved copy and the constraint snapshot taken before the set.
#include <windows.h>

#include <algorithm>
#include <initializer_list>
#include <span>

#include "api/api_levels.h"
#include "api/item_services.h"
#include "api/lookup_tables.h"
#include "capabilities/capability_dispatch.h"
#include "kelm/model_ids.h"
#include "model/devmode/public_fields.h"
#include "model/items/item_access.h"
#include "model/rules/rule_queries.h"
#include "status/status_dispatch.h"
#include "status/status_handlers.h"

namespace kelm {
namespace {

using namespace Item;

// Asked only when the set identifier is KELM_STATUS_SORT: without this capability a sort set is
// not marked, whatever the cycle item holds.
inline constexpr std::uint32_t kCapabilitySeparationCycle = 76;
// Up to this level the separation sheet and its cycle are not reported as changed.
inline constexpr std::int32_t kLastLevelWithoutSeparation = 9;
inline constexpr std::uint32_t kPaperExtentFields = DM_PAPERLENGTH | DM_PAPERWIDTH;
// Together with the item itself this makes up to four items to judge for one related item; the
// numbers 0 to 2 go straight to FindObjectVariantItem.
inline constexpr std::size_t kObjectVariants = 3;  // text, graphics, image

// Steers the walk in RelatedItemsChanged. Unchanged moves on to the next item, Changed marks the
// identifier at once, and EndWalk leaves it unmarked without looking at the items that follow.
enum class Verdict { Unchanged, Changed, EndWalk };

bool IsOneOf(std::uint32_t value, std::initializer_list<std::uint32_t> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Reads the record through the common value layout, so call it only for identifiers whose record
// has that layout; here those are the N-up, duplex and sort cases.
const KELM_STATUS_VALUE& ValueOf(const void* record) {
    return *static_cast<const KELM_STATUS_VALUE*>(record);
}

// Identifiers whose related items each stand for the item and its per-object variants.
bool HasObjectVariants(std::uint32_t id) {
    return IsOneOf(id, {KELM_STATUS_COLOR_MODE, KELM_STATUS_BRIGHTNESS, KELM_STATUS_CONTRAST,
                        KELM_STATUS_SATURATION, KELM_STATUS_COLOR_BALANCE, KELM_STATUS_COLOR_REVISION,
                        KELM_STATUS_ICM_INTENT, KELM_STATUS_COLOR_MATCHING_MODE});
}

// A difference in one of these texts counts at once: JudgeChangedItem skips its switch, hidden and
// disabled tests for them.
bool IsJobText(ItemId item) {
    return IsOneOf(item, {kdmUserID, kdmOwnerName, kdmMergeFileName, kdmDocumentName, kdmJOBPassword,
                          kdmStoredPassword, wdmOvlPath});
}

// Types outside this list are compared as numbers through GetItemValue.
bool IsComparedAsText(std::uint8_t type) {
    return IsOneOf(type, {ValueType::AnsiText, ValueType::AnsiText2, ValueType::WideText2,
                          ValueType::PrinterDataWideText, ValueType::PrinterDataWidenedText,
                          ValueType::PrinterDataWideText2});
}

// A text field up to its terminator.
std::span<const std::uint8_t> TextPart(std::span<const std::uint8_t> field, bool wide) {
    // A wide terminator is a pair of zero bytes on an even offset, so a character with one zero
    // byte does not end the text. The bytes 41 00 42 00 00 00 give the first four. A field without
    // a terminator counts up to its end, less a last odd byte if it is wide; an empty field gives
    // an empty span.
    std::size_t at = 0;
    if (wide) {
        while (at + 1 < field.size() && (field[at] != 0 || field[at + 1] != 0))
            at += 2;
    } else {
        while (at < field.size() && field[at] != 0)
            ++at;
    }
    return field.first(std::min(at, field.size()));
}

// Compares the saved copy with the current settings. Texts are compared by content up to the
// terminator, so leftover bytes behind a shortened text do not count as a change. An item without
// a row falls through to the numeric comparison.
bool ItemDiffers(const PrinterContext& context, ItemId item) {
    const ItemRow* row = FindItemRow(context, item);
    if (row != nullptr && IsComparedAsText(row->type)) {
        const bool wide = IsWideTextType(row->type);
        const auto before = TextPart(GetSavedRowValueAddress(context, row), wide);
        const auto now = TextPart(GetRowValueAddress(context, row), wide);
        return !std::equal(before.begin(), before.end(), now.begin(), now.end());
    }
    return GetSavedItemValue(context, item) != GetItemValue(context, item);
}

// The general judgement of a changed item: passed over while its feature's switch rules it out,
// or while the rules hide it now or keep it disabled as it was before the set.
Verdict JudgeChangedItem(ApiContext& api, std::uint32_t id, ItemId item, const ConstraintEntry* before) {
    PrinterContext& context = *api.context;
    if (IsJobText(item))
        return Verdict::Changed;
    // Filled in by FindStatusSwitchItem and read only when that returned an item.
    const StatusSwitch* switchRow = nullptr;
    if (const ItemId switchItem = FindStatusSwitchItem(id, &switchRow); switchItem != 0) {
        // The switch item itself is exempt, so a change of the switch can still be reported while
        // the rules rule it out.
        if ((switchRow->flags & SwitchFlag::SkipWhileSwitchRuledOut) != 0 && item != switchItem) {
            const OptionNode* switchNode = FindLinkedOptionNode(api, switchItem);
            if (IsValueHidden(context, switchNode, 0) || IsValueDisabled(context, switchNode, 0))
                return Verdict::Unchanged;
        }
        // With the switch at 0, a new cover type or mark paper type has no effect on the feature
        // and is not reported; other items go on to the tests below.
        if ((switchRow->flags & SwitchFlag::SkipKindWhileOff) != 0 &&
            GetItemValue(context, switchItem) == 0 && (item == kdmCoverType || item == kdmMarkPaperType))
            return Verdict::Unchanged;
    }
    const OptionNode* node = FindLinkedOptionNode(api, item);
    // Being hidden now is enough to pass the item over, but being disabled must have held before
    // the set too. An item that was open (before->disabled 0) and that the set both changed and
    // disabled is therefore still reported. Without a snapshot entry this test is left out and the
    // change counts.
    if (node != nullptr && before != nullptr &&
        (IsValueHidden(context, node, 0) || (IsValueDisabled(context, node, 0) && before->disabled != 0)))
        return Verdict::Unchanged;
    return Verdict::Changed;
}

// Puts the exceptions of single identifiers before the general judgement. A case that returns
// settles the item without the hidden and disabled tests; a case that breaks goes on to the
// comparison and then to JudgeChangedItem.
Verdict JudgeItem(ApiContext& api, std::uint32_t id, ItemId item, const ConstraintEntry* before) {
    PrinterContext& context = *api.context;
    switch (id) {
        case KELM_STATUS_PAPER_SIZE:
            // The extent items matter only while the public DEVMODE carries a custom extent, with
            // its field bits set and neither side 0. Otherwise a leftover difference in them would
            // mark the paper size. Then the plain comparison decides.
            if (item == dmPaperLength || item == dmPaperWidth) {
                const auto devmode =
                    std::span<const std::uint8_t>(context.settings->bytes).first(kDevmodeSize);
                if (!HasDevmodeFields(devmode, kPaperExtentFields) ||
                    PublicField::PaperWidth.Get(devmode) == 0 || PublicField::PaperLength.Get(devmode) == 0)
                    return Verdict::Unchanged;
                return ItemDiffers(context, item) ? Verdict::Changed : Verdict::Unchanged;
            }
            break;
        // The scale type decides which factors count. For types up to 2 the vertical factor is
        // ignored; for type 2 the horizontal one is judged by comparison alone; for type 3 both
        // take the general path.
        case KELM_STATUS_SCALE: {
            const std::uint32_t type = GetItemValue(context, kdmScaleType);
            if (item == kdmScaleV && type <= 2)
                return Verdict::Unchanged;
            if (item == kdmScaleH && type == 2)
                return ItemDiffers(context, item) ? Verdict::Changed : Verdict::Unchanged;
            break;
        }
        // Mode -1 rules out every related item, so the resolution stays unmarked. Modes 0 and 1
        // each drop the resolution item that belongs to the other mode.
        case KELM_STATUS_RESOLUTION: {
            const std::int32_t mode = GetResolutionMode(api);
            if (mode == -1 || (mode == 0 && item == kdmDstResolutionBoth) ||
                (mode == 1 && item == kdmDstResolutionW))
                return Verdict::Unchanged;
            break;
        }
        case KELM_STATUS_IMAGE_SHIFT:
            // The margin switch acts as a gate. If it kept its value the walk ends and the items
            // after it are not judged; if it flipped, that alone does not mark the image shift,
            // and the following items decide.
            if (item == kdmFuncSelectMargin)
                return ItemDiffers(context, item) ? Verdict::Unchanged : Verdict::EndWalk;
            break;
        case KELM_STATUS_COLOR_MATCHING:
        // Judged by value alone: a change counts even while the rules hide or disable the item.
        case KELM_STATUS_PRINTER_SIDE:
            return ItemDiffers(context, item) ? Verdict::Changed : Verdict::Unchanged;
        default:
            break;
    }
    if (!ItemDiffers(context, item))
        return Verdict::Unchanged;
    return JudgeChangedItem(api, id, item, before);
}

// Judges the related items in table order up to the first zero, and stops at the first one that
// counts as changed. The index is also the column in the snapshot row, so a skipped item must
// still use up its place.
bool RelatedItemsChanged(ApiContext& api, const StatusRow& row, const ConstraintRow* snapshot) {
    const PrinterContext& context = *api.context;
    const bool variants = HasObjectVariants(row.id);
    for (std::size_t index = 0; index < row.related.size() && row.related[index] != 0; ++index) {
        const ItemId item = row.related[index];
        if ((item == kdmExtOutput2SeparationSheet || item == kdmSeparationSheetCycle) &&
            CurrentApiLevel() <= kLastLevelWithoutSeparation)
            continue;
        // The snapshot holds one entry for each related item, so the object variants of an item
        // share the entry of their base item.
        const ConstraintEntry* before = snapshot != nullptr ? &(*snapshot)[index] : nullptr;
        std::array<ItemId, 1 + kObjectVariants> items{item};
        const std::size_t count = variants ? items.size() : 1;
        for (std::size_t object = 0; variants && object < kObjectVariants; ++object)
            items[1 + object] = FindObjectVariantItem(context, item, static_cast<std::uint32_t>(object));
        for (std::size_t at = 0; at < count; ++at) {
            const Verdict verdict = JudgeItem(api, row.id, items[at], before);
            if (verdict == Verdict::Changed)
                return true;
            if (verdict == Verdict::EndWalk)
                return false;
        }
    }
    return false;
}

// The identifier that was set counts as changed only when the rules moved it off the request.
bool SetIdentifierChanged(ApiContext& api, const StatusRow& row, const void* record) {
    // A plain difference from the saved copy is what the caller asked for, so the result is
    // compared with the request instead. It relies on the rules having run already, since the
    // items must hold their final values.
    const PrinterContext& context = *api.context;
    const std::uint32_t request = ValueOf(record).value;
    switch (row.id) {
        case KELM_STATUS_NUP: {
            // Requests 1 and 2 count as one group against 3. Request 2 that ends as layout 3 is
            // marked; request 2 that ends as layout 1 is not.
            const std::uint32_t layout = GetItemValue(context, kdmNUPType);
            return (layout == 1 && request == 3) || (layout == 3 && (request == 1 || request == 2));
        }
        case KELM_STATUS_DUPLEX: {
            // The types are compared in the pairs 17 and 18, and 20 and 21, with request 19 taken
            // like 18 and 22 like 21. Request 19 that ends as 17 is marked; request 19 that ends
            // as 18 is not.
            const std::uint32_t type = GetItemValue(context, kdmDuplexType);
            return (type == 18 && request == 17) || (type == 17 && (request == 18 || request == 19)) ||
                   (type == 21 && request == 20) || (type == 20 && (request == 21 || request == 22));
        }
        case KELM_STATUS_SORT:
            return IsCapabilityOffered(api, kCapabilitySeparationCycle) &&
                   GetItemValue(context, kdmExtOutput2SeparationSheet) != 0 &&
                   GetItemValue(context, kdmSeparationSheetCycle) != ValueOf(record).value3;
        default:
            return false;
    }
}

// Identifiers count from 1 and rows from 0, so identifier 1 has row 0. Identifiers beyond the
// snapshot get null, which turns off the hidden and disabled test for their items.
const ConstraintRow* SnapshotRowOf(const ApiContext& api, std::uint32_t id) {
    if (api.extension == nullptr || id == 0 || id > api.extension->snapshot.size())
        return nullptr;
    return &api.extension->snapshot[id - 1];
}

// Every supported identifier of the current level, in order: the low range, then the high one.
template <class Visit>
void ForEachSupportedStatus(Visit visit) {
    // The high count is used as the last identifier of its range, not as a number of entries; if
    // it lies below kFirstHighIdentifier the second loop does not run.
    const IdentifierCounts counts = CurrentIdentifierCounts(IdentifierSide::Status);
    const auto offer = [&](std::uint32_t id) {
        if (!IsIdSupported(IdentifierSide::Status, id))
            return;
        if (const StatusRow* row = FindStatusRecord(id))
            visit(*row);
    };
    for (std::uint32_t id = 1; id <= counts.low; ++id)
        offer(id);
    for (std::uint32_t id = kFirstHighIdentifier; id <= counts.high; ++id)
        offer(id);
}

}  // namespace

// Must run before the handler writes anything, as PrepareChangeTracking arranges; taken later, it
// would record the state that the set itself brought about.
void SnapshotConstraints(ApiContext& api) {
    if (api.context == nullptr || api.extension == nullptr || api.extension->snapshot.empty())
        return;
    std::vector<ConstraintRow>& snapshot = api.extension->snapshot;
    // Clears the flags of the previous set, so rows that the walk below does not visit read as
    // neither hidden nor disabled.
    std::fill(snapshot.begin(), snapshot.end(), ConstraintRow{});
    PrinterContext& context = *api.context;
    ForEachSupportedStatus([&](const StatusRow& row) {
        if (row.id > snapshot.size())
            return;
        ConstraintRow& entries = snapshot[row.id - 1];
        // Same order and same end as the walk in RelatedItemsChanged, which finds each entry again
        // by this index.
        for (std::size_t index = 0; index < row.related.size() && row.related[index] != 0; ++index) {
            const OptionNode* node = FindLinkedOptionNode(api, row.related[index]);
            entries[index].hidden = IsValueHidden(context, node, 0) ? 1 : 0;
            entries[index].disabled = IsValueDisabled(context, node, 0) ? 1 : 0;
        }
    });
}

// Expects the rules of the set to have run. The buffer must hold StatusBitmapBytes() bytes and is
// cleared whole first, so bits from an earlier call do not survive.
void MarkChangedStatuses(ApiContext& api, const StatusRow& setRow, const void* record,
                         std::uint8_t* changed) {
    std::fill_n(changed, StatusBitmapBytes(), std::uint8_t{0});
    ForEachSupportedStatus([&](const StatusRow& row) {
        // The two judgements differ because the set identifier is expected to have changed, while
        // for the others a difference from the saved copy is news to the caller.
        const bool marked = row.id == setRow.id ? SetIdentifierChanged(api, row, record)
                                                : RelatedItemsChanged(api, row, SnapshotRowOf(api, row.id));
        if (marked)
            SetIdentifierBit(changed, row.id);
    });
}

}  // namespace kelm
