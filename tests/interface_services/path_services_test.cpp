// The file-name and path tests of the interface's records, in the ANSI code page and in a
// double-byte one, and the path of a file that does not exist yet.
#include <doctest/doctest.h>

#include <windows.h>

#include <fstream>
#include <string>
#include <string_view>

#include "api/api_context.h"
#include "api/path_services.h"
#include "platform/text.h"
#include "test_files.h"
#include "test_folder.h"

namespace kelm::test {
namespace {

// Shift-JIS: 0x95 0x5C is one character whose trail byte has the value of a backslash.
constexpr UINT kShiftJis = 932;
constexpr UINT kWestern = 1252;

TEST_CASE("overlay file names need a folder, a valid name and the extension kpo") {
    struct Case {
        std::string_view path;
        UINT codePage;
        bool overlay;
    };
    constexpr Case kCases[] = {
        {"C:\\forms\\letter.kpo", kWestern, true},
        {"C:\\forms\\LETTER.KPO", kWestern, true},
        {"\\\\server\\forms\\letter.kpo", kWestern, true},
        {"letter.kpo", kWestern, false},              // no folder
        {"C:\\forms\\let;ter.kpo", kWestern, false},  // a semicolon in the name
        {"C:\\forms\\let*ter.kpo", kWestern, false},
        {"C:\\forms\\letter.kpx", kWestern, false},
        {"C:\\forms\\letter", kWestern, false},
        {"C:\\fo:rms\\letter.kpo", kWestern, false},  // a colon past the drive
        {"C:\\forms\\letter.kpo.bak", kWestern, false},
        {"C:\\forms\\\x95\x5c.kpo", kShiftJis, true},  // the trail byte is no separator
        {"C:\\forms\\\x95\x5c", kShiftJis, false},
    };
    for (const Case& c : kCases) {
        CAPTURE(c.path);
        CHECK(IsOverlayFileName(c.path, c.codePage) == c.overlay);
    }
}

TEST_CASE("a double-byte character's trail byte is neither a separator nor a forbidden character") {
    constexpr std::string_view kFolderName = "C:\\\x95\x5c";      // one folder named by one character
    constexpr std::string_view kNameWithTrail = "a\x95\x7c.kpo";  // trail byte 0x7C is '|' in 1252
    CHECK(FileNamePart(kFolderName, kShiftJis) == "\x95\x5c");
    CHECK(FileNamePart(kFolderName, kWestern) == "");
    CHECK(IsValidFileName(kNameWithTrail, kShiftJis));
    CHECK_FALSE(IsValidFileName(kNameWithTrail, kWestern));
    CHECK_FALSE(ContainsChar("\x95\x5c", '\\', kShiftJis));
    CHECK(ContainsChar("\x95\x5c", '\\', kWestern));
    CHECK(ContainsChar("\x95\x5c\\", '\\', kShiftJis));
    // A lead byte at the end has no trail byte to take.
    CHECK(ContainsChar("\\\x95", '\\', kShiftJis));
}

TEST_CASE("file name, extension and character tests") {
    CHECK(FileNamePart("C:\\forms\\letter.kpo") == "letter.kpo");
    CHECK(FileNamePart("letter.kpo") == "letter.kpo");
    CHECK(ExtensionPart("C:\\forms\\letter.kpo") == "kpo");
    CHECK(ExtensionPart("C:\\for.ms\\letter").empty());
    CHECK(ExtensionPart("letter.kpo").empty());  // only a path has an extension part

    for (const char forbidden : std::string_view("/:;,*?\"<>|")) {
        CAPTURE(forbidden);
        CHECK_FALSE(IsValidFileName(std::string("a") + forbidden + "b"));
    }
    CHECK_FALSE(IsValidFileName("a\\b"));
    CHECK(CheckFileNameChars("a\\b", true));
    CHECK(IsValidPathChars("C:\\forms\\a"));
    CHECK_FALSE(IsValidPathChars("C:\\forms\\a:b"));
}

TEST_CASE("absolute paths start with a drive and a backslash, or with two backslashes") {
    struct Case {
        std::wstring_view path;
        bool absolute;
    };
    constexpr Case kCases[] = {
        {L"X:\\", true},
        {L"C:\\a\\b.bmp", true},
        {L"\\\\server\\share", true},
        {L"C:a.bmp", false},
        {L"\\a.bmp", false},
        {L"a.bmp", false},
        {L"C:", false},
        {L"", false},
    };
    for (const Case& c : kCases) {
        CAPTURE(WideToAnsi(c.path));
        CHECK(IsApiAbsolutePath(c.path) == c.absolute);
    }
}

TEST_CASE("usable image files: a bitmap with a 40-byte header, an existing overlay, by absolute path") {
    const TestFolder folder(L"imagefile");
    REQUIRE(folder.created());
    // The information-header size is the 32-bit value at byte 14.
    auto bitmapWithHeader = [&](std::wstring_view name, char headerSize) {
        const std::wstring path = folder.File(name);
        std::string bytes(54, '\0');
        bytes[0] = 'B';
        bytes[1] = 'M';
        bytes[14] = headerSize;
        std::ofstream(WideToAnsi(path), std::ios::binary) << bytes;
        return path;
    };
    const std::wstring bitmap = bitmapWithHeader(L"logo.bmp", 40);
    const std::wstring coreHeader = bitmapWithHeader(L"old.bmp", 12);
    const std::wstring overlay = folder.File(L"form.KPO");
    std::ofstream(WideToAnsi(overlay), std::ios::binary) << "overlay";

    constexpr std::uint32_t kBitmap = 2;
    constexpr std::uint32_t kOverlay = 3;
    ApiContext api;
    CHECK(IsUsableImageFile(api, kBitmap, bitmap));
    CHECK_FALSE(IsUsableImageFile(api, kBitmap, coreHeader));
    CHECK_FALSE(IsUsableImageFile(api, kBitmap, folder.File(L"missing.bmp")));
    CHECK_FALSE(IsUsableImageFile(api, kOverlay, bitmap));  // not the overlay extension
    CHECK(IsUsableImageFile(api, kOverlay, overlay));
    CHECK_FALSE(IsUsableImageFile(api, kOverlay, folder.File(L"missing.kpo")));
    CHECK_FALSE(IsUsableImageFile(api, 1, bitmap));
    CHECK_FALSE(IsUsableImageFile(api, kBitmap, L"logo.bmp"));  // relative
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Both resolutions of a new file's path, as one call.
bool ResolvesNewFile(const std::wstring& path, bool shortForm) {
    if (shortForm) {
        std::wstring shortPath;
        return GetShortPathOfNewFile(path, shortPath) && !shortPath.empty();
    }
    std::string fullPath;
    return GetFullPathOfNewFile(WideToAnsi(path), fullPath) && AnsiToWide(fullPath) == path;
}

TEST_CASE(
    "the path of a new file: an existing file keeps its bytes, a missing file and folder are gone again") {
    const TestFolder folder(L"newfile");
    REQUIRE(folder.created());
    const std::wstring existing = folder.File(L"kept.prn");
    constexpr std::string_view kBytes = "job bytes";
    std::ofstream(WideToAnsi(existing), std::ios::binary) << kBytes;

    for (const bool shortForm : {true, false}) {
        CAPTURE(shortForm);
        CHECK(ResolvesNewFile(existing, shortForm));
        CHECK(ReadText(existing) == kBytes);

        const std::wstring missing = folder.File(L"missing.prn");
        CHECK(ResolvesNewFile(missing, shortForm));
        CHECK_FALSE(Exists(missing));

        const std::wstring newFolder = folder.File(L"new");
        const std::wstring inNewFolder = newFolder + L"\\missing.prn";
        CHECK(ResolvesNewFile(inNewFolder, shortForm));
        CHECK_FALSE(Exists(inNewFolder));
        CHECK_FALSE(Exists(newFolder));

        // Two missing levels are more than the test makes.
        CHECK_FALSE(ResolvesNewFile(folder.File(L"a\\b\\missing.prn"), shortForm));
        CHECK_FALSE(Exists(folder.File(L"a")));
    }
}

}  // namespace
}  // namespace kelm::test
