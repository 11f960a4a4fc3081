#include "refresh_fixture.h"

#include <windows.h>

#include <commctrl.h>

#include <cstring>

#include "engine/page_procedures.h"
#include "engine/page_refresh.h"
#include "model/extensions/settings_snapshots.h"
#include "test_printer.h"
#include "window_png.h"

namespace kelm::test {
namespace {

// The words of an in-memory dialog template: the dialog, then one item a control, each item on a
// 32-bit boundary.
class TemplateWriter {
public:
    explicit TemplateWriter(std::size_t itemCount) {
        DLGTEMPLATE header{};
        header.style = WS_POPUP | WS_BORDER | DS_NOIDLEMSG;
        header.cdit = static_cast<WORD>(itemCount);
        header.cx = 300;
        header.cy = 200;
        Append(&header, sizeof header);
        words_.insert(words_.end(), {0, 0, 0});  // no menu, the dialog class, no title
    }

    void AddControl(const FixtureRow& control) {
        while (words_.size() % 2 != 0)
            words_.push_back(0);
        DLGITEMTEMPLATE item{};
        item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | control.style;
        item.x = static_cast<short>(control.place.left);
        item.y = static_cast<short>(control.place.top);
        item.cx = static_cast<short>(control.place.right);
        item.cy = static_cast<short>(control.place.bottom);
        item.id = control.record.controlId;
        Append(&item, sizeof item);
        for (const wchar_t* c = control.windowClass; *c != 0; ++c)
            words_.push_back(static_cast<WORD>(*c));
        words_.insert(words_.end(), {0, 0, 0});  // the class's end, no text, no creation data
    }

    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void Append(const void* record, std::size_t size) {
        const std::size_t at = words_.size();
        words_.resize(at + (size + 1) / 2);
        std::memcpy(words_.data() + at, record, size);
    }

    std::vector<WORD> words_;
};

INT_PTR CALLBACK QuietDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The package's language and bitmap libraries, whose pictures the controls draw.
void LoadResourceLibraries(PrinterContext& context) {
    const std::wstring language = PackageFile(L"TK2EL1us.dll");
    context.work.languageLibrary.reset(LoadLibraryExW(language.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    const std::wstring bitmaps = PackageFile(L"TK2EC1XX.dll");
    context.work.bitmapLibrary.reset(LoadLibraryExW(bitmaps.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
}

}  // namespace

RefreshFixture::RefreshFixture(std::uint16_t dialogId, std::vector<FixtureRow> controls,
                               const OptionDatabase* database)
    : fixture_(std::move(controls)), tables_(GetModelDescriptor()) {
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TAB_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&classes);
    for (const FixtureRow& control : fixture_)
        records_.push_back(control.record);
    pages_.push_back({.dialogId = dialogId,
                      .symbol = 0,
                      .kind = PageKind::DocumentSheet,
                      .name = "fixture",
                      .helpId = 0,
                      .controls = records_,
                      .controlCount = static_cast<std::uint16_t>(records_.size())});
    tables_.pages = pages_;

    PrepareContextTables(context_, 0, OpenMode::PropertySheets);
    context_.tables = &tables_;
    context_.options = database;
    PageExtensionInstance counter{
        .row = {.privateDataSize = sizeof(RefreshFixture*), .message = &CountOffers},
        .privateData = std::vector<std::uint8_t>(sizeof(RefreshFixture*))};
    RefreshFixture* self = this;
    std::memcpy(counter.privateData.data(), &self, sizeof self);
    context_.work.pageExtensions.push_back(std::move(counter));
    LoadResourceLibraries(context_);

    TemplateWriter writer(fixture_.size());
    for (const FixtureRow& control : fixture_)
        writer.AddControl(control);
    HWND dialog =
        CreateDialogIndirectParamW(GetModuleHandleW(nullptr), writer.get(), nullptr, &QuietDialogProc, 0);
    // The controls' own procedures find the context through the dialog, as on the pages.
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&context_));
    ShowWindow(dialog, SW_SHOWNOACTIVATE);
    page_ = ui::FindPageState(context_, dialogId);
    page_->window = dialog;
    for (ui::ControlState& control : page_->controls)
        control.window = GetDlgItem(dialog, control.id());
    ui::BindPageControls(context_, page_);
}

RefreshFixture::~RefreshFixture() {
    if (page_ != nullptr && page_->window != nullptr)
        DestroyWindow(page_->window);
    ui::ResetSheet(context_);
}

ui::ControlState& RefreshFixture::control(std::uint16_t id) { return *ui::FindControlState(*page_, id); }

int RefreshFixture::initialisations(std::uint16_t id) const {
    const auto found = initialisations_.find(id);
    return found != initialisations_.end() ? found->second : 0;
}

void RefreshFixture::ResetCounts() {
    rejectedMessage_ = 0;
    refreshes_.clear();
    initialisations_.clear();
}

void RefreshFixture::Paint() {
    RedrawWindow(page_->window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

void RefreshFixture::SaveShot(const wchar_t* name) {
    const wchar_t* folder = _wgetenv(L"KELM_CONTROL_SHOTS");
    if (folder == nullptr || *folder == L'\0')
        return;
    Paint();
    SaveWindowPng(page_->window, std::wstring(folder) + L"\\" + name + L".png");
}

std::intptr_t RefreshFixture::CountOffers(PrinterContext&, const PageRecord*, const ControlRecord* control,
                                          std::uint32_t message, std::uintptr_t wParam, std::intptr_t,
                                          void* privateData) {
    RefreshFixture* self = nullptr;
    std::memcpy(&self, privateData, sizeof self);
    if (control == nullptr)
        return 0;
    if (message == WM_PAINT) {
        ++self->refreshes_[control->controlId];
        return 1;
    }
    if (message == ui::PageMessage::ChangeRejected) {
        self->rejectedMessage_ = static_cast<SymbolId>(wParam);
        return 0;
    }
    if (message == WM_INITDIALOG) {
        ++self->initialisations_[control->controlId];
        return 1;
    }
    return 0;
}

}  // namespace kelm::test
