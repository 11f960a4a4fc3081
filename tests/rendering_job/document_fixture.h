// A device record on a test printer, as DrvEnablePDEV leaves it, whose companion library is one of
// the recording output libraries; the documents of the tests run on it through the entry points.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <memory>

#include "device/device_settings.h"
#include "engine_services.h"
#include "settings/context/context_open.h"
#include "stream_fixture.h"
#include "test_printer.h"

namespace kelm::test {

struct DocumentDevice {
    // The engine's services that the header texts and the job name ask for.
    engine::EngineImports engine{GetModuleHandleW(nullptr)};
    TestPrinter printer{L"rendering_job"};
    RecordingOutput recording;
    CompanionRedirect redirect;
    rendering::DeviceRecord device;
    SURFOBJ surface{};

    explicit DocumentDevice(const wchar_t* library = kRecordingOutputLibrary)
        : recording(library), redirect(GetModuleHandleW(nullptr), recording.path()) {
        device.printer = printer.handle();
        device.context = OpenPrinterContext(printer.handle(), printer.handle(), OpenMode::Rendering);
        if (device.context != nullptr)
            rendering::CopySettingsToDeviceRecord(device);
        rendering::InitOutputContext(device.output, device);
        surface.dhpdev = reinterpret_cast<DHPDEV>(&device);
    }
    bool ready() const {
        return printer.ready() && device.context != nullptr && recording.ready() && redirect.active();
    }

    BOOL startDoc(const wchar_t* name = L"Report", DWORD jobId = 42) {
        return DrvStartDoc(&surface, const_cast<wchar_t*>(name), jobId);
    }
    BOOL startPage() { return DrvStartPage(&surface); }
    BOOL sendPage() { return DrvSendPage(&surface); }
    BOOL endDoc() { return DrvEndDoc(&surface, 0); }
    ULONG escape(ULONG number, std::span<const std::uint8_t> input) {
        return DrvEscape(&surface, number, static_cast<ULONG>(input.size()),
                         const_cast<std::uint8_t*>(input.data()), 0, nullptr);
    }

    // The entries called, without the writes.
    std::vector<DWORD> pageCalls() const {
        std::vector<DWORD> entries;
        for (DWORD entry : recording.entries()) {
            if (entry != OutputEntry::SplWritePrinter)
                entries.push_back(entry);
        }
        return entries;
    }
    std::vector<StreamRecord> records() const { return ReadStreamRecords(recording.bytes()); }
};

}  // namespace kelm::test
