// Bitmap files: what the reader takes, what it refuses, and the bitmap made of a file on disk.
#include <doctest/doctest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "preview/bmp_file.h"
#include "preview/pictures.h"
#include "preview_fixture.h"
#include "test_files.h"
#include "test_folder.h"

namespace kelm::test {
namespace {

using ui::ParseBmpFile;

// A file of 16 or 32 bits whose pixels are read through the three colour masks after the header.
std::vector<std::uint8_t> MakeMaskedBmp(std::int32_t width, std::int32_t height, std::uint16_t bits) {
    // Starts from an ordinary file and pushes the masks in behind the header, so the file size and
    // the pixel offset have to be written again afterwards.
    auto bytes = MakeBmp(width, height, bits);
    // The file header takes 14 bytes and the info header 40, so the masks begin at byte 54.
    constexpr std::size_t kMasks = 14 + 40;
    bytes.insert(bytes.begin() + kMasks, 12, 0);
    const bool wide = bits == 32;
    // With 16 bits a pixel is split 5-6-5: the top five bits are red, the middle six green and the
    // last five blue.
    Put32(bytes, kMasks, wide ? 0xff0000 : 0xf800);
    Put32(bytes, kMasks + 4, wide ? 0x00ff00 : 0x07e0);
    Put32(bytes, kMasks + 8, wide ? 0x0000ff : 0x001f);
    Put32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    Put32(bytes, 10, kMasks + 12);
    // The compression field says BI_BITFIELDS, which is what announces the masks to a reader.
    Put32(bytes, 14 + 16, 3);
    return bytes;
}

TEST_CASE("a bitmap file's layout follows its header") {
    struct Good {
        const char* name;
        std::int32_t width, height;
        std::uint16_t bits;
        // Up to 8 bits a full table has 2 to the power of bits entries; 24 and 32 bits have none.
        std::uint32_t colours;
        // Rows are padded to a multiple of 4 bytes: 9 pixels of 1 bit need 2 bytes and take 4, 3
        // pixels of 24 bits need 9 and take 12.
        std::size_t stride;
    };
    const Good cases[] = {
        {"1 bit", 9, 3, 1, 2, 4},       {"4 bits", 5, 2, 4, 16, 4},
        {"8 bits", 50, 69, 8, 256, 52}, {"24 bits, no colour table", 3, 2, 24, 0, 12},
        {"32 bits", 2, 2, 32, 0, 8},    {"rows stored top-down", 4, -3, 8, 256, 4},
    };
    for (const Good& good : cases) {
        CAPTURE(good.name);
        const auto bytes = MakeBmp(good.width, good.height, good.bits);
        const auto layout = ParseBmpFile(bytes);
        REQUIRE(layout);
        CHECK(layout->width == good.width);
        // The sign is kept: -3 says that the rows are stored top-down, so code that needs a number
        // of rows has to drop it.
        CHECK(layout->height == good.height);
        CHECK(layout->colourCount == good.colours);
        CHECK(layout->rowStride == good.stride);
        // A colour takes 4 bytes, so with 256 colours the pixels start at 54 + 1024 = 1078.
        CHECK(layout->pixelOffset == 14 + 40 + 4 * good.colours);
        // The rows fill the file to its end: 52 * 69 = 3588 bytes for the 50 x 69 picture.
        CHECK(layout->imageSize == bytes.size() - layout->pixelOffset);
    }

    // Colour masks stand where a colour table would.
    for (std::uint16_t bits : {16, 32}) {
        CAPTURE(bits);
        const auto masked = ParseBmpFile(MakeMaskedBmp(3, 2, bits));
        REQUIRE(masked);
        CHECK(masked->colourCount == 0);
        // The masks do not count as colours, yet their 12 bytes are part of the table size and
        // push the pixels to byte 66.
        CHECK(masked->colourTableSize == 12);
        CHECK(masked->pixelOffset == 14 + 40 + 12);
    }

    // A short colour table (the entries the header says are used) moves the pixels forward.
    auto shortTable = MakeBmp(4, 1, 8);
    Put32(shortTable, 14 + 32, 2);
    Put32(shortTable, 10, 14 + 40 + 8);
    // Two colours take 8 bytes, so the pixels start at 62 and a single row of 4 bytes follows.
    shortTable.resize(14 + 40 + 8 + 4);
    const auto layout = ParseBmpFile(shortTable);
    REQUIRE(layout);
    CHECK(layout->colourCount == 2);
    CHECK(layout->pixelOffset == 14 + 40 + 8);
}

TEST_CASE("a bitmap file is refused when a size or offset does not fit the file") {
    struct Corrupt {
        const char* name;
        // Changes a good file in place. The lambdas capture nothing, so they fit a plain function
        // pointer.
        void (*spoil)(std::vector<std::uint8_t>&);
    };
    const Corrupt cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"short header", [](auto& b) { b.resize(14 + 39); }},
        {"no BM", [](auto& b) { b[0] = 'X'; }},
        {"OS/2 header", [](auto& b) { Put32(b, 14, 12); }},
        {"version-5 header", [](auto& b) { Put32(b, 14, 124); }},
        {"zero planes", [](auto& b) { Put16(b, 26, 0); }},
        {"3 bits", [](auto& b) { Put16(b, 28, 3); }},
        {"0 bits", [](auto& b) { Put16(b, 28, 0); }},
        {"64 bits", [](auto& b) { Put16(b, 28, 64); }},
        {"run-length compressed", [](auto& b) { Put32(b, 14 + 16, 1); }},
        {"zero width", [](auto& b) { Put32(b, 18, 0); }},
        {"negative width", [](auto& b) { Put32(b, 18, 0xfffffffe); }},
        {"zero height", [](auto& b) { Put32(b, 22, 0); }},
        {"huge width", [](auto& b) { Put32(b, 18, 0x7fffffff); }},
        {"huge height", [](auto& b) { Put32(b, 22, 0x80000000); }},
        {"wider than the rows held", [](auto& b) { Put32(b, 18, 9); }},
        {"taller than the rows held", [](auto& b) { Put32(b, 22, 5); }},
        {"more colours used than the bits allow", [](auto& b) { Put32(b, 14 + 32, 257); }},
        {"pixels inside the colour table", [](auto& b) { Put32(b, 10, 14 + 40); }},
        {"pixels past the end", [](auto& b) { Put32(b, 10, 0xfffffff0); }},
        {"last row cut short", [](auto& b) { b.pop_back(); }},
        {"colour table cut short", [](auto& b) { b.resize(14 + 40 + 100); }},
    };
    // Colour masks only for 16 and 32 bits, and only whole.
    auto maskedBytes = MakeMaskedBmp(4, 2, 8);
    CHECK_FALSE(ParseBmpFile(maskedBytes));
    maskedBytes = MakeMaskedBmp(4, 1, 16);
    // Both the pixel offset and the end of the file now lie 8 bytes behind the header, which
    // leaves room for two of the three masks.
    Put32(maskedBytes, 10, 14 + 40 + 8);
    maskedBytes.resize(14 + 40 + 8);
    CHECK_FALSE(ParseBmpFile(maskedBytes));
    // Sides that each fit but make a picture too large to show, whatever the file holds.
    CHECK(ParseBmpFile(MakeBmp(8192, 4096, 1)));
    // The limit is on the product of the sides: 8192 * 4096 = 33554432 pixels pass, one more row
    // does not. The next line does the same with one more column and a negative height, whose sign
    // must not hide the size.
    CHECK_FALSE(ParseBmpFile(MakeBmp(8192, 4097, 1)));
    CHECK_FALSE(ParseBmpFile(MakeBmp(4097, -8192, 1)));
    for (const Corrupt& corrupt : cases) {
        CAPTURE(corrupt.name);
        auto bytes = MakeBmp(8, 4, 8);
        // The file must be good before it is spoiled, or the refusal would not come from the
        // change.
        REQUIRE(ParseBmpFile(bytes));
        corrupt.spoil(bytes);
        CHECK_FALSE(ParseBmpFile(bytes));
    }
}

