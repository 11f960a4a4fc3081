// Streams and display-list records written byte by byte from the format's tables, for the
// decoder's tests: nothing here comes from the driver's writers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace test::decoder::bytes {

using ByteVector = std::vector<std::uint8_t>;

// Bytes are appended in call order, numbers low byte first. The methods return the builder itself,
// so a record can be written as one chain ending in .bytes; the functions below return that as a
// copy, since the builder there is a temporary.
class Builder {
public:
    // Keeps the low 8 bits and silently drops the rest. U16 and U32 rely on this and pass their
    // values on unmasked: 0x0A00 as U32 becomes 00 0A 00 00.
    Builder& U8(std::uint32_t value) {
        bytes.push_back(static_cast<std::uint8_t>(value));
        return *this;
    }
    Builder& U16(std::uint32_t value) { return U8(value).U8(value >> 8); }
    Builder& U32(std::uint32_t value) { return U16(value).U16(value >> 16); }
    Builder& U8s(std::initializer_list<std::uint32_t> values) {
        for (const std::uint32_t value : values)
            U8(value);
        return *this;
    }
    Builder& U16s(std::initializer_list<std::uint32_t> values) {
        for (const std::uint32_t value : values)
            U16(value);
        return *this;
    }
    Builder& U32s(std::initializer_list<std::uint32_t> values) {
        for (const std::uint32_t value : values)
            U32(value);
        return *this;
    }
    // Negative values keep their two's complement bits, so -1 is written as FF FF FF FF.
    Builder& S32s(std::initializer_list<std::int32_t> values) {
        for (const std::int32_t value : values)
            U32(static_cast<std::uint32_t>(value));
        return *this;
    }
    Builder& Box(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
        return S32s({left, top, right, bottom});
    }
    Builder& Raw(const ByteVector& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    // Writes neither a length nor a closing zero; the font records add their own U8(0) behind the
    // face name.
    Builder& Text(std::string_view text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    // Zero bytes up to the next multiple of 4.
    Builder& Pad() {
        // Counts from the builder's first byte, so the builder has to hold the record from its
        // very start for the padding to end on the record's own multiple of 4.
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        return *this;
    }
    ByteVector bytes;
};

inline ByteVector Join(std::initializer_list<ByteVector> parts) {
    ByteVector joined;
    for (const ByteVector& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// An 8-byte stream header with the payload length at byte 4, then the payload without padding: the
// text "start" gives 8 + 5 = 13 bytes.
inline ByteVector Record(std::uint8_t type, const ByteVector& payload = {}) {
    return Builder().U8(type).U8(0).U16(0).U32(static_cast<std::uint32_t>(payload.size())).Raw(payload).bytes;
}
inline ByteVector TextRecord(std::uint8_t type, std::string_view text) {
    return Record(type, Builder().Text(text).bytes);
}
// The name goes between the quotes unescaped, so a test can pass one that itself holds a quote. It
// begins at byte 28 of the record: 8 for the header and 20 for the text before it.
inline ByteVector JobNameLine(std::string_view name) {
    return TextRecord(0xF3, std::string("@PJL SET JOBNAME = \"").append(name).append("\"\r\n"));
}

inline ByteVector PageBeginRecord(std::uint32_t width, std::uint32_t height, std::uint16_t resolution = 600) {
    return Builder().U8(0x60).U8(0).U16(0).U32(width).U32(height).U16(resolution).U16(resolution).bytes;
}
inline ByteVector PageEndRecord() { return {0x61, 0, 0, 0}; }
inline ByteVector ClipOff() { return {0x37, 0, 0, 0}; }
inline ByteVector Rop(std::uint8_t rop) { return {0x31, rop, 0, 0}; }
inline ByteVector FillKind(std::uint8_t mode) { return {0x32, mode, 0, 0}; }

// 8 header bytes and the same rectangle twice make the 40 in the length field. The second copy
// starts at byte 24.
inline ByteVector Fill(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    return Builder()
        .U8s({0x10, 0, 1, 0})
        .U32(40)
        .Box(left, top, right, bottom)
        .Box(left, top, right, bottom)
        .bytes;
}
inline ByteVector Clip(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    return Builder().U8s({0x10, 0, 5, 0}).U32(24).Box(left, top, right, bottom).bytes;
}

struct Colour {
    std::uint8_t red, green, blue;
};
// 4 header bytes and 3 colour bytes are 7; Pad brings them to the 8 stated in byte 1.
inline ByteVector Colours(Colour foreground) {
    return Builder().U8s({0x30, 8, 0x01, 0, foreground.red, foreground.green, foreground.blue}).Pad().bytes;
}
// 4 + 6 = 10 bytes, padded to the 12 stated in byte 1; the flags gain 0x08 with the second colour.
inline ByteVector Colours(Colour foreground, Colour background) {
    return Builder()
        .U8s({0x30, 12, 0x09, 0, foreground.red, foreground.green, foreground.blue})
        .U8s({background.red, background.green, background.blue})
        .Pad()
        .bytes;
}

inline ByteVector SolidBrush() { return {0x40, 0x00, 0x00, 0x01, 0, 0, 0, 0}; }
// A square 1-bit pattern, rows top first, bit 7 the leftmost pixel.
inline ByteVector OneBitBrush(std::uint8_t side, const ByteVector& rows) {
    // The 16-bit size counts the pattern alone, without the 6 bytes before it or the padding: 128
    // bytes of rows make a record of 136.
    return Builder()
        .U8s({0x40, 0x80, side, 1})
        .U16(static_cast<std::uint32_t>(rows.size()))
        .Raw(rows)
        .Pad()
        .bytes;
}

// An image record: depth code, palette (3 bytes an entry) or none, rows already padded to
// multiples of 4 bytes.
struct ImageFields {
    std::uint8_t depthCode = 0;
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    std::int32_t sourceX = 0, sourceY = 0;
    std::uint32_t pixelWidth = 0, rows = 0;
    std::uint8_t flags = 0;
    // Not owned: it has to live until Image returns. Null means no palette and sets 0x20 in the
    // format byte.
    const ByteVector* palette = nullptr;
};
inline ByteVector Image(const ImageFields& image, const ByteVector& pixelRows) {
    constexpr std::uint8_t kNoPalette = 0x20;
    const ByteVector palette = image.palette ? *image.palette : ByteVector{};
    const std::uint8_t format = static_cast<std::uint8_t>(image.depthCode | (image.palette ? 0 : kNoPalette));
    // 56 is the fixed part, 8 header bytes and 12 fields of 4. With a 6-byte palette and 12 bytes
    // of rows the sum is 74, which rounds up to 76.
    const auto length = static_cast<std::uint32_t>((56 + palette.size() + pixelRows.size() + 3) / 4 * 4);
    return Builder()
        .U8s({0x20, 0, format, image.flags})
        .U32(length)
        .Box(image.left, image.top, image.left + image.width, image.top + image.height)
        .S32s({image.sourceX, image.sourceY})
        .U32s({image.pixelWidth, image.rows})
        .S32s({image.left, image.top, image.width, image.height})
        .Raw(palette)
        .Raw(pixelRows)
        .Pad()
        .bytes;
}

// One page's framing around its display list, given as the payloads of its 0xF5 records.
inline ByteVector Page(std::initializer_list<ByteVector> pieces, std::string_view start = "start",
                       std::string_view end = "end") {
    ByteVector page = Join({TextRecord(0xF4, start), Record(0xF0)});
    for (const ByteVector& piece : pieces) {
        // An empty piece still gets an 0xF5 record of its own, with a length of 0.
        const ByteVector record = Record(0xF5, piece);
        page.insert(page.end(), record.begin(), record.end());
    }
    const ByteVector tail = TextRecord(0xF1, end);
    page.insert(page.end(), tail.begin(), tail.end());
    return page;
}

}  // namespace test::decoder::bytes
