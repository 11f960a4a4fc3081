// What the preview tests share: a context on a test printer whose driver folder holds the language
// and bitmap libraries of the package, and a 32-bit DIB to draw into and read back.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "dib_section.h"
#include "engine/sheet_work.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "option_db_builder.h"
#include "test_printer.h"
#include "window_png.h"

namespace kelm::test {

inline void Put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes[at + shift / 8] = static_cast<std::uint8_t>(value >> shift);
}

// A sound bitmap file: the headers, a full colour table up to 8 bits, zero rows.
inline std::vector<std::uint8_t> MakeBmp(std::int32_t width, std::int32_t height, std::uint16_t bits) {
    const std::size_t colours = bits <= 8 ? std::size_t{1} << bits : 0;
    const std::size_t stride = (static_cast<std::size_t>(bits) * width + 31) / 32 * 4;
    const std::size_t rows = static_cast<std::size_t>(height < 0 ? -height : height);
    const std::size_t offset = 14 + 40 + 4 * colours;
    std::vector<std::uint8_t> bytes(offset + stride * rows);
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    Put32(bytes, 10, static_cast<std::uint32_t>(offset));
    Put32(bytes, 14, 40);
    Put32(bytes, 18, static_cast<std::uint32_t>(width));
    Put32(bytes, 22, static_cast<std::uint32_t>(height));
    Put16(bytes, 26, 1);
    Put16(bytes, 28, bits);
    // Colour 1 is pure red, so that a made bitmap shows which entry its pixels name.
    if (colours > 1)
        Put32(bytes, 14 + 40 + 4, 0x00ff0000);
    return bytes;
}

class DibCanvas {
public:
    DibCanvas(int width, int height) : width_(width), height_(height) {
        dc_ = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bitmap_ = CreateTopDownDib(dc_, width, height, &bits);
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
        SaveDibPng(bits_, width_, height_, std::wstring(folder) + L"\\" + name + L".png");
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
