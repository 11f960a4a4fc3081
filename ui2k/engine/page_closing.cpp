/*
 * Ends a sub-dialog after one of its closing buttons, in stages that can each keep it open.
 * CloseSubDialog first lets the pressed button's control state pass through ApplyControlValue,
 * then derives engine.accepted from the button, then runs the checks that RunClosingChecks picks
 * by page id. Once these pass, the page's stored window handles are dropped and a modal dialog is
 * ended with the button as its result. engine.accepted carries the outcome beyond the dialog, so a
 * failed check sets it back to false.
 */
#include "engine/page_closing.h"

#include <array>
#include <cstdio>

#include "dialogs/sub_dialogs.h"
#include "engine/control_types.h"
#include "engine/page_procedures.h"
#include "engine/page_refresh.h"
#include "engine/rule_interaction.h"
#include "kelm/model_ids.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "model/items/item_text.h"
#include "pages/presets/presets_module.h"
#include "settings/resources/messages.h"
#include "settings/stored_lists/custom_sizes.h"
#include "settings/ui_services/action_code.h"

namespace kelm::ui {
namespace {

namespace ClosingPage {
enum : std::uint16_t {
    Maintenance = 1007,
    Option = 1011,
    CustomSize = 1017,
    StampImage = 1023,
    Overlay = 1037,
    CustomSizeInput = 1041,
};
}

constexpr std::uint16_t kStampImageFile = 2341;
constexpr std::uint16_t kOverlayFile = 2586;
constexpr std::uint32_t kNotABitmapMessage = 10043;
constexpr std::uint32_t kNoOverlayMessage = 10024;
constexpr std::size_t kExtensionChars = 4;

// Pages whose closing buttons all carry the row of OK.
bool ClosesAsOk(const PrinterContext& context, const PageState& page) {
    // With this item non-zero, Cancel on the option page is looked up as IDOK, so the control
    // state of OK is applied. EndDialog still gets the button that was really pressed.
    return page.id() == ClosingPage::Option && GetItemValue(context, Item::KLX_kdmBiDirect) != 0;
}

// Neither a file dialog nor the folder dialog: ended with EndDialog.
bool IsModalSubDialog(const PageRecord& page) {
    constexpr std::uint32_t kFileDialogKinds = 0x3f00;
    constexpr std::uint32_t kFolderDialogKind = 0x8000;
    // The two masks join to 0xbf00. A kind of 0x0200 shares a bit with it and gives false; 0x4000
    // or bits of the low byte alone share none and give true.
    return (page.kind & (kFileDialogKinds | kFolderDialogKind)) == 0;
}

std::wstring ControlFile(PrinterContext& context, std::uint16_t controlId) {
    std::array<wchar_t, kPathChars> text{};
    GetControlString(context, controlId, text);
    return text.data();
}

// A bitmap file: the file header's "BM", then an information header of 40 bytes.
bool IsBitmapFileWithInfoHeader(const std::wstring& path) {
    constexpr std::size_t kFileHeaderBytes = 14;
    constexpr std::uint32_t kInfoHeaderBytes = 40;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (file == nullptr)
        return false;
    // 18 bytes: the 14 of the file header and the first 4 of the information header, which hold
    // its size. A shorter file leaves read false and is refused.
    std::array<unsigned char, kFileHeaderBytes + 4> head{};
    const bool read = std::fread(head.data(), 1, head.size(), file) == head.size();
    std::fclose(file);
    // The size is stored low byte first: 28 00 00 00 in hex gives 40. The last byte is widened to
    // unsigned before its shift, as 0x80 or more moved up by 24 would reach the sign bit of an
    // int.
    const std::uint32_t infoSize =
        head[14] | (head[15] << 8) | (head[16] << 16) | (std::uint32_t{head[17]} << 24);
    return read && head[0] == 'B' && head[1] == 'M' && infoSize == kInfoHeaderBytes;
}

bool IsOverlayFile(const PageRecord& page, const std::wstring& path) {
    // The length test must stay first: for a path under 4 characters the subtraction would wrap
    // and substr would throw. For "a.bmp", 5 - 4 = 1 and the part compared is ".bmp".
    return path.size() >= kExtensionChars && FileOpenable(path) &&
           HasExpectedExtension(page, std::wstring_view(path).substr(path.size() - kExtensionChars));
}

void RunButtonRules(PrinterContext& context, PageState& page, ControlState* button) {
    if (button != nullptr)
        RunOptionRules(context, &page, button->option, button->record->actionCode);
}

// The dialog's own closing work; false when a check failed and the dialog stays.
bool RunClosingChecks(PrinterContext& context, PageState& page, HWND window, ControlState* button,
                      WORD command) {
    const bool ok = command == IDOK;
    switch (page.id()) {
        case ClosingPage::CustomSizeInput:
            if (ok)
                RunButtonRules(context, page, button);
            return true;
        case ClosingPage::CustomSize:
            if (ok) {
                RunButtonRules(context, page, button);
                SaveFreeSizeTable(context);
                RunActionCode(&context, ActionCode::UpdateFitScale);
                ReinitPaperSizeControls(context);
            } else {
                ClearPageRequests(context, PageRequest::CustomSizeReload);
                EnsureFreeSizeTable(context);
            }
            return true;
        case ClosingPage::Option:
            if (ok || GetItemValue(context, Item::KLX_kdmBiDirect) != 0) {
                // Overrides what CloseSubDialog has just set: with the item non-zero even Cancel
                // leaves this page as accepted.
                Sheet(context).engine.accepted = true;
                ReinitSourceTrayControls(context);
                ReinitOutputTrayControls(context);
            }
            return true;
        case ClosingPage::Maintenance:
            if (command == IDCLOSE) {
                const HWND target = GetDlgItem(window, IDCLOSE);
                // SetFocus sends the kill-focus message to the field being edited before it
                // returns. If the handling of it puts the focus elsewhere, GetFocus differs from
                // the button and the dialog stays open.
                SetFocus(target);
                if (GetFocus() != target)
                    return false;
            }
            // Two presets of one name stay open to be told apart.
            return ReportDuplicatePresetName(context, window) < 0;
        case ClosingPage::StampImage:
            if (ok && !IsBitmapFileWithInfoHeader(ControlFile(context, kStampImageFile))) {
                ShowWarning(context, window, kNotABitmapMessage);
                return false;
            }
            return true;
        case ClosingPage::Overlay:
            if (ok && !IsOverlayFile(*page.record, ControlFile(context, kOverlayFile))) {
                ShowWarning(context, window, kNoOverlayMessage);
                return false;
            }
            return true;
        default: {
            SubDialogClosingNotice notice{.page = page.record,
                                          .control = button != nullptr ? button->record : nullptr,
                                          .command = command};
            // The broadcast informs but cannot veto: its result is not read and the dialog closes
            // in any case.
            BroadcastPageEvent(context, PageEngineEvent::SubDialogClosing, &notice);
            return true;
        }
    }
}

}  // namespace

void CloseSubDialog(PrinterContext& context, PageState& page, HWND window, WORD button) {
    EngineFields& engine = Sheet(context).engine;
    ControlState* record = FindControlState(page, ClosesAsOk(context, page) ? IDOK : button);
    if (button == IDOK) {
        // Taking the focus from the edited field makes it finish its input before the button's
        // rules are applied.
        if (HWND ok = GetDlgItem(window, IDOK); ok != nullptr)
            SetFocus(ok);
        MSG waiting;
        // A conflict found by that input waits in the queue as ShowConflict. PM_NOREMOVE leaves it
        // there for PageDialogProc to show, and the closing is given up.
        if (PeekMessageW(&waiting, window, PageMessage::ShowConflict, PageMessage::ShowConflict, PM_NOREMOVE))
            return;
    }
    // True means the value was rejected. engine.accepted is set after this call because applying a
    // value can change it, which CheckPageRules relies on.
    if (record != nullptr && ApplyControlValue(context, &page, *record, 0, false)) {
        RefreshPage(context, &page, false);
        return;
    }
    engine.accepted = button != IDCANCEL && button != IDNO;
    if (!RunClosingChecks(context, page, window, record, button)) {
        engine.accepted = false;
        return;
    }
    // The handles go before EndDialog, so nothing that runs while the dialog is torn down can
    // reach its windows through the states. File and folder dialogs lose their handles here too
    // but are not ended here.
    ForgetPageWindows(page);
    if (IsModalSubDialog(*page.record))
        EndDialog(window, button);
}

}  // namespace kelm::ui
