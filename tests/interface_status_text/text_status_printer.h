// A set-up printer of the test's own with a driver context of the interface library on it at
// the newest level, the stand-in job-control library behind the library, and the calls of the
// text statuses.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "interface_library.h"
#include "job_control_stand_in.h"
#include "kelmapi.h"
#include "test_printer.h"

namespace kelm::test {

// A TrueType face that this system has installed; empty when there is none.
std::string InstalledTrueTypeFace();

// Copies `text` into a record field, zero-terminated when it fits.
template <std::size_t N>
void Put(char (&field)[N], std::string_view text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N));
}

// The text of a record field up to its first zero or its end.
template <std::size_t N>
std::string Text(const char (&field)[N]) {
    return std::string(field, ::strnlen(field, N));
}

class TextStatusPrinter {
public:
    // `beforeEnable` runs on the printer before the driver context is opened.
    explicit TextStatusPrinter(void (*beforeEnable)(const TestPrinter&) = nullptr);

    const TestPrinter& printer() const { return printer_; }
    JobControlStandIn& jobControl() { return jobControl_; }
    HKELMDRV driver() const { return driver_->get(); }
    const std::string& name() const { return name_; }

    LONG Set(DWORD id, void* record) const;
    LONG Get(DWORD id, void* record, LONG version = 0) const;
    LONG LastError() const;

    // The per-printer settings ini, as ExcGetIniFileName names it.
    std::wstring SettingsIni() const;
    // A key of stamp 256's section of the settings ini; empty when missing.
    std::wstring OwnStampKey(const wchar_t* key) const;
    // Removes stamp 256's section, which the enable prepared.
    void DropOwnStamp() const;

private:
    std::wstring OwnStampSection() const;

    TestPrinter printer_;
    JobControlStandIn jobControl_;
    std::string name_;
    std::unique_ptr<ScopedDriverContext> driver_;
};

// Installs the printer's hard disk, which stored jobs, merge files and form overlays need.
void InstallHardDisk(const TestPrinter& printer);

}  // namespace kelm::test
