// Assertions on a decoded job shared by the decoder's tests.
#pragma once

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "decoder/page_replay.h"
#include "decoder/stream_decoder.h"

namespace test::decoder {

// How a failed check shows a pixel.
inline doctest::String toString(const Rgb& colour) {
    return ("rgb(" + std::to_string(colour.red) + ", " + std::to_string(colour.green) + ", " +
            std::to_string(colour.blue) + ")")
        .c_str();
}

// Whether the job lists an error at `offset` whose message holds `fragment`.
inline bool HasError(const DecodedJob& job, std::size_t offset, std::string_view fragment) {
    return std::any_of(job.errors.begin(), job.errors.end(), [&](const DecodeError& error) {
        return error.offset == offset && error.message.find(fragment) != std::string::npos;
    });
}

inline void CheckOk(const DecodedJob& job) {
    INFO(DescribeErrors(job));
    CHECK(job.Ok());
}

// Bytes with one fault, and where the decoder should report it.
struct FaultCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::size_t offset;
    const char* message;
};

// Decodes each case with `decode` and checks that its fault is listed at `offsetBase` + its offset.
template <typename Decode>
void CheckFaults(std::span<const FaultCase> cases, Decode decode, std::size_t offsetBase = 0) {
    for (const FaultCase& test : cases) {
        CAPTURE(test.name);
        const DecodedJob job = decode(test.bytes);
        INFO(DescribeErrors(job));
        CHECK(HasError(job, offsetBase + test.offset, test.message));
    }
}

}  // namespace test::decoder
