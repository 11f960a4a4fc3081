#include "display_list/path_records.h"

#include <algorithm>
#include <optional>

#include "device/device_record.h"
#include "display_list/display_list_records.h"
#include "display_list/record_fields.h"
#include "job/output_context.h"

namespace kelm::rendering {
namespace {

constexpr std::size_t kPathBytesPerCurve = 40;
constexpr std::size_t kPathBytesBeyondCurves = 40;
constexpr unsigned kFixShift = 4;  // 28.4 to whole pixels

namespace SegmentKind {
enum : std::uint32_t { Line = 0, Curve = 1 };
}

namespace HintWeight {
enum : std::uint32_t { Line = 3, Curve = 7, Subpath = 3, Base = 3, SeveralSubpaths = 1 };
}

// Bytes of the subpath form: a subpath's segment count and start point, a line, a curve.
constexpr std::size_t kSubpathBytes = 12;
constexpr std::size_t kLineBytes = 12;
constexpr std::size_t kCurveBytes = 28;
constexpr std::size_t kHintBytes = 4;  // the size hint in front of an outline's subpaths
constexpr std::size_t kPointsOfCurve = 3;

// Arithmetic shift, rounding towards minus infinity.
std::int32_t FixToPixels(FIX value) { return static_cast<std::int32_t>(value) >> kFixShift; }

// The point moved by `by`, wrapping as the device's 32-bit coordinates do.
POINTFIX Moved(POINTFIX point, POINTFIX by) {
    const auto add = [](FIX a, FIX b) {
        const std::uint32_t sum = static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b);
        return static_cast<FIX>(sum);
    };
    return {add(point.x, by.x), add(point.y, by.y)};
}

// The size of a path in the subpath form, found by reading it once before any room is taken:
// the engine's curve count leaves out subpaths without segments.
struct PathShape {
    std::uint32_t subpaths = 0;
    std::size_t bodyBytes = 0;
    std::size_t largestSubpath = 0;  // bytes of the longest subpath
    std::size_t subpathStart = 0;
    bool closed = false;

    bool BeginSubpath(POINTFIX) {
        EndSubpath();
        ++subpaths;
        subpathStart = bodyBytes;
        bodyBytes += kSubpathBytes;
        return true;
    }
    bool AddLine(POINTFIX) {
        bodyBytes += kLineBytes;
        return true;
    }
    bool AddCurve(POINTFIX, POINTFIX, POINTFIX) {
        bodyBytes += kCurveBytes;
        return true;
    }
    void MarkClosed() { closed = true; }
    void EndSubpath() { largestSubpath = std::max(largestSubpath, bodyBytes - subpathStart); }
};

// Records of one path, one a subpath, one after another in one reservation.
class PerSubpathWriter {
public:
    PerSubpathWriter(std::span<std::uint8_t> space, std::uint8_t operation, const RECTFX& bounds)
        : space_(space), operation_(operation), bounds_(bounds) {}

    bool BeginSubpath(POINTFIX start) {
        if (!Finish() || space_.size() - used_ < kPathHeaderSize) {
            return false;
        }
        recordAt_ = used_;
        body_.emplace(space_.subspan(used_ + kPathHeaderSize));
        return body_->BeginSubpath(start);
    }
    bool AddLine(POINTFIX end) { return body_->AddLine(end); }
    bool AddCurve(POINTFIX control1, POINTFIX control2, POINTFIX end) {
        return body_->AddCurve(control1, control2, end);
    }
    void MarkClosed() { body_->MarkClosed(); }
    void EndSubpath() { body_->EndSubpath(); }

