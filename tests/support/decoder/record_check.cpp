/*
 * Provides the building blocks with which record checks report format errors. A RecordCheck views
 * one record inside the page's joined display list, and its tests end in Fail, which appends an
 * error and lets checking go on. Fail turns the position within the record into a stream offset
 * through StreamOffsetOf.
 */
#include "decoder/record_check.h"

#include <algorithm>

#include "decoder/display_list_records.h"

namespace test::decoder {

// Gives an even number of digits, at least two: 0 becomes 0x00 and 0x1F3 becomes 0x01F3. The loop
// body runs once even for 0.
std::string Hex(unsigned value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), kDigits[value % 16]);
        value /= 16;
    } while (value != 0);
    if (text.size() % 2 != 0)
        text.insert(text.begin(), '0');
    return "0x" + text;
}

// Finds the last piece that starts at or before the offset, so pieces must be ordered by
// listOffset. With pieces at list 0, stream 24 and list 100, stream 140, list offset 105 gives
// 145.
std::size_t StreamOffsetOf(const DecodedPage& page, std::size_t listOffset) {
    const auto after = std::upper_bound(
        page.pieces.begin(), page.pieces.end(), listOffset,
        [](std::size_t offset, const DisplayListPiece& piece) { return offset < piece.listOffset; });
    if (after == page.pieces.begin())
        return page.streamOffset + listOffset;
    const DisplayListPiece& piece = *std::prev(after);
    return piece.streamOffset + (listOffset - piece.listOffset);
}

// Keeps a view and references, no copies: page, record and error list must outlive the check, and
// the display list must not be resized meanwhile.
RecordCheck::RecordCheck(const DecodedPage& page, const DisplayListRecord& record,
                         std::vector<DecodeError>& errors)
    : bytes(std::span(page.displayList).subspan(record.offset, record.length)),
      page_(page),
      record_(record),
      errors_(errors) {}

void RecordCheck::Fail(std::size_t at, const std::string& message) {
    errors_.push_back({StreamOffsetOf(page_, record_.offset + at),
                       std::string(OpcodeName(record_.opcode)) + " record: " + message});
}

void RecordCheck::Zero(std::size_t from, std::size_t to, const char* what) {
    // A record shorter than the range is checked only as far as it goes; its length is left to the
    // other checks.
    to = std::min(to, bytes.size());
    for (std::size_t at = from; at < to; ++at) {
        if (bytes[at] != 0) {
            Fail(at, std::string(what) + " holds " + Hex(bytes[at]) + ", not 0");
            return;
        }
    }
}

void RecordCheck::Length(std::uint64_t expected) {
    if (bytes.size() != expected)
        Fail(0, "length " + std::to_string(bytes.size()) + ", not " + std::to_string(expected));
}

// The result lets a caller stop before it reads header fields that are not there.
bool RecordCheck::AtLeast(std::size_t header) {
    if (bytes.size() >= header)
        return true;
    Fail(0, "length " + std::to_string(bytes.size()) + " is shorter than its " + std::to_string(header) +
                "-byte header");
    return false;
}

void RecordCheck::OneOf(std::size_t at, unsigned value, std::initializer_list<unsigned> allowed,
                        const char* what) {
    if (std::find(allowed.begin(), allowed.end(), value) == allowed.end())
        Fail(at, std::string(what) + " " + std::to_string(value) + " is not one of the format's");
}

// For value 0x13 with named bits 0x03, the message reports 0x10.
void RecordCheck::OnlyBits(std::size_t at, unsigned value, unsigned named, const char* what) {
    if ((value & ~named) != 0)
        Fail(at, std::string(what) + " " + Hex(value) + " sets unnamed bits " + Hex(value & ~named));
}

}  // namespace test::decoder
