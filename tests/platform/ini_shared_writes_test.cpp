// Programs that write keys of one ini file at once, as every program that prints on the model
// writes its shared settings ini: the system rewrites the whole file for each key (it empties it,
// then writes it), so a write that is not serialised with the others can bring back the file as
// it was before theirs, and a read that is not can find the file empty.
#include <doctest/doctest.h>
#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/ini.h"
#include "test_folder.h"

namespace kelm {
namespace {

using test::TestFolder;

constexpr wchar_t kWriterVariable[] = L"KELM_INI_WRITER";
constexpr wchar_t kIniVariable[] = L"KELM_INI_SHARED";
constexpr wchar_t kSection[] = L"Shared printer";
constexpr int kWriters = 2;
constexpr int kWritesEach = 150;
constexpr DWORD kWriterWaitMs = 120'000;
constexpr std::size_t kValueChars = 32;

std::wstring Variable(const wchar_t* name) {
    std::array<wchar_t, MAX_PATH> value{};
    const DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    return length < value.size() ? std::wstring(value.data(), length) : std::wstring();
}

std::wstring KeyOf(int writer, int write) {
    return L"Writer" + std::to_wstring(writer) + L"Key" + std::to_wstring(write);
}

std::wstring ValueOf(int writer, int write) { return std::to_wstring(writer * kWritesEach + write); }

TEST_CASE("writer: writes its keys of the shared section" * doctest::skip()) {
    const int writer = std::stoi(Variable(kWriterVariable));
    const std::wstring ini = Variable(kIniVariable);
    REQUIRE(!ini.empty());
    // The odd writers write all their keys as one batch, as an area's save does.
    std::optional<IniWriteBatch> batch;
    if (writer % 2 == 1)
        batch.emplace(ini);
    int refused = 0;
    for (int write = 0; write < kWritesEach; ++write) {
        const std::wstring key = KeyOf(writer, write);
        if (!WriteIniString(kSection, key.c_str(), ValueOf(writer, write).c_str(), ini))
            ++refused;
    }
    CHECK(refused == 0);
}

PROCESS_INFORMATION StartWriter(int writer) {
    std::array<wchar_t, MAX_PATH> self{};
    GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    std::wstring line =
        L"\"" + std::wstring(self.data()) +
        L"\" --test-case=\"writer: writes its keys of the shared section\" --no-skip --minimal";
    SetEnvironmentVariableW(kWriterVariable, std::to_wstring(writer).c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        process = {};
    return process;
}

struct ReadsMeanwhile {
    int reads = 0;
    int missing = 0;  // reads that found the key missing
};

// Reads a key that the writers leave alone, in each of the ways the driver reads, until every
// writer has ended (or the writers' time is up).
ReadsMeanwhile ReadWhileWriting(const std::wstring& ini, const std::vector<PROCESS_INFORMATION>& writers) {
    std::vector<HANDLE> processes;
    for (const PROCESS_INFORMATION& writer : writers)
        processes.push_back(writer.hProcess);
    ReadsMeanwhile result;
    const auto count = [&](bool found) {
        ++result.reads;
        result.missing += found ? 0 : 1;
    };
    const DWORD start = GetTickCount();
    while (WaitForMultipleObjects(static_cast<DWORD>(processes.size()), processes.data(), TRUE, 0) ==
               WAIT_TIMEOUT &&
           GetTickCount() - start < kWriterWaitMs) {
        count(ReadIniString(kSection, L"Before", L"", kValueChars, ini) == L"1");
        count(ReadIniInt(kSection, L"Before", 0, ini) == 1);
        const IniFileReads scope(ini);
        count(scope.ReadString(kSection, L"Before", L"", kValueChars) == L"1");
    }
    return result;
}

TEST_CASE(
    "programs that write different keys of one section at once, singly or in a batch, lose none of them; "
    "a read meanwhile never finds the file between two writes") {
    TestFolder folder(L"shared ini");
    const std::wstring ini = folder.File(L"TK2ET170.ini");
    REQUIRE(WriteIniString(kSection, L"Before", L"1", ini));
    SetEnvironmentVariableW(kIniVariable, ini.c_str());
    SetEnvironmentVariableW(L"KELM_TEST_RUNNER", nullptr);
    std::vector<PROCESS_INFORMATION> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        writers.push_back(StartWriter(writer));
        REQUIRE(writers.back().hProcess != nullptr);
    }
    const ReadsMeanwhile meanwhile = ReadWhileWriting(ini, writers);
    CHECK(meanwhile.reads > 0);
    CHECK(meanwhile.missing == 0);
    for (const PROCESS_INFORMATION& writer : writers) {
        CHECK(WaitForSingleObject(writer.hProcess, kWriterWaitMs) == WAIT_OBJECT_0);
        DWORD code = 1;
        GetExitCodeProcess(writer.hProcess, &code);
        CHECK(code == 0);
        CloseHandle(writer.hThread);
        CloseHandle(writer.hProcess);
    }

    CHECK(ReadIniString(kSection, L"Before", L"", kValueChars, ini) == L"1");
    int lost = 0;
    for (int writer = 0; writer < kWriters; ++writer) {
        for (int write = 0; write < kWritesEach; ++write) {
            if (ReadIniString(kSection, KeyOf(writer, write).c_str(), L"", kValueChars, ini) !=
                ValueOf(writer, write))
                ++lost;
        }
    }
    CHECK(lost == 0);
}

}  // namespace
}  // namespace kelm
