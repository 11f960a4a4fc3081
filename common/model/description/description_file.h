// The Windows side of reading a description: the printer's description file, the file mapped
// into memory, and the system's ANSI code page for the compiler.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "kelm/printer_context.h"
#include "model/description/code_page.h"

namespace kelm {

// The data file of the printer's driver (DRIVER_INFO_2 pDataFile): its model description.
// Nothing when the spooler cannot give it.
std::optional<std::wstring> GetDescriptionFilePath(PrinterHandle printer);

// A whole file mapped read-only. The file and mapping handles are closed at once; the view stays
// until the object goes. An empty file cannot be mapped.
class MappedFile {
public:
    explicit MappedFile(const wchar_t* path);
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    explicit operator bool() const { return view_ != nullptr; }
    std::span<const std::uint8_t> Bytes() const { return {view_, size_}; }

private:
    const std::uint8_t* view_ = nullptr;
    std::size_t size_ = 0;
};

// The system's ANSI code page: IsDBCSLeadByte and MultiByteToWideChar.
const CodePage& AnsiCodePage();

}  // namespace kelm
