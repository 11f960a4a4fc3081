// Loading option databases: the process's list, the cache and its version tests, damaged caches,
// a second process, and a context of an installed printer.
#include <windows.h>
#include <winspool.h>

#include <array>
#include <memory>
#include <string>

#include "block_fixture.h"
#include "cache_files.h"
#include "import_patch.h"
#include "model/cache/database_block.h"
#include "model/cache/description_cache.h"
#include "model/cache/loaded_databases.h"
#include "model/cache/option_database_loader.h"
#include "test_folder.h"
#include "test_printer.h"
#include "wide_text.h"

namespace kelm {
namespace {

using test::TestFolder;

PrinterContext ModelContext(const wchar_t* expectedVersion = nullptr) {
    PrinterContext context;
    context.model = *GetModelDescriptor().model;
    if (expectedVersion)
        context.model.descriptionVersion = expectedVersion;
    return context;
}

const OptionDatabase* Keep(std::string_view description, std::wstring_view path) {
    return AddLoadedDatabase(std::make_unique<const OptionDatabase>(test::CompileDatabase(description)),
                             path);
}

const std::string kTwoOptions = test::DescriptionWith("4.88", {"KLX_dmCopies", "KLX_dmScale"});
const std::string kThreeOptions =
    test::DescriptionWith("4.88", {"KLX_dmCopies", "KLX_dmScale", "KLX_dmColor"});

TEST_CASE("Loaded databases are told apart by their whole path, without regard to case") {
    FreeLoadedDatabases();
    const std::wstring one = L"C:\\printers\\one\\TK2EM169.KMD";
    const std::wstring two = L"C:\\printers\\two\\TK2EM169.KMD";  // the same last 12 characters
    CHECK(FindLoadedDatabase(one) == nullptr);
    const OptionDatabase* first = Keep(kTwoOptions, one);
    REQUIRE(first != nullptr);
    CHECK(FindLoadedDatabase(one) == first);
    CHECK(FindLoadedDatabase(L"c:\\PRINTERS\\One\\tk2em169.kmd") == first);
    CHECK(FindLoadedDatabase(two) == nullptr);
    const OptionDatabase* second = Keep(kThreeOptions, two);
    CHECK(second != first);
    CHECK(FindLoadedDatabase(two) == second);
    // A database loaded meanwhile for a kept path gives way to the kept one.
    CHECK(Keep(kThreeOptions, one) == first);
    // Short paths are kept like any other.
    const OptionDatabase* shortPath = Keep(kTwoOptions, L"C:\\a.kmd");
    CHECK(FindLoadedDatabase(L"C:\\A.KMD") == shortPath);
    FreeLoadedDatabases();
    CHECK(FindLoadedDatabase(one) == nullptr);
    CHECK(FindLoadedDatabase(two) == nullptr);
}

TEST_CASE("Two printers whose descriptions differ only in their folder get a database each") {
    FreeLoadedDatabases();
    TestFolder one(L"one");
    TestFolder two(L"two");
    test::WriteText(one.File(L"TK2EM169.KMD"), kTwoOptions);
    test::WriteText(two.File(L"TK2EM169.KMD"), kThreeOptions);
    const PrinterContext context = ModelContext();
    const OptionDatabase* first = LoadDescriptionDatabase(context, one.File(L"TK2EM169.KMD"));
    const OptionDatabase* second = LoadDescriptionDatabase(context, two.File(L"TK2EM169.KMD"));
    REQUIRE(first != nullptr);
    REQUIRE(second != nullptr);
    CHECK(first->options.size() == 2);
    CHECK(second->options.size() == 3);
    CHECK(LoadDescriptionDatabase(context, one.File(L"TK2EM169.KMD")) == first);
    FreeLoadedDatabases();
}

TEST_CASE("The first load compiles and caches; later ones take the process's database or the cache") {
    FreeLoadedDatabases();
    TestFolder folder(L"load");
    const std::wstring description = folder.File(L"TK2EM169.KMD");
    test::WriteText(description, kTwoOptions);
    test::SetWriteTime(description, test::kOldTime);
    const PrinterContext context = ModelContext();

    const OptionDatabase* compiled = LoadDescriptionDatabase(context, description);
    REQUIRE(compiled != nullptr);
    CHECK(compiled->options.size() == 2);
    const std::optional<OptionDatabase> cached = ReadDescriptionCache(description);
    REQUIRE(cached.has_value());
    CHECK(*cached == test::Reachable(*compiled));

    // Changed on disk but dated before the cache: this process keeps its database, a new
    // one takes the cache.
    test::WriteText(description, kThreeOptions);
    test::SetWriteTime(description, test::kOldTime);
    CHECK(LoadDescriptionDatabase(context, description) == compiled);
    FreeLoadedDatabases();
    const OptionDatabase* fromCache = LoadDescriptionDatabase(context, description);
    REQUIRE(fromCache != nullptr);
    CHECK(fromCache->options.size() == 2);

    // Dated after the cache: compiled again and cached again.
    FreeLoadedDatabases();
    test::SetWriteTime(folder.File(L"TK2EM169.BCS"), test::kOldTime);
    test::SetWriteTime(description, test::kNewTime);
    const OptionDatabase* recompiled = LoadDescriptionDatabase(context, description);
    REQUIRE(recompiled != nullptr);
    CHECK(recompiled->options.size() == 3);
    CHECK(ReadDescriptionCache(description)->options.size() == 3);
    FreeLoadedDatabases();
}

TEST_CASE("The versions decide whether a cache is used, deleted or written") {
    struct VersionCase {
        const char* name;
        const char* cacheVersion;  // nullptr: no cache
        const char* descriptionVersion;
        const wchar_t* modelVersion;
        bool usesCache;
        const char16_t* cacheAfter;  // nullptr: no cache left
    };
    constexpr VersionCase kCases[] = {
        {"all equal", "4.88", "4.88", L"4.88", true, u"4.88"},
        {"case ignored", "V4.88a", "v4.88A", L"v4.88a", true, u"V4.88a"},
        {"cache of an older description", "4.87", "4.88", L"4.88", false, u"4.88"},
        {"description not the model's", "4.88", "4.89", L"4.88", false, nullptr},
        {"no cache, description not the model's", nullptr, "4.89", L"4.88", false, nullptr},
        {"no cache", nullptr, "4.88", L"4.88", false, u"4.88"},
    };
    for (const VersionCase& c : kCases) {
        const std::string name = c.name;
        CAPTURE(name);
        FreeLoadedDatabases();
        TestFolder folder(L"versions");
        const std::wstring description = folder.File(L"TK2EM169.KMD");
        test::WriteText(description,
                        test::DescriptionWith(c.descriptionVersion, {"KLX_dmCopies", "KLX_dmScale"}));
        test::SetWriteTime(description, test::kOldTime);
        if (c.cacheVersion) {
            const OptionDatabase cache =
                test::CompileDatabase(test::DescriptionWith(c.cacheVersion, {"KLX_dmCopies"}));
            WriteDescriptionCache(description, WriteDatabaseBlock(cache));
        }
        const PrinterContext context = ModelContext(c.modelVersion);
        const OptionDatabase* database = LoadDescriptionDatabase(context, description);
        REQUIRE(database != nullptr);
        CHECK(database->options.size() == (c.usesCache ? 1 : 2));
        const std::optional<OptionDatabase> after = ReadDescriptionCache(description);
        CHECK(after.has_value() == (c.cacheAfter != nullptr));
        if (after && c.cacheAfter)
            CHECK(after->fileVersion == c.cacheAfter);
    }
    FreeLoadedDatabases();
}

TEST_CASE("A damaged cache counts as stale: the description is compiled and cached again") {
    const auto linkOutOfRange = [](std::vector<std::uint8_t>& b) {
        cache::HeaderRecord header = test::HeaderOf(b);
        header.optionList = static_cast<cache::Link>(b.size() + 4);
        test::PutRecord(b, 0, header);
    };
    const auto listInACircle = [](std::vector<std::uint8_t>& b) {
        std::vector<test::OptionAt> options = test::OptionsOf(b);
        options.back().record.next = options.front().offset;
        test::PutRecord(b, options.back().offset, options.back().record);
    };
    const auto textWithoutNul = [](std::vector<std::uint8_t>& b) {
        for (const test::OptionAt& option : test::OptionsOf(b)) {
            if (option.record.command == 0)
                continue;
            const cache::Link text =
                test::RecordAt<cache::OptionCommandRecord>(b, option.record.command).prefix;
            b[text + std::strlen(reinterpret_cast<const char*>(b.data() + text))] = 'x';
            return;
        }
        FAIL("no command text");
    };
    const auto cutShort = [](std::vector<std::uint8_t>& b) {
        b.resize(b.size() - 1);
        test::PutRecord<std::uint32_t>(b, 32, static_cast<std::uint32_t>(b.size()));
    };
    for (const auto& damage : {+linkOutOfRange, +listInACircle, +textWithoutNul, +cutShort}) {
        FreeLoadedDatabases();
        TestFolder folder(L"damaged");
        const std::wstring description = folder.File(L"TK2EM169.KMD");
        test::WriteText(description, kTwoOptions);
        test::SetWriteTime(description, test::kOldTime);
        std::vector<std::uint8_t> block = WriteDatabaseBlock(test::CompileDatabase(test::kFullDescription));
        damage(block);
        test::WriteBytes(folder.File(L"TK2EM169.BCS"), block);

        const OptionDatabase* database = LoadDescriptionDatabase(ModelContext(), description);
        REQUIRE(database != nullptr);
        CHECK(database->options.size() == 2);
        const std::optional<OptionDatabase> rewritten = ReadDescriptionCache(description);
        REQUIRE(rewritten.has_value());
        CHECK(rewritten->options.size() == 2);
    }
    FreeLoadedDatabases();
}

TEST_CASE("A missing description gives no database and is tried again; an empty one has no options") {
    FreeLoadedDatabases();
    TestFolder folder(L"missing");
    const std::wstring description = folder.File(L"TK2EM169.KMD");
    const PrinterContext context = ModelContext();
    CHECK(LoadDescriptionDatabase(context, description) == nullptr);
    test::WriteText(description, "");
    const OptionDatabase* empty = LoadDescriptionDatabase(context, description);
    REQUIRE(empty != nullptr);
    CHECK(empty->options.empty());
    CHECK(empty->fileVersion.empty());
    FreeLoadedDatabases();
}

std::wstring LoaderPath() {
    std::array<wchar_t, MAX_PATH> self{};
    GetModuleFileNameW(nullptr, self.data(), MAX_PATH);
    std::wstring path(self.data());
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"kelm_cache_loader.exe";
}

// The exit code of the loader program run on the description: its number of options.
DWORD RunLoader(const std::wstring& description) {
    std::wstring commandLine = L"\"" + LoaderPath() + L"\" \"" + description + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    REQUIRE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &startup, &process));
    constexpr DWORD kWaitMilliseconds = 60000;
    CHECK(WaitForSingleObject(process.hProcess, kWaitMilliseconds) == WAIT_OBJECT_0);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exitCode;
}

