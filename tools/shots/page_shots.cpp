// The pictures of `./dev shots`.
//
//   kelm_shots --out FOLDER
//
// Opens every page and dialog of the model that the package's language library has a template
// for, on the screen, and writes what the screen shows of it to FOLDER\<dialog id>.png. Exits
// with 1 when the library cannot be loaded or a picture cannot be written.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "decoder/png_writer.h"
#include "kelm/model.h"
#include "test_printer.h"

namespace kelm::shots {
namespace {

namespace decoder = ::test::decoder;

constexpr int kFrameMargin = 8;  // pixels of frame around a page in its picture
constexpr DWORD kSettleMilliseconds = 150;

std::wstring OutFolder() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::wstring folder;
    for (int i = 1; i + 1 < count; ++i)
        if (std::wstring_view(arguments[i]) == L"--out")
            folder = arguments[i + 1];
    LocalFree(arguments);
    return folder;
}

INT_PTR CALLBACK QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

void PumpFor(DWORD milliseconds) {
    const DWORD end = GetTickCount() + milliseconds;
    MSG message;
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
}

// What the screen shows of the rectangle, as an RGB raster.
decoder::Raster CaptureScreen(const RECT& rect) {
    decoder::Raster raster;
    raster.width = static_cast<std::uint32_t>(rect.right - rect.left);
    raster.height = static_cast<std::uint32_t>(rect.bottom - rect.top);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER),
                      static_cast<LONG>(raster.width),
                      -static_cast<LONG>(raster.height),
                      1,
                      32,
                      BI_RGB};
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, rect.right - rect.left, rect.bottom - rect.top, screen, rect.left, rect.top,
           SRCCOPY);
    GdiFlush();
    const auto* pixels = static_cast<const std::uint8_t*>(bits);
    raster.pixels.resize(static_cast<std::size_t>(raster.width) * raster.height * 3);
    for (std::size_t i = 0; i < static_cast<std::size_t>(raster.width) * raster.height; ++i) {
        raster.pixels[i * 3] = pixels[i * 4 + 2];
        raster.pixels[i * 3 + 1] = pixels[i * 4 + 1];
        raster.pixels[i * 3 + 2] = pixels[i * 4];
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return raster;
}

// Shows one page in a frame of its size and writes its picture; false when it has no template
// or the picture cannot be written.
bool ShootPage(HMODULE library, const PageRecord& page, const std::filesystem::path& folder) {
    HWND frame = CreateWindowExW(WS_EX_TOPMOST, WC_STATICW, L"", WS_POPUP | WS_VISIBLE | SS_GRAYRECT, 0, 0,
                                 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND dialog = CreateDialogParamW(library, MAKEINTRESOURCEW(page.dialogId), frame, QuietDialogProc, 0);
    if (dialog == nullptr) {
        DestroyWindow(frame);
        return false;
    }
    RECT size{};
    GetWindowRect(dialog, &size);
    const int width = size.right - size.left + 2 * kFrameMargin;
    const int height = size.bottom - size.top + 2 * kFrameMargin;
    SetWindowPos(frame, HWND_TOPMOST, 0, 0, width, height, SWP_SHOWWINDOW);
    const bool child = (GetWindowLongW(dialog, GWL_STYLE) & WS_CHILD) != 0;
    SetWindowPos(dialog, HWND_TOP, kFrameMargin, kFrameMargin, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(kSettleMilliseconds);
    RECT shot{0, 0, width, height};
    if (!child) {
        GetWindowRect(dialog, &shot);
    }
    const bool written =
        decoder::WritePng(folder / (std::to_wstring(page.dialogId) + L".png"), CaptureScreen(shot));
    DestroyWindow(dialog);
    DestroyWindow(frame);
    return written;
}

int Run() {
    const std::filesystem::path folder = OutFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "usage: kelm_shots --out FOLDER\n");
        return 2;
    }
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&classes);
    HMODULE library = LoadLibraryW(test::PackageFile(L"TK2EL1us.dll").c_str());
    if (library == nullptr) {
        std::fprintf(stderr, "shots: the language library does not load\n");
        return 1;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    int failed = 0;
    for (const PageRecord& page : GetModelDescriptor().pages) {
        if (FindResourceW(library, MAKEINTRESOURCEW(page.dialogId), MAKEINTRESOURCEW(RT_DIALOG)) == nullptr)
            continue;
        if (ShootPage(library, page, folder)) {
            std::printf("shots: %u %s\n", page.dialogId, page.name);
        } else {
            std::fprintf(stderr, "shots: no picture of %u %s\n", page.dialogId, page.name);
            failed = 1;
        }
    }
    return failed;
}

}  // namespace
}  // namespace kelm::shots

int main() { return kelm::shots::Run(); }
