// Parts of names and paths, and the extension replacement of the stored settings files.
#include <doctest/doctest.h>

#include <string>

#include "platform/path_names.h"
#include "wide_text.h"

namespace kelm {
namespace {

// Checks that the path helpers give back views into the caller's text and that a replaced
// extension makes a whole path or nothing. A row holds one path and the parts expected of it, and
// the first case runs the rows through three helpers. The place of the extension is compared by
// pointer difference, so the right text from the wrong place fails too.
struct NameCase {
    std::wstring_view path;
    std::wstring_view fileName;
    std::wstring_view extension;
    // An empty extension has a place as well: the start of the file name, 5 for C:\a\name, but 0
    // for C:\a\, where the name is empty too.
    std::size_t extensionAt;  // offset of the extension view inside the path
    // True for d and ini, false for the longer long and hidden and for no extension.
    bool shortExtension;
};

TEST_CASE("name parts point into the path at the file name and its extension") {
    const NameCase cases[] = {
        {L"C:\\a\\b.c.d", L"b.c.d", L"d", 9, true}, {L"C:\\a\\name", L"name", L"", 5, false},
        {L"C:\\a\\", L"", L"", 0, false},           {L"plain.ini", L"plain.ini", L"ini", 6, true},
        {L"x.long", L"x.long", L"long", 2, false},  {L".hidden", L".hidden", L"hidden", 1, false},
        {L"a.b\\c", L"c", L"", 4, false},
    };
    for (const NameCase& entry : cases) {
        CAPTURE(entry.path);
        CHECK(GetFileNamePart(entry.path) == entry.fileName);
        std::wstring_view extension = GetFileExtension(entry.path);
        CHECK(extension == entry.extension);
        CHECK(static_cast<std::size_t>(extension.data() - entry.path.data()) == entry.extensionAt);
        CHECK(HasShortExtension(entry.path) == entry.shortExtension);
    }
}

TEST_CASE("the extension is replaced after the last dot of the file name, or the whole name without one") {
    CHECK(ReplaceFileExtension(L"a\\b.c.d", L"ksq") == L"a\\b.c.ksq");
    // The dot in the folder name does not count, so b is replaced whole.
    CHECK(ReplaceFileExtension(L"a.x\\b", L"ksq") == L"a.x\\ksq");
    CHECK(ReplaceFileExtension(L"", L"ksq").empty());
    CHECK(MakeQualityFileName(L"C:\\_kelm\\Fine.ksr") == L"C:\\_kelm\\Fine.ksq");
    // Stem and dot take 3 + 250 + 1 = 254 characters: abc makes 257 and is returned, abcdefg makes
    // 261 and is refused.
    std::wstring longPath = L"C:\\" + std::wstring(250, L'n') + L".ini";
    CHECK(ReplaceFileExtension(longPath, L"abc") == L"C:\\" + std::wstring(250, L'n') + L".abc");
    CHECK(ReplaceFileExtension(longPath, L"abcdefg").empty());
}

TEST_CASE("a name with a drive mark is absolute, folders and blanks are cut off") {
    CHECK(IsAbsolutePath(L"C:\\x.ini"));
    CHECK(IsAbsolutePath(L"d:"));
    CHECK_FALSE(IsAbsolutePath(L"\\\\server\\share\\x.ini"));
    CHECK_FALSE(IsAbsolutePath(L"TK2ET170.ini"));
    CHECK_FALSE(IsAbsolutePath(L""));
    CHECK(GetFolderPart(L"C:\\_kelm\\TK2ET170.ini") == L"C:\\_kelm");
    CHECK(GetFolderPart(L"TK2ET170.ini").empty());
    CHECK(SkipLeadingSpaces(L"  \tKELM X1 ") == L"KELM X1 ");
    CHECK(SkipLeadingSpaces(L"   ").empty());
}

}  // namespace
}  // namespace kelm
