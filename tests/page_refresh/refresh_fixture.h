// A page of the test's own on a context of the library's tables: its control rows, a dialog made
// from an in-memory template with a window for each, the controls bound to a hand-built option
// database, and a page extension that counts what the page engine offers each control and takes
// it, so that no control type's handler runs.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <vector>

#include "engine/sheet_work.h"
#include "kelm/option_database.h"
#include "kelm/printer_context.h"

namespace kelm::test {

// A control row with nothing but its symbol, id and type.
inline ControlRecord MakeControlRecord(SymbolId symbol, std::uint16_t id, std::uint16_t type) {
    ControlRecord record{};
    record.symbol = symbol;
    record.controlId = id;
    record.type = type;
    return record;
}

struct FixtureRow {
    ControlRecord record;
    const wchar_t* windowClass = L"BUTTON";
    DWORD style = BS_AUTOCHECKBOX;
    RECT place{};  // left, top, width, height in dialog units
};

class RefreshFixture {
public:
    RefreshFixture(std::uint16_t dialogId, std::vector<FixtureRow> controls, const OptionDatabase* database);
    ~RefreshFixture();
    RefreshFixture(const RefreshFixture&) = delete;
    RefreshFixture& operator=(const RefreshFixture&) = delete;

    PrinterContext& context() { return context_; }
    ui::PageState& page() { return *page_; }
    ui::ControlState& control(std::uint16_t id);
    HWND window(std::uint16_t id) { return control(id).window; }

    // WM_PAINT offers (the refresh handler's turn) per control id since the last reset.
    const std::map<std::uint16_t, int>& refreshes() const { return refreshes_; }
    int initialisations(std::uint16_t id) const;
    // The message symbol of the latest rejection that the page extensions were told of; 0 for none.
    SymbolId rejectedMessage() const { return rejectedMessage_; }
    void ResetCounts();

    // Paints what is pending, so that no control carries an update region.
    void Paint();
    // Writes a picture of the page as `name`.png into the folder that KELM_CONTROL_SHOTS names;
    // nothing without one.
    void SaveShot(const wchar_t* name);

private:
    static std::intptr_t CountOffers(PrinterContext& context, const PageRecord* page,
                                     const ControlRecord* control, std::uint32_t message,
                                     std::uintptr_t wParam, std::intptr_t lParam, void* privateData);

    std::vector<FixtureRow> fixture_;
    std::vector<ControlRecord> records_;
    std::vector<PageRecord> pages_;
    ModelDescriptor tables_;
    PrinterContext context_;
    ui::PageState* page_ = nullptr;
    std::map<std::uint16_t, int> refreshes_;
    std::map<std::uint16_t, int> initialisations_;
    SymbolId rejectedMessage_ = 0;
};

}  // namespace kelm::test
