// Bitmap files: what the reader takes, what it refuses, and the bitmap made of a file on disk.
#include <doctest/doctest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "preview/bmp_file.h"
#include "preview/pictures.h"
#include "test_files.h"
#include "test_folder.h"

namespace kelm::test {
namespace {

using ui::ParseBmpFile;

void Put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes[at + shift / 8] = static_cast<std::uint8_t>(value >> shift);
}

// A sound file: the headers, a full colour table up to 8 bits, zero rows.
std::vector<std::uint8_t> MakeBmp(std::int32_t width, std::int32_t height, std::uint16_t bits) {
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

TEST_CASE("a bitmap file's layout follows its header") {
    struct Good {
        const char* name;
        std::int32_t width, height;
        std::uint16_t bits;
        std::uint32_t colours;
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
        CHECK(layout->height == good.height);
        CHECK(layout->colourCount == good.colours);
        CHECK(layout->rowStride == good.stride);
        CHECK(layout->pixelOffset == 14 + 40 + 4 * good.colours);
        CHECK(layout->imageSize == bytes.size() - layout->pixelOffset);
    }

    // A short colour table (the entries the header says are used) moves the pixels forward.
    auto shortTable = MakeBmp(4, 1, 8);
    Put32(shortTable, 14 + 32, 2);
    Put32(shortTable, 10, 14 + 40 + 8);
    shortTable.resize(14 + 40 + 8 + 4);
    const auto layout = ParseBmpFile(shortTable);
    REQUIRE(layout);
    CHECK(layout->colourCount == 2);
    CHECK(layout->pixelOffset == 14 + 40 + 8);
}

TEST_CASE("a bitmap file is refused when a size or offset does not fit the file") {
    struct Corrupt {
        const char* name;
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
    for (const Corrupt& corrupt : cases) {
        CAPTURE(corrupt.name);
        auto bytes = MakeBmp(8, 4, 8);
        REQUIRE(ParseBmpFile(bytes));
        corrupt.spoil(bytes);
        CHECK_FALSE(ParseBmpFile(bytes));
    }
}

TEST_CASE("LoadBmpFile makes the file's bitmap and refuses a corrupt file") {
    TestFolder folder(L"bmp_files");
    auto write = [&](const wchar_t* name, const std::vector<std::uint8_t>& bytes) {
        const std::wstring path = folder.path() + L"\\" + name;
        WriteBytes(path, bytes);
        return path;
    };
    auto good = MakeBmp(3, 2, 8);
    good[good.size() - 4] = 1;  // the first pixel of the top row (stored last) is colour 1
    int width = -1, height = -1;
    HBITMAP bitmap = ui::LoadBmpFile(write(L"good.bmp", good), width, height);
    REQUIRE(bitmap != nullptr);
    CHECK(width == 3);
    CHECK(height == 2);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    CHECK(GetPixel(dc, 0, 0) == RGB(255, 0, 0));
    CHECK(GetPixel(dc, 0, 1) == RGB(0, 0, 0));
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);

    HBITMAP topDown = ui::LoadBmpFile(write(L"top_down.bmp", MakeBmp(2, -2, 24)), width, height);
    CHECK(topDown != nullptr);
    CHECK(height == 2);
    DeleteObject(topDown);

    auto cut = MakeBmp(3, 2, 8);
    cut.resize(cut.size() - 1);
    CHECK(ui::LoadBmpFile(write(L"cut.bmp", cut), width, height) == nullptr);
    CHECK(width == 0);
    CHECK(height == 0);
    CHECK(ui::LoadBmpFile(folder.path() + L"\\missing.bmp", width, height) == nullptr);
}

}  // namespace
}  // namespace kelm::test
