// The random walk over a sheet and the dialogs it opens: random clicks, choices and keys on the
// sheet's pages, and a few steps in each dialog that opens, worked from a timer and then cancelled;
// message boxes are answered with their Cancel.
#include "page_walk.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "dialog_driver.h"
#include "dialogs/sub_dialogs.h"
#include "gdi_object_count.h"
#include "kelm/model.h"
#include "kelm/model_ids.h"
#include "page_harness.h"

namespace kelm::test {
namespace {

// Every dialog that closes costs Wine two seconds without a window manager, so the default walk is
// short; on the document sheet it still reaches the favorite settings, the file dialog that they
// open and the covers.
constexpr int kDefaultSteps = 40;
constexpr int kDialogSteps = 4;              // random steps in a dialog before it is cancelled
constexpr int kDialogTicksBeforeClose = 40;  // ticks a dialog may stay open after its Cancel
constexpr UINT kTickMilliseconds = 30;
constexpr int kTabSwitchOdds = 8;  // one step in this many switches the sheet's page
constexpr std::uint32_t kFileDialogKinds = PageKind::FileOpen | PageKind::SettingsOpenSave |
                                           PageKind::FileReference | PageKind::OverlaySave |
                                           PageKind::OverlayReference | PageKind::FileSave;
constexpr std::uint32_t kSubDialogMode = 4;

unsigned OptionOf(const wchar_t* name, unsigned fallback) {
    const wchar_t* text = _wgetenv(name);
    if (text == nullptr || *text == L'\0')
        return fallback;
    return static_cast<unsigned>(std::wcstoul(text, nullptr, 10));
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64]{};
    GetClassNameW(window, name, 64);
    return name;
}

bool Usable(HWND window) { return IsWindowVisible(window) && IsWindowEnabled(window); }

BOOL CALLBACK CollectChild(HWND child, LPARAM list) {
    const int id = GetDlgCtrlID(child);
    if (Usable(child) && id > 0 && id != 0xFFFF && ClassOf(child) != L"Static")
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    return TRUE;
}

// The controls of a page or dialog that a user could work.
std::vector<HWND> UsableControls(HWND parent) {
    std::vector<HWND> controls;
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&controls));
    return controls;
}

// One random act on a control: a click, a choice of a list or combo row, a key, a scroll.
void Act(HWND control, std::mt19937& random) {
    HWND parent = GetParent(control);
    const int id = GetDlgCtrlID(control);
    const std::wstring kind = ClassOf(control);
    auto notify = [&](WORD code) {
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
    };
    if (kind == L"Button") {
        SendMessageW(control, BM_CLICK, 0, 0);
    } else if (kind == L"ComboBox") {
        const auto rows = SendMessageW(control, CB_GETCOUNT, 0, 0);
        if (rows > 0) {
            SendMessageW(control, CB_SETCURSEL, random() % rows, 0);
            notify(CBN_SELCHANGE);
        }
    } else if (kind == L"ListBox") {
        const auto rows = SendMessageW(control, LB_GETCOUNT, 0, 0);
        if (rows > 0) {
            SendMessageW(control, LB_SETCURSEL, random() % rows, 0);
            notify(LBN_SELCHANGE);
        }
    } else if (kind == L"Edit") {
        static constexpr std::wstring_view kKeys = L"0123456789.,-aZ \b";
        SetFocus(control);
        for (unsigned typed = random() % 4; typed-- > 0;)
            SendMessageW(control, WM_CHAR, kKeys[random() % kKeys.size()], 0);
        SetFocus(parent);
    } else if (kind == L"ScrollBar" || kind == TRACKBAR_CLASSW || kind == UPDOWN_CLASSW) {
        const WPARAM code = random() % 2 == 0 ? SB_LINEUP : SB_LINEDOWN;
        const bool vertical = (GetWindowLongW(control, GWL_STYLE) & SBS_VERT) != 0 || kind != L"ScrollBar";
        SendMessageW(parent, vertical ? WM_VSCROLL : WM_HSCROLL, code, reinterpret_cast<LPARAM>(control));
        SendMessageW(parent, vertical ? WM_VSCROLL : WM_HSCROLL, SB_ENDSCROLL,
                     reinterpret_cast<LPARAM>(control));
    } else {
        static constexpr UINT kKeys[] = {VK_DOWN, VK_UP, VK_SPACE, VK_HOME, VK_END};
        SetFocus(control);
        const UINT key = kKeys[random() % std::size(kKeys)];
        SendMessageW(control, WM_KEYDOWN, key, 0);
        SendMessageW(control, WM_KEYUP, key, 0);
    }
}