    // Writes the header of the record in progress; false when its body failed.
    bool Finish() {
        if (!body_) {
            return true;
        }
        if (!body_->ok()) {
            return false;
        }
        body_->EndSubpath();
        used_ += WritePathHeader(space_.data() + recordAt_, *body_, operation_, bounds_, curved_);
        curved_ = curved_ || body_->curves() != 0;
        body_.reset();
        return true;
    }
    std::size_t length() const { return used_; }

private:
    std::span<std::uint8_t> space_;
    std::uint8_t operation_;
    RECTFX bounds_;
    std::size_t used_ = 0;
    std::size_t recordAt_ = 0;
    bool curved_ = false;  // an earlier record held a curve
    std::optional<PathBodyWriter> body_;
};

// One batch of the engine's path into the sink. A batch flagged PD_BEGINSUBPATH (or the first
// after a subpath ended) begins a subpath at its first point; a curve batch holds three points a
// curve, every other batch one point a line.
template <class Sink>
bool AddBatch(Sink& sink, const PATHDATA& batch, POINTFIX offset, bool& open) {
    std::span<const POINTFIX> points(batch.pptfx, batch.count);
    if ((batch.flags & PD_BEGINSUBPATH) != 0 || !open) {
        if (!sink.BeginSubpath(Moved(points.front(), offset))) {
            return false;
        }
        open = true;
        points = points.subspan(1);
    }
    if ((batch.flags & PD_BEZIERS) != 0) {
        if (points.size() % kPointsOfCurve != 0) {
            return false;
        }
        for (std::size_t i = 0; i < points.size(); i += kPointsOfCurve) {
            if (!sink.AddCurve(Moved(points[i], offset), Moved(points[i + 1], offset),
                               Moved(points[i + 2], offset))) {
                return false;
            }
        }
    } else {
        for (const POINTFIX& point : points) {
            if (!sink.AddLine(Moved(point, offset))) {
                return false;
            }
        }
    }
    if ((batch.flags & PD_CLOSEFIGURE) != 0) {
        sink.MarkClosed();
    }
    if ((batch.flags & PD_ENDSUBPATH) != 0) {
        sink.EndSubpath();
        open = false;
    }
    return true;
}

// Reads the whole path from its start into the sink. False when a curve batch holds broken
// curves, when the sink refuses a segment, or, with `emptyBatchFails`, at an empty batch (others
// are passed over).
template <class Sink>
bool EnumeratePath(PATHOBJ& path, Sink& sink, POINTFIX offset, bool emptyBatchFails) {
    PATHOBJ_vEnumStart(&path);
    bool open = false;
    bool more = true;
    while (more) {
        PATHDATA batch{};
        more = PATHOBJ_bEnum(&path, &batch) != FALSE;
        if (batch.count == 0 || batch.pptfx == nullptr) {
            if (emptyBatchFails) {
                return false;
            }
            continue;
        }
        if (!AddBatch(sink, batch, offset, open)) {
            return false;
        }
    }
    if (open) {
        sink.EndSubpath();
    }
    return true;
}

RECTFX BoundsOf(PATHOBJ& path) {
    RECTFX bounds{};
    PATHOBJ_vGetBounds(&path, &bounds);
    return bounds;
}

// One record for each subpath, in one reservation: each has the bounds of the whole path, the
// closed flag of its own subpath and opcode 0x11 from the first record with a curve on. The first
// record, or null as for WritePath.
std::uint8_t* WritePathPerSubpath(DeviceRecord& device, PATHOBJ& path, std::uint8_t operation,
                                  const PathShape& shape) {
    std::size_t reserved = 0;
    std::uint8_t* records = ReservePathRecord(
        device, path.cCurves, &reserved, kPathHeaderSize * std::size_t{shape.subpaths} + shape.bodyBytes);
    if (records == nullptr) {
        return nullptr;
    }
    PerSubpathWriter writer({records, reserved}, operation, BoundsOf(path));
    if (!EnumeratePath(path, writer, {}, false) || !writer.Finish() || writer.length() == 0) {
        TrimDisplayListRecord(device.output, records);
        return nullptr;
    }
    TrimDisplayListRecord(device.output, records + writer.length());
    return records;
}

}  // namespace

bool PathBodyWriter::Put(std::uint32_t value) {
    if (!ok_ || space_.size() - used_ < 4) {
        ok_ = false;
        return false;
    }
    RecordFields(space_.data() + used_, 4).U32(0, value);
    used_ += 4;
    return true;
}

bool PathBodyWriter::PutPoint(POINTFIX point) {
    return Put(static_cast<std::uint32_t>(point.x)) && Put(static_cast<std::uint32_t>(point.y));
}

bool PathBodyWriter::BeginSubpath(POINTFIX start) {
    EndSubpath();
    countAt_ = used_;
    if (!Put(0) || !PutPoint(start)) {
        return false;
    }
    open_ = true;
    segments_ = 0;
    ++subpaths_;
    return true;
}

bool PathBodyWriter::AddLine(POINTFIX end) {
    if (!open_ || !Put(SegmentKind::Line) || !PutPoint(end)) {
        ok_ = false;
        return false;
    }
    ++segments_;
    ++lines_;
    return true;
}

bool PathBodyWriter::AddCurve(POINTFIX control1, POINTFIX control2, POINTFIX end) {
    if (!open_ || !Put(SegmentKind::Curve) || !PutPoint(control1) || !PutPoint(control2) || !PutPoint(end)) {
        ok_ = false;
        return false;
    }
    ++segments_;
    ++curves_;
    return true;
}

