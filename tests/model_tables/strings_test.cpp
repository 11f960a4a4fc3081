// The generated string table: message texts and the display texts of values, loaded from the
// test's own image the way the language resource library is read.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>

#include "kelm/model.h"
#include "kelm/model_ids.h"
#include "wide_text.h"

namespace kelm {
namespace {

std::wstring LoadText(unsigned id) {
    wchar_t buffer[1025] = {};
    const int length =
        LoadStringW(GetModuleHandleW(nullptr), id, buffer, static_cast<int>(std::size(buffer)));
    return std::wstring(buffer, length > 0 ? length : 0);
}

TEST_CASE("quotes and backslashes survive the resource script") {
    constexpr unsigned kInvalidFileNameText = 10051;
    CHECK(LoadText(kInvalidFileNameText) ==
          L"A file name cannot contain any of these characters: \" \\ / : ; , * ? < > |");
}

TEST_CASE("every message has its text in the string table") {
    for (const MessageRow& message : GetModelDescriptor().messages) {
        CAPTURE(message.name);
        CHECK(!LoadText(message.stringId).empty());
    }
}

TEST_CASE("display texts of values are strings of their value ids") {
    CHECK(LoadText(Value::IDS_ORIENTATION_PORTRAIT) == L"Portrait");
    CHECK(LoadText(Value::IDS_COLOR_MONOCHROME) == L"Black and White");
    CHECK(LoadText(Value::IDS_NUP_4IN1_RD) == L"4 in 1, Right then Down");
}

}  // namespace
}  // namespace kelm
