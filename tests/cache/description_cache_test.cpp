// The cache file beside a description: its path, when it is current, what is refused, how it is
// replaced, and the version a description declares.
#include <string>

#include "block_fixture.h"
#include "cache_files.h"
#include "model/cache/database_block.h"
#include "model/cache/description_cache.h"
#include "test_folder.h"
#include "wide_text.h"

namespace kelm {
namespace {

using test::TestFolder;

TEST_CASE("The cache path replaces the file name's extension, never a folder's") {
    struct PathCase {
        std::wstring description;
        std::wstring cache;
    };
    const std::wstring longName(250, L'n');
    const PathCase cases[] = {
        {L"C:\\drivers\\TK2EM169.KMD", L"C:\\drivers\\TK2EM169.BCS"},
        {L"C:\\drivers\\name.tar.gz", L"C:\\drivers\\name.tar.BCS"},
        {L"C:\\drivers.v2\\model", L"C:\\drivers.v2\\model.BCS"},
        {L"C:/drivers.v2/model", L"C:/drivers.v2/model.BCS"},
        {L"C:\\drivers\\model.", L"C:\\drivers\\model.BCS"},
        {L"C:\\drivers\\.kmd", L"C:\\drivers\\.BCS"},
        {L"model.kmd", L"model.BCS"},
        {L"C:\\drivers\\", L""},
        {L"", L""},
        {L"C:\\" + longName + L".kmd", L"C:\\" + longName + L".BCS"},
        {L"C:\\" + longName + L"long", L""},
    };
    for (const PathCase& c : cases) {
        CAPTURE(c.description);
        CHECK(MakeCachePath(c.description) == c.cache);
    }
}

struct CacheFolder {
    TestFolder folder{L"cache"};
    std::wstring description = folder.File(L"TK2EM169.KMD");
    std::wstring cache = folder.File(L"TK2EM169.BCS");
    OptionDatabase database = test::CompileDatabase(test::kFullDescription);
    std::vector<std::uint8_t> block = WriteDatabaseBlock(database);

    CacheFolder() {
        REQUIRE(folder.created());
        test::WriteText(description, test::kFullDescription);
        test::WriteBytes(cache, block);
    }
};

TEST_CASE("A cache is current when it was written no earlier than its description") {
    struct TimeCase {
        const char* name;
        ULONGLONG description;
        ULONGLONG cache;
        bool current;
    };
    constexpr TimeCase kCases[] = {
        {"newer", test::kOldTime, test::kNewTime, true},
        {"same time", test::kOldTime, test::kOldTime, true},
        {"older", test::kNewTime, test::kOldTime, false},
    };
    for (const TimeCase& c : kCases) {
        const std::string name = c.name;
        CAPTURE(name);
        CacheFolder files;
        test::SetWriteTime(files.description, c.description);
        test::SetWriteTime(files.cache, c.cache);
        const std::optional<OptionDatabase> read = ReadDescriptionCache(files.description);
        CHECK(read.has_value() == c.current);
        if (read)
            CHECK(*read == test::Reachable(files.database));
    }

    SUBCASE("no description, or no cache: nothing") {
        CacheFolder files;
        DeleteFileW(files.description.c_str());
        CHECK_FALSE(ReadDescriptionCache(files.description).has_value());
        test::WriteText(files.description, test::kFullDescription);
        DeleteFileW(files.cache.c_str());
        CHECK_FALSE(ReadDescriptionCache(files.description).has_value());
    }
}

TEST_CASE("A cache of the wrong size is not used") {
    const auto headerOnly = [](std::vector<std::uint8_t>& b) {
        b.resize(cache::kHeaderSize);
        test::PutRecord<std::uint32_t>(b, 32, cache::kHeaderSize);
    };
    const auto shortOfHeader = [](std::vector<std::uint8_t>& b) {
        b.resize(cache::kHeaderSize - 1);
        test::PutRecord<std::uint32_t>(b, 32, cache::kHeaderSize - 1);
    };
    const auto longerThanItsSize = [](std::vector<std::uint8_t>& b) { b.push_back(0); };
    const auto sizeFieldLarger = [](std::vector<std::uint8_t>& b) {
        test::PutRecord<std::uint32_t>(b, 32, static_cast<std::uint32_t>(b.size() + 1));
    };
    for (const auto& change : {+headerOnly, +shortOfHeader, +longerThanItsSize, +sizeFieldLarger}) {
        CacheFolder files;
        change(files.block);
        test::WriteBytes(files.cache, files.block);
        test::SetWriteTime(files.description, test::kOldTime);
        CHECK_FALSE(ReadDescriptionCache(files.description).has_value());
    }
}

bool HasTemporaryFiles(const TestFolder& folder) {
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW(folder.File(L"*.tmp").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE)
        FindClose(find);
    return find != INVALID_HANDLE_VALUE;
}

TEST_CASE("Writing replaces the cache whole and leaves no temporary file") {
    CacheFolder files;
    test::WriteText(files.cache, "an old cache of another size");
    WriteDescriptionCache(files.description, files.block);
    CHECK(test::ReadBytes(files.cache) == files.block);
    CHECK_FALSE(HasTemporaryFiles(files.folder));

    const std::vector<std::uint8_t> other = WriteDatabaseBlock(test::CompileDatabase("*FileVersion: 4.87\n"));
    WriteDescriptionCache(files.description, other);
    CHECK(test::ReadBytes(files.cache) == other);
    CHECK_FALSE(HasTemporaryFiles(files.folder));

    DeleteDescriptionCache(files.description);
    CHECK_FALSE(test::Exists(files.cache));
    DeleteDescriptionCache(files.description);  // none left: nothing happens

    // A folder that does not exist takes no cache.
    WriteDescriptionCache(files.folder.File(L"missing\\TK2EM169.KMD"), files.block);
    CHECK_FALSE(test::Exists(files.folder.File(L"missing")));
}

TEST_CASE("The declared version is the first FileVersion statement's value") {
    struct VersionCase {
        std::string_view text;
        std::wstring_view version;
    };
    constexpr VersionCase kCases[] = {
        {"*FileVersion: 4.88\n*FileVersion: 5.00\n", L"4.88"},
        {"*% comment\n*Broken\n*OpenUI *KLX_dmCopies: Numeric\n*FileVersion: v4.88\n", L"v4.88"},
        {"*FileVersion: \"4.88\"\n", L"\"4.88\""},
        {"*FileVersion: 12345678901234567890\n", L"12345678901234"},
        {"*UIResDLLName: \"TK2EL1us.dll\"\n", L""},
        {"*FileVersion: 4.88", L""},  // a last line without its line end is lost
        {"", L""},
    };
    TestFolder folder(L"version");
    const std::wstring path = folder.File(L"model.kmd");
    for (const VersionCase& c : kCases) {
        CAPTURE(c.text);
        test::WriteText(path, c.text);
        CHECK(ReadDescriptionVersion(path) == c.version);
    }
    CHECK(ReadDescriptionVersion(folder.File(L"missing.kmd")).empty());
}

}  // namespace
}  // namespace kelm
