// A stand-in of the common property-sheet service for calling the sheet functions reason by
// reason: it keeps the pages it is given and the results it is told.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <compstui.h>

#include <vector>

namespace kelm::test {

class FakeSheetService {
public:
    FakeSheetService();
    ~FakeSheetService();  // destroys the pages it was given
    FakeSheetService(const FakeSheetService&) = delete;
    FakeSheetService& operator=(const FakeSheetService&) = delete;

    // A record for `reason` with this service's function and handle, the header and the
    // UserData as INIT left it.
    PROPSHEETUI_INFO& Record(WORD reason, LPARAM header);

    std::vector<HPROPSHEETPAGE> pages;
    std::vector<LPARAM> results;  // the results told with CPSFUNC_SET_RESULT, in order

private:
    static LONG_PTR CALLBACK Function(HANDLE service, UINT function, LPARAM first, LPARAM second);
    PROPSHEETUI_INFO info_{};
};

}  // namespace kelm::test
