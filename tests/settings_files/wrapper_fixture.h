// A fully opened context on a printer of the test's own, whose machine work folder (the settings
// ini, TK00C172.txt) is a test folder, with a second folder for the settings files themselves.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <doctest/doctest.h>

#include "kelm/printer_context.h"
#include "settings/context/context_open.h"
#include "settings/context/parked_contexts.h"
#include "settings/environment/registry_settings.h"
#include "stand_ins.h"
#include "test_files.h"
#include "test_folder.h"
#include "test_printer.h"

namespace kelm::test {

// Opens `printer` for the property sheets, never from a parked context.
inline std::unique_ptr<PrinterContext> OpenSettingsContext(HANDLE printer, std::uint16_t openFlags) {
    ExpireParkedContexts(true);
    return OpenPrinterContextEx(printer, printer, openFlags, OpenMode::PropertySheets);
}

struct WrapperPrinter {
    TestPrinter printer{L"wrap"};
    TestFolder work{L"wrapwork"};
    TestFolder files{L"wrapfiles"};
    FakeRegistry registry;
    std::unique_ptr<PrinterContext> context;

    // The context works without the driver mutex, which other test programs check meanwhile,
    // unless `openFlags` say otherwise.
    explicit WrapperPrinter(std::uint16_t openFlags = OpenFlag::NoLock) {
        registry.SetText(kDriverKey, kMachineWorkFolderValue, work.path());
        REQUIRE(printer.ready());
        context = OpenSettingsContext(printer.handle(), openFlags);
        REQUIRE(context);
    }

    std::wstring File(std::wstring_view name) const { return files.File(name); }
    std::wstring WorkFile(std::wstring_view name) const { return work.File(name); }
};

// The whole file as text; empty when it does not open.
inline std::string FileText(const std::wstring& path) {
    std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The text of section `name` from its header line up to the next section; empty when missing.
inline std::string SectionOf(std::string_view text, std::string_view name) {
    std::string header = "[" + std::string(name) + "]\r\n";
    std::size_t start = text.starts_with(header) ? 0 : text.find("\n" + header);
    if (start == std::string_view::npos)
        return {};
    if (start != 0)
        ++start;
    std::size_t end = text.find("\n[", start);
    return std::string(text.substr(start, end == std::string_view::npos ? text.npos : end + 1 - start));
}

}  // namespace kelm::test
