// The model record names and a context on a printer, for the environment tests.
#pragma once

#include <windows.h>

#include "kelm/printer_context.h"

namespace kelm::test {

inline ModelRecord TestModelRecord() {
    ModelRecord model{};
    model.settingsIniName = L"TK2ET170.ini";
    model.installListName = L"TK2ET172.ini";
    model.installerIniName = L"TKINST.INI";
    model.dataLibraryName = L"Vox90dat.dll";
    model.defaultDriverName = L"US";
    return model;
}

inline PrinterContext ContextOn(HANDLE printer, std::uint32_t mode = OpenMode::PropertySheets) {
    PrinterContext context;
    context.printer = printer;
    context.model = TestModelRecord();
    context.work.mode = mode;
    return context;
}

}  // namespace kelm::test
