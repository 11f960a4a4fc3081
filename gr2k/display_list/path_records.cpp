#include "display_list/path_records.h"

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

// Arithmetic shift, rounding towards minus infinity.
std::int32_t FixToPixels(FIX value) { return static_cast<std::int32_t>(value) >> kFixShift; }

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

std::uint8_t* ReservePathRecord(DeviceRecord& device, std::uint32_t curves, std::size_t* reservedLength) {
    const std::size_t length = kPathBytesPerCurve * curves + kPathBytesBeyondCurves;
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

std::uint8_t* FinishPathRecord(OutputContext& output, std::uint8_t* record, const PathBodyWriter& body,
                               std::uint8_t operation, const RECTFX& bounds, bool curvedPath) {
    if (record == nullptr || !body.ok()) {
        return nullptr;
    }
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
    TrimDisplayListRecord(output, record + length);
    return record;
}

}  // namespace kelm::rendering
