// The job-control client: binds the job-control library of the driver set (TVKJC32.DLL, always
// from the system folder), opens its context for the context's printer and moves the job data
// of a kind mask between the library and the settings items (job_control_items.h).
//
// A bound library stays loaded while a library context is open on it, and a request that binds
// and opens for itself leaves a binding or a library context it found as it was. Every public
// operation but NotifyJobControl, LoadJobControlItems and SaveJobControlItems does nothing while
// the job-control feature is off. Statuses are the library's: 0 success, kJobControlNotSupported
// for a kind it does not keep; a library or entry that cannot be had gives the system's error code.
#pragma once

#include <cstdint>
#include <string>

#include "kelm/printer_context.h"

namespace kelm {

// Requests of JobControlRequest.
namespace JobControlRequestCode {
enum : std::uint32_t {
    Announce = 0x30001,    // announce the printer to the library; the user-code bytes go off
    OpenHandle = 0x10004,  // bind and open the library's context; both stay
    CloseHandle = 0x20008,
    Read = 0x100,  // on the context that OpenHandle opened
    Write = 0x200,
    ClearAndWrite = 0x400,  // empty each item, then write it
    Fetch = 0x30040,        // read on a context of its own; the user-code bytes go off
    Store = 0x30080,        // write on a context of its own
};
}

// The path the library is loaded from: the system folder's TVKJC32.DLL; empty when it does not fit.
std::wstring JobControlLibraryPath();

// Runs a request on the mask's kinds in table order. The result is the binding's, the
// announcement's or the open's status; the statuses of single kinds are dropped. An unknown
// request gives kJobControlNotSupported.
std::uint32_t JobControlRequest(PrinterContext& context, std::uint32_t request, std::uint32_t kindMask);

// The requests by name.
void AnnounceJobControlPrinter(PrinterContext& context);
void OpenJobControlHandle(PrinterContext& context);
void CloseJobControlHandle(PrinterContext& context);
void ReadJobControlData(PrinterContext& context, std::uint32_t kindMask);
void WriteJobControlData(PrinterContext& context, std::uint32_t kindMask);
void ClearAndWriteJobControlData(PrinterContext& context, std::uint32_t kindMask);
void FetchJobControlData(PrinterContext& context, std::uint32_t kindMask);
void StoreJobControlData(PrinterContext& context, std::uint32_t kindMask);

// Tells an open library context the display language (kdmLanguageID); nothing without one.
void CallJobControlWithLanguage(PrinterContext& context);

// Passes a notification code to the open library context: its status, 0 without one.
std::uint32_t NotifyJobControl(PrinterContext& context, std::uint32_t code);

// The job items of the mask read from, or written to, the printer's data under their key names.
void LoadJobControlItems(PrinterContext& context, std::uint32_t kindMask);
void SaveJobControlItems(PrinterContext& context, std::uint32_t kindMask);

// Whether the library can be bound and a context opened on the printer (true while one is open,
// and while the feature is off). A context opened for the test is closed again.
bool CanOpenJobControlContext(PrinterContext& context);

// Makes the library know the printer, when it cannot yet open a context on it, and stores the
// printer's saved user code there as the job's; then hands it the driver's language name, version
// and display language.
void PrepareJobControlPrinter(PrinterContext& context);

}  // namespace kelm