void PathBodyWriter::EndSubpath() {
    if (!open_) {
        return;
    }
    RecordFields(space_.data() + countAt_, 4).U32(0, segments_);
    open_ = false;
}

std::uint32_t PathBodyWriter::SizeHint() const {
    std::uint32_t hint = HintWeight::Line * lines_ + HintWeight::Curve * curves_ + HintWeight::Base;
    if (subpaths_ > 1) {
        hint += HintWeight::Subpath * (subpaths_ - 1) + HintWeight::SeveralSubpaths;
    }
    return hint;
}

std::uint8_t* ReservePathRecord(DeviceRecord& device, std::uint32_t curves, std::size_t* reservedLength,
                                std::size_t needed) {
    const std::size_t forCurves = kPathBytesPerCurve * std::size_t{curves} + kPathBytesBeyondCurves;
    const std::size_t length = RoundUp4(std::max(forCurves, needed));
    RecordFields record = ReserveRecord(device.output, length);
    if (reservedLength != nullptr) {
        *reservedLength = record ? length : 0;
    }
    return record.record();
}

std::span<std::uint8_t> PathRecordBody(std::uint8_t* record, std::size_t reservedLength) {
    if (record == nullptr || reservedLength < kPathHeaderSize) {
        return {};
    }
    return {record + kPathHeaderSize, reservedLength - kPathHeaderSize};
}

std::size_t WritePathHeader(std::uint8_t* record, const PathBodyWriter& body, std::uint8_t operation,
                            const RECTFX& bounds, bool curvedPath) {
    const std::size_t length = RoundUp4(kPathHeaderSize + body.length());
    std::uint8_t flags = operation;
    flags |= body.closed() ? PathOperation::FigureClosed : 0;
    flags |= body.subpaths() > 1 ? PathOperation::Subpaths : 0;
    RecordFields header(record, kPathHeaderSize);
    header.U8(0, curvedPath || body.curves() != 0 ? Opcode::CurvedPath : Opcode::StraightPath);
    header.U8(2, flags);
    header.U32(4, static_cast<std::uint32_t>(length));
    header.S32(8, FixToPixels(bounds.xLeft));
    header.S32(12, FixToPixels(bounds.yTop));
    header.S32(16, FixToPixels(bounds.xRight));
    header.S32(20, FixToPixels(bounds.yBottom));
    header.U32(24, body.SizeHint());
    return length;
}

std::uint8_t* FinishPathRecord(OutputContext& output, std::uint8_t* record, const PathBodyWriter& body,
                               std::uint8_t operation, const RECTFX& bounds, bool curvedPath) {
    if (record == nullptr) {
        return nullptr;
    }
    if (!body.ok()) {
        TrimDisplayListRecord(output, record);
        return nullptr;
    }
    TrimDisplayListRecord(output, record + WritePathHeader(record, body, operation, bounds, curvedPath));
    return record;
}

std::uint8_t* WritePath(DeviceRecord& device, PATHOBJ& path, std::uint8_t operation) {
    PathShape shape;
    if (!EnumeratePath(path, shape, {}, false)) {
        return nullptr;
    }
    if (operation == PathOperation::Stroke && shape.closed && shape.subpaths > 1) {
        return WritePathPerSubpath(device, path, operation, shape);
    }
    std::size_t reserved = 0;
    std::uint8_t* record =
        ReservePathRecord(device, path.cCurves, &reserved, kPathHeaderSize + shape.bodyBytes);
    if (record == nullptr) {
        return nullptr;
    }
    PathBodyWriter body(PathRecordBody(record, reserved));
    if (!EnumeratePath(path, body, {}, false)) {
        TrimDisplayListRecord(device.output, record);
        return nullptr;
    }
    return FinishPathRecord(device.output, record, body, operation, BoundsOf(path), false);
}

std::size_t WritePathBody(PATHOBJ& path, bool& closed, std::span<std::uint8_t> buffer, FIX dx, FIX dy) {
    closed = false;
    if (buffer.size() < kHintBytes) {
        return 0;
    }
    PathBodyWriter body(buffer.subspan(kHintBytes));
    if (!EnumeratePath(path, body, POINTFIX{dx, dy}, true) || !body.ok()) {
        return 0;
    }
    RecordFields(buffer.data(), kHintBytes).U32(0, body.SizeHint());
    closed = body.closed();
    return RoundUp4(kHintBytes + body.length());
}

}  // namespace kelm::rendering
