#include "settings/takein/private_header.h"

#include <algorithm>

#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "model/devmode/byte_fields.h"
#include "model/devmode/devmode_layout.h"
#include "model/items/item_access.h"
#include "model/items/item_text.h"
#include "model/lists/feature_switches.h"

namespace kelm {
namespace {

constexpr std::uint32_t kJobBindingOff = 0;

void WriteItemText(PrinterContext& context, ItemId item, const wchar_t* text) {
    SetRowString(context, FindItemRow(context, item), text != nullptr ? text : L"");
}

}  // namespace

void WritePrivateHeader(std::span<std::uint8_t> devmode, const PrinterContext& context) {
    if (devmode.size() < DevmodeOffset::MachineId)
        return;
    std::copy(std::begin(kPrivateMark), std::end(kPrivateMark), devmode.begin() + DevmodeOffset::PrivateMark);
    StoreLittleEndian(devmode, DevmodeOffset::JobBindingMode, kJobBindingOff);
    std::copy(std::begin(context.model.signature), std::end(context.model.signature),
              devmode.begin() + DevmodeOffset::Signature);
    StoreLittleEndian(devmode, DevmodeOffset::PrivateSize,
                      static_cast<std::uint32_t>(GetPrivateDevmodeSize()));
    StoreLittleEndian(devmode, DevmodeOffset::PrivateVersion, context.model.settingsVersion);
    const auto devmodeSize = static_cast<std::uint16_t>(GetDevmodeSize());
    StoreLittleEndian(devmode, DevmodeOffset::DocumentAreaOffset, kDocumentAreaBase);
    StoreLittleEndian(devmode, DevmodeOffset::PrinterConfigOffset, devmodeSize);
    StoreLittleEndian(devmode, DevmodeOffset::WorkStoreOffset,
                      static_cast<std::uint16_t>(devmodeSize + GetPrinterConfigSize()));
}

void WritePrivateHeaderStrings(PrinterContext& context) {
    WriteItemText(context, Item::kdmIniFileName, context.model.settingsIniName);
    WriteItemText(context, Item::kdmiCDCVerStr, context.model.versionText1);
    WriteItemText(context, Item::kdmiKPJLVerStr, context.model.versionText2);
    const bool marked = GetLibraryTraits().writesSharedSettingsMark && IsJobControlFeatureOn();
    WriteItemText(context, Item::kdmTcomMark, marked ? kSharedSettingsMarker : L"");
    SetItemValue(context, Item::kdmTcomVersion, marked ? kSharedSettingsVersion : 0);
    SetItemValue(context, Item::kdmTcomMember, 0);
    SetItemValue(context, Item::kdmTcomCaps, 0);
}

}  // namespace kelm
