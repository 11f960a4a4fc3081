// Applying a shared-settings request to the DEVMODE that carries it.
#include <algorithm>
#include <array>
#include <new>
#include <span>
#include <vector>

#include "kelm/model_ids.h"
#include "model/devmode/byte_fields.h"
#include "model/devmode/devmode_layout.h"
#include "model/items/item_access.h"
#include "model/lists/finisher_trays.h"
#include "settings/bidi/bidi_client.h"
#include "settings/common_settings/common_settings.h"
#include "settings/common_settings/common_settings_block.h"
#include "settings/paper/resolution_coupling.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/takein/devmode_takein.h"

namespace kelm {
namespace {

using namespace CommonSettings;

constexpr std::uint32_t kOff = 0;
constexpr std::uint32_t kOn = 1;
constexpr std::uint32_t kNoOutputTray = 0;  // kdmOutputTrayID when no finisher is installed
constexpr std::uint32_t kDrenkollOff = 0;   // KLX_kdmDrenkoll: KDMDRENKOLL_OFF
constexpr std::uint32_t kScaleZoom = 1;     // kdmScaleType: IDS_SCALE_ZOOM
constexpr std::uint32_t kPortrait = 1;      // dmOrientation

using Block = std::span<const std::uint8_t, kBlockSize>;

// A field with an off code and a list of types, such as the duplex binding.
struct FinishingField {
    std::size_t byte;
    ItemId switchItem;
    ItemId typeItem;
    std::span<const std::int32_t> types;
};

constexpr FinishingField kFinishingFields[] = {
    {RequestByte::Duplex, Item::kdmFuncSelectDuplex, Item::kdmDuplexType, kDuplexTypes},
    {RequestByte::Sort, Item::kdmFuncSelectSort, Item::kdmSortType, kSortTypes},
    {RequestByte::Punch, Item::kdmFuncSelectPunch, Item::kdmPunchType, kPunchTypes},
    {RequestByte::Staple, Item::kdmFuncSelectStaple, Item::kdmStapleType, kStapleRequestTypes},
};

// A field whose code n selects entry n-1 of a table of stored values.
struct TableField {
    std::size_t byte;
    ItemId item;
    std::span<const std::int32_t> values;
};

constexpr TableField kOutputTrayField{RequestByte::OutputTray, Item::kdmOutputTrayID, kOutputTrays};
constexpr TableField kTableFieldsAfterTray[] = {
    {RequestByte::Resolution, Item::kdmDstResolutionW, kResolutions},
    {RequestByte::PrintArea, Item::kdmExtPrintArea, kPrintAreas},
};
constexpr TableField kPaperField{RequestByte::Paper, Item::kdmOutPaperSize, kPapers};

// The N-up kind and layout of the request codes 3-7; code 2 takes its layout from the
// orientation.
struct NupLayout {
    std::uint32_t kind;  // kdmNUPPOSTKind
    std::uint32_t type;  // kdmNUPType
};
constexpr std::uint8_t kNupByOrientationCode = 2;
constexpr std::uint32_t kTwoUp = 1;   // IDS_NUP_2IN1
constexpr std::uint32_t kFourUp = 2;  // IDS_NUP_4IN1
constexpr NupLayout kTwoUpLeftToRight{kTwoUp, 1};
constexpr NupLayout kTwoUpTopToBottom{kTwoUp, 3};
constexpr NupLayout kNupLayouts[] = {
    {kTwoUp, 2},    // right to left
    {kFourUp, 33},  // right then down
    {kFourUp, 34},  // down then right
    {kFourUp, 37},  // left then down
    {kFourUp, 38},  // down then left
};

std::uint32_t ApplyFinishing(PrinterContext& context, const FinishingField& field, std::uint8_t code) {
    if (code == kKeepCode)
        return 0;
    if (code == kOffCode)
        return SetListedItem(context, field.switchItem, kOff);
    const std::size_t index = code - kFirstTypeCode;
    const std::uint32_t type =
        index < field.types.size() ? static_cast<std::uint32_t>(field.types[index]) : kRejected;
    return SetListedItem(context, field.switchItem, kOn) | SetListedItem(context, field.typeItem, type);
}

// The shift or proof tray of the first installed finisher; a finisher without a proof tray
// rejects the request.
std::uint32_t FinisherTray(const PrinterContext& context, std::int32_t entry) {
    const FinisherTrays* trays = FindInstalledFinisherTrays(context);
    if (trays == nullptr)
        return kNoOutputTray;
    if (entry == kFinisherShiftTray)
        return trays->shiftTray;
    return trays->proofTray ? *trays->proofTray : kRejected;
}

std::uint32_t ApplyTableField(PrinterContext& context, const TableField& field, std::uint8_t code) {
    if (code == kKeepCode)
        return 0;
    const std::size_t index = code - 1u;
    const std::int32_t entry = index < field.values.size() ? field.values[index] : kNoEntry;
    std::uint32_t value = static_cast<std::uint32_t>(entry);
    if (entry == kNoEntry)
        value = kRejected;
    else if (entry == kFinisherShiftTray || entry == kFinisherProofTray)
        value = FinisherTray(context, entry);
    return SetListedItem(context, field.item, value);
}

std::uint32_t ApplyZoom(PrinterContext& context, std::uint16_t code) {
    if (code == 0)
        return 0;
    const std::size_t preset = static_cast<std::size_t>(code - kFirstPresetZoom);
    const std::uint32_t percent =
        code >= kFirstPresetZoom && preset < std::size(kPresetZooms) ? kPresetZooms[preset] : code;
    return SetListedItem(context, Item::kdmFuncSelectScale, kOn) |
           SetListedItem(context, Item::kdmScaleType, kScaleZoom) |
           SetListedItem(context, Item::kdmScaleH, percent);
}

std::uint32_t ApplyNup(PrinterContext& context, std::uint8_t code) {
    if (code == kKeepCode)
        return 0;
    if (code == kOffCode)
        return SetListedItem(context, Item::kdmFuncSelectNup, kOff);
    NupLayout layout{kRejected, kRejected};
    if (code == kNupByOrientationCode) {
        const bool portrait = GetItemValue(context, Item::dmOrientation) == kPortrait;
        layout = portrait ? kTwoUpLeftToRight : kTwoUpTopToBottom;
    } else if (const std::size_t index = code - (kNupByOrientationCode + 1u);
               index < std::size(kNupLayouts)) {
        layout = kNupLayouts[index];
    }
    return SetListedItem(context, Item::kdmFuncSelectNup, kOn) |
           SetListedItem(context, Item::kdmNUPPOSTKind, layout.kind) |
           SetListedItem(context, Item::kdmNUPType, layout.type);
}

// Writes the requested items into the context's DEVMODE; gives the mask of the items written.
std::uint32_t ApplyRequestFields(PrinterContext& context, Block request) {
    std::uint32_t mask = SetListedItem(context, Item::KLX_kdmDrenkoll, kDrenkollOff);
    for (const FinishingField& field : kFinishingFields) {
        mask |= ApplyFinishing(context, field, request[field.byte]);
        // Collation follows sorting whether or not the request changed it.
        if (field.switchItem == Item::kdmFuncSelectSort) {
            const bool sorted = GetItemValue(context, Item::kdmFuncSelectSort) != 0;
            SetItemValue(context, Item::dmCollate, sorted ? kOn : kOff);
        }
    }
    mask |= ApplyTableField(context, kOutputTrayField, request[kOutputTrayField.byte]);
    for (const TableField& field : kTableFieldsAfterTray)
        mask |= ApplyTableField(context, field, request[field.byte]);
    mask |= ApplyZoom(context, LoadLittleEndian<std::uint16_t>(request, RequestByte::Zoom));
    mask |= ApplyNup(context, request[RequestByte::Nup]);
    mask |= ApplyTableField(context, kPaperField, request[kPaperField.byte]);
    return mask;
}

// The context's DEVMODE as the running system sizes it; empty without a settings buffer.
std::span<std::uint8_t> CurrentDevmode(PrinterContext& context) {
    const std::span<std::uint8_t> current = GetCurrentDevmode(context);
    return current.empty() ? current : current.first(GetDevmodeSize());
}

void CopyCurrentDevmodeTo(PrinterContext& context, std::span<std::uint8_t> devmode) {
    const std::span<const std::uint8_t> current = CurrentDevmode(context);
    std::copy(current.begin(), current.end(), devmode.begin());
}

// Writes the request into a copy of `devmode` held in the context's DEVMODE, whose own bytes are
// put back afterwards (also when memory runs out on the way). The context's printer
// configuration and work store stay in place for the rules to read.
bool ApplyRequestedItems(PrinterContext& context, std::span<std::uint8_t> devmode, Block request) {
    const std::span<std::uint8_t> current = CurrentDevmode(context);
    std::vector<std::uint8_t> saved;
    try {
        saved.assign(current.begin(), current.end());
    } catch (const std::bad_alloc&) {
        return false;
    }
    struct Restore {
        std::span<std::uint8_t> target;
        const std::vector<std::uint8_t>& bytes;
        ~Restore() { std::copy(bytes.begin(), bytes.end(), target.begin()); }
    } restore{current, saved};
    std::copy(devmode.begin(), devmode.begin() + current.size(), current.begin());

    RunListedItemTransacts(context, ApplyRequestFields(context, request));
    SyncResolutionFromDevice(context, current);
    SetDevmodeDuplex(context, current);
    std::copy(current.begin(), current.end(), devmode.begin());
    return true;
}

}  // namespace

bool ApplyCommonSettings(PrinterContext& context, std::span<std::uint8_t> devmode) {
    const std::span<const std::uint8_t> current = CurrentDevmode(context);
    if (current.empty() || devmode.size() < current.size())
        return false;
    std::array<std::uint8_t, kBlockSize> request{};
    std::copy_n(devmode.begin() + DevmodeOffset::SharedSettingsRequest, kBlockSize, request.begin());
    if (request[RequestByte::Valid] != kValidRequest)
        return true;
    context.work.takeInFlags |= TakeInFlag::SharedSettings;

    switch (request[RequestByte::Mode]) {
        case RequestMode::Defaults:
            SetDefaultDevmode(context);
            CopyCurrentDevmodeTo(context, devmode);
            return true;
        case RequestMode::RefreshFromPrinter:
            if (!QueryBidiQuiet(context))
                return false;
            CopyCurrentDevmodeTo(context, devmode);
            return true;
        case RequestMode::DefaultsAndDeviceSettings:
            SetDefaultDevmode(context);
            LoadDeviceSettings(context.printer, DeviceSettingsKind::Printer, context);
            CopyCurrentDevmodeTo(context, devmode);
            if (!QueryBidiQuiet(context))
                return false;
            CopyCurrentDevmodeTo(context, devmode);
            return true;
        default:
            return ApplyRequestedItems(context, devmode, request);
    }
}

}  // namespace kelm
