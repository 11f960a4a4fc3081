/*
 * Splits a printer byte stream into framed records and assembles them into a job with its texts,
 * pages and errors. StreamReader::Run walks the stream; TakeRecord validates one header, and Take
 * applies the record to the open page or the job. Display-list payloads are joined until ClosePage
 * has them decoded as a whole. The type of the preceding record and the job-start flag carry the
 * ordering rules from one record to the next. In pass-through mode, bytes that do not frame a
 * record are kept as raw runs.
 */
#include "decoder/stream_decoder.h"

#include <algorithm>
#include <string_view>

#include "decoder/display_list_records.h"
#include "decoder/little_endian.h"
#include "decoder/record_check.h"

namespace test::decoder {
namespace {

constexpr std::size_t kHeaderSize = 8;
// The job-name line: the prefix, the name, the suffix.
constexpr std::string_view kJobNamePrefix = "@PJL SET JOBNAME = \"";
constexpr std::string_view kJobNameSuffix = "\"\r\n";
constexpr std::string_view kJobNameCommand = "@PJL SET JOBNAME";
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;

bool IsStreamType(std::uint8_t type) {
    return type == StreamType::PageStartEnd || type == StreamType::PageEnd || type == StreamType::JobStart ||
           type == StreamType::PageStart || type == StreamType::DisplayList;
}

std::string Text(Bytes payload) { return std::string(payload.begin(), payload.end()); }

// The cast matters where char is signed: bytes from 0x80 up would be negative there and count as
// control bytes.
bool UnsafeInPjlValue(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value < kFirstPrintable || value == kDelete || byte == '"';
}

class StreamReader {
public:
    StreamReader(Bytes stream, DecodeOptions options) : stream_(stream), options_(options) {}

    // Consumes the reader, since the job is moved out at the end; call it once.
    DecodedJob Run() {
        std::size_t offset = 0;
        while (offset < stream_.size()) {
            // Without pass-through, an unrecognised header goes to TakeRecord, which reports it
            // and ends the walk.
            if (options_.passThrough && !FramesRecord(offset)) {
                offset = TakeRaw(offset);
                continue;
            }
            const auto next = TakeRecord(offset);
            if (!next)
                break;
            offset = *next;
        }
        // Take reports a missing 0xF0 only when another record arrives, so an 0xF4 that came last
        // needs its own test here.
        if (previousType_ == StreamType::PageStart)
            Error(stream_.size(), "0xF4 record is not followed by an 0xF0 record");
        // An unfinished page is still closed, so that its display list is decoded and the page
        // appears in the job.
        if (page_) {
            Error(stream_.size(),
                  "stream ends inside the page that starts at " + std::to_string(page_->streamOffset));
            ClosePage();
        }
        // Record errors are added only when their page closes, so one at offset 300 can follow a
        // stream error at 500. The stable sort restores stream order and keeps errors at one
        // offset in the order they were reported.
        std::stable_sort(job_.errors.begin(), job_.errors.end(),
                         [](const DecodeError& a, const DecodeError& b) { return a.offset < b.offset; });
        return std::move(job_);
    }

private:
    void Error(std::size_t offset, std::string message) {
        job_.errors.push_back({offset, std::move(message)});
    }

    // In pass-through mode a stream record is recognised by its header alone: a known type, the
    // reserved bytes 0, a payload within the stream, and for 0xF0 an empty one behind an 0xF4.
    bool FramesRecord(std::size_t offset) const {
        // Must come first: it keeps the reads of the header within the stream and the later
        // subtraction of kHeaderSize from wrapping.
        if (stream_.size() - offset < kHeaderSize)
            return false;
        const std::uint8_t type = stream_[offset];
        const std::uint32_t length = U32(stream_, offset + 4);
        if (!IsStreamType(type) || stream_[offset + 1] != 0 || stream_[offset + 2] != 0 ||
            stream_[offset + 3] != 0 || length > stream_.size() - offset - kHeaderSize) {
            return false;
        }
        // The stricter rule for 0xF0 depends on previousType_, so the same bytes can be a record
        // behind an 0xF4 and raw data elsewhere.
        return type != StreamType::PageStartEnd || (length == 0 && previousType_ == StreamType::PageStart);
    }

