// Statuses of the page layout: scaling, the cover sheet, the inserted sheet, N-up, duplex and the
// image shift.
//
// Record fields (KELM_STATUS_VALUE; enabled is the feature's switch):
//   11 scaling:   value kdmScaleType, value2 kdmScaleH, value3 kdmScaleV
//   12 cover:     value kdmCoverType, value2 kdmCoverInputTray
//   13 inserted:  value kdmMarkPaperType, value2 kdmMPInputTray
//   14 N-up:      value kdmNUPType; version 2 also value2 kdmNUPLine
//   15 duplex:    value kdmDuplexType, value2 and value3 the odd- and even-page binding margins
//   18 shift:     value kdmShiftDir, value2 and value3 the horizontal and vertical shift
// Margins and shifts are in tenths of a millimetre; enabled of 18 is read by the after-set only.
#include "api/item_services.h"
#include "api/settings_state.h"
#include "kelm/model_ids.h"
#include "model/devmode/devmode_layout.h"
#include "model/items/item_access.h"
#include "settings/paper/resolution_coupling.h"
#include "settings/validation/value_validation.h"
#include "status/status_family.h"
#include "status/status_handlers.h"
#include "status/status_record_fields.h"

namespace kelm {

using namespace record_fields;

namespace {

namespace ScaleType {
enum : std::uint32_t { Zoom = 1, FitToPaper = 2, Independent = 3 };
}
constexpr std::uint32_t kCoverBothSides = 3;
constexpr std::uint32_t kFirstBookletDuplex = 17;  // booklet kinds that take covers from their rule
constexpr std::uint32_t kLastCoverBookletDuplex = 19;
constexpr std::uint32_t kFirstPosterLayout = 32769;  // poster layouts have no frame lines
constexpr std::uint32_t kFirstFrameLineVersion = 2;
constexpr std::uint32_t kSwitchOn = 1;
constexpr std::uint32_t kSelectable = UsableTest::NotHidden | UsableTest::NotDisabled;

bool Accepts(ApiContext& api, ItemId item, std::uint32_t value) {
    return api::IsAccepted(api::CheckItemValue(api, item, value));
}

// The switch rule of an after-set that has nothing else to compare.
std::int32_t SwitchOnlyAfterSet(const StatusSetCall& call, ItemId switchItem) {
    const std::int32_t answer = CheckSwitchAfterSet(call, switchItem);
    return answer == 0 ? kDone : answer;
}

// Whether the external value of a list item has a value id that is neither hidden nor disabled.
bool IsKindSelectable(ApiContext& api, ItemId item, std::uint32_t external) {
    const std::uint32_t valueId = FindValueIdByExternal(api, item, external);
    return valueId != 0 && IsItemValueSelectable(api, item, valueId, kSelectable);
}

bool HasFrameLines(std::uint32_t version, std::uint32_t layout) {
    return version >= kFirstFrameLineVersion && layout < kFirstPosterLayout;
}

bool IsMarginOn(const PrinterContext& context) {
    return GetItemValue(context, Item::kdmFuncSelectMargin) != 0;
}

}  // namespace

std::int32_t SetScale(const StatusSetCall& call) {
    if (SwitchedOffBySet(call, Item::kdmFuncSelectScale))
        return kDone;
    const KELM_STATUS_VALUE& record = ValueRecord(call);
    ApiContext& api = call.api;
    const std::uint32_t type = record.value;
    const bool horizontal = type == ScaleType::Zoom || type == ScaleType::Independent;
    const bool vertical = type == ScaleType::Independent;
    if (!Accepts(api, Item::kdmScaleType, type) ||
        (horizontal && !Accepts(api, Item::kdmScaleH, record.value2)) ||
        (vertical && !Accepts(api, Item::kdmScaleV, record.value3)))
        return kRefused;
    PrinterContext& context = *api.context;
    SetItemValue(context, Item::kdmScaleType, type);
    if (horizontal)
        SetItemValue(context, Item::kdmScaleH, record.value2);
    if (vertical)
        SetItemValue(context, Item::kdmScaleV, record.value3);
    SetItemValue(context, Item::kdmFuncSelectScale, record.enabled);
    if (type == ScaleType::FitToPaper)
        UpdateLayout(api, kRefitLayout);
    return kDone;
}

std::int32_t CheckScale(const StatusSetCall& call) {
    return SwitchOnlyAfterSet(call, Item::kdmFuncSelectScale);
}

// The fit scale follows the output size before a fit-to-paper type is read.
std::int32_t GetScale(const StatusGetCall& call) {
    if (KELM_STATUS_VALUE* record = ValueRecord(call)) {
        PrinterContext& context = *call.api.context;
        if (GetItemValue(context, Item::kdmScaleType) == ScaleType::FitToPaper)
            UpdateLayout(call.api, kRefitLayout);
        record->value = GetItemValue(context, Item::kdmScaleType);
        record->value2 = GetItemValue(context, Item::kdmScaleH);
        record->value3 = GetItemValue(context, Item::kdmScaleV);
        record->enabled = GetItemValue(context, Item::kdmFuncSelectScale);
    }
    return kValueRecordSize;
}

// The cover kind is judged with the record's tray in place, on a copy of the settings that is put
// back before anything is written.
std::int32_t SetCover(const StatusSetCall& call) {
    if (SwitchedOffBySet(call, Item::kdmFuncSelectCover))
        return kDone;
    const KELM_STATUS_VALUE& record = ValueRecord(call);
    ApiContext& api = call.api;
    PrinterContext& context = *api.context;
    const std::uint32_t kind = record.value;
    if (!Accepts(api, Item::kdmCoverType, kind) || !Accepts(api, Item::kdmCoverInputTray, record.value2))
        return kRefused;
    const DevmodeBackup backup(context);
    SetItemValue(context, Item::kdmCoverInputTray, record.value2);
    bool allowed = kind != kCoverBothSides || api::CheckItemValueByRow(api, Item::kdmCoverType, kind) !=
                                                  static_cast<std::int32_t>(ValueCheck::Disabled);
    const std::uint32_t duplexType = GetItemValue(context, Item::kdmDuplexType);
    if (allowed && GetItemValue(context, Item::kdmFuncSelectDuplex) != 0 &&
        duplexType >= kFirstBookletDuplex && duplexType <= kLastCoverBookletDuplex)
        allowed = IsKindSelectable(api, Item::kdmCoverType, kind);
    backup.Restore(context);
    if (!allowed)
        return kRefused;
    SetItemValue(context, Item::kdmCoverType, kind);
    SetItemValue(context, Item::kdmCoverInputTray, record.value2);
    SetItemValue(context, Item::kdmFuncSelectCover, record.enabled);
    return kDone;
}

std::int32_t CheckCover(const StatusSetCall& call) {
    const std::int32_t answer = CheckSwitchAfterSet(call, Item::kdmFuncSelectCover);
    if (answer != 0)
        return answer;
    const KELM_STATUS_VALUE& record = ValueRecord(call);
    const PrinterContext& context = *call.api.context;
    const bool kept = GetItemValue(context, Item::kdmCoverType) == record.value &&
                      GetItemValue(context, Item::kdmCoverInputTray) == record.value2;
    return kept ? kDone : kRefused;
}

std::int32_t GetCover(const StatusGetCall& call) {
    if (KELM_STATUS_VALUE* record = ValueRecord(call)) {
        const PrinterContext& context = *call.api.context;
        record->value = GetItemValue(context, Item::kdmCoverType);
        record->value2 = GetItemValue(context, Item::kdmCoverInputTray);
        record->enabled = GetItemValue(context, Item::kdmFuncSelectCover);
    }
    return kValueRecordSize;
}

std::int32_t SetInsertedSheet(const StatusSetCall& call) {
    if (SwitchedOffBySet(call, Item::kdmFuncSelectMark))
        return kDone;
    const KELM_STATUS_VALUE& record = ValueRecord(call);
    ApiContext& api = call.api;
    if (!Accepts(api, Item::kdmMarkPaperType, record.value) ||
        !Accepts(api, Item::kdmMPInputTray, record.value2) ||
        !IsKindSelectable(api, Item::kdmMarkPaperType, record.value))
        return kRefused;
    PrinterContext& context = *api.context;
    SetItemValue(context, Item::kdmMarkPaperType, record.value);
    SetItemValue(context, Item::kdmMPInputTray, record.value2);
    SetItemValue(context, Item::kdmFuncSelectMark, record.enabled);
    return kDone;
}

std::int32_t CheckInsertedSheet(const StatusSetCall& call) {
    const std::int32_t answer = CheckSwitchAfterSet(call, Item::kdmFuncSelectMark);
    if (answer != 0)
        return answer;
    const KELM_STATUS_VALUE& record = ValueRecord(call);
    const PrinterContext& context = *call.api.context;
    const bool kept = GetItemValue(context, Item::kdmMarkPaperType) == record.value &&
                      GetItemValue(context, Item::kdmMPInputTray) == record.value2;
    return kept ? kDone : kRefused;
}

std::int32_t GetInsertedSheet(const StatusGetCall& call) {
    if (KELM_STATUS_VALUE* record = ValueRecord(call)) {
        const PrinterContext& context = *call.api.context;
        record->value = GetItemValue(context, Item::kdmMarkPaperType);
        record->value2 = GetItemValue(context, Item::kdmMPInputTray);
        record->enabled = GetItemValue(context, Item::kdmFuncSelectMark);
    }
    return kValueRecordSize;
}

// The N-up kind follows the layout before the layout is probed; a refusal puts the kind back,
// also where the value check itself rewrote it.
std::int32_t SetNup(const StatusSetCall& call) {
    const KELM_STATUS_VALUE& record = ValueRecord(call);
    if (!IsVersionServed(call.row, record.version))
        return kRefused;
    if (SwitchedOffBySet(call, Item::kdmFuncSelectNup))
        return kDone;
    ApiContext& api = call.api;
    PrinterContext& context = *api.context;
    const std::uint32_t layout = record.value;
    const std::uint32_t keptKind = GetItemValue(context, Item::kdmNUPPOSTKind);
    const auto refuse = [&] {
        SetItemValue(context, Item::kdmNUPPOSTKind, keptKind);
        return kRefused;
    };
    if (!Accepts(api, Item::kdmNUPType, layout))
        return refuse();
    if (const NupKind kind = ClassifyNupValue(layout); kind != NupKind::None)
        SetItemValue(context, Item::kdmNUPPOSTKind, static_cast<std::uint32_t>(kind));
    const bool lines = HasFrameLines(EffectiveVersion(call.row, record.version), layout);
    if (!ProbeSwitchedValue(api, call.row.id, Item::kdmFuncSelectNup, Item::kdmNUPType, layout) ||
        (lines && !Accepts(api, Item::kdmNUPLine, record.value2)))
        return refuse();
    SetItemValue(context, Item::kdmNUPType, layout);
    if (lines)
        SetItemValue(context, Item::kdmNUPLine, record.value2);
    SetItemValue(context, Item::kdmFuncSelectNup, record.enabled);
    return kDone;
}

std::int32_t CheckNup(const StatusSetCall& call) {
    const std::int32_t answer = CheckSwitchAfterSet(call, Item::kdmFuncSelectNup);
    if (answer != 0)
        return answer;
    const KELM_STATUS_VALUE& record = ValueRecord(call);
    if (!HasFrameLines(EffectiveVersion(call.row, record.version), record.value))
        return kDone;
    return GetItemValue(*call.api.context, Item::kdmNUPLine) == record.value2 ? kDone : kRefused;
}

std::int32_t GetNup(const StatusGetCall& call) {
    if (!IsVersionServed(call.row, call.version)) {
        SetApiError(call.api, KELM_ERROR_VERSION);
        return kRefused;
    }
    if (KELM_STATUS_VALUE* record = ValueRecord(call)) {
        const PrinterContext& context = *call.api.context;
        record->value = GetItemValue(context, Item::kdmNUPType);
        record->enabled = GetItemValue(context, Item::kdmFuncSelectNup);
        if (EffectiveVersion(call.row, call.version) >= kFirstFrameLineVersion)
            record->value2 = GetItemValue(context, Item::kdmNUPLine);
    }
    return VersionRecordSize(call.row, call.version);
}

// Plain binding types carry their margins and switch the margin feature on; booklets carry none.
std::int32_t SetDuplex(const StatusSetCall& call) {
    const KELM_STATUS_VALUE& record = ValueRecord(call);
    ApiContext& api = call.api;
    PrinterContext& context = *api.context;
    if (record.enabled == 0) {
        SetItemValue(context, Item::kdmFuncSelectDuplex, 0);
        SetDevmodeDuplex(context, GetCurrentDevmode(context));
        return kDone;
    }
    const std::uint32_t type = record.value;
    const bool margins = IsPlainDuplexType(type);
    const std::uint32_t odd = TenthsToItemLength(record.value2);
    const std::uint32_t even = TenthsToItemLength(record.value3);
    if (!Accepts(api, Item::kdmDuplexType, type) ||
        !ProbeSwitchedValue(api, call.row.id, Item::kdmFuncSelectDuplex, Item::kdmDuplexType, type) ||
        (margins && (!Accepts(api, Item::kdmMarginOdd, odd) || !Accepts(api, Item::kdmMarginEven, even))))
        return kRefused;
    SetItemValue(context, Item::kdmDuplexType, type);
    SetItemValue(context, Item::kdmFuncSelectDuplex, record.enabled);
    SetDevmodeDuplex(context, GetCurrentDevmode(context));
    if (margins) {
        SetItemValue(context, Item::kdmFuncSelectMargin, kSwitchOn);
        SetItemValue(context, Item::kdmMarginOdd, odd);
        SetItemValue(context, Item::kdmMarginEven, even);
    }
    return kDone;
}

std::int32_t CheckDuplex(const StatusSetCall& call) {
    return SwitchOnlyAfterSet(call, Item::kdmFuncSelectDuplex);
}

std::int32_t GetDuplex(const StatusGetCall& call) {
    if (KELM_STATUS_VALUE* record = ValueRecord(call)) {
        const PrinterContext& context = *call.api.context;
        const bool margins = IsMarginOn(context);
        record->value = GetItemValue(context, Item::kdmDuplexType);
        record->value2 = margins ? ItemLengthToTenths(GetItemValue(context, Item::kdmMarginOdd)) : 0;
        record->value3 = margins ? ItemLengthToTenths(GetItemValue(context, Item::kdmMarginEven)) : 0;
        record->enabled = GetItemValue(context, Item::kdmFuncSelectDuplex);
    }
    return kValueRecordSize;
}

// A shift always switches the margin feature on, whatever the record's switch says.
std::int32_t SetImageShift(const StatusSetCall& call) {
    const KELM_STATUS_VALUE& record = ValueRecord(call);
    ApiContext& api = call.api;
    const std::uint32_t shiftX = TenthsToItemLength(record.value2);
    const std::uint32_t shiftY = TenthsToItemLength(record.value3);
    if (!Accepts(api, Item::kdmShiftDir, record.value) || !Accepts(api, Item::kdmShiftMarginX, shiftX) ||
        !Accepts(api, Item::kdmShiftMarginY, shiftY))
        return kRefused;
    PrinterContext& context = *api.context;
    SetItemValue(context, Item::kdmShiftDir, record.value);
    SetItemValue(context, Item::kdmShiftMarginX, shiftX);
    SetItemValue(context, Item::kdmShiftMarginY, shiftY);
    SetItemValue(context, Item::kdmFuncSelectMargin, kSwitchOn);
    return kDone;
}

std::int32_t CheckImageShift(const StatusSetCall& call) {
    return SwitchOnlyAfterSet(call, Item::kdmFuncSelectMargin);
}

std::int32_t GetImageShift(const StatusGetCall& call) {
    if (KELM_STATUS_VALUE* record = ValueRecord(call)) {
        const PrinterContext& context = *call.api.context;
        const bool margins = IsMarginOn(context);
        record->value = GetItemValue(context, Item::kdmShiftDir);
        record->value2 = margins ? ItemLengthToTenths(GetItemValue(context, Item::kdmShiftMarginX)) : 0;
        record->value3 = margins ? ItemLengthToTenths(GetItemValue(context, Item::kdmShiftMarginY)) : 0;
    }
    return kValueRecordSize;
}

}  // namespace kelm
