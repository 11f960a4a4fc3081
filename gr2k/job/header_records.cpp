#include "job/header_records.h"

#include <optional>
#include <span>
#include <string>

namespace kelm::rendering {
namespace {

constexpr std::string_view kJobNameStart = "@PJL SET JOBNAME = \"";
constexpr std::string_view kJobNameEnd = "\"\r\n";

std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

bool WriteTemplateRecord(OutputContext& output, PrinterContext& context, std::uint8_t type,
                         std::size_t slot) {
    const std::optional<std::string> text = RunTemplateRoot(context, slot);
    return text && WriteStreamRecordHeader(output, type, text->size()) &&
           WriteSpoolData(output, AsBytes(*text));
}

bool WriteJobStartRecord(OutputContext& output, PrinterContext& context) {
    return WriteTemplateRecord(output, context, StreamRecordType::JobStart, TemplateSlot::JobStart);
}

bool WritePageStartRecords(OutputContext& output, PrinterContext& context) {
    return WriteTemplateRecord(output, context, StreamRecordType::PageStart, TemplateSlot::PageStart) &&
           WriteStreamRecordHeader(output, StreamRecordType::PageStartEnd, 0);
}

bool WritePageEndRecord(OutputContext& output, PrinterContext& context) {
    return WriteTemplateRecord(output, context, StreamRecordType::PageEnd, TemplateSlot::PageEnd);
}

bool WriteJobNameRecord(OutputContext& output, std::string_view jobName) {
    const std::size_t length = kJobNameStart.size() + jobName.size() + kJobNameEnd.size();
    return WriteStreamRecordHeader(output, StreamRecordType::JobStart, length) &&
           WriteSpoolData(output, AsBytes(kJobNameStart)) && WriteSpoolData(output, AsBytes(jobName)) &&
           WriteSpoolData(output, AsBytes(kJobNameEnd));
}

}  // namespace kelm::rendering
