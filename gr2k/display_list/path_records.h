// Path records and the subpath form they share with glyph outlines.
//
// Path record: u8 opcode (0x11 with a Bézier segment, else 0x12), u8 0, u8 operation and flags,
// u8 0, u32 length, 4 x s32 bounds in pixels, u32 size hint, then the subpaths. A subpath is a
// u32 segment count, the start point (s32 x, s32 y) and its segments: u32 kind (0 a line, then
// its end point; 1 a Bézier curve, then two control points and its end). Points are 28.4.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace kelm::rendering {

struct DeviceRecord;
struct OutputContext;

namespace PathOperation {
enum : std::uint8_t {
    Stroke = 0,
    AlternateFill = 1,
    WindingFill = 2,
    StrokeAndAlternateFill = 3,
    StrokeAndWindingFill = 4,
    Clip = 5,
    FigureClosed = 0x08,  // flag: at least one figure of the record is closed
    Subpaths = 0x10,      // flag: the record holds more than one subpath
};
}

inline constexpr std::size_t kPathHeaderSize = 28;

// Subpaths written one segment at a time into a given space. Once the space is exhausted every
// further write fails and the body is not to be used.
class PathBodyWriter {
public:
    explicit PathBodyWriter(std::span<std::uint8_t> space) : space_(space) {}

    // Ends an open subpath and begins the next one at `start`.
    bool BeginSubpath(POINTFIX start);
    bool AddLine(POINTFIX end);
    bool AddCurve(POINTFIX control1, POINTFIX control2, POINTFIX end);
    // Stores the open subpath's segment count.
    void EndSubpath();
    void MarkClosed() { closed_ = true; }

    bool ok() const { return ok_; }
    bool closed() const { return closed_; }
    std::size_t length() const { return used_; }
    std::uint32_t lines() const { return lines_; }
    std::uint32_t curves() const { return curves_; }
    std::uint32_t subpaths() const { return subpaths_; }
    // 3 per line, 7 per curve, 3 per subpath after the first, 3, and 1 more for several subpaths.
    std::uint32_t SizeHint() const;

private:
    bool Put(std::uint32_t value);
    bool PutPoint(POINTFIX point);

    std::span<std::uint8_t> space_;
    std::size_t used_ = 0;
    std::size_t countAt_ = 0;  // of the open subpath's segment count
    bool open_ = false;
    bool ok_ = true;
    bool closed_ = false;
    std::uint32_t segments_ = 0;
    std::uint32_t lines_ = 0;
    std::uint32_t curves_ = 0;
    std::uint32_t subpaths_ = 0;
};

// Reserves room for any path of `curves` curves (40 bytes a curve and 40 more), and at least
// `needed` bytes for a path whose curve count falls short of it, zero-filled, and gives its
// length; the path writer fills it and ends it with FinishPathRecord.
std::uint8_t* ReservePathRecord(DeviceRecord& device, std::uint32_t curves, std::size_t* reservedLength,
                                std::size_t needed = 0);

// The body space of a reserved path record.
std::span<std::uint8_t> PathRecordBody(std::uint8_t* record, std::size_t reservedLength);

// Writes the header of a record whose body `body` wrote and gives the record's length.
// `curvedPath`: an earlier record of the same path held a curve. Bounds are GDI's 28.4 bounds.
std::size_t WritePathHeader(std::uint8_t* record, const PathBodyWriter& body, std::uint8_t operation,
                            const RECTFX& bounds, bool curvedPath);

// Writes the header of a reserved record and ends the record there. When the body failed, the
// whole reservation is taken back and the result is null.
std::uint8_t* FinishPathRecord(OutputContext& output, std::uint8_t* record, const PathBodyWriter& body,
                               std::uint8_t operation, const RECTFX& bounds, bool curvedPath);

// The path as one record of `operation` (PathOperation), or, for a stroke of several subpaths of
// which a figure is closed, as one record for each subpath, in one reservation: each has the
// bounds of the whole path, the closed flag of its own subpath and opcode 0x11 from the first
// record with a curve on. The first record; null when a curve batch does not hold whole curves or
// no room could be had: nothing of the path is then in the display list.
std::uint8_t* WritePath(DeviceRecord& device, PATHOBJ& path, std::uint8_t operation);

// The path's body in the form of an outline: u32 size hint, then the subpaths, every point moved
// by (dx, dy). The bytes written (a multiple of 4), or 0 for a path with an empty batch or a curve
// batch of broken curves, or when `buffer` cannot hold it. `closed`: a figure was closed.
std::size_t WritePathBody(PATHOBJ& path, bool& closed, std::span<std::uint8_t> buffer, FIX dx, FIX dy);

}  // namespace kelm::rendering
