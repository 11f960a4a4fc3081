// The merge file's folder and name: the markers of the Windows folder and drive, and the
// characters a name may not hold.
#include <doctest/doctest.h>

#include <string>
#include <string_view>

#include "pages/job_type/merge_file.h"

namespace kelm::ui {
namespace {

TEST_CASE("the merge folder setting resolves its Windows folder and drive markers") {
    struct Case {
        std::wstring_view setting;
        std::wstring_view expected;
    };
    const Case cases[] = {
        {L"<OS>\\Temp\\Kmp", L"C:\\WINDOWS\\Temp\\Kmp"},  // the default
        {L"<OSDRIVE>\\Jobs", L"C:\\Jobs"},
        {L"D:\\Merge", L"D:\\Merge"},
        {L"x<OS>", L"x<OS>"},  // only a leading marker counts
        {L"<OS>", L"C:\\WINDOWS"},
        {L"", L""},
    };
    for (const Case& c : cases) {
        CAPTURE(std::wstring(c.setting));
        CHECK(ResolveMergeFolder(c.setting, L"C:\\WINDOWS") == c.expected);
    }
}

TEST_CASE("a merge file name holding a double quote or a path or wildcard character is refused") {
    for (const wchar_t refused : std::wstring_view(L"\"\\/:;,*?<>|")) {
        CAPTURE(static_cast<int>(refused));
        CHECK_FALSE(IsValidMergeFileName(std::wstring(L"re") + refused + L"port"));
    }
    CHECK(IsValidMergeFileName(L"report"));
    CHECK(IsValidMergeFileName(L"monthly report 2026-12.v2"));
    CHECK(IsValidMergeFileName(L""));
}

}  // namespace
}  // namespace kelm::ui
