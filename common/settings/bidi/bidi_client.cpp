/*
 * Gates a bidirectional query, runs it inside one library session and settles the context by its
 * outcome. The public queries test the ini switch, then the context's own on/off state, then a
 * trial open of the printer. Only after these does RunBidiQuery bind the library again, compare
 * the model name, open the query and hand the session to the appliers in kelm::bidi. QueryBidi
 * writes the outcome to the bidirectional state, while QueryBidiDeviceData leaves that state alone
 * and only empties the identification items on failure.
 */
#include "settings/bidi/bidi_client.h"

#include <string>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "platform/ini.h"
#include "platform/path_names.h"
#include "platform/spooler.h"
#include "settings/bidi/bidi_binding.h"
#include "settings/bidi/bidi_results.h"
#include "settings/bidi/bidi_state.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"
#include "settings/resources/dialogs.h"
#include "settings/resources/display_language.h"
#include "settings/resources/messages.h"
#include "settings/takein/environment_setters.h"

namespace kelm {
namespace {

constexpr wchar_t kBidiSwitchKey[] = L"bIsBIDISupportForKELM";
constexpr wchar_t kModelCheckKey[] = L"bIsBIDISupportForKELMModel";
constexpr INT kSwitchOn = 1;

constexpr std::uint32_t kQueryingText = 7001;
constexpr std::uint32_t kQueryFailedText = 7002;

bool ReadSettingsIniSwitch(PrinterContext& context, const wchar_t* key) {
    const std::wstring& path = GetSettingsIniPath(context);
    // The length test guards the index. An empty path or a network path such as \\server\share has
    // no colon in second place and reads as off, although a missing key reads as on.
    if (path.size() < 2 || path[1] != L':')
        return false;
    return ReadIniInt(GetLanguageCode(context), key, kSwitchOn, path) == static_cast<UINT>(kSwitchOn);
}

// The blocks of the identification items are emptied after any failed query.
void ClearIdentification(PrinterContext& context) {
    SetItemValue(context, Item::kdmSystemVersion, 0);
    SetItemValue(context, Item::kdmEmulationVersion, 0);
}

// With the check on, the comparison is exact and case-sensitive. Only the expected name has had
// its leading spaces removed.
bool IsModelAccepted(PrinterContext& context, const std::wstring& expected, const std::wstring& reported) {
    return !IsBidiModelCheckOn(context) || expected == reported;
}

// The run between a progress window that the caller may ask for.
bool RunWithProgress(PrinterContext& context, HWND parent, std::uint32_t flags) {
    HWND progress = nullptr;
    if ((flags & BidiQueryFlag::Progress) != 0)
        progress = ShowProgressDialog(context, parent, kQueryingText);
    const bool done = RunBidiQuery(context, flags);
    if (progress != nullptr)
        CloseProgressDialog(progress);
    return done;
}

}  // namespace

bool IsBidiIniEnabled(PrinterContext& context) { return ReadSettingsIniSwitch(context, kBidiSwitchKey); }

bool IsBidiModelCheckOn(PrinterContext& context) { return ReadSettingsIniSwitch(context, kModelCheckKey); }

void UpdateBidiAvailable(PrinterContext& context) {
    if (IsBidiIniEnabled(context))
        SetBidirectionalOn(context);
    else
        SetBidirectionalOff(context);
}

// The session is a local object, so this trial's binding has ended before RunBidiQuery makes its
// own.
bool CanOpenBidiPrinter(PrinterContext& context, std::uint32_t /*flags*/) {
    bidi::Session session(context);
    return session.bound() && session.OpenDevice(GetPrinterName(context));
}

bool RunBidiQuery(PrinterContext& context, std::uint32_t flags) {
    // A context without a model name is turned away before the library is loaded, whether or not
    // the model check is on.
    const std::wstring expected(SkipLeadingSpaces(GetModelName(context)));
    if (expected.empty())
        return false;
    bidi::Session session(context);
    if (!session.bound() || !session.OpenDevice(GetPrinterName(context)))
        return false;
    const std::optional<std::wstring> reported = session.ReadModelName();
    if (!reported || !IsModelAccepted(context, expected, *reported))
        return false;
    const bool quick = (flags & BidiQueryFlag::Quick) != 0;
    if (!session.OpenQuery(quick ? bidi::kQuickQueryFlags : bidi::kFullQueryFlags))
        return false;
    return quick ? bidi::ApplyQuickBidiResults(session, context) : bidi::ApplyBidiResults(session, context);
}

bool QueryBidi(PrinterContext& context, HWND parent, std::uint32_t flags) {
    if (!IsBidiIniEnabled(context)) {
        SetBidirectionalOff(context);
        return true;
    }
    // Without this, a caller passing Quick would have a two-block answer recorded as a full query.
    flags &= ~BidiQueryFlag::Quick;
    // The order matters: the progress window appears only once the trial open has succeeded, so an
    // unreachable printer fails without one.
    const bool done = IsBidiEnabled(context) && CanOpenBidiPrinter(context, flags) &&
                      RunWithProgress(context, parent, flags);
    if (done) {
        RecordBidiResults(context);
        return true;
    }
    SetBidirectionalOff(context);
    ClearIdentification(context);
    return false;
}

bool QueryBidiWithProgress(PrinterContext& context, HWND parent) {
    return QueryBidi(context, parent, BidiQueryFlag::Progress);
}

bool QueryBidiQuiet(PrinterContext& context) { return QueryBidi(context, nullptr, BidiQueryFlag::Shared); }

bool QueryBidiDeviceData(PrinterContext& context, HWND parent) {
    if (!IsBidiIniEnabled(context))
        return true;
    const std::uint32_t flags = BidiQueryFlag::Quick | BidiQueryFlag::Progress;
    // The same gates as in QueryBidi, but the outcome is neither recorded nor turned into a change
    // of the on/off state.
    const bool done = IsBidiEnabled(context) && CanOpenBidiPrinter(context, flags) &&
                      RunWithProgress(context, parent, flags);
    if (!done)
        ClearIdentification(context);
    return done;
}

void ShowBidiQueryFailed(PrinterContext& context, HWND parent) {
    ShowWarning(context, parent, kQueryFailedText);
}

}  // namespace kelm
