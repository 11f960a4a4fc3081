// The printer's description file: found through the spooler, mapped whole and compiled. The
// shipped description compiles without a statement skipped or a name unresolved.
#include <windows.h>

#include <doctest/doctest.h>

#include "description_fixture.h"
#include "model/description/description_file.h"
#include "test_folder.h"
#include "test_paths.h"
#include "test_printer.h"

namespace kelm::test {
namespace {

// The steps build on each other: the driver makes the printer possible, the printer's handle gives
// the path, and the path gives the bytes to compile. Each REQUIRE ends the test at the first step
// that gives nothing, so no later step reads an empty result.
TEST_CASE("the shipped description is the printer's data file and compiles cleanly") {
    REQUIRE(InstallTestDriver());
    TestPrinter printer(L"description");
    REQUIRE(printer.ready());
    const std::optional<std::wstring> path = GetDescriptionFilePath(printer.handle());
    REQUIRE(path.has_value());
    CHECK(path->ends_with(L"\\TK2EM169.KMD"));

    const MappedFile file(path->c_str());
    REQUIRE(static_cast<bool>(file));
    const std::optional<CompileResult> result = CompileDescription(file.Bytes(), AnsiCodePage());
    REQUIRE(result.has_value());
    // Comparing with an empty list, rather than asking for emptiness, lets a failed check print
    // the offending statements through the fixture's stream operators.
    CHECK(result->skipped == std::vector<SkippedStatement>{});
    CHECK(result->unresolved == std::vector<UnresolvedName>{});
    CHECK(result->database.fileVersion == u"4.88");
    CHECK(result->database.resourceLibraryName == u"TK2EL1us.dll");
}

TEST_CASE("a missing or empty file is not mapped") {
    TestFolder folder(L"mapped");
    REQUIRE(folder.created());
    const std::wstring empty = folder.File(L"EMPTY.KMD");
    const HANDLE handle =
        CreateFileW(empty.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    REQUIRE(handle != INVALID_HANDLE_VALUE);
    // The handle was opened without sharing. Left open, it would block a second open, and the next
    // check could pass for that reason instead of for the zero length.
    CloseHandle(handle);
    CHECK_FALSE(static_cast<bool>(MappedFile(empty.c_str())));
    CHECK_FALSE(static_cast<bool>(MappedFile(folder.File(L"MISSING.KMD").c_str())));
    CHECK_FALSE(GetDescriptionFilePath(nullptr).has_value());
}

}  // namespace
}  // namespace kelm::test
