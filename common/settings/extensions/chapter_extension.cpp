// The designated-page reactions that need no dialog: which items the module's device settings
// hold, its list in the per-printer settings ini and in settings files, the designated-page
// default trays, the revalidation after new settings, the device-settings load on demand and the
// copying of one media type to its siblings.
#include <array>

#include "kelm/model_ids.h"
#include "model/items/item_lookup.h"
#include "settings/designated_pages/designated_pages.h"
#include "settings/extensions/extension_events.h"
#include "settings/extensions/extension_modules.h"
#include "settings/paper/option_actions.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/settings_files/settings_files.h"

namespace kelm {
namespace {

// Commands 303-307 copy the media type of these items, in this order, to the other four.
constexpr std::uint16_t kFirstMediaTypeCommand = 303;
constexpr std::array<ItemId, 5> kMediaTypeItems{Item::kdmCoverMediaType, Item::kdmBackCoverMediaType,
                                                Item::kdmMPInputMediaType, Item::kdmChapterMediaType,
                                                Item::kdmReverseCoverMediaType};

// The module keeps its list in the settings ini with the work store's device settings.
bool IsListStoreNotice(const AreaStoreNotice& notice) {
    return notice.area == static_cast<std::uint32_t>(Area::WorkStore) &&
           notice.modeOrFlags == static_cast<std::uint32_t>(StoreMode::ExtensionItems);
}

// A plain whole-settings transfer in `direction`, or a preset transfer while the list belongs to
// the presets.
bool TransfersList(const PrinterContext& context, std::uint32_t flags, std::uint32_t direction) {
    if (flags == direction)
        return true;
    const std::uint32_t presetTransfer = SettingsFileFlag::PresetClass | direction;
    if ((flags & presetTransfer) != presetTransfer)
        return false;
    const ItemRow* count = FindItemRow(context, Item::wdmChapterNum);
    return count != nullptr && (count->classFlags & ItemClass::Preset) != 0;
}

void OnSettingsFileTransferred(PrinterContext& context, const SettingsFileNotice& notice) {
    const ChapterStore store{.iniPath = notice.path, .section = notice.section};
    if (TransfersList(context, notice.flags, SettingsFileFlag::Load))
        LoadChapterEntries(context, store);
    else if (TransfersList(context, notice.flags, SettingsFileFlag::Save))
        SaveChapterEntries(context, store);
}

// Events 4 and 5: the module's device settings are the designated-page items only.
bool KeepsOnlyChapterItems(ItemStoreQuery& query) {
    if (query.row != nullptr && IsChapterItem(query.row->id))
        return false;
    query.skip = 1;
    return true;
}

}  // namespace

bool ApiChapterOnCommand(PrinterContext& context, std::uint16_t command, void*) {
    if (command < kFirstMediaTypeCommand || command >= kFirstMediaTypeCommand + kMediaTypeItems.size())
        return false;
    CopyMediaTypeToSiblings(context, kMediaTypeItems[command - kFirstMediaTypeCommand]);
    return true;
}

bool ApiChapterOnEvent(PrinterContext& context, std::uint32_t event, void* argument, void*) {
    switch (event) {
        case StoreEvent::SavingItem:
        case StoreEvent::LoadingItem:
            return KeepsOnlyChapterItems(*static_cast<ItemStoreQuery*>(argument));
        case SettingsFileEvent::FilteringItem:
            return false;  // a settings file moves every item the file's flags select
        case ExtensionEvent::TrayClassQuery: {
            auto& query = *static_cast<TrayClassQuery*>(argument);
            query.answer = MatchChapterTrayKind(query.classFlags, query.kind) ? 1 : 0;
            return true;
        }
        case ExtensionEvent::DefaultTrayFound: {
            const auto& notice = *static_cast<const DefaultTrayNotice*>(argument);
            if (notice.mask != nullptr)
                SetChapterDefaultTray(context, notice.classFlags, notice.trayValue, *notice.mask);
            return true;
        }
        case ExtensionEvent::ResetDefaultTrays:
            ResetChapterDefaultTrays(context);
            return true;
        case PaperEvent::SettingsReplaced:
            RevalidateChapterEntries(context);
            return true;
        case ExtensionEvent::EnsureDeviceSettings:
            static_cast<AnswerWord*>(argument)->answer = LoadChapterSettingsOnce(context) ? 1 : 0;
            return true;
        case PaperEvent::Merged:
            RequestChapterLoad(context);
            return true;
        case StoreEvent::AreaLoaded:
            if (IsListStoreNotice(*static_cast<const AreaStoreNotice*>(argument)))
                LoadChapterEntries(context);
            return false;
        case StoreEvent::AreaSaved:
            if (IsListStoreNotice(*static_cast<const AreaStoreNotice*>(argument)))
                SaveChapterEntries(context);
            return false;
        case SettingsFileEvent::Transferred:
            OnSettingsFileTransferred(context, *static_cast<const SettingsFileNotice*>(argument));
            return false;
    }
    return false;
}

}  // namespace kelm
