// The dialog templates of the language library against the model's page and control tables:
// every page that has a template is created from it, and its windows are held against the control
// rows (window, class and style by control type, texts and pictures of the values offered) and
// against the layout (no control covers another, no caption is cut off, a lockable control has
// room for its lock picture, a plain combo box shows its longest choice whole), and a dialog's
// closing buttons stand at its bottom right corner.
#include <doctest/doctest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <string>
#include <vector>

#include "kelm/model.h"
#include "kelm/model_ids.h"
#include "model/items/item_lookup.h"
#include "test_printer.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

constexpr int kLockPictureSize = 20;  // pixels, left of a lockable control
constexpr int kButtonTextMargin = 6;  // pixels a push button's frame takes at each side
constexpr int kGroupTitleMargin = 8;  // pixels left and right of a group box's title

// The class and style bits that a control type asks of its window.
struct TypeStyle {
    std::uint16_t type;
    const wchar_t* windowClass;
    DWORD mask;       // the style bits compared
    DWORD bits;       // their expected value
    DWORD forbidden;  // bits the window must not have
};

constexpr DWORD kButtonKind = 0xf;  // BS_TYPEMASK
constexpr DWORD kComboKind = 0x3;
constexpr DWORD kOwnerDrawList = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
constexpr DWORD kOwnerDrawCombo = CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;

constexpr TypeStyle kTypeStyles[] = {
    {1, L"Static", 0, 0, 0},
    {2, L"Static", SS_NOTIFY, SS_NOTIFY, 0},
    {4, L"Button", kButtonKind, BS_GROUPBOX, 0},
    {21, L"Button", kButtonKind, BS_OWNERDRAW, 0},
    {22, L"Button", kButtonKind, BS_AUTOCHECKBOX, 0},
    {23, L"ScrollBar", SBS_VERT, SBS_VERT, 0},
    {24, L"Button", kButtonKind, BS_OWNERDRAW, 0},
    {41, L"Button", kButtonKind, BS_AUTORADIOBUTTON, 0},
    {42, L"ListBox", 0, 0, LBS_SORT},
    {43, L"ComboBox", kComboKind, CBS_DROPDOWNLIST, CBS_SORT},
    {47, L"ListBox", kOwnerDrawList, kOwnerDrawList, LBS_SORT},
    {48, L"ComboBox", kComboKind | kOwnerDrawCombo, CBS_DROPDOWNLIST | kOwnerDrawCombo, CBS_SORT},
    {49, L"ListBox", kOwnerDrawList, kOwnerDrawList, LBS_SORT},
    {50, L"ListBox", kOwnerDrawList, kOwnerDrawList, LBS_SORT},
    {61, L"Edit", 0, 0, 0},
    {62, L"Edit", 0, 0, 0},
    {63, L"Edit", 0, 0, ES_PASSWORD},
    {81, L"ScrollBar", SBS_VERT, SBS_VERT, 0},
    {82, L"ScrollBar", 0, 0, 0},
    {84, L"ScrollBar", 0, 0, 0},
    {85, TRACKBAR_CLASSW, 0, 0, 0},
    {104, WC_TABCONTROLW, 0, 0, 0},
};

const TypeStyle* FindTypeStyle(std::uint16_t type) {
    for (const TypeStyle& style : kTypeStyles)
        if (style.type == type)
            return &style;
    return nullptr;
}

bool SameClass(const std::wstring& a, const wchar_t* b) {
    return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), -1, b, -1) == CSTR_EQUAL;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring TextOf(HWND window) {
    std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
    text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size())));
    return text;
}

HMODULE LanguageLibrary() {
    static HMODULE library = LoadLibraryW(PackageFile(L"TK2EL1us.dll").c_str());
    return library;
}

INT_PTR CALLBACK QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// One page created from its template under a hidden frame, with its child windows.
struct OpenedPage {
    const PageRecord* page;
    HWND frame = nullptr;
    HWND dialog = nullptr;

    explicit OpenedPage(const PageRecord& record) : page(&record) {
        frame =
            CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 800, 700, nullptr, nullptr, nullptr, nullptr);
        dialog = CreateDialogParamW(LanguageLibrary(), MAKEINTRESOURCEW(record.dialogId), frame,
                                    QuietDialogProc, 0);
    }
    ~OpenedPage() {
        if (dialog != nullptr)
            DestroyWindow(dialog);
        DestroyWindow(frame);
    }
    OpenedPage(const OpenedPage&) = delete;
    OpenedPage& operator=(const OpenedPage&) = delete;

    // The window's rectangle in the page's client co-ordinates.
    RECT RectOf(HWND window) const {
        RECT rect{};
        GetWindowRect(window, &rect);
        MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    std::vector<HWND> Children() const {
        std::vector<HWND> children;
        for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT))
            children.push_back(child);
        return children;
    }
};

