// The dialogs that only a button of another dialog opens, walked to as a user does: from a page of
// a sheet, by clicking each button in turn. Every dialog on the road shows its controls, and a
// Cancel on the way back leaves the settings as they were before the dialog opened.
#include <doctest/doctest.h>

#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/control_lookup.h"
#include "kelm/model_ids.h"
#include "kelm/settings_buffer.h"
#include "modal_steps.h"
#include "model/items/item_access.h"
#include "own_machine_folder.h"
#include "page_harness.h"
#include "profile_file.h"

namespace kelm::test {
namespace {

using Settings = std::vector<std::uint8_t>;

namespace Control {
enum : std::uint16_t {
    EnterUserCode = 3701,
    UserCode = 2156,
    UserCodeQuestion = 3712,
    Yes = IDYES,
    No = IDNO,
    NewOverlay = 2407,
    OverlayFile = 2587,
    FileName = 1152,
    FileList = 1120,
    FolderList = 1121,
    CopyGuard = 2408,
    CopyGuardOn = 2930,
    CopyGuardText = 2932,
    CopyGuardFont = 2948,
    CopyGuardDefaults = 2973,
    CopyGuardPreview = 2931,
    CopyGuardPrintPreview = 2943,
    QualitySetList = 2134,
    EditQualitySet = 2136,
    RasterImages = 2890,
    PureBlackText = 2891,
    Profiles = 2282,
    AddProfile = 2827,
    ChangeProfile = 2828,
    ProfileName = 2823,
    ProfileFile = 2825,
    ProfileFileButton = 2826,
    ProfileCombo = 2256,
    JobTypeDetails = 2040,  // basic page
    Owner = 2423,
    OverlaySaveFile = 3703,
    ChooseOverlaySaveFile = 3704,
    DeleteOverlay = 5003,  // overlay save dialog
};
}

// One dialog of a road: what it is, the button of the window above that opens it (IDOK of a
// dialog whose OK asks a question first), the controls it must show, what is done in it before the
// road goes on, and the button that closes it. A file dialog is known by its controls: the system
// runs it, not the pages' own procedure.
struct Depth {
    std::uint16_t dialog;
    std::uint16_t opener;
    std::vector<std::uint16_t> shows;
    std::function<void(HWND)> visit = [](HWND) {};
    int closer = IDCANCEL;
    bool fileDialog = false;
};

// The first depth's opener is a button of the sheet's page.
struct Road {
    const char* name;
    std::vector<Depth> depths;
};

bool IsPropertySheet(HWND window) { return SendMessageW(window, PSM_GETCURRENTPAGEHWND, 0, 0) != 0; }

void Close(HWND active, int closer) {
    if (IsPropertySheet(active))
        SendMessageW(active, PSM_PRESSBUTTON, closer == IDOK ? PSBTN_OK : PSBTN_CANCEL, 0);
    else
        ClickControl(active, closer);
}

int ComboChoice(HWND active, int controlId) {
    return static_cast<int>(SendDlgItemMessageW(ControlHolder(active), controlId, CB_GETCURSEL, 0, 0));
}

// Shows the tab of the property sheet whose page is `dialog`; false when the sheet has none.
bool ShowTab(PrinterContext& context, HWND sheet, std::uint16_t dialog) {
    HWND tabs = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
    const auto count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int tab = 0; tab < count; ++tab) {
        SendMessageW(sheet, PSM_SETCURSEL, tab, 0);
        const ui::PageState* page = ui::FindPageByWindow(context, ControlHolder(sheet));
        if (page != nullptr && page->id() == dialog)
            return true;
    }
    return false;
}

Settings Current(PrinterContext& context) {
    const auto& bytes = context.settings->bytes;
    return Settings(bytes.begin(), bytes.end());
}

bool IsFileDialog(HWND active) {
    return HasControl(active, Control::FileName) && HasControl(active, Control::FolderList);
}

std::function<bool(HWND)> IsDialog(PrinterContext& context, std::uint16_t dialog) {
    return [&context, dialog](HWND active) {
        const ui::PageState* page = ui::FindPageByWindow(context, ControlHolder(active));
        return page != nullptr && page->id() == dialog;
    };
}

// What the road saw at each depth.
struct Seen {
    std::vector<bool> reached;
    std::vector<std::vector<std::uint16_t>> missing;  // controls that were not shown
    std::vector<Settings> beforeOpen, afterClose;
};

// Opens every depth from the one above and closes them all, the deepest first, each with its
// closer; a depth closes the way back only once the one it opened has closed.
Seen Walk(PageHarness& harness, const Road& road) {
    PrinterContext& context = harness.context();
    const std::size_t depths = road.depths.size();
    Seen seen{.reached = std::vector<bool>(depths),
              .missing = std::vector<std::vector<std::uint16_t>>(depths),
              .beforeOpen = std::vector<Settings>(depths),
              .afterClose = std::vector<Settings>(depths)};
    std::vector<ModalStep> steps;
    for (std::size_t depth = 0; depth < depths; ++depth) {
        const Depth& at = road.depths[depth];
        const auto isAt = at.fileDialog ? IsFileDialog : IsDialog(context, at.dialog);
        steps.push_back({isAt, [&, depth](HWND active) {
                             seen.reached[depth] = true;
                             at.visit(active);
                         }});
        // A tick later, once the dialog has shown what the visit changed (a tab the visit chose
        // is the sheet's page now).
        steps.push_back({[](HWND) { return true; },
                         [&, depth](HWND active) {
                             for (const std::uint16_t control : at.shows) {
                                 HWND window = GetDlgItem(ControlHolder(active), control);
                                 if (window == nullptr || !IsWindowVisible(window))
                                     seen.missing[depth].push_back(control);
                             }
                             if (depth + 1 == depths) {
                                 Close(active, at.closer);
                                 return;
                             }
                             seen.beforeOpen[depth + 1] = Current(context);
                             ClickControl(active, road.depths[depth + 1].opener);
                         }});
    }
    for (std::size_t depth = depths - 1; depth-- > 0;) {
        steps.push_back({IsDialog(context, road.depths[depth].dialog), [&, depth](HWND active) {
                             seen.afterClose[depth + 1] = Current(context);
                             Close(active, road.depths[depth].closer);
                         }});
    }
    seen.beforeOpen[0] = Current(context);
    {
        ModalSteps driver(std::move(steps));
        harness.Click(road.depths.front().opener);
        CHECK(driver.finished());
    }
    seen.afterClose[0] = Current(context);
    return seen;
}

void CheckRoad(PageHarness& harness, const Road& road) {
    const std::string name = road.name;
    CAPTURE(name);
    const Seen seen = Walk(harness, road);
    for (std::size_t depth = 0; depth < road.depths.size(); ++depth) {
        CAPTURE(road.depths[depth].dialog);
        CHECK(seen.reached[depth]);
        std::string missing;
        for (const std::uint16_t control : seen.missing[depth])
            missing += std::to_string(control) + " ";
        CAPTURE(missing);
        CHECK(seen.missing[depth].empty());
        CHECK(seen.afterClose[depth] == seen.beforeOpen[depth]);
    }
}

const std::vector<std::uint16_t> kFileDialogControls = {Control::FileName, Control::FileList,
                                                        Control::FolderList, IDOK, IDCANCEL};

// Stored value of kdmPrnMethod for a job that saves its pages as a form overlay.
constexpr std::uint32_t kFormOverlayJob = 7;

}  // namespace