// Works the dialogs that open while a step runs: each timer tick acts on the topmost dialog of
// the thread other than the sheet, and once its steps are done presses its Cancel, then closes it.
// An act may open a dialog of its own whose modal loop runs the ticks again: that dialog is worked
// the same way while the one beneath waits, and only a dialog already being acted on is passed over.
class DialogWalker {
public:
    DialogWalker(std::mt19937& random, HWND sheet) : random_(random), sheet_(sheet) {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, kTickMilliseconds, Tick);
    }
    ~DialogWalker() {
        KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    DialogWalker(const DialogWalker&) = delete;
    DialogWalker& operator=(const DialogWalker&) = delete;

    int dialogsSeen() const { return seen_; }

private:
    struct Search {
        DialogWalker* walker;
        HWND found = nullptr;
    };
    static BOOL CALLBACK TakeDialog(HWND window, LPARAM search) {
        auto& self = *reinterpret_cast<Search*>(search);
        if (window != self.walker->sheet_ && Usable(window) && ClassOf(window) == L"#32770") {
            self.found = window;
            return FALSE;
        }
        return TRUE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        DialogWalker* self = current_;
        if (self == nullptr)
            return;
        Search search{self};
        EnumThreadWindows(GetCurrentThreadId(), TakeDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found == nullptr || std::ranges::find(self->acting_, search.found) != self->acting_.end())
            return;
        self->Work(search.found);
    }
    void Work(HWND dialog) {
        // A closed dialog's handle may come back for a new one.
        std::erase_if(ticks_, [](const auto& entry) { return !IsWindow(entry.first); });
        const auto [entry, isNew] = ticks_.try_emplace(dialog, 0);
        if (isNew)
            ++seen_;
        const int ticks = ++entry->second;
        if (ticks <= kDialogSteps) {
            const std::vector<HWND> controls = UsableControls(dialog);
            if (!controls.empty()) {
                HWND control = controls[random_() % controls.size()];
                const int id = GetDlgCtrlID(control);
                if (id != IDOK && id != IDCANCEL) {
                    acting_.push_back(dialog);
                    Act(control, random_);
                    acting_.pop_back();
                }
            }
        } else if (ticks == kDialogSteps + 1) {
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        } else if (ticks > kDialogSteps + kDialogTicksBeforeClose) {
            PostMessageW(dialog, WM_CLOSE, 0, 0);
        }
    }

    std::mt19937& random_;
    HWND sheet_;
    std::map<HWND, int> ticks_;  // the ticks each open dialog has had
    std::vector<HWND> acting_;   // the dialogs whose act has not returned, innermost last
    int seen_ = 0;
    UINT_PTR timer_ = 0;
    static inline DialogWalker* current_ = nullptr;
};

// The windows of the thread, with their children.
std::size_t ThreadWindows() {
    struct Count {
        static BOOL CALLBACK Child(HWND, LPARAM total) {
            ++*reinterpret_cast<std::size_t*>(total);
            return TRUE;
        }
        static BOOL CALLBACK Top(HWND window, LPARAM total) {
            ++*reinterpret_cast<std::size_t*>(total);
            EnumChildWindows(window, Child, total);
            return TRUE;
        }
    };
    std::size_t total = 0;
    EnumThreadWindows(GetCurrentThreadId(), Count::Top, reinterpret_cast<LPARAM>(&total));
    return total;
}

