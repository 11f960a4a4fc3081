// A record under check: bounded reads of its bytes and the error messages of one record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "decoder/little_endian.h"
#include "decoder/stream_decoder.h"

namespace test::decoder {

std::string Hex(unsigned value);

class RecordCheck {
public:
    RecordCheck(const DecodedPage& page, const DisplayListRecord& record, std::vector<DecodeError>& errors);

    Bytes bytes;  // the whole record, its length already within the display list

    std::uint8_t Byte(std::size_t at) const { return at < bytes.size() ? bytes[at] : 0; }
    void Fail(std::size_t at, const std::string& message);
    // Bytes [from, to) of the record are 0.
    void Zero(std::size_t from, std::size_t to, const char* what);
    void Length(std::uint64_t expected);
    // The record holds at least its fixed header; a shorter one is reported.
    bool AtLeast(std::size_t header);
    void OneOf(std::size_t at, unsigned value, std::initializer_list<unsigned> allowed, const char* what);
    // No bit of `value` outside `named` is set.
    void OnlyBits(std::size_t at, unsigned value, unsigned named, const char* what);

private:
    const DecodedPage& page_;
    const DisplayListRecord& record_;
    std::vector<DecodeError>& errors_;
};

// The stream offset of a byte of the page's display list, through the 0xF5 pieces it came in; the
// page's own offset when no piece came.
std::size_t StreamOffsetOf(const DecodedPage& page, std::size_t listOffset);

inline constexpr std::uint64_t RoundUp4(std::uint64_t value) { return (value + 3) / 4 * 4; }

}  // namespace test::decoder