TEST_CASE("A second process loads the cache that the first wrote") {
    TestFolder folder(L"processes");
    const std::wstring description = folder.File(L"TK2EM169.KMD");
    test::WriteText(description, kTwoOptions);
    test::SetWriteTime(description, test::kOldTime);
    CHECK(RunLoader(description) == 2);
    REQUIRE(test::Exists(folder.File(L"TK2EM169.BCS")));

    test::WriteText(description, kThreeOptions);
    test::SetWriteTime(description, test::kOldTime);
    CHECK(RunLoader(description) == 2);
    test::SetWriteTime(folder.File(L"TK2EM169.BCS"), test::kOldTime);
    test::SetWriteTime(description, test::kNewTime);
    CHECK(RunLoader(description) == 3);
}

TEST_CASE("A context of an installed printer loads its driver's description once") {
    FreeLoadedDatabases();
    test::TestPrinter printer(L"cache");
    REQUIRE(printer.ready());
    PrinterContext context = ModelContext();
    context.printer = printer.handle();
    const OptionDatabase* database = LoadOptionDatabase(context);
    REQUIRE(database != nullptr);
    CHECK(database->fileVersion == u"4.88");
    CHECK(LoadOptionDatabase(context) == database);

    PrinterContext noPrinter = ModelContext();
    CHECK(LoadOptionDatabase(noPrinter) == nullptr);
    FreeLoadedDatabases();
}