TEST_CASE("LoadBmpFile makes the file's bitmap and refuses a corrupt file") {
    TestFolder folder(L"bmp_files");
    // Returns the path, so that a file can be written and loaded in one expression.
    auto write = [&](const wchar_t* name, const std::vector<std::uint8_t>& bytes) {
        const std::wstring path = folder.path() + L"\\" + name;
        WriteBytes(path, bytes);
        return path;
    };
    auto good = MakeBmp(3, 2, 8);
    // A row of 3 pixels is padded to 4 bytes, so the last one begins 4 bytes before the end.
    good[good.size() - 4] = 1;  // the first pixel of the top row (stored last) is colour 1
    int width = -1, height = -1;
    HBITMAP bitmap = ui::LoadBmpFile(write(L"good.bmp", good), width, height);
    REQUIRE(bitmap != nullptr);
    CHECK(width == 3);
    CHECK(height == 2);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    // Red at the top and black below show that the bottom-up rows were not turned over.
    CHECK(GetPixel(dc, 0, 0) == RGB(255, 0, 0));
    CHECK(GetPixel(dc, 0, 1) == RGB(0, 0, 0));
    // The bitmap has to leave the DC first, since GDI does not delete a bitmap that is still
    // selected.
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);

    HBITMAP topDown = ui::LoadBmpFile(write(L"top_down.bmp", MakeBmp(2, -2, 24)), width, height);
    CHECK(topDown != nullptr);
    // The loader reports the height without its sign, unlike ParseBmpFile.
    CHECK(height == 2);
    DeleteObject(topDown);

    // A 5-6-5 file: its first stored pixel, the bottom-left one, is pure red.
    auto masked = MakeMaskedBmp(2, 2, 16);
    Put16(masked, 14 + 40 + 12, 0xf800);
    HBITMAP fromMasks = ui::LoadBmpFile(write(L"masked.bmp", masked), width, height);
    REQUIRE(fromMasks != nullptr);
    dc = CreateCompatibleDC(nullptr);
    previous = SelectObject(dc, fromMasks);
    CHECK(GetPixel(dc, 0, 1) == RGB(255, 0, 0));
    CHECK(GetPixel(dc, 0, 0) == RGB(0, 0, 0));
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(fromMasks);

    auto cut = MakeBmp(3, 2, 8);
    cut.resize(cut.size() - 1);
    CHECK(ui::LoadBmpFile(write(L"cut.bmp", cut), width, height) == nullptr);
    // Both sizes still held 2 from the load before, so the zeros were written by the failed call.
    CHECK(width == 0);
    CHECK(height == 0);
    CHECK(ui::LoadBmpFile(folder.path() + L"\\missing.bmp", width, height) == nullptr);
}

}  // namespace
}  // namespace kelm::test
