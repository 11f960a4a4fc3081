// The font page of the printer's sheet and the user's font dialog on a test printer: the lines of
// the TrueType list, a new substitute chosen for a face and the table that the device settings
// then store in the printer's data.
#include <doctest/doctest.h>

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "engine/sheet_work.h"
#include "kelm/model_ids.h"
#include "model/devmode/environment_bytes.h"
#include "page_harness.h"
#include "pages/fonts/font_substitution.h"
#include "sheets/sheet_commit.h"

namespace kelm::test {
namespace {

constexpr std::uint16_t kTrueTypeList = 2385;
constexpr std::uint16_t kDeviceFontList = 2384;
constexpr std::uint16_t kSelectedFace = 2383;
constexpr std::uint16_t kDefaultButton = 2386;
// Where the sheet was called from. The tests set it before OpenPage, since it decides whether the
// page lets the printer fonts be changed.
constexpr std::uint8_t kFromPropertySheet = 1;  // kdmCallSrc
constexpr std::uint8_t kFromApplication = 0;
// The model's device fonts: the first prints every face without a row of its own.
constexpr const wchar_t* kFirstDeviceFont = L"Mincho";
// Different from the first device font, so choosing it must give a face a row of its own in the
// table.
constexpr const wchar_t* kOtherDeviceFont = L"Gothic";

std::vector<std::wstring> Lines(HWND list) {
    std::vector<std::wstring> lines;
    const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
        // LB_GETTEXTLEN does not count the terminator that LB_GETTEXT writes, hence the extra
        // character. The string built from the buffer ends at that terminator.
        std::vector<wchar_t> text(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, row, 0)) + 1);
        SendMessageW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()));
        lines.emplace_back(text.data());
    }
    return lines;
}

// Compares whole lines exactly and gives the first match, or -1 when there is none.
int RowOf(HWND list, const std::wstring& text) {
    const std::vector<std::wstring> lines = Lines(list);
    const auto found = std::ranges::find(lines, text);
    return found != lines.end() ? static_cast<int>(found - lines.begin()) : -1;
}

// LB_SETCURSEL sent by a program raises no LBN_SELCHANGE, so the notice is sent separately;
// without it the page would not learn of the choice.
void Pick(PageHarness& harness, std::uint16_t list, int row) {
    harness.Send(list, LB_SETCURSEL, static_cast<WPARAM>(row));
    harness.Command(list, LBN_SELCHANGE);
}

// The row starts out zeroed and the names are copied without their terminators, so each name must
// be shorter than its array for the zero behind it to end the string.
FontSubstitutionRow Row(const wchar_t* face, const wchar_t* device) {
    FontSubstitutionRow row{};
    std::copy_n(face, std::wcslen(face), row.faceName.begin());
    std::copy_n(device, std::wcslen(device), row.deviceFont.begin());
    return row;
}

std::wstring FaceOf(const FontSubstitutionRow& row) { return row.faceName.data(); }

bool HasRowFor(const PrinterContext& context, const std::wstring& face) {
    return std::ranges::any_of(context.fonts.substitution,
                               [&](const FontSubstitutionRow& row) { return FaceOf(row) == face; });
}

// Any failure gives an empty string, be it a value that does not exist or one too long for the
// buffer. The size is passed in bytes, as GetPrinterDataW expects, and the cast is there because
// its name parameter is not const.
std::wstring ReadPrinterText(const TestPrinter& printer, const wchar_t* name) {
    std::array<wchar_t, kFontNameChars> text{};
    DWORD type = 0;
    DWORD needed = 0;
    if (GetPrinterDataW(printer.handle(), const_cast<LPWSTR>(name), &type,
                        reinterpret_cast<BYTE*>(text.data()), sizeof(text), &needed) != ERROR_SUCCESS)
        return {};
    return text.data();
}

TEST_CASE("lines join each face and its printer font; each face comes once, and vertical faces not at all") {
    // The face is padded with blanks to a fixed width, so that the printer fonts line up in the
    // list. Both parts must come back from the line without the padding.
    CHECK(ui::FormatSubstitutionLine(L"Arial", L"Gothic") == L"Arial                           > Gothic");
    CHECK(ui::FacePartOf(L"Arial                           > Gothic") == L"Arial");
    CHECK(ui::DevicePartOf(L"Arial                           > Gothic") == L"Gothic");
    // A face name of 31 characters is the longest that fits in LF_FACESIZE with its terminator. It
    // leaves the least room for padding, and the line must still come apart at the right place.
    const std::wstring longest(31, L'W');
    CHECK(ui::DevicePartOf(ui::FormatSubstitutionLine(longest, L"Mincho")) == L"Mincho");
    CHECK(ui::FacePartOf(ui::FormatSubstitutionLine(longest, L"Mincho")) == longest);

    PageHarness harness(L"font lines");
    REQUIRE(harness.ready());
    SetCallSource(harness.context(), kFromPropertySheet);
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_TTF) != nullptr);
    const std::vector<std::wstring> faces = Lines(harness.control(kTrueTypeList));
    REQUIRE_FALSE(faces.empty());
    std::vector<std::wstring> seen;
    for (const std::wstring& line : faces) {
        CAPTURE(line);
        // Each line is looked for among those before it and added afterwards, so it never meets
        // itself.
        CHECK(std::ranges::find(seen, line) == seen.end());
        seen.push_back(line);
        // Windows gives the vertical variant of a font the same name with an @ in front.
        CHECK(line.front() != L'@');
        // The separator must start at the same column in every line, because the padding brings
        // each face to that width.
        CHECK(line.substr(ui::kFacePartChars - 1, 3) == L" > ");
    }
    // The order counts as well as the names, since the first device font is the one for faces
    // without a row.
    CHECK(Lines(harness.control(kDeviceFontList)) ==
          std::vector<std::wstring>{kFirstDeviceFont, kOtherDeviceFont});
}

