// The shipped output library: what the rendering library hands it reaches the printer's job
// unchanged.
#include <doctest/doctest.h>

#include <windows.h>
#include <winspool.h>

#include <numeric>
#include <vector>

#include "kelm/companion_output.h"
#include "spool_job_lock.h"
#include "test_printer.h"

using namespace kelm;

namespace {

struct OutputLibrary {
    HMODULE module = LoadLibraryW(test::PackageFile(L"TK2EC123.dll").c_str());
    ~OutputLibrary() {
        if (module != nullptr)
            FreeLibrary(module);
    }
    bool has(const char* name) const { return GetProcAddress(module, name) != nullptr; }
    template <class Function>
    Function* entry(const char* name) const {
        return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }
};

std::vector<std::uint8_t> ReadFileBytes(const std::wstring& path) {
    std::vector<std::uint8_t> bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(GetFileSize(file, nullptr));
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    bytes.resize(read);
    CloseHandle(file);
    return bytes;
}

}  // namespace

TEST_CASE("The output library writes the stream into the printer's job as it comes") {
    test::TestPrinter printer(L"output_library");
    REQUIRE(printer.ready());
    OutputLibrary library;
    REQUIRE(library.module != nullptr);
    for (const char* name :
         {kSplStartDocEx, kSplStartDoc, kSplWritePrinter, kSplStartPage, kSplEndPage, kSplEndDoc, kSplClose})
        REQUIRE(library.has(name));
    auto* startDoc = library.entry<SplStartDocFunction>(kSplStartDocEx);
    auto* write = library.entry<SplWritePrinterFunction>(kSplWritePrinter);

    DOC_INFO_1W document{const_cast<wchar_t*>(L"stream"), nullptr, const_cast<wchar_t*>(L"RAW")};
    const kelm::test::SpoolJobLock spooling;
    REQUIRE(spooling.held());
    const DWORD jobId = StartDocPrinterW(printer.handle(), 1, reinterpret_cast<BYTE*>(&document));
    REQUIRE(jobId != 0);
    HANDLE job = startDoc(printer.handle(), jobId);
    REQUIRE(job != nullptr);
    std::vector<std::uint8_t> bytes(10000);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    DWORD written = 0;
    CHECK(write(job, bytes.data(), 4096, &written));
    CHECK(written == 4096);
    CHECK(write(job, bytes.data() + 4096, static_cast<DWORD>(bytes.size() - 4096), &written));
    CHECK(written == bytes.size() - 4096);
    for (const char* name : {kSplStartPage, kSplEndPage, kSplEndDoc, kSplClose})
        CHECK(library.entry<SplJobFunction>(name)(job));
    REQUIRE(EndDocPrinter(printer.handle()));
    CHECK(ReadFileBytes(printer.outputPath()) == bytes);
}

TEST_CASE("The output library starts no job without a printer and writes nothing without a job") {
    OutputLibrary library;
    REQUIRE(library.module != nullptr);
    CHECK(library.entry<SplStartDocFunction>(kSplStartDoc)(nullptr, 1) == nullptr);
    DWORD written = 7;
    std::uint8_t byte = 0;
    CHECK_FALSE(library.entry<SplWritePrinterFunction>(kSplWritePrinter)(nullptr, &byte, 1, &written));
    CHECK(written == 0);
    CHECK_FALSE(library.entry<SplJobFunction>(kSplClose)(nullptr));
}
