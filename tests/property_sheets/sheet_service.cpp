#include "sheet_service.h"

#include <commctrl.h>

namespace kelm::test {

FakeSheetService::FakeSheetService() {
    info_.cbSize = sizeof(info_);
    info_.hComPropSheet = reinterpret_cast<HANDLE>(this);
    info_.pfnComPropSheet = &FakeSheetService::Function;
}

FakeSheetService::~FakeSheetService() {
    for (HPROPSHEETPAGE page : pages)
        DestroyPropertySheetPage(page);
}

PROPSHEETUI_INFO& FakeSheetService::Record(WORD reason, LPARAM header) {
    info_.Reason = reason;
    info_.lParamInit = header;
    return info_;
}

LONG_PTR CALLBACK FakeSheetService::Function(HANDLE service, UINT function, LPARAM first, LPARAM second) {
    auto& self = *reinterpret_cast<FakeSheetService*>(service);
    switch (function) {
        case CPSFUNC_ADD_HPROPSHEETPAGE:
            self.pages.push_back(reinterpret_cast<HPROPSHEETPAGE>(first));
            return 1;
        case CPSFUNC_SET_RESULT:
            self.results.push_back(second);
            return 1;
        default:
            return 0;
    }
}

}  // namespace kelm::test