    // Raw bytes up to the next place where a stream record is recognised.
    std::size_t TakeRaw(std::size_t offset) {
        // Run calls this only where no record is framed, so at least one byte is taken and the
        // walk always advances.
        std::size_t end = offset + 1;
        while (end < stream_.size() && !FramesRecord(end))
            ++end;
        job_.passThrough.push_back({offset, {stream_.begin() + offset, stream_.begin() + end}});
        // Raw bytes break adjacency: an 0xF0 directly behind them is not framed as a record, and a
        // job-name line no longer follows its job start text.
        previousType_ = 0;
        previousWasJobStart_ = false;
        return end;
    }

    // The offset behind the record, or none when the stream cannot be followed past it.
    std::optional<std::size_t> TakeRecord(std::size_t offset) {
        if (stream_.size() - offset < kHeaderSize) {
            Error(offset, "stream ends inside a record header");
            return std::nullopt;
        }
        // The header is the type byte, three reserved bytes and a 32-bit payload length at offset
        // 4.
        const StreamRecord record{stream_[offset], offset, U32(stream_, offset + 4)};
        if (!IsStreamType(record.type)) {
            Error(offset, "unknown stream record type " + Hex(record.type));
            return std::nullopt;
        }
        // A nonzero reserved byte does not stop decoding, and only the first one in a header is
        // reported.
        for (std::size_t at = offset + 1; at < offset + 4; ++at) {
            if (stream_[at] != 0) {
                Error(at, "reserved byte of a stream record header is " + Hex(stream_[at]) + ", not 0");
                break;
            }
        }
        // Comparing with the bytes that remain avoids a sum that could overflow. A payload that
        // exactly reaches the end of the stream is accepted.
        if (record.length > stream_.size() - offset - kHeaderSize) {
            Error(offset + 4,
                  "payload of " + std::to_string(record.length) + " bytes runs past the end of the stream");
            return std::nullopt;
        }
        job_.streamRecords.push_back(record);
        Take(record, stream_.subspan(offset + kHeaderSize, record.length));
        // A record at offset 10 with 5 payload bytes leads to offset 23.
        return offset + kHeaderSize + record.length;
    }

    // Expects a known type and a payload within the stream, both checked by TakeRecord. The state
    // about the preceding record is updated last, so the cases still see the predecessor. Order
    // errors are reported, but the walk goes on.
    void Take(const StreamRecord& record, Bytes payload) {
        if (previousType_ == StreamType::PageStart && record.type != StreamType::PageStartEnd)
            Error(record.offset, "0xF4 record is not followed by an 0xF0 record");
        switch (record.type) {
            case StreamType::JobStart:
                TakeJobStart(record, payload);
                break;
            case StreamType::PageStart:
                if (page_) {
                    Error(record.offset, "page starts while the page at " +
                                             std::to_string(page_->streamOffset) + " has not ended");
                    // The old page is decoded and stored before emplace would destroy it.
                    ClosePage();
                }
                page_.emplace();
                page_->streamOffset = record.offset;
                page_->startText = Text(payload);
                break;
            case StreamType::PageStartEnd:
                if (previousType_ != StreamType::PageStart)
                    Error(record.offset, "0xF0 record is not directly behind an 0xF4 record");
                if (record.length != 0)
                    Error(record.offset + 4, "0xF0 record has a payload");
                break;
            case StreamType::DisplayList:
                TakeDisplayList(record, payload);
                break;
            case StreamType::PageEnd:
                if (!page_) {
                    Error(record.offset, "page end text outside a page");
                    // Leaves only the switch, so this record still counts as the preceding one.
                    break;
                }
                page_->endText = Text(payload);
                ClosePage();
                break;
        }
        if (record.type != StreamType::JobStart)
            previousWasJobStart_ = false;
        previousType_ = record.type;
    }

