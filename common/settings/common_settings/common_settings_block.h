// The two 32-byte blocks of the shared settings and the codes that programs write into them.
//
// Request block (kdmTcomMember); a code of 0 requests nothing:
//   0      mode: 2 defaults, 3 refresh from the printer, 4 defaults, stored device settings and
//          refresh; any other value applies bytes 2-13
//   1      valid: 1, else the whole block is ignored
//   2-5    duplex, sort, punch, staple: 1 off, 2.. a type (the finishing tables below), any other
//          code on with a rejected type
//   6      output tray, 7 resolution, 8 print area, 13 output paper: code n requests entry n-1 of
//          the field's table; codes past it are rejected
//   10-11  zoom, u16 little-endian: 0x4001-0x4007 a preset percentage, else the percentage
//   12     N-up layout
// Answer block (kdmTcomCaps): bit sets of the codes on offer. The bit of a tray, resolution or
// paper code is the code minus one, of a duplex, sort, punch or staple code the code minus two,
// so a program can test a request against the answer before it makes it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelm::CommonSettings {

inline constexpr std::size_t kBlockSize = 32;

// A rejected code stores all bits of the item's width; the take-in's validation repairs it.
inline constexpr std::uint32_t kRejected = 0xffffffff;

namespace RequestByte {
enum : std::size_t {
    Mode = 0,
    Valid = 1,
    Duplex = 2,
    Sort = 3,
    Punch = 4,
    Staple = 5,
    OutputTray = 6,
    Resolution = 7,
    PrintArea = 8,
    Zoom = 10,  // u16
    Nup = 12,
    Paper = 13,
};
}  // namespace RequestByte

namespace RequestMode {
enum : std::uint8_t {
    Defaults = 2,
    RefreshFromPrinter = 3,
    DefaultsAndDeviceSettings = 4,
};
}  // namespace RequestMode

inline constexpr std::uint8_t kValidRequest = 1;

// Codes of the fields with an off code.
inline constexpr std::uint8_t kKeepCode = 0;
inline constexpr std::uint8_t kOffCode = 1;
inline constexpr std::uint8_t kFirstTypeCode = 2;

namespace AnswerByte {
enum : std::size_t {
    Duplex = 1,
    Sort = 2,
    Punch = 4,
    Staple = 5,      // and 6
    OutputTray = 7,  // and 8
    Resolution = 10,
    Paper = 13,  // to 15
};
}  // namespace AnswerByte

// The duplex answer when the duplex unit is installed: the three duplex types.
inline constexpr std::uint8_t kDuplexTypesOffered = 0x07;

// Bytes of the answer that are always the same.
struct FixedAnswer {
    std::size_t byte;
    std::uint8_t value;
};
inline constexpr FixedAnswer kFixedAnswers[] = {{3, 0x03}, {11, 0x01}, {12, 0x3f}, {17, 0x01}};

// Stored values of the finishing types that request codes 2.. ask for (kdmDuplexType,
// kdmSortType, kdmPunchType, kdmStapleType), and the types whose offer answer bits 0.. report.
// Request and answer differ only for the staple codes 4-7.
inline constexpr std::int32_t kDuplexTypes[] = {1, 2, 3};
inline constexpr std::int32_t kSortTypes[] = {1, 4, 6};
inline constexpr std::int32_t kPunchTypes[] = {1, 2, 3};
inline constexpr std::int32_t kStapleRequestTypes[] = {0x22, 0x21, 0x32, 0x31, 0x32, 0x31,
                                                       0x41, 0x43, 0x42, 0x32, 0x31};
inline constexpr std::int32_t kStapleAnswerTypes[] = {0x22, 0x21, 0x12, 0x11, 0x02, 0x01,
                                                      0x41, 0x43, 0x42, 0x32, 0x31};

// Entries of the tray table that stand for a tray of the first installed finisher.
inline constexpr std::int32_t kFinisherShiftTray = -2;
inline constexpr std::int32_t kFinisherProofTray = -3;
inline constexpr std::int32_t kNoEntry = -1;  // a code that is rejected and has no answer bit

// Output tray ids (kdmOutputTrayID) of request codes 1-17. The answer reports the first 16.
inline constexpr std::int32_t kOutputTrays[] = {
    0, 2, 13, 4, 15, 16, 17, 18, 19, 20, 21, 22, 23, kFinisherShiftTray, kFinisherProofTray, 14, 1};
inline constexpr std::size_t kAnsweredTrayCount = 16;

// Dots per inch (kdmDstResolutionW) of request codes 1-3.
inline constexpr std::int32_t kResolutions[] = {400, 600, 1200};

// Print areas (kdmExtPrintArea) of request codes 1-2.
inline constexpr std::int32_t kPrintAreas[] = {0, 1};

// Output paper codes (kdmOutPaperSize) of request codes 1-18.
inline constexpr std::int32_t kPapers[] = {8,  9, 11, 70,  12,  13, 88,       1,        5,
                                           43, 6, 3,  267, 268, 66, kNoEntry, kNoEntry, 269};

// Zoom percentages of the preset zoom codes.
inline constexpr std::uint16_t kFirstPresetZoom = 0x4001;
inline constexpr std::uint32_t kPresetZooms[] = {67, 70, 75, 80, 88, 100, 115};

}  // namespace kelm::CommonSettings
