// Statuses of the paper size, the output paper size, the resolution and the colour planes.
//
// Record fields (KELM_STATUS_VALUE):
//   7 paper size:   value dmPaperSize, value2 width, value3 length (tenths of a millimetre, low
//                   16 bits, the user-defined size 256 only on a set)
//   8 output size:  value kdmOutPaperSize; version 2 also value2 width, value3 length (display
//                   units for the user-defined output size 448, else tenths of a millimetre)
//   34 resolution:  value the resolution code
//   35 planes:      value to value4 the cyan, magenta, yellow and black plane flags
#include <windows.h>

#include <array>
#include <optional>
#include <tuple>
#include <utility>

#include "api/item_services.h"
#include "api/settings_state.h"
#include "capabilities/capability_dispatch.h"
#include "kelm/model_ids.h"
#include "model/derived/paper_sources.h"
#include "model/devmode/devmode_layout.h"
#include "model/devmode/public_fields.h"
#include "model/items/display_units.h"
#include "model/items/item_access.h"
#include "model/options/option_access.h"
#include "settings/capabilities/resolution_codes.h"
#include "settings/paper/paper_geometry.h"
#include "settings/paper/resolution_coupling.h"
#include "settings/validation/value_validation.h"
#include "status/status_family.h"
#include "status/status_handlers.h"
#include "status/status_record_fields.h"