TEST_CASE("the user code is typed in a dialog of the device sheet, and its question's No goes back to it") {
    REQUIRE(UseOwnMachineWorkFolder({GetModuleHandleW(nullptr)}));
    PageHarness harness(L"reach user code");
    REQUIRE(harness.ready());
    const std::uint16_t pages[] = {Dialog::KLX_IDD_USER_CODE};
    REQUIRE(harness.OpenSheet(pages) != nullptr);
    const Road road{"user code, its question",
                    {{Dialog::KLX_IDD_DIALOG_USERCODE_INPUT,
                      Control::EnterUserCode,
                      {Control::UserCode, IDOK, IDCANCEL},
                      [](HWND active) { TypeText(active, Control::UserCode, L"4711"); }},
                     {Dialog::KLX_IDD_DIALOG_USERCODE_CONFIRMATION,
                      IDOK,
                      {Control::UserCodeQuestion, Control::Yes, Control::No},
                      [](HWND) {},
                      Control::No}}};
    // The question's No leaves the code's dialog open: the road closes it with Cancel after that.
    CheckRoad(harness, road);
}

TEST_CASE("the document sheet's layout page reaches the overlay's file dialog and the copy guard") {
    REQUIRE(UseOwnMachineWorkFolder({GetModuleHandleW(nullptr)}));
    PageHarness harness(L"reach layout");
    REQUIRE(harness.ready());
    const std::uint16_t pages[] = {Dialog::KLX_IDD_EDIT};
    REQUIRE(harness.OpenSheet(pages) != nullptr);

    const Road overlay{
        "new overlay, its file",
        {{Dialog::KLX_IDD_DIALOG_OVERLAY, Control::NewOverlay, {Control::OverlayFile, IDOK, IDCANCEL}},
         {Dialog::KLX_KPOREFER, Control::OverlayFile, kFileDialogControls, [](HWND) {}, IDCANCEL, true}}};
    CheckRoad(harness, overlay);

    // The copy guard's font picker lists the faces; another face is chosen, and the defaults
    // button chooses the driver's face again.
    int fontAtOpen = -1, fontChosen = -1, fontAfterDefaults = -1, faces = 0;
    const Road copyGuard{
        "copy guard",
        {{Dialog::KLX_IDD_DIALOG_ILLEGALCOPY_PROTECT,
          Control::CopyGuard,
          {Control::CopyGuardOn, Control::CopyGuardText, Control::CopyGuardFont, Control::CopyGuardDefaults,
           Control::CopyGuardPreview, Control::CopyGuardPrintPreview},
          [&](HWND active) {
              faces = static_cast<int>(
                  SendDlgItemMessageW(ControlHolder(active), Control::CopyGuardFont, CB_GETCOUNT, 0, 0));
              fontAtOpen = ComboChoice(active, Control::CopyGuardFont);
              ChooseEntry(active, Control::CopyGuardFont, fontAtOpen == 0 ? 1 : 0);
              fontChosen = ComboChoice(active, Control::CopyGuardFont);
              ClickControl(active, Control::CopyGuardDefaults);
              fontAfterDefaults = ComboChoice(active, Control::CopyGuardFont);
          }}}};
    CheckRoad(harness, copyGuard);
    CHECK(faces > 1);
    CHECK(fontAtOpen >= 0);
    CHECK(fontChosen != fontAtOpen);
    CHECK(fontAfterDefaults == fontAtOpen);
}