// The table in the context is followed through three states: a row added by a choice, the rows
// stored by the commit, and the row removed by going back to the first device font.
TEST_CASE("a substitute chosen on the font page is stored in the printer's data; missing faces keep theirs") {
    PageHarness harness(L"font road");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    SetCallSource(context, kFromPropertySheet);
    // A face this machine does not have keeps its substitute through every change of the page.
    context.fonts.substitution = {Row(L"Face Not Installed", kOtherDeviceFont)};
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_TTF) != nullptr);
    HWND faces = harness.control(kTrueTypeList);
    HWND devices = harness.control(kDeviceFontList);
    CHECK(IsWindowEnabled(devices));

    Pick(harness, kTrueTypeList, 0);
    // The fonts differ from machine to machine, so the face is taken from whatever the first line
    // shows.
    const std::wstring face = ui::FacePartOf(Lines(faces)[0]);
    std::array<wchar_t, kFontNameChars> shown{};
    GetWindowTextW(harness.control(kSelectedFace), shown.data(), static_cast<int>(shown.size()));
    CHECK(std::wstring(shown.data()) == face);
    // The table holds a row just for the missing face, so the list of printer fonts must fall back
    // to the first one.
    CHECK(SendMessageW(devices, LB_GETCURSEL, 0, 0) == RowOf(devices, kFirstDeviceFont));

    Pick(harness, kDeviceFontList, RowOf(devices, kOtherDeviceFont));
    CHECK(Lines(faces)[0] == ui::FormatSubstitutionLine(face, kOtherDeviceFont));
    // A list box has no message that changes a row's text in place. If the line is deleted and
    // inserted again, its selection is lost and must be put back, as the next choice of a printer
    // font goes by the selected face.
    CHECK(SendMessageW(faces, LB_GETCURSEL, 0, 0) == 0);
    CHECK(HasRowFor(context, face));
    CHECK(HasRowFor(context, L"Face Not Installed"));

    ui::CommitDeviceSettings(context);
    bool stored = false;
    // The table holds two rows by now and the test assumes no order, so it looks through the
    // numbers 1 to 4. Face and printer font must match under the same number: TTFontTable2 belongs
    // with DevFontTable2. A number without data reads as an empty string and cannot match the
    // face.
    for (int row = 1; row <= 4 && !stored; ++row) {
        const std::wstring number = std::to_wstring(row);
        stored = ReadPrinterText(harness.printer(), (L"TTFontTable" + number).c_str()) == face &&
                 ReadPrinterText(harness.printer(), (L"DevFontTable" + number).c_str()) == kOtherDeviceFont;
    }
    CHECK(stored);

    // The first device font prints a face without a row.
    Pick(harness, kDeviceFontList, RowOf(devices, kFirstDeviceFont));
    // Going back to the first device font takes the face's row out of the table instead of keeping
    // one that names the default.
    CHECK_FALSE(HasRowFor(context, face));
    CHECK(HasRowFor(context, L"Face Not Installed"));
}

TEST_CASE(
    "the printer fonts are greyed for an application and in the user's dialog, and follow the selection") {
    struct Case {
        std::uint16_t dialog;
        std::uint8_t callSource;
        bool changeable;
    };
    // Both conditions are needed for a change: the page of the printer's sheet and a call from the
    // property sheet. The second and third cases each drop one of them.
    constexpr Case kCases[] = {{Dialog::KLX_IDD_TTF, kFromPropertySheet, true},
                               {Dialog::KLX_IDD_TTF, kFromApplication, false},
                               {Dialog::KLX_IDD_DIALOG_USER_TTF, kFromPropertySheet, false}};
    for (const Case& test : kCases) {
        CAPTURE(test.dialog);
        CAPTURE(static_cast<int>(test.callSource));
        // A new harness for each case, so that no call source or table is carried over from the
        // one before.
        PageHarness harness(L"font greyed");
        REQUIRE(harness.ready());
        SetCallSource(harness.context(), test.callSource);
        // With no rows at all, whichever face comes first must select the first device font.
        harness.context().fonts.substitution.clear();
        REQUIRE(harness.OpenPage(test.dialog) != nullptr);
        HWND devices = harness.control(kDeviceFontList);
        // IsWindowEnabled promises a value other than zero and not exactly TRUE, so it is compared
        // with FALSE.
        CHECK((IsWindowEnabled(devices) != FALSE) == test.changeable);
        // Only the face is picked here. The list of printer fonts must follow it even while it is
        // greyed.
        Pick(harness, kTrueTypeList, 0);
        CHECK(SendMessageW(devices, LB_GETCURSEL, 0, 0) == RowOf(devices, kFirstDeviceFont));
    }
}

TEST_CASE("the default button puts back the printer's own table") {
    PageHarness harness(L"font defaults");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    SetCallSource(context, kFromPropertySheet);
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_TTF) != nullptr);
    // The lines as the page first shows them stand for the printer's own table.
    const std::vector<std::wstring> before = Lines(harness.control(kTrueTypeList));
    Pick(harness, kTrueTypeList, 0);
    Pick(harness, kDeviceFontList, RowOf(harness.control(kDeviceFontList), kOtherDeviceFont));
    // Makes sure the choice changed a line; otherwise the last check would also pass for a button
    // that does nothing.
    REQUIRE(Lines(harness.control(kTrueTypeList)) != before);
    harness.Click(kDefaultButton);
    // Comparing the whole list also shows that no other face's line was altered on the way.
    CHECK(Lines(harness.control(kTrueTypeList)) == before);
}

}  // namespace
}  // namespace kelm::test