// The pages of the model that the language library has a template for.
std::vector<const PageRecord*> TemplatePages() {
    std::vector<const PageRecord*> pages;
    for (const PageRecord& page : GetModelDescriptor().pages)
        if (FindResourceW(LanguageLibrary(), MAKEINTRESOURCEW(page.dialogId),
                          reinterpret_cast<LPCWSTR>(RT_DIALOG)))
            pages.push_back(&page);
    return pages;
}

bool IsGroupBox(HWND window) {
    return SameClass(ClassOf(window), L"Button") &&
           (GetWindowLongW(window, GWL_STYLE) & kButtonKind) == static_cast<DWORD>(BS_GROUPBOX);
}

bool Overlap(const RECT& a, const RECT& b) {
    RECT both{};
    return IntersectRect(&both, &a, &b) != FALSE;
}

bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Text and picture of a value: a string of the language library under its id, or a bitmap of the
// language or the bitmap library.
bool HasTextOrPicture(std::int32_t valueId) {
    wchar_t text[8] = {};
    if (LoadStringW(LanguageLibrary(), static_cast<UINT>(valueId), text, 8) > 0)
        return true;
    static HMODULE bitmaps =
        LoadLibraryExW(PackageFile(L"TK2EC1XX.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    for (HMODULE library : {LanguageLibrary(), bitmaps})
        if (library != nullptr && FindResourceW(library, MAKEINTRESOURCEW(valueId),
                                                reinterpret_cast<LPCWSTR>(RT_BITMAP)) != nullptr)
            return true;
    return false;
}

bool OffersValues(std::uint16_t type) {
    return type == 42 || type == 43 || type == 47 || type == 48 || type == 49;
}

// Width and height of a caption in the window's own font, access keys taken out.
SIZE MeasureText(HWND window, const std::wstring& text, int wrapWidth) {
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)));
    RECT rect{0, 0, wrapWidth, 0};
    const UINT flags = DT_CALCRECT | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
    DrawTextW(dc, text.c_str(), -1, &rect, flags);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

TEST_CASE("the language library has the templates of the pages") {
    REQUIRE(LanguageLibrary() != nullptr);
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&classes);
    const auto pages = TemplatePages();
    bool basic = false;
    for (const PageRecord* page : pages)
        basic = basic || page->dialogId == Dialog::KLX_IDD_BASIC;
    CHECK(basic);
}

TEST_CASE("every control row has its window, of its type's class and style") {
    for (const PageRecord* page : TemplatePages()) {
        OpenedPage opened(*page);
        CAPTURE(page->dialogId);
        REQUIRE(opened.dialog != nullptr);
        for (const ControlRecord& control : page->controls) {
            CAPTURE(control.controlId);
            HWND window = GetDlgItem(opened.dialog, control.controlId);
            REQUIRE(window != nullptr);
            const TypeStyle* style = FindTypeStyle(control.type);
            if (style == nullptr)
                continue;
            CHECK(SameClass(ClassOf(window), style->windowClass));
            const DWORD windowStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
            CHECK((windowStyle & style->mask) == style->bits);
            CHECK((windowStyle & style->forbidden) == 0);
            const SymbolNameRow* symbol = FindSymbolByNumber(control.symbol);
            const bool password = symbol != nullptr &&
                                  std::string_view(symbol->name).find("PASSWORD") != std::string_view::npos;
            if (control.type == 61 || control.type == 62)
                CHECK(((windowStyle & ES_PASSWORD) != 0) == password);
        }
    }
}

TEST_CASE(
    "every value a control offers has its text or picture, every check box and radio button its caption") {
    const auto& model = GetModelDescriptor();
    for (const PageRecord* page : TemplatePages()) {
        OpenedPage opened(*page);
        CAPTURE(page->dialogId);
        for (const ControlRecord& control : page->controls) {
            CAPTURE(control.controlId);
            HWND window = GetDlgItem(opened.dialog, control.controlId);
            if (control.type == 41 || control.type == 22)
                CHECK(!TextOf(window).empty());
            if (control.type == 22 && control.item != 0) {
                // A check box stands for the values 0 and 1 of its item.
                for (const ValueNameRow& row : model.valueNames)
                    if (row.item == control.item && row.flag == ValueNameKind::Option)
                        CHECK((row.valueId == 0 || row.valueId == 1));
            }
            if (!OffersValues(control.type) || control.item == 0)
                continue;
            for (const ValueNameRow& row : model.valueNames) {
                if (row.item != control.item || row.flag != ValueNameKind::Option ||
                    row.valueId == kUnsupportedValueId)
                    continue;
                CAPTURE(row.valueId);
                CHECK(HasTextOrPicture(row.valueId));
            }
        }
    }
}

