// The text records of the stream: the job and page headers built from the model description's
// templates, and the job-name line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "header/job_header.h"
#include "job/output_context.h"
#include "kelm/printer_context.h"

namespace kelm::rendering {

// One record of `type` whose payload is the text of the template in `slot` (TemplateSlot), built
// once; a template that fails fails the record before any of it is written.
bool WriteTemplateRecord(OutputContext& output, PrinterContext& context, std::uint8_t type, std::size_t slot);

// The job-start record (0xF3).
bool WriteJobStartRecord(OutputContext& output, PrinterContext& context);
// The page-start record (0xF4) and the empty record (0xF0) that always follows it.
bool WritePageStartRecords(OutputContext& output, PrinterContext& context);
// The page-end record (0xF1).
bool WritePageEndRecord(OutputContext& output, PrinterContext& context);

// The job-name line as a job-start record: @PJL SET JOBNAME = "name" CR LF. The name is written as
// it stands; it was made safe for a quoted value when the document started.
bool WriteJobNameRecord(OutputContext& output, std::string_view jobName);

}  // namespace kelm::rendering