TEST_CASE("a form-overlay job's details reach the file dialog that names the overlay to save") {
    REQUIRE(UseOwnMachineWorkFolder({GetModuleHandleW(nullptr)}));
    PageHarness harness(L"reach overlay save");
    REQUIRE(harness.ready());
    SetItemValue(harness.context(), Item::kdmOutputOptionTypeHDD, 1);
    SetItemValue(harness.context(), Item::kdmPrnMethod, kFormOverlayJob);
    const std::uint16_t pages[] = {Dialog::KLX_IDD_BASIC};
    REQUIRE(harness.OpenSheet(pages) != nullptr);

    // What is typed on the way is undone by the Cancel of its own dialog.
    std::vector<std::uint16_t> fileControls = kFileDialogControls;
    fileControls.push_back(Control::DeleteOverlay);
    const Road road{
        "form-overlay job, its file",
        {{Dialog::KLX_IDD_DIALOG_PRINTTYPE,
          Control::JobTypeDetails,
          {Control::OverlaySaveFile, Control::ChooseOverlaySaveFile, IDOK, IDCANCEL},
          [](HWND active) { TypeText(active, Control::Owner, L"someone"); }},
         {Dialog::KLX_KPOSAVE, Control::ChooseOverlaySaveFile, fileControls,
          [](HWND active) { TypeText(active, Control::FileName, L"letterhead"); }, IDCANCEL, true}}};
    CheckRoad(harness, road);
}