    // Tells ordinary job start texts from the job-name line. A text that begins with the JOBNAME
    // command is the name line only directly behind a job start text that was stored; otherwise it
    // is stored as a text itself.
    void TakeJobStart(const StreamRecord& record, Bytes payload) {
        if (page_)
            Error(record.offset, "job start record inside a page");
        const std::string text = Text(payload);
        if (!previousWasJobStart_ || !text.starts_with(kJobNameCommand)) {
            job_.jobStartTexts.push_back(text);
            previousWasJobStart_ = true;
            return;
        }
        // Cleared even if the line proves malformed, so one job start text admits at most one name
        // line.
        previousWasJobStart_ = false;
        // The size test keeps prefix and suffix from sharing a quote. The prefix followed by just
        // CR LF has 22 bytes and passes both text tests, but the name's length, 22 - 20 - 3, would
        // wrap.
        if (text.size() < kJobNamePrefix.size() + kJobNameSuffix.size() ||
            !text.starts_with(kJobNamePrefix) || !text.ends_with(kJobNameSuffix)) {
            Error(record.offset + kHeaderSize,
                  "job-name line is not " + std::string(kJobNamePrefix) + "name\"CR LF");
            return;
        }
        std::string name =
            text.substr(kJobNamePrefix.size(), text.size() - kJobNamePrefix.size() - kJobNameSuffix.size());
        const auto unsafe = std::find_if(name.begin(), name.end(), UnsafeInPjlValue);
        if (unsafe != name.end()) {
            // Points at the offending byte itself. The name is still stored afterwards, so the
            // caller sees what the stream held.
            Error(record.offset + kHeaderSize + kJobNamePrefix.size() + (unsafe - name.begin()),
                  "job name holds a control byte or a double quote");
        }
        // The first name wins; a later one is only reported.
        if (job_.jobName)
            Error(record.offset, "second job-name line");
        else
            job_.jobName = std::move(name);
    }

    void TakeDisplayList(const StreamRecord& record, Bytes payload) {
        if (!page_) {
            Error(record.offset, "display-list record outside a page");
            return;
        }
        // The piece must be noted before the payload is appended, because the list's current size
        // is where it will start: after a first piece of 100 bytes, the second gets list offset
        // 100.
        page_->pieces.push_back({page_->displayList.size(), record.offset + kHeaderSize, payload.size()});
        page_->displayList.insert(page_->displayList.end(), payload.begin(), payload.end());
    }

    // Needs an open page. Decoding waits until here because the joined list has no piece
    // boundaries, so a record may run from one 0xF5 payload into the next.
    void ClosePage() {
        DecodeDisplayListRecords(*page_, job_.errors);
        job_.pages.push_back(std::move(*page_));
        // Moving the page out leaves the optional engaged; without the reset the page would still
        // count as open.
        page_.reset();
    }

    Bytes stream_;
    DecodeOptions options_;
    DecodedJob job_;
    std::optional<DecodedPage> page_;
    std::uint8_t previousType_ = 0;
    bool previousWasJobStart_ = false;  // the last record was a job start text: a job-name line may follow
};

}  // namespace

DecodedJob DecodeStream(std::span<const std::uint8_t> stream, DecodeOptions options) {
    return StreamReader(stream, options).Run();
}

DecodedJob DecodeDisplayList(std::span<const std::uint8_t> displayList) {
    DecodedJob job;
    DecodedPage& page = job.pages.emplace_back();
    page.displayList.assign(displayList.begin(), displayList.end());
    // One piece from 0 to 0 makes the reported error offsets equal to offsets in the given list.
    page.pieces.push_back({0, 0, displayList.size()});
    DecodeDisplayListRecords(page, job.errors);
    return job;
}

std::string DescribeErrors(const DecodedJob& job) {
    std::string text;
    for (const DecodeError& error : job.errors)
        text += std::to_string(error.offset) + ": " + error.message + "\n";
    return text;
}

}  // namespace test::decoder
