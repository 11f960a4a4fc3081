// The capability answers about watermarks: their kinds, the stored watermarks and their names.
#include <array>
#include <vector>

#include "api/api_levels.h"
#include "api/item_services.h"
#include "api/lookup_tables.h"
#include "api/printer_services.h"
#include "capabilities/capability_handlers.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_text.h"
#include "platform/text.h"
#include "settings/capabilities/option_value_walk.h"
#include "settings/stored_lists/list_snapshot.h"
#include "settings/stored_lists/stamps.h"

namespace kelm {
namespace {

using capabilities::StoreEntry;

// The two-plane choices of the text-stamp and image-stamp dialogs. The stamp dialogs of this
// driver set have none, so no page declares their ids and no kind offers two-plane print.
constexpr std::uint16_t kTextTwoPlaneChoice = 2878;
constexpr std::uint16_t kImageTwoPlaneChoice = 2879;
// Pattern watermarks came with interface level 3.
constexpr std::int32_t kPatternWatermarkLevel = 3;
// Stored watermark n is identifier n + 1 beside the interface's own.
constexpr std::uint32_t kFirstStoredWatermark = 1;
// Room for a watermark's name.
constexpr std::size_t kNameChars = 261;

bool IsKindOffered(ApiContext& api, std::uint32_t kind) {
    // Without the layout page's overlay button there are no overlay watermarks.
    if (kind == KELM_WATERMARK_OVERLAY)
        return IsDialogControlUsable(api, Dialog::KLX_IDD_EDIT, ControlId::KLX_IDC_EDIT_BUTTON_OVERLAY,
                                     UsableTest::NotHidden);
    if (kind == KELM_WATERMARK_PATTERN)
        return CurrentApiLevel() >= kPatternWatermarkLevel && IsPatternWatermarkEnabled(api);
    return true;
}

// The item that names a stored watermark of `kind`; 0 for kinds without a name.
ItemId NameItemOf(std::uint32_t kind) {
    switch (kind) {
        case KELM_WATERMARK_TEXT:
        case KELM_WATERMARK_PATTERN:
            return Item::wdmWmCharName;
        case KELM_WATERMARK_IMAGE:
        case KELM_WATERMARK_OVERLAY:
            return Item::wdmWmImageName;
    }
    return 0;
}

void WriteStampName(PrinterContext& context, char* slot) {
    std::array<wchar_t, kNameChars> name{};
    const ItemId nameItem = NameItemOf(GetItemValue(context, Item::kdmWmKind));
    if (nameItem != 0)
        GetRowString(context, FindItemRow(context, nameItem), name);
    WideToAnsi(std::span<char>(slot, KELM_NAME_LONG), name.data());
}

}  // namespace

std::int32_t AnswerWatermarkKinds(ApiContext& api, const CapabilityRow&, void* buffer) {
    std::size_t count = 0;
    for (const std::uint32_t kind : WatermarkKindList()) {
        if (!IsKindOffered(api, kind))
            continue;
        if (buffer != nullptr)
            StoreEntry(buffer, count, kind);
        ++count;
    }
    return static_cast<std::int32_t>(count);
}

std::int32_t AnswerWatermarkIds(ApiContext& api, const CapabilityRow&, void* buffer) {
    PrinterContext& context = *api.context;
    const int stamps = std::max(GetStampCount(context), 0);
    if (buffer != nullptr) {
        StoreEntry(buffer, 0, std::uint32_t{KELM_OWN_WATERMARK});
        ListSnapshot snapshot(context);
        for (int index = 0; index < stamps; ++index) {
            LoadStamp(context, index);
            StoreEntry(buffer, static_cast<std::size_t>(index) + 1,
                       GetItemValue(context, Item::kdmWmID) + kFirstStoredWatermark);
        }
    }
    return stamps + 1;
}

// The interface's own watermark has no name of its own.
std::int32_t AnswerWatermarkNames(ApiContext& api, const CapabilityRow&, void* buffer) {
    PrinterContext& context = *api.context;
    const int stamps = std::max(GetStampCount(context), 0);
    if (buffer != nullptr) {
        char* names = NameBuffer(buffer);
        std::fill_n(names, KELM_NAME_LONG, '\0');
        ListSnapshot snapshot(context);
        for (int index = 0; index < stamps; ++index) {
            LoadStamp(context, index);
            WriteStampName(context, names + (static_cast<std::size_t>(index) + 1) * KELM_NAME_LONG);
        }
    }
    return stamps + 1;
}

std::int32_t AnswerTwoPlaneKinds(ApiContext& api, const CapabilityRow&, void* buffer) {
    constexpr std::uint32_t kTests = UsableTest::NotHidden | UsableTest::NotDisabled;
    std::size_t count = 0;
    if (IsDialogControlUsable(api, Dialog::KLX_IDD_DIALOG_STAMP_CHAR, kTextTwoPlaneChoice, kTests)) {
        if (buffer != nullptr)
            StoreEntry(buffer, count, std::uint32_t{KELM_WATERMARK_TEXT});
        ++count;
    }
    if (IsDialogControlUsable(api, Dialog::KLX_IDD_DIALOG_STAMP_IMAGE, kImageTwoPlaneChoice, kTests)) {
        if (buffer != nullptr)
            StoreEntry(buffer, count, std::uint32_t{KELM_WATERMARK_IMAGE});
        ++count;
    }
    return static_cast<std::int32_t>(count);
}

}  // namespace kelm