TEST_CASE("no control covers another, and a lockable control has room for its lock picture") {
    for (const PageRecord* page : TemplatePages()) {
        OpenedPage opened(*page);
        CAPTURE(page->dialogId);
        const auto children = opened.Children();
        for (std::size_t a = 0; a < children.size(); ++a) {
            const RECT first = opened.RectOf(children[a]);
            for (std::size_t b = a + 1; b < children.size(); ++b) {
                const RECT second = opened.RectOf(children[b]);
                if ((IsGroupBox(children[a]) && Contains(first, second)) ||
                    (IsGroupBox(children[b]) && Contains(second, first)))
                    continue;
                // Alternatives that the rules show one at a time share one place exactly.
                if (EqualRect(&first, &second) &&
                    SameClass(ClassOf(children[a]), ClassOf(children[b]).c_str()))
                    continue;
                CAPTURE(GetDlgCtrlID(children[a]));
                CAPTURE(GetDlgCtrlID(children[b]));
                CHECK_FALSE(Overlap(first, second));
            }
        }
        for (const ControlRecord& control : page->controls) {
            if (control.lockMessageId == 0)
                continue;
            CAPTURE(control.controlId);
            HWND window = GetDlgItem(opened.dialog, control.controlId);
            const RECT rect = opened.RectOf(window);
            const int top =
                rect.bottom - rect.top <= kLockPictureSize ? rect.bottom - kLockPictureSize : rect.top;
            const RECT lock{rect.left - kLockPictureSize, top, rect.left, top + kLockPictureSize};
            CHECK(lock.left >= 0);
            for (HWND other : children) {
                if (other == window || (IsGroupBox(other) && Contains(opened.RectOf(other), lock)))
                    continue;
                CAPTURE(GetDlgCtrlID(other));
                CHECK_FALSE(Overlap(lock, opened.RectOf(other)));
            }
        }
    }
}

TEST_CASE("no caption is cut off") {
    const int checkMark = GetSystemMetrics(SM_CXMENUCHECK) + 4;
    for (const PageRecord* page : TemplatePages()) {
        OpenedPage opened(*page);
        CAPTURE(page->dialogId);
        for (HWND child : opened.Children()) {
            const std::wstring text = TextOf(child);
            if (text.empty())
                continue;
            CAPTURE(ToUtf8(text));
            RECT client{};
            GetClientRect(child, &client);
            const DWORD style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
            const std::wstring windowClass = ClassOf(child);
            if (SameClass(windowClass, L"Static")) {
                if ((style & SS_TYPEMASK) > SS_RIGHT)
                    continue;  // pictures and frames draw no text
                const SIZE size = MeasureText(child, text, client.right);
                CHECK(size.cx <= client.right);
                CHECK(size.cy <= client.bottom);
            } else if (SameClass(windowClass, L"Button")) {
                const DWORD kind = style & kButtonKind;
                const bool wraps = (style & BS_MULTILINE) != 0;
                int room = client.right - 2 * kButtonTextMargin;
                if (kind == BS_AUTOCHECKBOX || kind == BS_CHECKBOX || kind == BS_AUTORADIOBUTTON ||
                    kind == BS_RADIOBUTTON || kind == BS_AUTO3STATE)
                    room = client.right - checkMark;
                else if (kind == BS_GROUPBOX)
                    room = client.right - 2 * kGroupTitleMargin;
                const SIZE size = MeasureText(child, text, wraps ? room : 0);
                CHECK(size.cx <= room);
                CHECK(size.cy <= client.bottom);
            }
        }
    }
}

// The longest text among the values a control offers, in the control's font.
int WidestValueText(HWND window, const ControlRecord& control) {
    int widest = 0;
    for (const ValueNameRow& row : GetModelDescriptor().valueNames) {
        if (row.item != control.item || row.flag != ValueNameKind::Option ||
            row.valueId == kUnsupportedValueId)
            continue;
        wchar_t text[256] = {};
        if (LoadStringW(LanguageLibrary(), static_cast<UINT>(row.valueId), text, 256) > 0)
            widest = std::max<int>(widest, MeasureText(window, text, 0).cx);
    }
    return widest;
}

