// Status 50: the version texts of the driver and the tracking identifier of the jobs.
#include <string_view>

#include "api/api_levels.h"
#include "kelm/model_ids.h"
#include "platform/text.h"
#include "status/status_handlers.h"
#include "status/status_texts.h"

namespace kelm {
namespace {

// Kept in the binary as it stands, so that the core's version can also be read from the file.
[[gnu::used]] constexpr char kCoreVersionMarker[] = "********CoreVersion=6.019********";

// The text between the marker's '=' and the next '*'.
std::string_view CoreVersionText() {
    const std::string_view marker(kCoreVersionMarker);
    const std::size_t start = marker.find('=') + 1;
    return marker.substr(start, marker.find('*', start) - start);
}

constexpr std::int32_t kVersionRecordSize = sizeof(KELM_VERSION_STATUS);
// The tracking identifier's characters that a record carries.
constexpr std::size_t kTrackingIdChars = 20;

bool ServesTrackingId(std::uint32_t selector) {
    return selector == KELM_VERSION_TRACKING_ID && CurrentApiLevel() >= kNewestApiLevel;
}

}  // namespace

std::int32_t SetVersionTexts(const StatusSetCall& call) {
    auto& record = *static_cast<KELM_VERSION_STATUS*>(call.record);
    if (ServesTrackingId(record.selector)) {
        const std::string_view text = FieldText(record.text);
        SetItemAnsiText(*call.api.context, Item::kdmTrackID, text.substr(0, kTrackingIdChars));
    }
    return 1;
}

std::int32_t GetVersionTexts(const StatusGetCall& call) {
    auto* record = static_cast<KELM_VERSION_STATUS*>(call.record);
    if (record == nullptr)
        return kVersionRecordSize;
    PrinterContext& context = *call.api.context;
    if (record->selector == KELM_VERSION_DRIVER) {
        const wchar_t* expected = context.model.descriptionVersion;
        StoreFieldText(record->descriptionVersion, WideToAnsi(expected != nullptr ? expected : L""));
        StoreFieldText(record->text, CoreVersionText());
    } else if (ServesTrackingId(record->selector)) {
        StoreFieldText(record->text, ItemAnsiText(context, Item::kdmTrackID).substr(0, kTrackingIdChars));
    }
    return kVersionRecordSize;
}

}  // namespace kelm
