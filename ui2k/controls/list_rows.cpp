#include "controls/list_rows.h"

#include <vector>

namespace kelm::ui {

std::optional<int> AddListRow(HWND list, const std::wstring& text, std::uint32_t valueId) {
    const auto row =
        static_cast<int>(SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
    if (row < 0)
        return std::nullopt;
    SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(row), static_cast<LPARAM>(RowValueKey(valueId)));
    return row;
}

int CountListRows(HWND list) {
    const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    return count < 0 ? 0 : count;
}

std::uint32_t GetListRowValue(HWND list, int row) {
    const LRESULT data = SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(row), 0);
    return data == LB_ERR ? 0 : RowValueKey(static_cast<std::uint32_t>(data));
}

std::wstring GetListRowText(HWND list, int row) {
    const auto length = static_cast<int>(SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0));
    if (length <= 0)
        return {};
    std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto copied = static_cast<int>(
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data())));
    return copied > 0 ? std::wstring(text.data(), static_cast<std::size_t>(copied)) : std::wstring();
}

std::wstring GetComboRowText(HWND combo, int entry) {
    const auto length = static_cast<int>(SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(entry), 0));
    if (length <= 0)
        return {};
    std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto copied = static_cast<int>(
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(entry), reinterpret_cast<LPARAM>(text.data())));
    return copied > 0 ? std::wstring(text.data(), static_cast<std::size_t>(copied)) : std::wstring();
}

RowColours GetRowColours(bool greyed, bool highlighted) {
    enum Look { Greyed, Highlighted, Plain };
    static constexpr RowColours kLooks[] = {
        {COLOR_BTNFACE, COLOR_GRAYTEXT},
        {COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT},
        {COLOR_WINDOW, COLOR_MENUTEXT},
    };
    return kLooks[greyed ? Greyed : highlighted ? Highlighted : Plain];
}

int FindListRow(HWND list, std::uint32_t valueId) {
    const int count = CountListRows(list);
    for (int row = 0; row < count; ++row) {
        if (GetListRowValue(list, row) == RowValueKey(valueId))
            return row;
    }
    return -1;
}

int GetListSelection(HWND list) {
    const auto row = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
    return row < 0 ? -1 : row;
}

std::optional<int> PickedListRow(HWND list, WPARAM wParam) {
    if (HIWORD(wParam) != LBN_SELCHANGE || list == nullptr)
        return std::nullopt;
    const int row = GetListSelection(list);
    return row >= 0 ? std::optional<int>(row) : std::nullopt;
}

}  // namespace kelm::ui
