#include "pages/fonts/font_substitution.h"

#include <algorithm>
#include <cwchar>
#include <optional>
#include <vector>

#include "controls/list_rows.h"
#include "engine/control_lookup.h"
#include "engine/control_types.h"
#include "engine/page_refresh.h"
#include "engine/sheet_work.h"
#include "kelm/model_ids.h"
#include "settings/extensions/extension_events.h"
#include "settings/extensions/extension_modules.h"

namespace kelm::ui {
namespace {

constexpr std::uint16_t kSelectedFaceText = 2383;      // the page's
constexpr std::uint16_t kUserSelectedFaceText = 2291;  // the user dialog's
constexpr std::uint16_t kDeviceFontList = 2384;
constexpr std::uint16_t kTrueTypeList = 2385;
constexpr std::uint16_t kTrueTypeListHeader = 2387;
constexpr std::uint16_t kDefaultButton = 2386;
constexpr std::wstring_view kSeparator = L" > ";
constexpr wchar_t kVerticalFaceMark = L'@';
constexpr LRESULT kNoRow = LB_ERR;

bool IsFontPage(const PageRecord* page) {
    return page != nullptr &&
           (page->dialogId == Dialog::KLX_IDD_TTF || page->dialogId == Dialog::KLX_IDD_DIALOG_USER_TTF);
}

std::wstring TrimmedRight(std::wstring_view text) {
    const std::size_t end = text.find_last_not_of(L' ');
    return std::wstring(end == std::wstring_view::npos ? std::wstring_view{} : text.substr(0, end + 1));
}

template <std::size_t N>
void CopyName(std::array<wchar_t, N>& field, std::wstring_view name) {
    field.fill(L'\0');
    std::copy_n(name.begin(), std::min(name.size(), N - 1), field.begin());
}

std::wstring_view FieldText(const std::array<wchar_t, kFontNameChars>& field) {
    return {field.data(),
            static_cast<std::size_t>(std::find(field.begin(), field.end(), L'\0') - field.begin())};
}

HWND ControlWindow(PageState& page, std::uint16_t id) {
    ControlState* control = FindControlState(page, id);
    if (control != nullptr && control->window != nullptr)
        return control->window;
    return page.window != nullptr ? GetDlgItem(page.window, id) : nullptr;
}

std::optional<std::wstring> SelectedLine(HWND list) {
    const int row = GetListSelection(list);
    if (row < 0)
        return std::nullopt;
    return GetListRowText(list, row);
}

void ShowSelectedFace(PageState& page, std::wstring_view line) {
    const std::wstring face = FacePartOf(line);
    for (std::uint16_t id : {kSelectedFaceText, kUserSelectedFaceText}) {
        if (HWND text = GetDlgItem(page.window, id))
            SetWindowTextW(text, face.c_str());
    }
}

void FillTrueTypeList(PrinterContext& context, PageState& page, HWND list) {
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    HWND desktop = GetDesktopWindow();
    if (HDC screen = GetDC(desktop)) {
        FontEnumeration enumeration{&context, kTrueTypeList, list};
        EnumFontFamiliesW(screen, nullptr, AddEnumeratedFont, reinterpret_cast<LPARAM>(&enumeration));
        ReleaseDC(desktop, screen);
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    if (std::optional<std::wstring> line = SelectedLine(list))
        ShowSelectedFace(page, *line);
    if (HWND devices = ControlWindow(page, kDeviceFontList)) {
        SendMessageW(devices, LB_SETTOPINDEX, 0, 0);
        SendMessageW(devices, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
    InvalidateRect(list, nullptr, TRUE);
}

void FillDeviceFontList(PrinterContext& context, HWND list) {
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (std::size_t index = 0, count = CountFontNames(context); index < count; ++index) {
        const std::wstring name = GetFontName(context, index);
        if (!name.empty() && name.front() != kVerticalFaceMark)
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void FollowTrueTypeSelection(PageState& page, HWND list) {
    const std::optional<std::wstring> line = SelectedLine(list);
    if (!line)
        return;
    ShowSelectedFace(page, *line);
    HWND devices = ControlWindow(page, kDeviceFontList);
    if (devices == nullptr)
        return;
    const std::wstring device = DevicePartOf(*line);
    const LRESULT row = SendMessageW(devices, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(device.c_str()));
    // LB_FINDSTRINGEXACT ignores case; the line must equal the name exactly.
    const bool exact = row != kNoRow && GetListRowText(devices, static_cast<int>(row)) == device;
    SendMessageW(devices, LB_SETCURSEL, exact ? static_cast<WPARAM>(row) : static_cast<WPARAM>(-1), 0);
    if (exact && !IsWindowEnabled(devices))
        SendMessageW(devices, LB_SETTOPINDEX, static_cast<WPARAM>(row), 0);
}

void ChooseDeviceFont(PrinterContext& context, PageState& page, HWND devices) {
    HWND list = ControlWindow(page, kTrueTypeList);
    const int row = list != nullptr ? GetListSelection(list) : -1;
    const int chosen = GetListSelection(devices);
    if (row < 0 || chosen < 0)
        return;
    const std::wstring line = GetListRowText(list, row);
    const std::wstring replaced = FormatSubstitutionLine(FacePartOf(line), GetListRowText(devices, chosen));
    SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(replaced.c_str()));
    SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(row) + 1, 0);
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SaveSubstitutionList(context, list);
    TellSheetPageChanged(page);
}

void RestoreDefaultTable(PrinterContext& context, PageState& page) {
    ReplaceFontTable(context, std::nullopt);
    if (ControlState* list = FindControlState(page, kTrueTypeList))
        InitControl(context, page, *list);
    TellSheetPageChanged(page);
    RefreshPage(context, &page, true);
}

std::intptr_t ListMessage(PrinterContext& context, PageState& page, ControlState& control,
                          std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    const bool trueType = control.id() == kTrueTypeList;
    switch (message) {
        case WM_INITDIALOG:
            if (trueType) {
                FillTrueTypeList(context, page, control.window);
                if (page.window != nullptr)
                    FillColumnHeader(context, GetDlgItem(page.window, kTrueTypeListHeader), control.window,
                                     kSubstitutionColumns, kSubstitutionColumnScale);
            } else
                FillDeviceFontList(context, control.window);
            return 1;
        case WM_COMMAND:
            if (HIWORD(wParam) != LBN_SELCHANGE)
                return 0;
            if (trueType)
                FollowTrueTypeSelection(page, control.window);
            else
                ChooseDeviceFont(context, page, control.window);
            return 1;
        case WM_DRAWITEM:
            if (lParam == 0)
                return 0;
            DrawFontListRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), trueType);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

std::wstring FormatSubstitutionLine(std::wstring_view face, std::wstring_view deviceFont) {
    std::wstring line(face);
    if (line.size() < kFacePartChars - 1)
        line.resize(kFacePartChars - 1, L' ');
    line += kSeparator;
    line += deviceFont;
    return line;
}

std::wstring FacePartOf(std::wstring_view line) { return TrimmedRight(line.substr(0, kFacePartChars)); }

std::wstring DevicePartOf(std::wstring_view line) {
    const std::size_t separator = line.find(kSeparator, kFacePartChars - 1);
    return separator == std::wstring_view::npos ? std::wstring{}
                                                : std::wstring(line.substr(separator + kSeparator.size()));
}

int CALLBACK AddEnumeratedFont(const LOGFONTW* font, const TEXTMETRICW*, DWORD fontType, LPARAM lParam) {
    const auto* enumeration = reinterpret_cast<const FontEnumeration*>(lParam);
    if (font == nullptr || enumeration == nullptr || (fontType & TRUETYPE_FONTTYPE) == 0 ||
        font->lfFaceName[0] == kVerticalFaceMark)
        return 1;
    const std::wstring_view face(font->lfFaceName, wcsnlen(font->lfFaceName, LF_FACESIZE));
    // A family comes once for each of its character sets; the lists show it once.
    if (enumeration->controlId == kTrueTypeList) {
        const std::wstring line =
            FormatSubstitutionLine(face, FindFontSubstitute(*enumeration->context, face));
        if (SendMessageW(enumeration->window, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(line.c_str())) == LB_ERR)
            SendMessageW(enumeration->window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        return 1;
    }
    const std::wstring name(face);
    if (SendMessageW(enumeration->window, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(name.c_str())) != CB_ERR)
        return 1;
    const LRESULT index =
        SendMessageW(enumeration->window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    if (index >= 0)
        SendMessageW(enumeration->window, CB_SETITEMDATA, static_cast<WPARAM>(index), index);
    return 1;
}

void SaveSubstitutionList(PrinterContext& context, HWND list) {
    const std::wstring defaultFont = GetFontName(context, 0);
    std::vector<std::wstring> listedFaces;
    std::vector<FontSubstitutionRow> rows;
    for (int row = 0, count = CountListRows(list); row < count; ++row) {
        const std::wstring line = GetListRowText(list, row);
        const std::wstring face = FacePartOf(line);
        listedFaces.push_back(face);
        const std::wstring device = DevicePartOf(line);
        if (device == defaultFont)
            continue;
        FontSubstitutionRow& added = rows.emplace_back();
        CopyName(added.faceName, face);
        CopyName(added.deviceFont, device);
    }
    for (const FontSubstitutionRow& kept : context.fonts.substitution) {
        const std::wstring_view face = FieldText(kept.faceName);
        if (std::ranges::find(listedFaces, face) == listedFaces.end())
            rows.push_back(kept);
    }
    ReplaceFontTable(context, std::move(rows));
}

std::intptr_t FontSubstitutionOnDialogMessage(PrinterContext& context, const PageRecord* page,
                                              const ControlRecord* control, std::uint32_t message,
                                              std::uintptr_t wParam, std::intptr_t lParam, void*) {
    if (!IsFontPage(page) || control == nullptr)
        return 0;
    const std::uint16_t id = control->controlId;
    if (message == WM_COMMAND && LOWORD(wParam) != id)
        return 0;
    PageState* state = PageStateOf(context, page);
    ControlState* shown = state != nullptr ? ControlStateOf(context, page, control) : nullptr;
    if (shown == nullptr || shown->window == nullptr)
        return 0;
    if (id == kDefaultButton && message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        RestoreDefaultTable(context, *state);
        return 1;
    }
    if (id == kTrueTypeList || id == kDeviceFontList)
        return ListMessage(context, *state, *shown, message, wParam, lParam);
    return 0;
}

bool FontSubstitutionOnEvent(PrinterContext& context, std::uint32_t event, void* argument,
                             void* privateData) {
    if (!kelm::FontSubstitutionOnEvent(context, event, argument, privateData))
        return false;
    const auto& query = *static_cast<const ControlStateQuery*>(argument);
    if (query.claimed == 0)
        return true;
    if (ControlState* list = ControlStateOf(context, query.page, query.control))
        list->state = static_cast<std::uint16_t>((list->state & ~ControlStateBit::DisableMask) |
                                                 ControlStateBit::Disabled);
    return true;
}

}  // namespace kelm::ui