std::vector<std::uint16_t> PagesOfSheet(std::uint32_t kind) {
    std::vector<std::uint16_t> pages;
    for (const PageRecord& page : GetModelDescriptor().pages)
        if ((page.kind & kind) != 0)
            pages.push_back(page.dialogId);
    return pages;
}

struct WalkResult {
    int steps = 0;
    int dialogs = 0;
    bool idle = true;  // every pump came to rest
};

// Walks `steps` random steps over a sheet of these pages on a printer of its own.
WalkResult WalkSheet(std::span<const std::uint16_t> pages, unsigned seed, int steps) {
    WalkResult result;
    std::mt19937 random(seed);
    PageHarness harness(L"page walk", {.showsMessages = true});
    if (!harness.ready() || harness.OpenSheet(pages) == nullptr)
        return result;
    DialogWalker walker(random, harness.frame());
    for (; result.steps < steps; ++result.steps) {
        if (!IsWindow(harness.frame()) && harness.OpenSheet(pages) == nullptr)
            break;
        if (random() % kTabSwitchOdds == 0) {
            PropSheet_SetCurSel(harness.frame(), nullptr, random() % pages.size());
        } else {
            const std::vector<HWND> controls = UsableControls(harness.page());
            if (!controls.empty())
                Act(controls[random() % controls.size()], random);
        }
        result.idle = harness.Pump() && result.idle;
    }
    result.dialogs = walker.dialogsSeen();
    harness.Close();
    return result;
}

// The common file dialog keeps what it shows the first time (the icons of folders and drives, three
// bitmaps each) for the life of the process: a file dialog of the sheets is opened and cancelled
// before anything is counted, so that a walk which opens the first file dialog counts none of that.
void OpenFileDialogOnce(std::span<const std::uint16_t> pages, unsigned seed) {
    const auto table = GetModelDescriptor().pages;
    const auto first = std::ranges::find_if(
        table, [](const PageRecord& page) { return (page.kind & kFileDialogKinds) != 0; });
    std::mt19937 random(seed);
    PageHarness harness(L"page walk", {.showsMessages = true});
    if (first == table.end() || !harness.ready() || harness.OpenSheet(pages) == nullptr)
        return;
    DialogWalker walker(random, harness.frame());
    ui::OpenSubDialog(harness.context(), kSubDialogMode, first->dialogId, harness.page());
    harness.Close();
}

}  // namespace

int WalkSheetTwice(std::uint32_t sheetKind, unsigned defaultSeed) {
    MessageBoxScript boxes;
    const unsigned seed = OptionOf(L"KELM_WALK_SEED", defaultSeed);
    const int steps = static_cast<int>(OptionOf(L"KELM_WALK_STEPS", kDefaultSteps));
    INFO("seed " << seed << ", " << steps << " steps");
    const std::vector<std::uint16_t> pages = PagesOfSheet(sheetKind);
    REQUIRE(!pages.empty());
    OpenFileDialogOnce(pages, seed);
    // A first walk fills what the library keeps for good (loaded pictures, fonts, classes);
    // the same walk again must leave exactly as much behind.
    WalkSheet(pages, seed, steps);
    const std::size_t windows = ThreadWindows();
    const std::size_t objects = CountGdiObjects();
    const WalkResult walk = WalkSheet(pages, seed, steps);
    CHECK(walk.steps == steps);
    CHECK(walk.idle);
    CHECK(ThreadWindows() == windows);
    if (const std::size_t afterSecond = CountGdiObjects(); afterSecond != objects) {
        // The walks' timers (balloons, auto-repeat) fire at other steps from run to run, so the
        // second walk may take a road that the first did not and leave what the system keeps
        // once for it; a leak grows again with a third walk.
        INFO("GDI objects " << objects << " after the first walk, " << afterSecond << " after the second");
        WalkSheet(pages, seed, steps);
        CHECK(CountGdiObjects() <= afterSecond);
    }
    return walk.dialogs;
}

}  // namespace kelm::test