TEST_CASE("the print-quality page reaches the quality set's last tab and a kept profile's change dialog") {
    REQUIRE(UseOwnMachineWorkFolder({GetModuleHandleW(nullptr)}));
    PageHarness harness(L"reach quality");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    const std::uint16_t pages[] = {Dialog::KLX_IDD_PRINTQUALITY};
    REQUIRE(harness.OpenSheet(pages) != nullptr);
    harness.Send(Control::QualitySetList, LB_SETCURSEL, 1);
    harness.Command(Control::QualitySetList, LBN_SELCHANGE);

    bool tabShown = false;
    const Road tab{
        "quality set, its others tab",
        {{Dialog::KLX_IDD_DIALOG_USER_PQC,
          Control::EditQualitySet,
          {Control::RasterImages, Control::PureBlackText},
          [&](HWND active) { tabShown = ShowTab(context, active, Dialog::KLX_IDD_DIALOG_USER_OTHERS); }}}};
    CheckRoad(harness, tab);
    CHECK(tabShown);

    // A profile kept first through its add dialog, so that the change dialog has one to load.
    const std::wstring profile = harness.printer().folder().File(L"office.kcm");
    REQUIRE(WriteProfileFile(profile));

    std::wstring nameShown, fileShown;
    Settings beforeChange, afterChange;
    ModalSteps steps({
        {IsDialog(context, Dialog::KLX_IDD_DIALOG_USER_PQC),
         [](HWND active) { ClickControl(active, Control::Profiles); }},
        {IsDialog(context, Dialog::KLX_IDD_DIALOG_USER_ICMMODE),
         [](HWND active) { ClickControl(active, Control::AddProfile); }},
        {IsDialog(context, Dialog::KLX_IDD_CMMADDPROFILE),
         [&](HWND active) {
             TypeText(active, Control::ProfileName, L"Office paper");
             TypeText(active, Control::ProfileFile, profile.c_str());
             ClickControl(active, IDOK);
         }},
        {IsDialog(context, Dialog::KLX_IDD_DIALOG_USER_ICMMODE),
         [&](HWND active) {
             beforeChange = Current(context);
             ClickControl(active, Control::ChangeProfile);
         }},
        {IsDialog(context, Dialog::KLX_IDD_CMMMODPROFILE),
         [&](HWND active) {
             std::wstring text(MAX_PATH + 1, L'\0');
             HWND holder = ControlHolder(active);
             text.resize(GetDlgItemTextW(holder, Control::ProfileName, text.data(), MAX_PATH + 1));
             nameShown = text;
             text.assign(MAX_PATH + 1, L'\0');
             text.resize(GetDlgItemTextW(holder, Control::ProfileFile, text.data(), MAX_PATH + 1));
             fileShown = text;
             CHECK(IsWindowVisible(GetDlgItem(holder, Control::ProfileFileButton)));
             TypeText(active, Control::ProfileName, L"Renamed");
             ClickControl(active, IDCANCEL);
         }},
        {IsDialog(context, Dialog::KLX_IDD_DIALOG_USER_ICMMODE),
         [&](HWND active) {
             afterChange = Current(context);
             ClickControl(active, IDCANCEL);
         }},
        {IsDialog(context, Dialog::KLX_IDD_DIALOG_USER_PQC), [](HWND active) { Close(active, IDCANCEL); }},
    });
    harness.Click(Control::EditQualitySet);
    REQUIRE(steps.finished());
    CHECK(nameShown == L"Office paper");
    CHECK(fileShown == profile);
    CHECK(afterChange == beforeChange);
}

}  // namespace kelm::test
