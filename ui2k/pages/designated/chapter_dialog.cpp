/*
 * Shows and edits the designated pages in two places: an editable list in the chapter dialog and a
 * read-only one on the covers page. Control messages come in through HandleChapterControlMessage
 * and button commands through RunChapterCommand, and both leave changes of the entries to the
 * functions of chapter_entries. The list boxes hold no data of their own: row n stands for entry n
 * of the shared settings, and each paint reads that entry afresh. After a change of the entries
 * the list must therefore be invalidated, or the old rows stay on screen.
 */
#include "pages/designated/chapter_dialog.h"

#include <array>
#include <string>
#include <string_view>

#include "controls/column_header.h"
#include "controls/control_values.h"
#include "controls/list_rows.h"
#include "engine/page_refresh.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "pages/designated/chapter_entries.h"
#include "pages/designated/page_list.h"
#include "settings/designated_pages/designated_pages.h"
#include "settings/paper/option_actions.h"
#include "settings/resources/messages.h"

namespace kelm::ui {
namespace {

// Controls of the list dialog and the covers page.
constexpr std::uint16_t kPageEdit = 2776;          // KLX_IDC_CHAPTER_PAGE
constexpr std::uint16_t kDialogList = 2800;        // KLX_IDC_CHAPTER_CHOICE_CHAPTER
constexpr std::uint16_t kDeleteButton = 2802;      // KLX_IDC_CHAPTER_BUTTON_DELL
constexpr std::uint16_t kCoversList = 2813;        // KLX_IDC_CVRMARK_CHOICE_CHAPTERLIST
constexpr std::uint16_t kChapterSwitch = 2726;     // KLX_IDC_CVRMARK_CHOICE_CHAPTER
constexpr std::size_t kPageTextChars = 513;        // wdmChapterPage with its terminator
constexpr wchar_t kPlaceholderRow[] = L"ABCDEFG";  // the rows draw the entries, not their strings

// Questions and warnings.
constexpr std::uint16_t kDeleteEntryQuestion = 10064;
constexpr std::uint16_t kDeleteAllQuestion = 12001;
constexpr std::uint16_t kSourceTrayInUse = 10074;

// The document's paper source that lets the printer choose.
constexpr std::uint32_t kAutomaticSource = DMBIN_AUTO;

// Texts of the list's columns.
constexpr std::array<std::uint16_t, 3> kKindTexts = {906, 907, 908};   // copy, break, break all
// Indexed by an entry's print value, as kKindTexts is by its kind, so the order must follow the
// stored values: 0 blank, 1 one-sided, 2 two-sided.
constexpr std::array<std::uint16_t, 3> kPrintTexts = {915, 909, 910};  // blank, one-sided, two-sided
// Entries of this kind show a tray and a printing; for the others TextsOfRow leaves both cells
// empty.
constexpr std::uint8_t kCopyKind = 0;

// The list's columns, starting in 320ths of a row's width: the row number, page, kind, tray and
// printing, with their titles in the header above the list; the page's title covers the narrow
// row number too.
constexpr std::array<ListColumn, 5> kListColumns = {{
    {0, 0},
    {38031, 18},
    {38032, 42},
    {38033, 142},
    {38034, 246},
}};
// The denominator of the column starts above: in a row 640 pixels wide the start 18 lies at pixel
// 36 and the start 246 at pixel 492.
constexpr int kColumnScale = 320;
constexpr std::uint16_t kDialogListHeader = 2801;
constexpr std::uint16_t kCoversListHeader = 2814;

// A page other than the chapter dialog is taken for the covers page, so callers must pass one of
// these two. The result is null while the page has no window.
HWND ListWindow(const PageState& page) {
    const std::uint16_t id = page.id() == Dialog::KLX_IDD_DIALOG_CHAPTER ? kDialogList : kCoversList;
    return page.window != nullptr ? GetDlgItem(page.window, id) : nullptr;
}

HWND ListHeader(const PageState& page) {
    const std::uint16_t id =
        page.id() == Dialog::KLX_IDD_DIALOG_CHAPTER ? kDialogListHeader : kCoversListHeader;
    return page.window != nullptr ? GetDlgItem(page.window, id) : nullptr;
}

// The page text, 8-bit as the item keeps it; a character outside ASCII stays one that the parser
// refuses.
std::string PageText(PrinterContext& context) {
    // The buffer starts zeroed and the view below ends at the first terminator, so just the text
    // itself is converted, not the rest of the buffer.
    std::array<wchar_t, kPageTextChars> wide{};
    GetRowString(context, FindItemRow(context, Item::wdmChapterPage), wide);
    std::string text;
    for (const wchar_t c : std::wstring_view(wide.data())) {
        // A plain cast would drop the high bits and could turn a foreign character into a valid
        // one: U+0131 would become 0x31, the digit 1.
        text.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    return text;
}

// textId is a string resource. The error values of the parser and of the merge are such ids
// themselves, so callers pass them on without a table.
void WarnAtPageEdit(PrinterContext& context, const PageState& page, std::uint16_t textId) {
    ShowWarning(context, page.window, textId);
    if (page.window != nullptr)
        SetFocus(GetDlgItem(page.window, kPageEdit));
}

// Two steps can refuse the input: ParsePageList turns the text into page numbers, then
// AddChapterPages tests the merged list against its limits. A refusal by either leaves the entries
// as they were and sends the user back to the edit.
void AddPages(PrinterContext& context, PageState& page) {
    const PageListResult parsed =
        ParsePageList(PageText(context), GetItemValue(context, Item::wdmChapterMax));
    if (parsed.error != PageListError::None) {
        WarnAtPageEdit(context, page, parsed.error);
        return;
    }
    // Text that yields neither pages nor an error ends here, with the list and its selection
    // unchanged.
    if (parsed.pages.empty())
        return;
    HWND list = ListWindow(page);
    const std::uint16_t error = AddChapterPages(context, parsed.pages);
    if (error != ChapterError::None) {
        WarnAtPageEdit(context, page, error);
        InvalidateRect(list, nullptr, FALSE);
        return;
    }
    const std::uint32_t count = GetItemValue(context, Item::wdmChapterNum);
    // Selects the last used row, which need not be one of the pages just added: with 5 entries the
    // selection goes to row 4. The test for 0 keeps the unsigned count - 1 from wrapping round.
    SendMessageW(list, LB_SETCURSEL, count > 0 ? count - 1 : 0, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// Closing the box without a choice returns IDCANCEL and so counts as a refusal.
bool Confirmed(PrinterContext& context, const PageState& page, std::uint16_t question) {
    return ShowStyledMessage(context, page.window, question, MB_ICONQUESTION, MB_OKCANCEL) == IDOK;
}

void DeleteEntry(PrinterContext& context, PageState& page) {
    HWND list = ListWindow(page);
    const LRESULT row = SendMessageW(list, LB_GETCURSEL, 0, 0);
    // LB_ERR is -1 and has to be caught before the cast, which would make it a huge row number.
    // The list box also has rows behind the last entry, as it is filled to capacity; on such a row
    // the command ends before the question is asked.
    if (row == LB_ERR || !IsChapterRowUsed(context, static_cast<std::size_t>(row)))
        return;
    if (!Confirmed(context, page, kDeleteEntryQuestion))
        return;
    // The later entries move up, so the same row number now shows the entry that followed. If the
    // last entry was deleted, the returned row is the one above it.
    const std::size_t selected = DeleteChapterEntry(context, static_cast<std::size_t>(row));
    SendMessageW(list, LB_SETCURSEL, selected, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void DeleteAll(PrinterContext& context, PageState& page) {
    if (!Confirmed(context, page, kDeleteAllQuestion))
        return;
    DeleteAllChapterEntries(context);
    HWND list = ListWindow(page);
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// The rows stand for the entries of the whole capacity; the entries are checked against the
// current settings first.
void FillEntryList(PrinterContext& context, HWND list) {
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    BroadcastSettingsReplaced(context);
    // Every possible entry gets a row, used or not. A row's index is thus the entry's index, and
    // adding or deleting pages needs a repaint but no change of the list box items.
    const std::uint32_t capacity = GetItemValue(context, Item::wdmChapterMax);
    for (std::uint32_t row = 0; row < capacity; ++row)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kPlaceholderRow));
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// The cells of one row in column order; a member left empty is drawn as a blank cell.
struct RowTexts {
    std::wstring number{};
    std::wstring page{};
    std::wstring kind{};
    std::wstring tray{};
    std::wstring print{};
};

// Every row gets its number, counted from 1, and a row without a page gets nothing else. A
// two-sided copy of page 12 in row 0 gives "1", "12", string 906, the text of its tray and string
// 910; a break at the same page ends with two empty cells.
RowTexts TextsOfRow(PrinterContext& context, std::size_t row) {
    RowTexts texts{.number = std::to_wstring(row + 1)};
    if (!IsChapterRowUsed(context, row))
        return texts;
    const DesignatedPageEntry& entry = GetDesignatedPages(context)[row];
    texts.page = std::to_wstring(entry.page);
    // The kind is a stored byte that could lie outside the table; such a value leaves the cell
    // empty instead of reading past the end. The print value below is guarded the same way.
    if (entry.kind < kKindTexts.size())
        texts.kind = LoadControlString(context, kKindTexts[entry.kind]);
    if (entry.kind == kCopyKind) {
        // The id that the tray value maps to in the row of wdmChapterTray serves directly as the
        // id of its string.
        texts.tray = LoadControlString(
            context, MapValueToValueId(context, FindItemRow(context, Item::wdmChapterTray), entry.tray));
        if (entry.print < kPrintTexts.size())
            texts.print = LoadControlString(context, kPrintTexts[entry.print]);
    }
    return texts;
}

// Centres the text vertically: a cell from 40 to 60 with text 14 high puts it at 43. ETO_OPAQUE
// fills the whole cell, even for an empty text, and so removes what was drawn there before;
// ETO_CLIPPED keeps a long text out of the next column.
void DrawCell(HDC dc, const RECT& cell, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    const int y = cell.top + (cell.bottom - cell.top - size.cy) / 2;
    ExtTextOutW(dc, cell.left + 2, y, ETO_CLIPPED | ETO_OPAQUE, &cell, text.c_str(),
                static_cast<UINT>(text.size()), nullptr);
}

// Repaints the whole row for each action, a mere change of focus included. DrawFocusRect inverts
// pixels, so a second call on the same picture would erase the rectangle; the cells are filled
// anew first, and it is drawn last.
void DrawEntryRow(PrinterContext& context, const PageState& page, const DRAWITEMSTRUCT& item) {
    const bool readOnly = page.id() == Dialog::KLX_IDD_CVRMARK;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    HDC dc = item.hDC;
    // The list box expects its device context back with the attributes it came with. The colours
    // set below are undone by RestoreDC at the end, so a new early return in between would have to
    // restore them too.
    const int saved = SaveDC(dc);
    const RowColours colours = GetRowColours(readOnly, selected);
    SetBkColor(dc, GetSysColor(colours.background));
    SetTextColor(dc, GetSysColor(colours.text));
    const RowTexts texts = TextsOfRow(context, item.itemID);
    const std::array<const std::wstring*, 5> cells = {&texts.number, &texts.page, &texts.kind, &texts.tray,
                                                      &texts.print};
    // For a row that starts at 0 this is simply its right edge. A left inset is counted once more
    // on the right: left 2 and right 638 give 640.
    const int width = item.rcItem.left + item.rcItem.right;
    RECT cell = item.rcItem;
    for (std::size_t column = 0; column < cells.size(); ++column) {
        const bool last = column + 1 == cells.size();
        // The last column takes whatever remains up to the row's right edge.
        cell.right = last ? item.rcItem.right : ListColumnEnd(kListColumns, column, width, kColumnScale);
        DrawCell(dc, cell, *cells[column]);
        if (!last) {
            // The separator lies on the last pixel column of the cell, so it must follow DrawCell,
            // whose fill would cover it.
            MoveToEx(dc, cell.right - 1, item.rcItem.top, nullptr);
            LineTo(dc, cell.right - 1, item.rcItem.bottom);
        }
        // The right edge of a RECT is exclusive, so the next cell starts exactly there and no
        // unfilled strip stays between the two.
        cell.left = cell.right;
    }
    MoveToEx(dc, item.rcItem.left, item.rcItem.bottom - 1, nullptr);
    LineTo(dc, item.rcItem.right, item.rcItem.bottom - 1);
    if ((item.itemState & ODS_FOCUS) != 0)
        DrawFocusRect(dc, &item.rcItem);
    RestoreDC(dc, saved);
}

bool IsEntryList(const PageState& page, const ControlState& control) {
    return (page.id() == Dialog::KLX_IDD_DIALOG_CHAPTER && control.id() == kDialogList) ||
           (page.id() == Dialog::KLX_IDD_CVRMARK && control.id() == kCoversList);
}

std::optional<INT_PTR> HandleEntryList(PrinterContext& context, PageState& page, ControlState& control,
                                       UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            if (HWND list = ControlWindow(page, control)) {
                FillEntryList(context, list);
                FillColumnHeader(context, ListHeader(page), list, kListColumns, kColumnScale);
            }
            return TRUE;
        case WM_COMMAND:
            if (HIWORD(wParam) != LBN_SELCHANGE)
                return std::nullopt;
            // Whether Delete is available depends on the selected row, see ClaimDeleteButtonState,
            // so a new selection refreshes the page.
            RefreshPage(context, &page, true);
            return TRUE;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // Windows uses the item number -1 for a list box without rows, when there is no entry
            // to draw. The message still counts as answered.
            if (item == nullptr || item->itemID == static_cast<UINT>(-1) ||
                (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT | ODA_FOCUS)) == 0)
                return TRUE;
            DrawEntryRow(context, page, *item);
            return TRUE;
        }
        default:
            return std::nullopt;
    }
}

// The switch is about to turn designated pages on: a page that takes its paper from the document's
// own source would print like the rest.
void WarnOfSourceTray(PrinterContext& context, const PageState& page, const ControlState& control) {
    HWND box = ControlWindow(page, control);
    // The box already shows the new state while kdmFuncSelectChapter still holds the old one, so
    // checked together with a stored 0 means a change from off to on. An empty list leaves nothing
    // to warn about.
    if (box == nullptr || SendMessageW(box, BM_GETCHECK, 0, 0) != BST_CHECKED ||
        GetItemValue(context, Item::kdmFuncSelectChapter) != 0 ||
        GetItemValue(context, Item::wdmChapterNum) == 0)
        return;
    const std::uint32_t source = GetItemValue(context, Item::dmDefaultSource);
    // The automatic source names no particular tray, so no entry can be said to share it.
    if (source == kAutomaticSource)
        return;
    const std::size_t count = GetItemValue(context, Item::wdmChapterNum);
    for (std::size_t row = 0; row < count; ++row) {
        const DesignatedPageEntry* entry = GetChapterEntry(context, row);
        // The first match ends the loop, so several such entries still give a single warning.
        if (entry != nullptr && entry->page != 0 && entry->tray == source) {
            ShowWarning(context, page.window, kSourceTrayInUse);
            return;
        }
    }
}

}  // namespace

void RunChapterCommand(PrinterContext& context, std::uint16_t command) {
    PageState* page = FindPageState(context, Dialog::KLX_IDD_DIALOG_CHAPTER);
    if (page == nullptr)
        return;
    switch (command) {
        case ChapterCommand::AddPages:
            AddPages(context, *page);
            break;
        case ChapterCommand::DeleteEntry:
            DeleteEntry(context, *page);
            break;
        case ChapterCommand::DeleteAll:
            DeleteAll(context, *page);
            break;
    }
}

std::optional<INT_PTR> HandleChapterControlMessage(PrinterContext& context, PageState& page,
                                                   ControlState& control, UINT message, WPARAM wParam,
                                                   LPARAM lParam) {
    // The low word of wParam names the control that sent the notification; one from another
    // control is answered with 0 and goes no further.
    if (message == WM_COMMAND && LOWORD(wParam) != control.id())
        return 0;
    if (IsEntryList(page, control))
        return HandleEntryList(context, page, control, message, wParam, lParam);
    // Empties the page text whenever the edit is initialised, so the dialog does not open with
    // pages typed earlier.
    if (page.id() == Dialog::KLX_IDD_DIALOG_CHAPTER && control.id() == kPageEdit && message == WM_INITDIALOG)
        SetRowString(context, FindItemRow(context, Item::wdmChapterPage), L"");
    // The warning does not hold back the click: the function still returns nothing, as for a
    // message it did not handle.
    if (page.id() == Dialog::KLX_IDD_CVRMARK && control.id() == kChapterSwitch && message == WM_COMMAND)
        WarnOfSourceTray(context, page, control);
    return std::nullopt;
}

bool IsChapterDeleteButton(const ControlRecord* control) {
    return control != nullptr && control->controlId == kDeleteButton;
}

bool ClaimDeleteButtonState(PrinterContext& context, const PageRecord* page, const ControlRecord* control) {
    PageState* state = PageStateOf(context, page);
    ControlState* button = ControlStateOf(context, page, control);
    if (state == nullptr || button == nullptr)
        return false;
    const LRESULT row = SendMessageW(ListWindow(*state), LB_GETCURSEL, 0, 0);
    if (row != LB_ERR && IsChapterRowUsed(context, static_cast<std::size_t>(row)))
        return false;
    // Clears the whole disable field before setting Disabled and leaves the button's other state
    // bits alone.
    button->state = static_cast<std::uint16_t>((button->state & ~ControlStateBit::DisableMask) |
                                               ControlStateBit::Disabled);
    return true;
}

}  // namespace kelm::ui
