// Documents and pages of a device: the companion library's job and the framing records of every
// page. The graphics entry points DrvStartDoc, DrvStartPage, DrvSendPage and DrvEndDoc hand their
// validated device record to these.
//
// The stream of a two-page document in vector mode:
//   page 1: DrvSplStartPage, 0xF3 job start, 0xF3 job name (when the job has one), 0xF4, 0xF0,
//           [0xF5 chunks of flushes while drawing], DrvSplEndPage, 0xF5 chunks, 0xF1
//   page 2: DrvSplStartPage, 0xF4, 0xF0, [0xF5 ...], DrvSplEndPage, 0xF5 chunks, 0xF1
// In pass-through mode page 1 carries only the two 0xF3 records and the PASSTHROUGH data. A job
// end record is never written.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace kelm::rendering {

struct DeviceRecord;

// Takes the job's settings in once more, loads the companion library and starts its job (unless
// the document was carried over from another record), and keeps the document's name as the job
// name. A nonzero job id replaces the record's. False when the settings cannot be merged or the
// companion library cannot take the job.
bool StartDocument(DeviceRecord& device, const wchar_t* documentName, DWORD jobId);

// Opens a page: the job header on the first page (and after a carry-over), the job-name line on
// the first page, the page header and the display list's page begin. A page already open writes
// nothing. False after a failed write.
bool StartPage(DeviceRecord& device);

// Ends the page: the display list's page end, the list itself, the page-end header. False when a
// write fails or failed earlier in the document.
bool SendPage(DeviceRecord& device);

// Ends the companion library's job and frees it; the display list is not written.
bool EndDocument(DeviceRecord& device);

// The document name in the device's 8-bit text, with every byte that could break out of a quoted
// PJL value blanked.
std::string MakeJobName(std::wstring_view documentName);

}  // namespace kelm::rendering
