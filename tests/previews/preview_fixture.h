// What the preview tests share: a context on a test printer whose driver folder holds the language
// and bitmap libraries of the package, and a 32-bit DIB to draw into and read back.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "engine/sheet_work.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "option_db_builder.h"
#include "test_printer.h"
#include "window_png.h"

namespace kelm::test {

class DibCanvas {
public:
    DibCanvas(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        dc_ = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<std::uint32_t*>(bits);
        previous_ = SelectObject(dc_, bitmap_);
    }
    ~DibCanvas() {
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }
    COLORREF Pixel(int x, int y) const {
        GdiFlush();
        const std::uint32_t pixel = bits_[y * width_ + x];
        return RGB(pixel >> 16 & 0xff, pixel >> 8 & 0xff, pixel & 0xff);
    }
    // Writes the picture as <name>.png into the folder that KELM_PREVIEW_SHOTS names, if any.
    void SaveShot(const wchar_t* name) const {
        const wchar_t* folder = _wgetenv(L"KELM_PREVIEW_SHOTS");
        if (folder == nullptr || *folder == L'\0')
            return;
        GdiFlush();
        std::vector<std::uint8_t> rgb;
        for (int at = 0; at < width_ * height_; ++at) {
            const std::uint32_t pixel = bits_[at];
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(pixel >> 16),
                                   static_cast<std::uint8_t>(pixel >> 8), static_cast<std::uint8_t>(pixel)});
        }
        const auto png =
            EncodePng(static_cast<std::uint32_t>(width_), static_cast<std::uint32_t>(height_), rgb);
        const std::wstring path = std::wstring(folder) + L"\\" + name + L".png";
        if (FILE* file = _wfopen(path.c_str(), L"wb")) {
            std::fwrite(png.data(), 1, png.size(), file);
            std::fclose(file);
        }
    }
    void Fill(COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
        const RECT whole{0, 0, width_, height_};
        FillRect(dc_, &whole, brush);
        DeleteObject(brush);
    }

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

// The pictures' colours as the palette names them.
inline constexpr COLORREF kInk = RGB(64, 64, 64);
inline constexpr COLORREF kEdge = RGB(128, 128, 128);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kGreen = RGB(0, 255, 0);
inline constexpr COLORREF kBrass = RGB(222, 170, 48);
inline constexpr COLORREF kAccent = RGB(0, 99, 177);
inline constexpr COLORREF kBodyLine = RGB(148, 156, 168);

// Picture ids of the driver set used by the tests.
inline constexpr std::uint16_t kPortraitPage = 6001;
inline constexpr std::uint16_t kLandscapePage = 6002;
inline constexpr std::uint16_t kTwoUp = 6246;
inline constexpr std::uint16_t kDropDownArrow = 6226;  // 16 x 14, an ink triangle on clear
inline constexpr std::uint16_t kPrinterBody = 6401;    // 168 x 108
inline constexpr std::uint16_t kBypassTray = 6402;
inline constexpr std::uint16_t kLock = 7006;  // 20 x 20

struct PictureFixture {
    TestPrinter printer{L"previews"};
    OptionDbBuilder builder;
    PrinterContext context;

    PictureFixture() {
        REQUIRE(printer.ready());
        builder.database().resourceLibraryName = u"TK2EL1us.dll";
    }

    // The context, once the test has added its options.
    PrinterContext& Open() {
        context = MakeContextWith(&builder.database());
        context.printer = printer.handle();
        SetItemValue(context, Item::kdmLanguageID, 1);  // English
        SetItemValue(context, Item::kdmMachineTypeColor, 1);
        return context;
    }

    ui::PreviewState& preview() { return ui::Sheet(context).preview; }
};

}  // namespace kelm::test
