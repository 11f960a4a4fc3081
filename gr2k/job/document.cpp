#include "job/document.h"

#include <winspool.h>

#include <memory>
#include <vector>

#include "device/device_record.h"
#include "display_list/display_list_records.h"
#include "draw/graphics_state_records.h"
#include "header/pjl_text.h"
#include "job/companion_library.h"
#include "job/header_records.h"
#include "job/job_information.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "platform/ini.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"
#include "settings/takein/devmode_takein.h"
#include "text/device_text.h"
#include "text/glyph_cache.h"

namespace kelm::rendering {
namespace {

constexpr std::uint32_t kDocumentStartMerge = TakeInFlag::Modify | TakeInFlag::DocumentStart;
constexpr std::size_t kDeviceBytesPerCharacter = 2;

// The print method the printer's settings ini keeps; the job is merged again when the context's
// differs, so that the method's rules hold for the job.
bool PrintMethodChanged(PrinterContext& context) {
    const ItemRow* row = nullptr;
    const std::uint32_t current = GetItemValue(context, Item::kdmPrnMethod, &row);
    if (row == nullptr || row->valueName == nullptr)
        return false;
    const UINT stored = ReadIniInt(GetPrinterName(context), row->valueName, 0, GetSettingsIniPath(context));
    return stored != current;
}

// SETCOPYCOUNT speaks for the job: its count outlasts the merges of the document start.
void KeepEscapeCopies(DeviceRecord& device) {
    if (device.copiesSetByEscape)
        SetItemValue(*device.context, Item::dmCopies, static_cast<std::uint32_t>(device.copies));
}

// With EMF spooling the job's own document name (JOB_INFO_2 pDocument), when it has one.
std::wstring SpooledDocumentName(HANDLE printer, DWORD jobId) {
    constexpr DWORD kLevel = 2;
    DWORD needed = 0;
    GetJobW(printer, jobId, kLevel, nullptr, 0, &needed);
    if (needed < sizeof(JOB_INFO_2W))
        return {};
    std::vector<BYTE> block(needed);
    if (!GetJobW(printer, jobId, kLevel, block.data(), needed, &needed))
        return {};
    const auto* job = reinterpret_cast<const JOB_INFO_2W*>(block.data());
    return job->pDocument != nullptr ? std::wstring(job->pDocument) : std::wstring();
}

}  // namespace

std::string MakeJobName(std::wstring_view documentName) {
    std::string name(documentName.size() * kDeviceBytesPerCharacter, '\0');
    name.resize(UnicodeToDeviceText(name, documentName));
    BlankPjlUnsafeBytes(name);
    return name;
}

bool StartDocument(DeviceRecord& device, const wchar_t* documentName, DWORD jobId) {
    if (jobId != 0)
        device.jobId = jobId;
    PrinterContext& context = *device.context;
    GatherJobInformation(context, device.savedDevmode, kDocumentStartMerge, device.printer, device.jobId);
    if (PrintMethodChanged(context) && !TakeDevmode(context, {}, kDocumentStartMerge))
        return false;
    KeepEscapeCopies(device);

    const bool carriedOver = (device.state & DeviceState::CarriedOver) != 0;
    if (!carriedOver && !OpenCompanionLibrary(device, jobId))
        return false;
    device.state |= DeviceState::DocumentStarted;
    if (!carriedOver) {
        device.pageNumber = 0;
        device.state &= ~DeviceState::PageOpen;
        device.jobName.clear();
    }

    std::wstring name = documentName != nullptr ? std::wstring(documentName) : std::wstring();
    if (device.emfSpooling != 0) {
        std::wstring spooled = SpooledDocumentName(device.printer, jobId);
        if (!spooled.empty())
            name = std::move(spooled);
    }
    if (!name.empty())
        device.jobName = MakeJobName(name);
    return true;
}

bool StartPage(DeviceRecord& device) {
    device.pageStartedByStartPage = true;
    OutputContext& output = device.output;
    CallCompanionEntry(output, kSplStartPage);
    if (device.state & DeviceState::OutputError)
        return false;
    if (device.state & DeviceState::PageOpen)
        return true;
    device.state |= DeviceState::PageOpen;
    ++device.pageNumber;

    PrinterContext& context = *device.context;
    const bool firstPage = device.pageNumber == 1;
    if (firstPage || (device.state & DeviceState::CarriedOver)) {
        device.state &= ~DeviceState::CarriedOver;
        ResetDisplayList(output);
        FreeGlyphCache(device);  // glyphs downloaded into the dropped list were never sent
        if (!WriteJobStartRecord(output, context))
            return false;
        if (firstPage && !device.jobName.empty() && !WriteJobNameRecord(output, device.jobName))
            return false;
    }
    const bool framed = !IsPassThroughFirstPage(device);
    if (framed && !WritePageStartRecords(output, context))
        return false;
    ResetGraphicsState(device);
    return !framed ||
           WriteDisplayListPageBegin(output, static_cast<std::uint32_t>(device.paper.printableWidth),
                                     static_cast<std::uint32_t>(device.paper.printableLength),
                                     device.resolution, device.resolution) != nullptr;
}

bool SendPage(DeviceRecord& device) {
    FreeGlyphCache(device);
    OutputContext& output = device.output;
    CallCompanionEntry(output, kSplEndPage);
    // Behind a failed write the page's data is dropped and the page stays open, as after a failed
    // flush.
    if (device.state & DeviceState::OutputError) {
        ResetDisplayList(output);
        return false;
    }
    const bool framed = !IsPassThroughFirstPage(device);
    if ((framed && WriteDisplayListPageEnd(output) == nullptr) || !FlushDisplayList(output) ||
        (framed && !WritePageEndRecord(output, *device.context)))
        return false;
    if (!(device.state & DeviceState::PageOpen))
        ++device.pageNumber;
    device.state &= ~DeviceState::PageOpen;
    return true;
}

bool EndDocument(DeviceRecord& device) {
    // A glyph downloaded on a last page that was never sent must not be cited by the next job.
    FreeGlyphCache(device);
    CloseCompanionLibrary(device.output);
    device.jobName.clear();
    device.state &= ~(DeviceState::DocumentStarted | DeviceState::CarriedOver);
    return true;
}

}  // namespace kelm::rendering
