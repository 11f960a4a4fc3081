// The job-type row's answers that need no dialog: the separation-sheet cycle after the copies
// changed, the bidirectional tray details, the resolution list, a replacement for an unusable
// resolution and the colour-matching values around a user sub-dialog.
#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "model/derived/derived_items.h"
#include "model/items/item_access.h"
#include "model/options/option_access.h"
#include "settings/bidi/bidi_client.h"
#include "settings/capabilities/option_value_walk.h"
#include "settings/colour_profiles/colour_profiles.h"
#include "settings/extensions/extension_events.h"
#include "settings/extensions/extension_modules.h"
#include "settings/merge/public_fields.h"

namespace kelm {
namespace {

// Sent while the copies fall below the separation-sheet cycle.
constexpr std::uint16_t kCycleFromCopiesCommand = 901;

constexpr std::uint32_t kHasTrayDetails = 1;
constexpr std::uint32_t kDropHiddenValues = 0;

// The description's default of the resolution item, as the row stores it.
void ReplaceResolution(PrinterContext& context, ResolutionRequest& request) {
    if (request.row == nullptr)
        return;
    std::uint32_t value = GetOptionDefault(context, request.row->id);
    if (BaseType(GetOptionType(context, request.row->id)) == UiType::PickOne && request.row->map != nullptr)
        value = MapValueIdToValue(context, request.row, value);
    request.value = static_cast<std::int32_t>(value);
}

// Without valid results the printer is asked again, with the progress window.
bool OnBidiEvent(PrinterContext& context, std::uint32_t event, void* argument) {
    switch (event) {
        case ExtensionEvent::BidiFallback: {
            auto& query = *static_cast<BidiFallbackQuery*>(argument);
            HWND owner = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(query.owner));
            query.answer = QueryBidiWithProgress(context, owner) ? 1 : 0;
            return true;
        }
        case ExtensionEvent::TrayDetails:
            static_cast<AnswerWord*>(argument)->answer = kHasTrayDetails;
            return true;
    }
    return false;
}

}  // namespace

bool ApiJobTypeOnCommand(PrinterContext& context, std::uint16_t command, void*) {
    if (command != kCycleFromCopiesCommand)
        return false;
    SetSeparationCycleFromCopies(context);
    return true;
}

bool ApiJobTypeOnEvent(PrinterContext& context, std::uint32_t event, void* argument, void*) {
    switch (event) {
        case capabilities::ListEvent::ListingResolutions:
            *static_cast<std::uint32_t*>(argument) = kDropHiddenValues;
            return true;
        case MergeEvent::ReplaceResolution:
            ReplaceResolution(context, *static_cast<ResolutionRequest*>(argument));
            return true;
        case ExtensionEvent::SubDialogCancelled:
            RestoreColorMatchingSnapshot(context, static_cast<const SubDialogNotice*>(argument)->page);
            return true;
        case ExtensionEvent::SubDialogAccepted:
            DiscardColorMatchingSnapshot(context, static_cast<const SubDialogNotice*>(argument)->page);
            return true;
    }
    return GetLibraryTraits().jobTypeAnswersBidiEvents && OnBidiEvent(context, event, argument);
}

}  // namespace kelm
