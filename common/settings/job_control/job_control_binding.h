// The job-control library itself: loading it from the system folder, asking it for an interface
// version, opening and closing its context for a printer and reading one datum as wide text.
// The client of the settings engine keeps its binding in the context's work area; the rendering
// library binds one of its own for the length of a query.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kelm/job_control_interface.h"
#include "kelm/printer_context.h"

namespace kelm {

// Loads the library unless the binding has it already, finds its two exports and asks for the
// versions in turn; the first granted with an interface is kept. 0 when bound; otherwise the
// system's error code or the library's last answer, and the binding is empty again.
std::uint32_t BindJobControl(JobControlBinding& binding, std::span<const std::uint16_t> versions);

// Releases the interface and frees the library; the binding is empty afterwards.
void UnbindJobControl(JobControlBinding& binding);

bool IsJobControlBound(const JobControlBinding& binding);

// Calls an entry of the bound interface: its status, or kJobControlNotSupported where the
// interface leaves the entry empty or nothing is bound.
template <auto Entry, typename... Arguments>
std::uint32_t CallJobControl(const JobControlBinding& binding, Arguments... arguments) {
    if (binding.table == nullptr || binding.table->*Entry == nullptr)
        return kJobControlNotSupported;
    return (binding.table->*Entry)(arguments...);
}

// Opens the library's context for the printer unless one is open: 0 or the library's status.
std::uint32_t OpenJobControlContext(JobControlBinding& binding, std::wstring_view printerName);
void CloseJobControlContext(JobControlBinding& binding);

// Which first answers of a read go on to read the datum.
enum class JobControlSizeAnswer {
    SuccessOrNotSupported,  // 0, or the kind is not supported, with a needed size
    AnyButNoValue,          // anything but kJobControlNoValue, with a needed size
};

// Reads one datum of the open context as wide text: asks its size, then reads it (for a user
// name with the per-user entry of version 0x103, else with the plain one) in `form`. The text is cut to
// `keepBytes` bytes, its last character 0. Empty when the library keeps no value, the read fails
// or the needed size is beyond any job text.
std::optional<std::wstring> ReadJobControlText(const JobControlBinding& binding, std::uint32_t data,
                                               const wchar_t* userName, std::size_t keepBytes,
                                               JobControlSizeAnswer sizeAnswer,
                                               std::uint32_t form = JobControlForm::WideText);

}  // namespace kelm
