/*
 * Plays the user for dialogs that block the test's thread while they are open. A timer calls Tick,
 * which finds the thread's active dialog and hands it the next step, or cancels it after the
 * steps. Message boxes do not open: Show records them and returns the scripted answer. The driver
 * and the script are reached through static members, so a test keeps one of each at a time and
 * creates them before it opens the dialog.
 */
#include "dialog_driver.h"

#include <cstdlib>

#include "engine/sheet_work.h"
#include "window_png.h"

namespace kelm::test {
namespace {

constexpr UINT kTickMilliseconds = 40;
constexpr int kMostTicks = 400;  // 16 s

const LibraryTraits& ShowingTraits() {
    static const LibraryTraits traits = [] {
        LibraryTraits showing;
        showing.showsMessages = true;
        return showing;
    }();
    return traits;
}

BOOL CALLBACK TakeDialog(HWND window, LPARAM found) {
    wchar_t name[16]{};
    GetClassNameW(window, name, 16);
    // A dialog that has opened another modal one is disabled meanwhile, so this test passes it
    // over and finds the dialog that can take input. "#32770" is the system's class name for
    // dialogs.
    if (IsWindowVisible(window) && IsWindowEnabled(window) && std::wstring_view(name) == L"#32770") {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

HWND FindTopDialog() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), TakeDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace

DialogDriver::DialogDriver(std::vector<Step> steps) : steps_(std::move(steps)), ticksLeft_(kMostTicks) {
    // Set before the timer starts, since Tick gets no pointer to its driver. With no window the
    // system picks the timer's id, which KillTimer needs later.
    current_ = this;
    timer_ = SetTimer(nullptr, 0, kTickMilliseconds, Tick);
}

DialogDriver::~DialogDriver() {
    KillTimer(nullptr, timer_);
    current_ = nullptr;
}

void CALLBACK DialogDriver::Tick(HWND, UINT, UINT_PTR, DWORD) {
    DialogDriver* driver = current_;
    // A step may run a message loop that dispatches this timer again; running_ keeps a second step
    // from starting inside the first.
    if (driver == nullptr || driver->running_)
        return;
    HWND dialog = FindTopDialog();
    if (dialog == nullptr)
        return;
    driver->running_ = true;
    // No step is used up while no dialog is open. After the last step the dialog gets 25 ticks,
    // about a second, to close by itself; from the 26th on, when ticksLeft_ is 374, every tick
    // posts Cancel.
    if (!driver->finished())
        driver->steps_[driver->next_++](dialog);
    else if (--driver->ticksLeft_ < kMostTicks - 25 || driver->ticksLeft_ <= 0)
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    driver->running_ = false;
}

DialogDriver::Step TypeFileName(std::wstring name) {
    return [name](HWND dialog) { SetDlgItemTextW(dialog, 1152, name.c_str()); };
}

DialogDriver::Step Press(int controlId) {
    return [controlId](HWND dialog) {
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(controlId, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, controlId)));
    };
}

DialogDriver::Step PressLater(int controlId) {
    return [controlId](HWND dialog) {
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(controlId, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, controlId)));
    };
}

void SaveDialogShot(HWND window, const wchar_t* name) {
    const wchar_t* folder = _wgetenv(L"KELM_DIALOG_SHOTS");
    if (folder != nullptr && *folder != L'\0')
        SaveWindowPng(window, std::wstring(folder) + L"\\" + name + L".png");
}

DialogDriver::Step Shot(const wchar_t* name) {
    return [name](HWND dialog) { SaveDialogShot(dialog, name); };
}

MessageBoxScript::MessageBoxScript(std::vector<int> answers)
    : patch_(GetModuleHandleW(nullptr), "user32.dll", "MessageBoxW", &Show) {
    // The record is static and outlives the script, so a new script starts by emptying it.
    shown.clear();
    answers_.assign(answers.begin(), answers.end());
}

std::vector<std::wstring> MessageBoxScript::Texts() {
    std::vector<std::wstring> texts;
    for (const Shown& box : shown)
        texts.push_back(box.text);
    return texts;
}

int WINAPI MessageBoxScript::Show(HWND, LPCWSTR text, LPCWSTR caption, UINT style) {
    shown.push_back({text != nullptr ? text : L"", caption != nullptr ? caption : L"", style});
    if (answers_.empty())
        return IDCANCEL;
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
}

DialogFixture::DialogFixture() : traits(ShowingTraits()) {
    PrepareContextTables(context, OpenFlag::NoLock, OpenMode::PropertySheets);
    context.options = &builder.database();
    context.printer = printer.handle();
    context.model.settingsIniName = iniPath.c_str();
    context.work.languageLibrary = LoadedModule(GetModuleHandleW(nullptr), ModuleRelease{});
}

// Runs while the context and the option database still exist, as members are destroyed after this
// body.
DialogFixture::~DialogFixture() { ui::ResetSheet(context); }

}  // namespace kelm::test