TEST_CASE("a plain combo box shows the longest of its choices whole") {
    constexpr std::uint16_t kPlainCombo = 43;
    constexpr int kFieldMargins = 8;  // pixels of the border and the text's inset
    for (const PageRecord* page : TemplatePages()) {
        OpenedPage opened(*page);
        CAPTURE(page->dialogId);
        for (const ControlRecord& control : page->controls) {
            if (control.type != kPlainCombo || control.item == 0)
                continue;
            CAPTURE(control.controlId);
            HWND window = GetDlgItem(opened.dialog, control.controlId);
            COMBOBOXINFO parts{};
            parts.cbSize = sizeof(parts);
            REQUIRE(GetComboBoxInfo(window, &parts));
            const int room = parts.rcItem.right - parts.rcItem.left - kFieldMargins;
            CHECK(WidestValueText(window, control) <= room);
        }
    }
}

// The windows of a dialog's buttons that close it: OK, Cancel, Yes, No and Close.
std::vector<HWND> ClosingButtons(const OpenedPage& opened) {
    std::vector<HWND> buttons;
    for (const int id : {IDOK, IDCANCEL, IDYES, IDNO, IDCLOSE})
        if (HWND button = GetDlgItem(opened.dialog, id);
            button != nullptr && SameClass(ClassOf(button), L"Button"))
            buttons.push_back(button);
    return buttons;
}

TEST_CASE("a dialog's closing buttons stand in one row at its bottom right corner, all of one size") {
    constexpr std::uint32_t kFileDialogs =
        PageKind::FileOpen | PageKind::SettingsOpenSave | PageKind::FileReference | PageKind::OverlaySave |
        PageKind::OverlayReference | PageKind::FileSave | PageKind::IntermediateFiles;
    constexpr std::uint32_t kSheetPages = PageKind::DocumentSheet | PageKind::DeviceSheet;
    constexpr int kMarginUnits = 7;
    constexpr int kRounding = 1;  // pixels: a control's edge is its place and its size, each rounded
    int checked = 0;
    for (const PageRecord* page : TemplatePages()) {
        // The file dialogs keep the system's own layout, their buttons beside the folder list.
        if ((page->kind & kFileDialogs) != 0)
            continue;
        OpenedPage opened(*page);
        const auto buttons = ClosingButtons(opened);
        if (buttons.empty())
            continue;
        CAPTURE(page->dialogId);
        ++checked;
        RECT margin{kMarginUnits, kMarginUnits, kMarginUnits, kMarginUnits};
        MapDialogRect(opened.dialog, &margin);
        RECT client{};
        GetClientRect(opened.dialog, &client);
        RECT last = opened.RectOf(buttons.front());
        for (HWND button : buttons) {
            const RECT rect = opened.RectOf(button);
            CHECK(rect.top == last.top);
            CHECK(rect.bottom - rect.top == last.bottom - last.top);
            CHECK(rect.right - rect.left == last.right - last.left);
            if (rect.right > last.right)
                last = rect;
        }
        CHECK(std::abs(last.right - (client.right - margin.right)) <= kRounding);
        // A page of a sheet keeps the sheet's size; a dialog of its own ends below its buttons.
        if ((page->kind & kSheetPages) == 0)
            CHECK(std::abs(last.bottom - (client.bottom - margin.bottom)) <= kRounding);
    }
    CHECK(checked > 0);
}

TEST_CASE("column titles stand on their list, as wide as it") {
    int headers = 0;
    for (const PageRecord* page : TemplatePages()) {
        OpenedPage opened(*page);
        CAPTURE(page->dialogId);
        for (HWND child : opened.Children()) {
            if (!SameClass(ClassOf(child), WC_HEADERW))
                continue;
            ++headers;
            HWND list = GetWindow(child, GW_HWNDNEXT);
            REQUIRE(list != nullptr);
            CHECK(SameClass(ClassOf(list), L"ListBox"));
            const RECT header = opened.RectOf(child);
            const RECT below = opened.RectOf(list);
            CHECK(header.left == below.left);
            CHECK(header.right == below.right);
            CHECK(std::abs(below.top - header.bottom) <= 1);  // rounded apart at most
        }
    }
    CHECK(headers > 0);
}

}  // namespace
}  // namespace kelm::test
