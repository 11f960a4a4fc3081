#include "window_png.h"

#include <cstdio>

#include "decoder/png_writer.h"
#include "dib_section.h"

namespace kelm::test {
namespace {

// The system hands what a window drew to the screen a little later, from its message loop.
void LetScreenCatchUp() {
    constexpr int kRounds = 10;
    constexpr DWORD kRoundMilliseconds = 20;
    for (int round = 0; round < kRounds; ++round) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));
                return;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(kRoundMilliseconds);
    }
}

}  // namespace

std::vector<std::uint8_t> EncodePng(std::uint32_t width, std::uint32_t height,
                                    std::span<const std::uint8_t> rgb) {
    ::test::decoder::Raster raster;
    raster.width = width;
    raster.height = height;
    raster.pixels.assign(rgb.begin(), rgb.end());
    return ::test::decoder::EncodePng(raster);
}

bool SaveWindowPng(HWND window, const std::wstring& path) {
    RECT bounds;
    if (window == nullptr || !GetWindowRect(window, &bounds))
        return false;
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    if (width <= 0 || height <= 0)
        return false;
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    LetScreenCatchUp();
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateTopDownDib(screen, width, height, &bits);
    HDC memory = CreateCompatibleDC(screen);
    bool copied = false;
    if (bitmap != nullptr && memory != nullptr) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        copied = BitBlt(memory, 0, 0, width, height, screen, bounds.left, bounds.top, SRCCOPY) != 0;
        GdiFlush();
        SelectObject(memory, previous);
    }
    const bool saved = copied && SaveDibPng(static_cast<const std::uint32_t*>(bits), width, height, path);
    if (memory != nullptr)
        DeleteDC(memory);
    if (bitmap != nullptr)
        DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
    return saved;
}

bool SaveDibPng(const std::uint32_t* pixels, int width, int height, const std::wstring& path) {
    GdiFlush();
    std::vector<std::uint8_t> rgb;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    rgb.reserve(count * 3);
    for (std::size_t n = 0; n < count; ++n) {
        const std::uint32_t pixel = pixels[n];
        rgb.insert(rgb.end(), {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                               static_cast<std::uint8_t>(pixel)});
    }
    const std::vector<std::uint8_t> file =
        EncodePng(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), rgb);
    FILE* stream = _wfopen(path.c_str(), L"wb");
    if (stream == nullptr)
        return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), stream) == file.size();
    return std::fclose(stream) == 0 && written;
}

}  // namespace kelm::test
