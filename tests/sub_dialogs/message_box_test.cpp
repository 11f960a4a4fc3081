// The message boxes of the driver, the system-error box and the progress window.
#include <doctest/doctest.h>

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>

#include "dialog_driver.h"
#include "dialogs/message_boxes.h"
#include "settings/environment/names.h"
#include "settings/resources/messages.h"

namespace kelm::test {
namespace {

constexpr std::uint16_t kSavedText = 9001;  // "Saved %s now."
constexpr std::uint16_t kPageText = 9002;   // "Page %u of %u (%d%%)"
constexpr std::uint16_t kCaptionText = 9003;
constexpr std::uint16_t kQueryingText = 9004;

TEST_CASE("inserts stand where the format names them, and only what the insert holds is read") {
    using Numbers = std::span<const std::uint16_t>;
    constexpr std::array<std::uint16_t, 2> two{3, 65535};
    constexpr std::array<std::uint16_t, 9> nine{5, 6, 7, 8, 9, 10, 11, 12, 13};
    struct Case {
        std::wstring_view format;
        MessageSpec spec;
        std::wstring_view shown;
    };
    const Case cases[] = {
        {L"Saved %s now.", {.insert = std::wstring_view(L"a.kst")}, L"Saved a.kst now."},
        {L"Saved %-8s now.", {.insert = std::wstring_view(L"a.kst")}, L"Saved a.kst now."},
        {L"No place.", {.insert = std::wstring_view(L"a.kst")}, L"No place.\n\na.kst"},
        {L"%s and %s", {.insert = std::wstring_view(L"x")}, L"x and "},
        // Numbers are widened without sign; a number the list lacks reads 0; a text format gets none.
        {L"Page %u of %d (%03x%%)", {.insert = Numbers(two)}, L"Page 3 of 65535 (000%)"},
        {L"%lu-%hu", {.insert = Numbers(nine)}, L"5-0"},
        {L"%s/%u", {.insert = Numbers(two)}, L"/3"},
        {L"100%% %s", {}, L"100%% %s"},
        {L"cut %", {.insert = Numbers(two)}, L"cut "},
    };
    for (const Case& entry : cases) {
        CAPTURE(std::string(entry.format.begin(), entry.format.end()));
        CHECK(FormatMessageText(entry.format, entry.spec) == entry.shown);
    }
}

TEST_CASE_FIXTURE(DialogFixture, "a message box frames the formatted string and names its caption") {
    MessageBoxScript boxes({IDOK, IDCANCEL, IDOK});
    REQUIRE(boxes.active());
    CHECK(ShowMessageBox(context, {.textId = kSavedText, .insert = std::wstring_view(L"b.kst")}, nullptr) ==
          IDOK);

    constexpr std::array<std::uint16_t, 3> numbers{2, 5, 40};
    const MessageSpec framed{.textId = kPageText,
                             .captionId = kCaptionText,
                             .icon = MB_ICONINFORMATION,
                             .buttons = MB_OKCANCEL,
                             .prefix = L"Before",
                             .insert = std::span<const std::uint16_t>(numbers),
                             .suffix = L"After"};
    CHECK(ShowMessageBox(context, framed, nullptr) == IDCANCEL);
    CHECK(ShowWarningWithText(context, nullptr, kSavedText, L"c.kst") == IDOK);

    REQUIRE(MessageBoxScript::shown.size() == 3);
    CHECK(MessageBoxScript::shown[0].text == L"Saved b.kst now.");
    CHECK(MessageBoxScript::shown[0].caption == GetPrinterName(context));
    CHECK(MessageBoxScript::shown[0].style == (MB_ICONEXCLAMATION | MB_OK));
    CHECK(MessageBoxScript::shown[1].text == L"Before\r\n\r\nPage 2 of 5 (40%)\r\n\r\nAfter\r\n\r\n");
    CHECK(MessageBoxScript::shown[1].caption == L"Caption");
    CHECK(MessageBoxScript::shown[1].style == (MB_ICONINFORMATION | MB_OKCANCEL));
    CHECK(MessageBoxScript::shown[2].text == L"Saved c.kst now.");
}

TEST_CASE_FIXTURE(DialogFixture, "nothing shows for an empty number list or in a library without messages") {
    MessageBoxScript boxes({IDOK});
    CHECK(ShowMessageBox(context, {.textId = kPageText, .insert = std::span<const std::uint16_t>()},
                         nullptr) == 0);
    {
        ScopedLibraryTraits silent(LibraryTraits{});
        CHECK(ShowWarning(context, nullptr, kSavedText) == 0);
        CHECK(ui::ShowSystemErrorMessage(context, ERROR_FILE_NOT_FOUND, nullptr) == 1);
    }
    CHECK(MessageBoxScript::shown.empty());
}

TEST_CASE_FIXTURE(DialogFixture,
                  "the system-error box shows the system's text, and nothing for a code without one") {
    MessageBoxScript boxes;
    CHECK(ui::ShowSystemErrorMessage(context, 0x20001234, nullptr) == 1);
    CHECK(MessageBoxScript::shown.empty());
    CHECK(ui::ShowSystemErrorMessage(context, ERROR_FILE_NOT_FOUND, nullptr) == 1);
    REQUIRE(MessageBoxScript::shown.size() == 1);
    CHECK_FALSE(MessageBoxScript::shown[0].text.empty());
    CHECK(MessageBoxScript::shown[0].caption == GetPrinterName(context));
    CHECK(MessageBoxScript::shown[0].style == MB_ICONWARNING);
}

TEST_CASE_FIXTURE(DialogFixture,
                  "the progress window shows its string under the printer's name until closed") {
    HWND window = ui::ShowProgressDialog(context, nullptr, kQueryingText);
    REQUIRE(window != nullptr);
    CHECK(IsWindowVisible(window));
    std::array<wchar_t, 300> text{};
    GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    CHECK(std::wstring(text.data()) == GetPrinterName(context));
    GetDlgItemTextW(window, 5005, text.data(), static_cast<int>(text.size()));
    CHECK(std::wstring(text.data()) == L"Querying the printer");
    SaveDialogShot(window, L"progress_window");
    CHECK(ui::CloseProgressDialog(window));
    CHECK_FALSE(IsWindow(window));
}

}  // namespace
}  // namespace kelm::test
