// Reads within an ini read scope: the answers the system gives, a kept section taken again when
// its file changes, and nothing kept past the scope.
#include <doctest/doctest.h>
#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "platform/ini.h"
#include "platform/ini_reads.h"
#include "test_files.h"
#include "test_folder.h"
#include "wide_text.h"

namespace kelm {
namespace {

using test::TestFolder;
using test::WriteText;

// Compares reads made inside an IniReadScope with the same reads made outside one, then checks
// when a kept section is served and when it is taken again. The first case records the plain
// answers to kReadCases before it opens a scope, then repeats the calls through the same helper.
// The second case changes a file under an open scope and uses WriteTime and SetWriteTime to make
// the new content look like the old.
FILETIME WriteTime(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

// The file must exist, and share mode 0 means no other handle may have it open for reading or
// writing. The two nulls leave the creation and access times as they are.
void SetWriteTime(const std::wstring& path, const FILETIME& time) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
}

// Lines as people and other programs leave them: spaces around '=', quotes, a line without '=',
// an empty value, a key twice, a section twice, letters in another case.
constexpr char kFixture[] =
    "[Printer]\r\n"
    "Count=3\r\n"
    "  Spaced  =  value with spaces  \r\n"
    "Quoted=\"in quotes\"\r\n"
    "Single='single'\r\n"
    "HalfQuoted=\"open\r\n"
    "NoEquals\r\n"
    "Empty=\r\n"
    "Twice=first\r\n"
    "twice=second\r\n"
    "Long=0123456789abcdef\r\n"
    "Equals=a=b\r\n"
    "[printer]\r\n"
    "Count=99\r\n"
    "Later=only here\r\n"
    "[Other]\r\n"
    "Count=7\r\n";

struct ReadCase {
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* defaultValue;
    std::size_t capacity;
};

constexpr ReadCase kReadCases[] = {
    {L"Printer", L"Count", L"", 16},
    {L"PRINTER", L"count", L"", 16},
    {L"Printer", L"Spaced", L"", 64},
    {L"Printer", L"Quoted", L"", 64},
    {L"Printer", L"Quoted", L"", 4},
    {L"Printer", L"Single", L"", 64},
    {L"Printer", L"HalfQuoted", L"", 64},
    {L"Printer", L"NoEquals", L"dflt", 64},
    {L"Printer", L"Empty", L"dflt", 64},
    {L"Printer", L"Twice", L"", 64},
    {L"Printer", L"Long", L"", 8},
    {L"Printer", L"Long", L"", 1},
    {L"Printer", L"Equals", L"", 64},
    {L"Printer", L"Later", L"dflt", 64},
    {L"Printer", L"Missing", L"dflt", 64},
    {L"Printer", L"Missing", L"dflt  ", 64},
    {L"Printer", L"Missing", L"\"q\"", 64},
    {L"Printer", L"Missing", nullptr, 64},
    {L"Printer", L"Missing", L"long default", 5},
    {L"Other", L"Count", L"", 16},
    {L"Absent", L"Count", L"dflt", 16},
};

// Returns the count and the text together, so Count in [Other] gives "1:7". The '#' fill exposes
// characters that were counted but not written, and std::min keeps a count larger than the buffer
// from reading past its end.
std::wstring Read(const ReadCase& read, const std::wstring& ini) {
    std::vector<wchar_t> buffer(read.capacity, L'#');
    const std::size_t copied = ReadIniString(read.section, read.key, read.defaultValue, buffer, ini);
    return std::to_wstring(copied) + L":" + std::wstring(buffer.data(), std::min(copied, buffer.size()));
}

TEST_CASE("a scope's reads answer as the system does") {
    TestFolder folder;
    const std::wstring ini = folder.File(L"TK2ET170.ini");
    WriteText(ini, kFixture);
    // These answers must be taken before the scope below exists; afterwards the comparison would
    // be of the scope with itself.
    std::vector<std::wstring> system;
    for (const ReadCase& read : kReadCases)
        system.push_back(Read(read, ini));
    const IniReadScope scope;
    for (std::size_t index = 0; index < std::size(kReadCases); ++index) {
        CAPTURE(test::ToUtf8(kReadCases[index].key));
        // The key alone does not identify a row, since Missing, Long and others occur more than
        // once.
        CAPTURE(index);
        CHECK(Read(kReadCases[index], ini) == system[index]);
    }
}

TEST_CASE("a kept section is read again once its file changes, and not past its scope") {
    TestFolder folder;
    const std::wstring ini = folder.File(L"TK2ET170.ini");
    WriteText(ini, "[P]\r\nKey=1\r\n");
    const FILETIME written = WriteTime(ini);
    {
        const IniReadScope scope;
        CHECK(ReadIniString(L"P", L"Key", L"", 8, ini) == L"1");

        // Same size and write time: the kept copy answers, however the bytes changed.
        WriteText(ini, "[P]\r\nKey=2\r\n");
        // Both texts are 12 bytes long, so once the old time is back neither size nor time gives
        // the change away.
        SetWriteTime(ini, written);
        CHECK(ReadIniString(L"P", L"Key", L"", 8, ini) == L"1");

        // doctest runs the case from the top for each subcase, so each one starts with Key=1 kept
        // and Key=2 on disk.
        SUBCASE("a write through the wrappers") {
            CHECK(WriteIniString(L"P", L"Other", L"x", ini));
            CHECK(ReadIniString(L"P", L"Other", L"", 8, ini) == L"x");
        }
        SUBCASE("a file rewritten by other means") {
            // Three digits make the file 14 bytes, so the change shows even if the clock has not
            // moved on.
            WriteText(ini, "[P]\r\nKey=333\r\n");
            CHECK(ReadIniString(L"P", L"Key", L"", 8, ini) == L"333");
        }
        SUBCASE("a nested scope keeps what the outer one took") {
            const IniReadScope inner;
            // The disk says 2 here, so a 1 can come only from the outer scope's copy.
            CHECK(ReadIniString(L"P", L"Key", L"", 8, ini) == L"1");
        }
    }
    WriteText(ini, "[P]\r\nKey=4444\r\n");
    CHECK(ReadIniString(L"P", L"Key", L"", 8, ini) == L"4444");
}

}  // namespace
}  // namespace kelm
