// Tab controls, which show the controls of the chosen tab, and the tree view that lists every page
// and control of the context with its value.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "controls/button_controls.h"
#include "controls/control_values.h"
#include "engine/control_types.h"
#include "engine/page_refresh.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "platform/text.h"

namespace kelm::ui {
namespace {

constexpr int kFirstTab = 0;
// Between a control's symbol name and its value: a full-width colon.
constexpr wchar_t kValueSeparator[] = L"\uff1a";
constexpr wchar_t kUnknownSymbol[] = L"none";

HTREEITEM InsertTreeItem(HWND tree, HTREEITEM parent, const std::wstring& text, PrinterContext& context) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<wchar_t*>(text.c_str());
    insert.item.lParam = reinterpret_cast<LPARAM>(&context);
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

std::wstring DescribeControl(PrinterContext& context, const ControlState& control) {
    const SymbolNameRow* symbol = FindSymbolByNumber(control.symbol);
    if (symbol == nullptr || symbol->name == nullptr)
        return kUnknownSymbol;
    // Before the controls are bound the row's own item gives the value.
    const std::uint32_t value = control.itemRow != nullptr ? ShownValueId(context, control)
                                                           : GetControlValueId(context, control.record);
    return AnsiToWide(symbol->name) + kValueSeparator + std::to_wstring(static_cast<std::int32_t>(value));
}

}  // namespace

int InitTabControl(PrinterContext& context, PageState& page, ControlState& control) {
    HWND tabs = ControlWindow(page, control);
    if (const TabPages* pages = GetControlExtra<TabPages>(control); pages != nullptr && tabs != nullptr) {
        int index = 0;
        for (const TabPage& tab : pages->tabs) {
            std::wstring title = LoadControlString(context, tab.title);
            TCITEMW item{};
            item.mask = TCIF_TEXT | TCIF_PARAM;
            item.pszText = title.data();
            item.lParam = reinterpret_cast<LPARAM>(&context);
            SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
            ++index;
        }
    }
    ShowTabPageControls(page, control, kFirstTab);
    return 0;
}

bool TabControlMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message, WPARAM,
                       LPARAM lParam) {
    if (message != WM_NOTIFY)
        return false;
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == control.id() &&
        header->code == static_cast<UINT>(TCN_SELCHANGE)) {
        const auto tab = static_cast<int>(SendMessageW(ControlWindow(page, control), TCM_GETCURSEL, 0, 0));
        ShowTabPageControls(page, control, tab);
        // Showing a tab's controls knows no rules: the refresh hides again what they hide and puts
        // the lock pictures beside the locked controls now shown, and away from those now hidden.
        RefreshPage(context, &page, true);
    }
    return false;
}

void ShowTabPageControls(PageState& page, ControlState& control, int tab) {
    const TabPages* pages = GetControlExtra<TabPages>(control);
    if (pages == nullptr || page.window == nullptr)
        return;
    // All others are hidden first, so that a control listed on two tabs stays shown.
    for (std::size_t index = 0; index < pages->tabs.size(); ++index) {
        if (static_cast<int>(index) == tab)
            continue;
        for (std::uint16_t id : pages->tabs[index].controls)
            ShowWindow(GetDlgItem(page.window, id), SW_HIDE);
    }
    if (tab < 0 || static_cast<std::size_t>(tab) >= pages->tabs.size())
        return;
    for (std::uint16_t id : pages->tabs[static_cast<std::size_t>(tab)].controls)
        ShowWindow(GetDlgItem(page.window, id), SW_SHOW);
}

int InitTreeViewControl(PrinterContext& context, PageState& page, ControlState& control) {
    HWND tree = ControlWindow(page, control);
    if (tree == nullptr)
        return 0;
    SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    for (const PageState& listed : Sheet(context).pages) {
        const char* name = listed.record->name != nullptr ? listed.record->name : "";
        HTREEITEM root = InsertTreeItem(tree, TVI_ROOT, AnsiToWide(name), context);
        for (const ControlState& entry : listed.controls)
            InsertTreeItem(tree, root, DescribeControl(context, entry), context);
    }
    return 0;
}

bool TreeViewMessage(PrinterContext&, PageState&, ControlState&, UINT, WPARAM, LPARAM) { return false; }

}  // namespace kelm::ui