// Whether another thread could take the driver mutex at once; a mutex that does not exist is
// free.
DWORD WINAPI TryDriverMutex(void* free) {
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, L"KelmMutexTse");
    const DWORD result = mutex ? WaitForSingleObject(mutex, 0) : WAIT_OBJECT_0;
    const bool taken = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    if (taken && mutex)
        ReleaseMutex(mutex);
    if (mutex)
        CloseHandle(mutex);
    *static_cast<bool*>(free) = taken;
    return 0;
}

bool IsDriverMutexFree() {
    constexpr DWORD kThreadWait = 10000;
    bool free = false;
    HANDLE thread = CreateThread(nullptr, 0, &TryDriverMutex, &free, 0, nullptr);
    REQUIRE(thread != nullptr);
    CHECK(WaitForSingleObject(thread, kThreadWait) == WAIT_OBJECT_0);
    CloseHandle(thread);
    return free;
}

// The spooler's answer for the printer's driver, and whether the driver mutex was free meanwhile.
struct DriverQueries {
    static inline test::ImportPatch* patch = nullptr;
    static inline int calls = 0;
    static inline int whileFree = 0;

    static BOOL WINAPI Query(HANDLE printer, LPWSTR environment, DWORD level, LPBYTE buffer, DWORD size,
                             LPDWORD needed) {
        ++calls;
        whileFree += IsDriverMutexFree();
        return patch->original<decltype(GetPrinterDriverW)>()(printer, environment, level, buffer, size,
                                                              needed);
    }
};

TEST_CASE("A printer's description is found and loaded under the driver mutex, unless the context has none") {
    test::TestPrinter printer(L"mutex");
    REQUIRE(printer.ready());
    test::ImportPatch patch(GetModuleHandleW(nullptr), "winspool.drv", "GetPrinterDriverW",
                            &DriverQueries::Query);
    REQUIRE(patch.active());
    DriverQueries::patch = &patch;
    for (const bool useMutex : {true, false}) {
        CAPTURE(useMutex);
        FreeLoadedDatabases();
        DriverQueries::calls = 0;
        DriverQueries::whileFree = 0;
        PrinterContext context = ModelContext();
        context.printer = printer.handle();
        context.work.useMutex = useMutex;
        CHECK(LoadOptionDatabase(context) != nullptr);
        CHECK(DriverQueries::calls > 0);
        CHECK(DriverQueries::whileFree == (useMutex ? 0 : DriverQueries::calls));
        CHECK(IsDriverMutexFree());
    }
    DriverQueries::patch = nullptr;
    FreeLoadedDatabases();
}

}  // namespace
}  // namespace kelm