namespace kelm {

using namespace record_fields;

namespace {

// Selecting this paper makes SetPaperSize and CheckPaperSize look at value2 and value3; with other
// codes the set ignores both fields.
constexpr std::uint32_t kUserPaper = PaperCode::CustomEntered;
constexpr std::uint32_t kUserOutputPaper = PaperCode::CustomOutput;
// With this code the output page takes the paper's own width and length, and SetOutputPaperSize
// asks only for the item check, not for the row check that other codes must also pass.
constexpr std::uint32_t kOutputSameAsPaper = 1024;
constexpr std::uint32_t kFirstFreeSizeVersion = 2;  // output-size records that carry a size
constexpr std::uint32_t kLow16 = 0xffff;
// These two bits are switched together and opposite to DM_PAPERSIZE, so the devmode says either
// "use the size code" or "use the width and length", not both.
constexpr std::uint32_t kSizeFields = DM_PAPERLENGTH | DM_PAPERWIDTH;

// The order follows value to value4 of the record. PlaneFields and the loops below pair item and
// field by index alone, so changing the order here would swap planes.
constexpr std::array<ItemId, 4> kPlaneItems = {Item::kdmPlaneUseCMYKCyan, Item::kdmPlaneUseCMYKMagenta,
                                               Item::kdmPlaneUseCMYKYellow, Item::kdmPlaneUseCMYKBlack};

bool Accepts(ApiContext& api, ItemId item, std::uint32_t value) {
    return api::IsAccepted(api::CheckItemValue(api, item, value));
}

// The core's offered-value test: allowed as it stands, or also while disabled by its rule.
bool AcceptedByRow(ApiContext& api, ItemId item, std::uint32_t value) {
    return api::CheckItemValueByRow(api, item, value) == static_cast<std::int32_t>(ValueCheck::Offered);
}
bool PassesByRow(ApiContext& api, ItemId item, std::uint32_t value) {
    const std::int32_t answer = api::CheckItemValueByRow(api, item, value);
    return answer == static_cast<std::int32_t>(ValueCheck::Offered) ||
           answer == static_cast<std::int32_t>(ValueCheck::Disabled);
}

// A capability's packed extent, length << 16 | width; empty when the capability gives none.
struct Extent {
    std::int16_t width = 0;
    std::int16_t length = 0;
};
std::optional<Extent> AskExtent(ApiContext& api, std::uint32_t capability) {
    const std::int32_t answer = AskCapability(api, capability);
    // Both 0 and -1 mean that there is no extent. Without the test, -1 would unpack as a width of
    // -1 and a length of -1.
    if (answer == 0 || answer == -1)
        return std::nullopt;
    const auto packed = static_cast<std::uint32_t>(answer);
    // For example, 0x0B9A0834 gives width 0x0834 = 2100 and length 0x0B9A = 2970. Both halves are
    // read as signed 16-bit numbers, the type of the devmode's paper fields.
    return Extent{static_cast<std::int16_t>(packed & kLow16), static_cast<std::int16_t>(packed >> 16)};
}

// Higher bits are dropped without an error: 70000 (0x11170) becomes 4464 (0x1170). CheckPaperSize
// trims its operands in the same way, so such a record still matches what was stored.
std::int16_t Low16(std::uint32_t value) { return static_cast<std::int16_t>(value & kLow16); }

std::array<std::uint32_t, 4> PlaneFields(const KELM_STATUS_VALUE& record) {
    return {record.value, record.value2, record.value3, record.value4};
}

// The output size the record's version 2 fields describe for `code`: display units for the
// user-defined output size and stored custom sizes, else tenths of a millimetre.
std::pair<std::uint32_t, std::uint32_t> OutputPaperExtent(PrinterContext& context, std::uint32_t code) {
    // The size items are returned as they are stored here, with no conversion to display units.
    if (code == kOutputSameAsPaper)
        return {GetItemValue(context, Item::dmPaperWidth), GetItemValue(context, Item::dmPaperLength)};
    if (code == kUserOutputPaper) {
        return {ItemToDisplayUnits(context, Item::kdmPrintFreeSizeWidth, 0),
                ItemToDisplayUnits(context, Item::kdmPrintFreeSizeLength, 0)};
    }
    // Code 0 is kept out of the custom table lookup and goes on to the page record below.
    if (code != 0 && IsInCustomPaperTable(context, code)) {
        return {ItemToDisplayUnits(context, Item::wdmFreeSizeWidth, 0),
                ItemToDisplayUnits(context, Item::wdmFreeSizeLength, 0)};
    }
    // This lookup goes by the item and not by `code`, so a caller has to pass the value that the
    // output size item currently holds. GetOutputPaperSize reads it just before the call, and
    // CheckOutputPaperSize has compared it by then.
    const std::optional<PaperSize> size = GetPageRecordSize(context, Item::kdmOutPaperSize);
    if (!size)
        return {0, 0};
    return {static_cast<std::uint32_t>(size->width), static_cast<std::uint32_t>(size->length)};
}

}  // namespace

// Tests a size against the printer's smallest and largest extent, limits included. A zero side is
// refused before the capabilities are asked, and when either capability gives no extent no custom
// size passes. Both sides are compared as signed values, in the unit that the capabilities use.
bool IsCustomSizeInRange(ApiContext& api, std::int16_t width, std::int16_t length) {
    if (width == 0 || length == 0)
        return false;
    const std::optional<Extent> maximum = AskExtent(api, KELM_CAP_MAX_EXTENT);
    const std::optional<Extent> minimum = AskExtent(api, KELM_CAP_MIN_EXTENT);
    if (!maximum || !minimum)
        return false;
    return minimum->width <= width && width <= maximum->width && minimum->length <= length &&
           length <= maximum->length;
}

// Runs all its checks before the first write, so a refused record leaves the stored paper
// untouched. The size limits apply to the user-defined size only; for a named size value2 and
// value3 are not looked at.
std::int32_t SetPaperSize(const StatusSetCall& call) {
    const KELM_STATUS_VALUE& record = ValueRecord(call);
    const bool custom = record.value == kUserPaper;
    const std::int16_t width = Low16(record.value2);
    const std::int16_t length = Low16(record.value3);
    if (!Accepts(call.api, Item::dmPaperSize, record.value))
        return kRefused;
    if (custom && !IsCustomSizeInRange(call.api, width, length))
        return kRefused;
    PrinterContext& context = *call.api.context;
    SetItemValue(context, Item::dmPaperSize, record.value);
    const std::span<std::uint8_t> devmode = GetCurrentDevmode(context);
    if (custom) {
        // Width and length are written straight to the public devmode fields, while the code above
        // goes through the item.
        PublicField::PaperWidth.Set(devmode, width);
        PublicField::PaperLength.Set(devmode, length);
    }
    // A Windows devmode member counts only when its bit in dmFields is set. A user-defined size
    // therefore turns the width and length bits on and DM_PAPERSIZE off, and a named size does the
    // reverse. In that case this function does not clear the old width and length, so their
    // cleared bits are what takes them out of use.
    SetDevmodeFieldBits(devmode, kSizeFields, custom);
    SetDevmodeFieldBits(devmode, DM_PAPERSIZE, !custom);
    // This has to come last, because the output size and the fit scale are worked out from the
    // paper stored above.
    UpdateLayout(call.api, kRefitLayout);
    return kDone;
}

// Confirms that the set held. A named size is settled by its code; only the user-defined size also
// compares width and length, in the 16 bits that SetPaperSize kept.
std::int32_t CheckPaperSize(const StatusSetCall& call) {
    const KELM_STATUS_VALUE& record = ValueRecord(call);
    const PrinterContext& context = *call.api.context;
    if (GetItemValue(context, Item::dmPaperSize) != record.value)
        return kRefused;
    if (record.value != kUserPaper)
        return kDone;
    const bool sizeKept = Low16(GetItemValue(context, Item::dmPaperWidth)) == Low16(record.value2) &&
                          Low16(GetItemValue(context, Item::dmPaperLength)) == Low16(record.value3);
    return sizeKept ? kDone : kRefused;
}

// A null record is a plain question for the record size. Otherwise width and length are filled in
// for named sizes too, with whatever the two items hold.
std::int32_t GetPaperSize(const StatusGetCall& call) {
    if (KELM_STATUS_VALUE* record = ValueRecord(call)) {
        const PrinterContext& context = *call.api.context;
        record->value = GetItemValue(context, Item::dmPaperSize);
        record->value2 = GetItemValue(context, Item::dmPaperWidth);
        record->value3 = GetItemValue(context, Item::dmPaperLength);
    }
    return kValueRecordSize;
}

// Validates the code, the record version and, for the user-defined size, the converted dimensions
// before it stores anything. The size fields of the record are ignored for all other codes.
std::int32_t SetOutputPaperSize(const StatusSetCall& call) {
    const KELM_STATUS_VALUE& record = ValueRecord(call);
    ApiContext& api = call.api;
    const std::uint32_t code = record.value;
    if (!IsVersionServed(call.row, record.version) || !Accepts(api, Item::kdmOutPaperSize, code))
        return kRefused;
    // This test is stricter than the one for the dimensions below: a code that is merely disabled
    // by its rule is refused here.
    if (code != kOutputSameAsPaper && !AcceptedByRow(api, Item::kdmOutPaperSize, code))
        return kRefused;
    PrinterContext& context = *api.context;
    std::uint32_t width = 0;
    std::uint32_t length = 0;
    if (code == kUserOutputPaper) {
        // Versions 0 and 1 carry no width and length, so the user-defined size cannot be set with
        // them. The version is clamped first: a record of version 5 counts as version 2 and
        // passes.
        if (EffectiveVersion(call.row, record.version) < kFirstFreeSizeVersion)
            return kRefused;
        // The row check works on item values, so the display units have to be converted first. The
        // converted numbers are also the ones stored further down.
        width = DisplayUnitsToItem(context, 0, static_cast<std::int32_t>(record.value2));
        length = DisplayUnitsToItem(context, 0, static_cast<std::int32_t>(record.value3));
        // A disabled answer passes here. The new output size code is not stored yet, so the two
        // size items are still being judged under the previous output size.
        if (!PassesByRow(api, Item::kdmPrintFreeSizeWidth, width) ||
            !PassesByRow(api, Item::kdmPrintFreeSizeLength, length))
            return kRefused;
    }
    SetItemValue(context, Item::kdmOutPaperSize, code);
    if (code == kUserOutputPaper) {
        SetItemValue(context, Item::kdmPrintFreeSizeWidth, width);
        SetItemValue(context, Item::kdmPrintFreeSizeLength, length);
    }
    UpdateLayout(api, kRefitLayout);
    return kDone;
}

// Compares the dimensions in the record's display units, by converting the stored items back
// through OutputPaperExtent. For codes other than the user-defined size the code alone decides.
std::int32_t CheckOutputPaperSize(const StatusSetCall& call) {
    const KELM_STATUS_VALUE& record = ValueRecord(call);
    PrinterContext& context = *call.api.context;
    if (GetItemValue(context, Item::kdmOutPaperSize) != record.value)
        return kRefused;
    if (record.value != kUserOutputPaper)
        return kDone;
    const auto [width, length] = OutputPaperExtent(context, kUserOutputPaper);
    return width == record.value2 && length == record.value3 ? kDone : kRefused;
}

std::int32_t GetOutputPaperSize(const StatusGetCall& call) {
    ApiContext& api = call.api;
    PrinterContext& context = *api.context;
    const std::uint32_t version = EffectiveVersion(call.row, call.version);
    const std::uint32_t code = GetItemValue(context, Item::kdmOutPaperSize);
    KELM_STATUS_VALUE* record = ValueRecord(call);
    // An old record has no room to express a user-defined size, so reading it is a version error
    // rather than a bare code. A size query with a null record is not affected.
    const bool sizeNeedsNewerVersion =
        record != nullptr && code == kUserOutputPaper && version < kFirstFreeSizeVersion;
    if (!IsVersionServed(call.row, version) || sizeNeedsNewerVersion) {
        SetApiError(api, KELM_ERROR_VERSION);
        return kRefused;
    }
    if (record != nullptr) {
        record->value = code;
        // A version 1 caller gets only the code; value2 and value3 keep what the caller had in
        // them.
        if (version >= kFirstFreeSizeVersion)
            std::tie(record->value2, record->value3) = OutputPaperExtent(context, code);
    }
    return VersionRecordSize(call.row, version);
}

// Decides how the record's resolution value is to be read, from the kind of option linked to the
// horizontal resolution: a list with values means dots per inch, a non-zero number means that the
// code is stored directly. SetResolution and GetResolution both ask here, so they agree on the
// meaning.
std::int32_t GetResolutionMode(ApiContext& api) {
    const OptionNode* node = FindLinkedOptionNode(api, Item::kdmDstResolutionW);
    if (node == nullptr)
        return ResolutionMode::Unusable;
    const PrinterContext& context = *api.context;
    switch (ValueKindOfType(node->type)) {
        case ValueKind::List:
            return GetListValues(context, *node).empty() ? ResolutionMode::Unusable
                                                         : ResolutionMode::DotsPerInch;
        case ValueKind::Numeric:
            return GetItemValue(context, Item::kdmDstResolutionW) == 0 ? ResolutionMode::Unusable
                                                                       : ResolutionMode::Code;
        default:
            return ResolutionMode::Unusable;
    }
}

// In code mode the record's value is stored as it is and the resolution transact is run. In
// dots-per-inch mode the low 16 bits pick a table row, and only that row's horizontal resolution
// is stored.
std::int32_t SetResolution(const StatusSetCall& call) {
    ApiContext& api = call.api;
    PrinterContext& context = *api.context;
    const KELM_STATUS_VALUE& record = ValueRecord(call);
    const std::int32_t mode = GetResolutionMode(api);
    if (mode == ResolutionMode::Code) {
        if (!Accepts(api, Item::kdmDstResolutionBoth, record.value))
            return kRefused;
        SetItemValue(context, Item::kdmDstResolutionBoth, record.value);
        ApplyResolutionTransact(api);
    } else {
        // An unusable mode and an unknown code both leave the row null, so they share the one
        // error exit below.
        const ResolutionRow* row =
            mode == ResolutionMode::DotsPerInch ? FindResolutionRow(record.value & kLow16) : nullptr;
        if (row == nullptr) {
            SetApiError(api, KELM_ERROR_FAILED);
            return kRefused;
        }
        if (!Accepts(api, Item::kdmDstResolutionW, row->xDpi))
            return kRefused;
        SetItemValue(context, Item::kdmDstResolutionW, row->xDpi);
    }
    // Both paths meet here after their writes, so that the sync sees the new resolution and the
    // devmode does not keep the old one.
    SyncResolutionFromDevice(context, GetCurrentDevmode(context));
    return kDone;
}

std::int32_t GetResolution(const StatusGetCall& call) {
    ApiContext& api = call.api;
    const PrinterContext& context = *api.context;
    std::uint32_t code = 0;
    switch (GetResolutionMode(api)) {
        case ResolutionMode::Code:
            code = GetItemValue(context, Item::kdmDstResolutionBoth);
            break;
        case ResolutionMode::DotsPerInch: {
            const std::uint32_t dpi = GetItemValue(context, Item::kdmDstResolutionW);
            // Only the horizontal value is read and it stands for both axes: a stored 600 is
            // looked up as 600 by 600. A result of 0 means that no code exists, and the call fails
            // without setting an error itself.
            code = FindResolutionCode(dpi, dpi);
            if (code == 0)
                return kRefused;
            break;
        }
        default:
            SetApiError(api, KELM_ERROR_FAILED);
            return kRefused;
    }
    // The null test comes only now, so a size query also fails when the resolution cannot be read.
    if (KELM_STATUS_VALUE* record = ValueRecord(call))
        record->value = code;
    return kValueRecordSize;
}

std::int32_t SetColorPlanes(const StatusSetCall& call) {
    const std::array<std::uint32_t, 4> planes = PlaneFields(ValueRecord(call));
    // At least one plane has to be on; a record with four zeros is refused before any item is
    // checked.
    if (planes == std::array<std::uint32_t, 4>{})
        return kRefused;
    // Checking and storing are separate loops so that a refused plane changes nothing. With a
    // single loop, a bad black flag would be found only after cyan, magenta and yellow had been
    // overwritten.
    for (std::size_t plane = 0; plane < kPlaneItems.size(); ++plane) {
        if (!Accepts(call.api, kPlaneItems[plane], planes[plane]))
            return kRefused;
    }
    for (std::size_t plane = 0; plane < kPlaneItems.size(); ++plane)
        SetItemValue(*call.api.context, kPlaneItems[plane], planes[plane]);
    return kDone;
}

std::int32_t CheckColorPlanes(const StatusSetCall& call) {
    const std::array<std::uint32_t, 4> planes = PlaneFields(ValueRecord(call));
    for (std::size_t plane = 0; plane < kPlaneItems.size(); ++plane) {
        // The flags are compared as exact numbers, not as on or off, and the first plane that
        // differs ends the check.
        if (GetItemValue(*call.api.context, kPlaneItems[plane]) != planes[plane])
            return kRefused;
    }
    return kDone;
}

std::int32_t GetColorPlanes(const StatusGetCall& call) {
    if (KELM_STATUS_VALUE* record = ValueRecord(call)) {
        const PrinterContext& context = *call.api.context;
        record->value = GetItemValue(context, kPlaneItems[0]);
        record->value2 = GetItemValue(context, kPlaneItems[1]);
        record->value3 = GetItemValue(context, kPlaneItems[2]);
        record->value4 = GetItemValue(context, kPlaneItems[3]);
    }
    return kValueRecordSize;
}

}  // namespace kelm
