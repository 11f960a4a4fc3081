// The bounds of a page on screen:
//   - a change of a control, with the option's rules and the refresh of the page that follows it,
//     takes at most twice a repaint of the whole page;
//   - a page left alone handles no messages.
//
//   kelm_page_bench
//
// The change turns the basic page's orientation to landscape and back, each a click on a radio
// button; the repaint invalidates the page with its controls and paints it at once. The idle page
// is watched for half a second with message hooks on the thread; the caret's own blink timer of
// a focused edit is the system's, not the page's, and is not counted. Prints a line for each
// measure and exits with 1 when a bound is missed or a measure cannot be made.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "kelm/model_ids.h"
#include "page_harness.h"
#include "report.h"

namespace kelm::bench {
namespace {

constexpr double kBound = 2.0;
constexpr int kRuns = 41;
constexpr DWORD kIdleMilliseconds = 500;
constexpr UINT kCaretBlink = 0x0118;  // WM_SYSTIMER
constexpr std::uint16_t kPortrait = 2026;
constexpr std::uint16_t kLandscape = 2027;

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> seconds) {
    std::nth_element(seconds.begin(), seconds.begin() + seconds.size() / 2, seconds.end());
    return seconds[seconds.size() / 2];
}

template <class Work>
double Seconds(Work work) {
    const Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

HWND gWatched = nullptr;
int gMessages = 0;

bool IsWatched(HWND window) { return window != nullptr && (window == gWatched || IsChild(gWatched, window)); }

LRESULT CALLBACK CountPosted(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && IsWatched(message->hwnd) &&
        message->message != kCaretBlink)
        ++gMessages;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK CountSent(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && IsWatched(message->hwnd) && message->message != kCaretBlink)
        ++gMessages;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The messages that reach the page and its controls while nothing happens.
int CountIdleMessages(test::PageHarness& harness) {
    harness.Pump();
    gWatched = harness.page();
    gMessages = 0;
    HHOOK posted = SetWindowsHookExW(WH_GETMESSAGE, CountPosted, nullptr, GetCurrentThreadId());
    HHOOK sent = SetWindowsHookExW(WH_CALLWNDPROC, CountSent, nullptr, GetCurrentThreadId());
    const DWORD end = GetTickCount() + kIdleMilliseconds;
    for (DWORD now = GetTickCount(); now < end; now = GetTickCount()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    UnhookWindowsHookEx(sent);
    UnhookWindowsHookEx(posted);
    return gMessages;
}

void Measure(test::PageHarness& harness, Report& report) {
    HWND page = harness.OpenPage(Dialog::KLX_IDD_BASIC);
    if (page == nullptr || harness.control(kLandscape) == nullptr) {
        report.Fail("the basic page with its orientation buttons");
        return;
    }
    const auto change = [&] {
        harness.Click(kLandscape);
        harness.Click(kPortrait);
    };
    const auto repaint = [&] {
        for (int twice = 0; twice < 2; ++twice) {
            RedrawWindow(page, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            harness.Pump();
        }
    };
    change();
    repaint();
    std::vector<double> changes;
    std::vector<double> repaints;
    for (int run = 0; run < kRuns; ++run) {
        changes.push_back(Seconds(change));
        repaints.push_back(Seconds(repaint));
    }
    const double ours = Median(changes) / 2;
    const double reference = Median(repaints) / 2;
    const double ratio = ours / reference;
    report.Add({"page change with its rules and refresh", Milliseconds(ours),
                Milliseconds(reference) + " repaint", ratio, "<= 2", ratio <= kBound});
    const int idle = CountIdleMessages(harness);
    report.Add({"messages an idle page handles in 0.5 s", Report::Format("%d", idle), "-", std::nullopt, "0",
                idle == 0});
}

}  // namespace
}  // namespace kelm::bench

int main() {
    using namespace kelm;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    bench::Report report;
    test::PageHarness harness(L"page bench");
    if (!harness.ready())
        report.Fail("no printer on the test driver");
    else
        bench::Measure(harness, report);
    report.Print();
    return report.AllMet() ? 0 : 1;
}
