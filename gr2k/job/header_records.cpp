#include "job/header_records.h"

#include <memory>
#include <new>
#include <span>

namespace kelm::rendering {
namespace {

constexpr std::string_view kJobNameStart = "@PJL SET JOBNAME = \"";
constexpr std::string_view kJobNameEnd = "\"\r\n";

std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

bool WriteTemplateRecord(OutputContext& output, PrinterContext& context, std::uint8_t type,
                         TemplateCallback callback) {
    std::size_t length = 0;
    if (callback(context, 0, nullptr, &length) < 0)
        return false;
    std::unique_ptr<char[]> text;
    if (length > 0) {
        text.reset(new (std::nothrow) char[length]);
        std::size_t filled = 0;
        if (text == nullptr || callback(context, length, text.get(), &filled) < 0 || filled != length)
            return false;
    }
    return WriteStreamRecordHeader(output, type, length) &&
           WriteSpoolData(output, AsBytes({text.get(), length}));
}

bool WriteJobStartRecord(OutputContext& output, PrinterContext& context) {
    return WriteTemplateRecord(output, context, StreamRecordType::JobStart, JobStartTemplateText);
}

bool WritePageStartRecords(OutputContext& output, PrinterContext& context) {
    return WriteTemplateRecord(output, context, StreamRecordType::PageStart, PageStartTemplateText) &&
           WriteStreamRecordHeader(output, StreamRecordType::PageStartEnd, 0);
}

bool WritePageEndRecord(OutputContext& output, PrinterContext& context) {
    return WriteTemplateRecord(output, context, StreamRecordType::PageEnd, PageEndTemplateText);
}

bool WriteJobNameRecord(OutputContext& output, std::string_view jobName) {
    const std::size_t length = kJobNameStart.size() + jobName.size() + kJobNameEnd.size();
    return WriteStreamRecordHeader(output, StreamRecordType::JobStart, length) &&
           WriteSpoolData(output, AsBytes(kJobNameStart)) && WriteSpoolData(output, AsBytes(jobName)) &&
           WriteSpoolData(output, AsBytes(kJobNameEnd));
}

}  // namespace kelm::rendering
