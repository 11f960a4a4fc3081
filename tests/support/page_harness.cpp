#include "page_harness.h"

#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "engine/page_procedures.h"
#include "engine/sheet_work.h"
#include "model/items/item_lookup.h"
#include "pages/page_modules.h"
#include "settings/context/context_open.h"
#include "settings/extensions/page_items.h"
#include "settings/resources/resource_libraries.h"
#include "settings/ui_services/action_code.h"

namespace kelm::test {
namespace {

// Messages a pump runs at most before it gives up on the page ever going idle.
constexpr int kPumpBound = 20000;
constexpr WORD kFixtureFontSize = 8;
constexpr wchar_t kFixtureFont[] = L"MS Shell Dlg";

void AppendText(std::vector<WORD>& words, const wchar_t* text) {
    for (const wchar_t* c = text; *c != 0; ++c)
        words.push_back(static_cast<WORD>(*c));
    words.push_back(0);
}

void AlignToDword(std::vector<WORD>& words) {
    if (words.size() % 2 != 0)
        words.push_back(0);
}

void AppendDword(std::vector<WORD>& words, DWORD value) {
    words.push_back(LOWORD(value));
    words.push_back(HIWORD(value));
}

// DLGTEMPLATE: style, extended style, item count, x, y, cx, cy, menu, class, caption, font; then
// each DLGITEMTEMPLATE on a DWORD boundary: style, extended style, x, y, cx, cy, id, class, text,
// creation data size.
std::vector<WORD> BuildTemplate(const FixturePage& page) {
    std::vector<WORD> words;
    AppendDword(words, WS_CHILD | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_3DLOOK | DS_CONTROL);
    AppendDword(words, 0);
    words.push_back(static_cast<WORD>(page.controls.size()));
    words.insert(words.end(), {0, 0, static_cast<WORD>(page.width), static_cast<WORD>(page.height)});
    words.push_back(0);
    words.push_back(0);
    AppendText(words, page.caption.c_str());
    words.push_back(kFixtureFontSize);
    AppendText(words, kFixtureFont);
    for (const FixtureControl& control : page.controls) {
        AlignToDword(words);
        AppendDword(words, control.style | WS_CHILD | WS_VISIBLE);
        AppendDword(words, 0);
        for (short value : control.box)
            words.push_back(static_cast<WORD>(value));
        words.push_back(control.record.controlId);
        AppendText(words, control.windowClass);
        AppendText(words, control.text);
        words.push_back(0);
    }
    return words;
}

}  // namespace

PageHarness::PageHarness(std::wstring_view hint, PageHarnessOptions options)
    : printer_(hint.empty() ? std::wstring_view(L"page") : hint, kSetUpPrinter) {
    traits_ = LibraryTraits{
        .pageExtensions = options.extensions.empty() ? ui::GetPageModuleTable() : options.extensions,
        .pageExtensionItems = EvaluatePageDerivedItem,
        .builtInFunctions = RunActionCode,
        .actionTexts = LoadActionText,
        .showsMessages = options.showsMessages,
        .dialogs = options.dialogs,
    };
    scopedTraits_ = std::make_unique<ScopedLibraryTraits>(traits_);
    if (!printer_.ready())
        return;
    context_ = OpenPrinterContext(printer_.handle(), printer_.handle(), OpenMode::PropertySheets);
    if (context_ == nullptr)
        return;
    tables_ = GetModelDescriptor();
    pages_.assign(tables_.pages.begin(), tables_.pages.end());
}

PageHarness::~PageHarness() {
    Close();
    if (context_ != nullptr) {
        ui::ResetSheet(*context_);
        context_->tables = &GetModelDescriptor();
        ClosePrinterContext(std::move(context_));
    }
}

void PageHarness::InstallTables() {
    tables_.pages = pages_;
    context_->tables = &tables_;
    ui::ResetSheet(*context_);
}

std::uint16_t PageHarness::AddFixturePage(const FixturePage& page) {
    if (context_ == nullptr || page_ != nullptr || frame_ != nullptr)
        return 0;
    std::vector<ControlRecord>& controls = fixtureControls_.emplace_back();
    for (const FixtureControl& control : page.controls)
        controls.push_back(control.record);
    const PageRecord record{
        .dialogId = page.dialogId,
        .symbol = page.symbol,
        .kind = page.kind,
        .name = "fixture",
        .helpId = page.helpId,
        .controls = controls,
        .controlCount = static_cast<std::uint16_t>(controls.size()),
    };
    const auto same =
        std::ranges::find_if(pages_, [&](const PageRecord& row) { return row.dialogId == page.dialogId; });
    if (same != pages_.end())
        *same = record;
    else
        pages_.push_back(record);
    const std::vector<WORD>& words = fixtureTemplates_.emplace_back(BuildTemplate(page));
    std::erase_if(templateOf_, [&](const auto& entry) { return entry.first == page.dialogId; });
    templateOf_.emplace_back(page.dialogId, reinterpret_cast<const DLGTEMPLATE*>(words.data()));
    InstallTables();
    return page.dialogId;
}

HWND PageHarness::OpenPage(std::uint16_t dialogId) {
    if (context_ == nullptr)
        return nullptr;
    Close();
    // Property pages are child dialogs: a plain top-level window holds them.
    host_ = CreateWindowExW(0, L"STATIC", printer_.name().c_str(), WS_POPUP | WS_CAPTION | WS_VISIBLE, 40, 40,
                            100, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    context_->currentPage = dialogId;
    const auto fixture =
        std::ranges::find_if(templateOf_, [&](const auto& entry) { return entry.first == dialogId; });
    const LPARAM parameter = reinterpret_cast<LPARAM>(context_.get());
    if (fixture != templateOf_.end())
        page_ = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), fixture->second, host_,
                                           ui::PageDialogProc, parameter);
    else
        page_ = CreateDialogParamW(GetLanguageResourceLibrary(*context_), MAKEINTRESOURCEW(dialogId), host_,
                                   ui::PageDialogProc, parameter);
    if (page_ == nullptr) {
        Close();
        return nullptr;
    }
    RECT box;
    GetWindowRect(page_, &box);
    if ((GetWindowLongPtrW(page_, GWL_STYLE) & WS_CHILD) != 0) {
        RECT frame{0, 0, box.right - box.left, box.bottom - box.top};
        AdjustWindowRectEx(&frame, WS_POPUP | WS_CAPTION, FALSE, 0);
        SetWindowPos(host_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER);
        SetWindowPos(page_, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    ShowWindow(page_, SW_SHOWNORMAL);
    Pump();
    return page_;
}

namespace {

// The fixture templates of the sheet being shown, by template.
thread_local std::vector<std::pair<std::uint16_t, const DLGTEMPLATE*>>* sheetTemplates = nullptr;

// A fixture page has no template id for the page procedure to read; the context's current page
// is set here instead, just before the page's dialog is created.
UINT CALLBACK FixturePageCallback(HWND, UINT message, PROPSHEETPAGEW* sheetPage) {
    if (message != PSPCB_CREATE || sheetPage == nullptr || sheetTemplates == nullptr)
        return 1;
    for (const auto& [dialogId, dialogTemplate] : *sheetTemplates) {
        if (dialogTemplate == sheetPage->pResource)
            reinterpret_cast<PrinterContext*>(sheetPage->lParam)->currentPage = dialogId;
    }
    return 1;
}

}  // namespace

HWND PageHarness::OpenSheet(std::span<const std::uint16_t> dialogIds) {
    if (context_ == nullptr || dialogIds.empty())
        return nullptr;
    Close();
    std::vector<PROPSHEETPAGEW> sheetPages;
    for (std::uint16_t dialogId : dialogIds) {
        PROPSHEETPAGEW& sheetPage = sheetPages.emplace_back();
        sheetPage.dwSize = sizeof(PROPSHEETPAGEW);
        sheetPage.pfnDlgProc = ui::SheetPageDialogProc;
        sheetPage.lParam = reinterpret_cast<LPARAM>(context_.get());
        const auto fixture =
            std::ranges::find_if(templateOf_, [&](const auto& entry) { return entry.first == dialogId; });
        if (fixture != templateOf_.end()) {
            sheetPage.dwFlags = PSP_DLGINDIRECT | PSP_USECALLBACK;
            sheetPage.pfnCallback = FixturePageCallback;
            sheetPage.hInstance = GetModuleHandleW(nullptr);
            sheetPage.pResource = fixture->second;
        } else {
            sheetPage.hInstance = GetLanguageResourceLibrary(*context_);
            sheetPage.pszTemplate = MAKEINTRESOURCEW(dialogId);
        }
    }
    sheetTemplates = &templateOf_;
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof(header);
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS;
    header.hInstance = GetLanguageResourceLibrary(*context_);
    header.pszCaption = printer_.name().c_str();
    header.nPages = static_cast<UINT>(sheetPages.size());
    header.ppsp = sheetPages.data();
    frame_ = reinterpret_cast<HWND>(PropertySheetW(&header));
    if (frame_ == nullptr || frame_ == reinterpret_cast<HWND>(-1)) {
        frame_ = nullptr;
        return nullptr;
    }
    Pump();
    return frame_;
}

HWND PageHarness::page() const {
    if (frame_ != nullptr)
        return reinterpret_cast<HWND>(SendMessageW(frame_, PSM_GETCURRENTPAGEHWND, 0, 0));
    return page_;
}

LRESULT PageHarness::Send(std::uint16_t controlId, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT answer = SendMessageW(control(controlId), message, wParam, lParam);
    Pump();
    return answer;
}

void PageHarness::Command(std::uint16_t controlId, WORD notification) {
    SendMessageW(page(), WM_COMMAND, MAKEWPARAM(controlId, notification),
                 reinterpret_cast<LPARAM>(control(controlId)));
    Pump();
}

void PageHarness::Click(std::uint16_t controlId) { Send(controlId, BM_CLICK); }

void PageHarness::SelectComboEntry(std::uint16_t controlId, int index) {
    SendMessageW(control(controlId), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    Command(controlId, CBN_SELCHANGE);
}

bool PageHarness::Pump() {
    MSG message;
    for (int count = 0; count < kPumpBound; ++count) {
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            return true;
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return true;
        }
        if (frame_ != nullptr && PropSheet_IsDialogMessage(frame_, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
        if (frame_ != nullptr && PropSheet_GetCurrentPageHwnd(frame_) == nullptr) {
            DestroyWindow(frame_);
            frame_ = nullptr;
        }
    }
    return false;
}

void PageHarness::Close() {
    sheetTemplates = nullptr;
    if (frame_ != nullptr) {
        DestroyWindow(frame_);
        frame_ = nullptr;
    }
    if (page_ != nullptr) {
        if (IsWindow(page_))
            DestroyWindow(page_);
        page_ = nullptr;
    }
    if (host_ != nullptr) {
        DestroyWindow(host_);
        host_ = nullptr;
    }
    Pump();
}

SymbolId ItemSymbol(ItemId item) {
    PrinterContext context;
    PrepareContextTables(context, 0, OpenMode::PropertySheets);
    const ItemRow* row = FindItemRow(context, item);
    return row != nullptr ? row->symbol : 0;
}

}  // namespace kelm::test
