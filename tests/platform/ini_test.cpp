// The ini wrappers: sanitised section names, deletions, refused input, kept file times, and the
// reads of a file that answer from one listing of a section.
#include <doctest/doctest.h>
#include <windows.h>

#include <array>
#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "fault_sweep.h"
#include "platform/ini.h"
#include "platform/system_paths.h"
#include "test_files.h"
#include "test_folder.h"
#include "wide_text.h"

namespace kelm {
namespace {

using test::FaultSweep;
using test::ReadText;
using test::TestFolder;
using test::WriteText;

// Runs the ini wrappers on real files and checks the results against the text on disk, the file's
// write time or plain reads of the same file. The early cases call the read and write functions on
// their own; the later ones make the same calls while an IniFileReads, IniWriteBatch or
// IniAccessHold is alive. Where another thread must wait, the holding object lives in an inner
// block: the test expects a 300 ms wait to time out inside it and joins the thread after it. Data
// handed to a thread is declared outside that block, so it outlives the thread's run.
FILETIME WriteTime(const std::wstring& path) {
    FILETIME time{};
    HANDLE file =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    GetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
    return time;
}

// Each bracket becomes a comma, so "Office [2nd floor]" is stored as "Office ,2nd floor,". Writes
// and reads must agree on this, or a value saved under a printer's name could not be found again.
TEST_CASE("a printer name with brackets names the same sanitised section in every wrapper") {
    TestFolder folder;
    const std::wstring ini = folder.File(L"TK2ET170.ini");
    CHECK(WriteIniString(L"Office [2nd floor]", L"Copies", L"3", ini));
    // Looks at the raw text, because a read through the wrappers would sanitise the name the same
    // way and could not show what was stored.
    CHECK(ReadText(ini).find("[Office ,2nd floor,]") != std::string::npos);
    CHECK(ReadIniInt(L"Office [2nd floor]", L"Copies", 1, ini) == 3);
    CHECK(ReadIniString(L"Office ,2nd floor,", L"Copies", L"", 16, ini) == L"3");
    std::array<wchar_t, 4> small{};
    // The overload that fills a caller's buffer returns the number of characters without the
    // terminator, here 1 for "3".
    CHECK(ReadIniString(L"Office [2nd floor]", L"Copies", L"", small, ini) == 1);
    CHECK(std::wstring_view(small.data()) == L"3");
}

TEST_CASE("a null value deletes one key and a null key the whole section") {
    TestFolder folder;
    const std::wstring ini = folder.File(L"settings.ini");
    WriteIniString(L"P", L"One", L"1", ini);
    WriteIniString(L"P", L"Two", L"2", ini);
    WriteIniString(L"Q", L"Three", L"3", ini);
    CHECK(WriteIniString(L"P", L"One", nullptr, ini));
    // The default "gone" tells a deleted key from one that is present but empty.
    CHECK(ReadIniString(L"P", L"One", L"gone", 16, ini) == L"gone");
    CHECK(ReadIniString(L"P", L"Two", L"", 16, ini) == L"2");
    CHECK(WriteIniString(L"P", nullptr, nullptr, ini));
    CHECK(ReadIniString(L"P", L"Two", L"gone", 16, ini) == L"gone");
    // Section Q must survive, which shows that the null key removed P alone and not the rest of
    // the file.
    CHECK(ReadIniInt(L"Q", L"Three", 0, ini) == 3);
    CHECK(ReadText(ini).find("[P]") == std::string::npos);
}

TEST_CASE("a section name over 260 characters or an empty path gives the defaults") {
    TestFolder folder;
    const std::wstring ini = folder.File(L"settings.ini");
    // A name one short of kSectionChars is the longest accepted; one more character and writes are
    // refused and reads give the default.
    const std::wstring longest(kSectionChars - 1, L's');
    const std::wstring tooLong(kSectionChars, L's');
    CHECK(WriteIniString(longest, L"Key", L"v", ini));
    CHECK(ReadIniString(longest, L"Key", L"", 8, ini) == L"v");
    CHECK_FALSE(WriteIniString(tooLong, L"Key", L"v", ini));
    CHECK(ReadIniInt(tooLong, L"Key", 7, ini) == 7);
    std::array<wchar_t, 4> field;
    // The fill leaves no terminator in the array, so the view below ends correctly only if the
    // read writes its own. Four places hold "def" and the null, hence the count of 3.
    field.fill(L'#');
    CHECK(ReadIniString(tooLong, L"Key", L"default", field, ini) == 3);
    CHECK(std::wstring_view(field.data()) == L"def");
    CHECK(ReadIniString(L"P", L"Key", L"dflt", 16, L"") == L"dflt");
    CHECK_FALSE(WriteIniString(L"P", L"Key", L"v", L""));
}

TEST_CASE("a file is missing for the ini reads where the profile calls find no file to read") {
    TestFolder folder;
    const std::wstring present = folder.File(L"present.ini");
    WriteText(present, "[S]\r\nK=3\r\n");
    // A name without a folder is a file of the Windows folder.
    const std::wstring bareName = L"kelm-ini-missing-test.ini";
    const std::wstring inWindows = MakeWindowsFilePath(bareName);
    // This file lies outside the TestFolder, so the case has to delete it itself at the end.
    WriteText(inWindows, "[S]\r\nK=3\r\n");
    struct Case {
        std::wstring path;
        bool missing;
    };
    // Besides a plain absent file, a file in an absent folder, a folder's own path and an absent
    // bare name count as missing.
    const Case cases[] = {
        {present, false},
        {bareName, false},
        {folder.File(L"absent.ini"), true},
        {folder.File(L"absent\\inner.ini"), true},
        {folder.path(), true},
        {L"kelm-ini-absent-test.ini", true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.path);
        CHECK(IsIniFileMissing(c.path) == c.missing);
        // The file holds 3 and the default is 7, so the number shows whether the read found a
        // file, and it must agree with IsIniFileMissing.
        CHECK(ReadIniInt(L"S", L"K", 7, c.path) == (c.missing ? 7U : 3U));
    }
    CHECK(IsIniFileMissing(L""));
    DeleteFileW(inWindows.c_str());
}

// Sets a folder's write time an hour back, as that of a folder nobody has written for long.
void SettleFolder(const std::wstring& folder) {
    // A folder can be opened only with FILE_FLAG_BACKUP_SEMANTICS, and the right to write
    // attributes is enough to set its time.
    HANDLE handle = CreateFileW(folder.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    REQUIRE(handle != INVALID_HANDLE_VALUE);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    // A FILETIME is two 32-bit halves counting units of 100 ns, 10,000,000 to the second. The
    // union joins them into one 64-bit number, so that taking off an hour borrows correctly from
    // the high half.
    ULARGE_INTEGER time{{now.dwLowDateTime, now.dwHighDateTime}};
    constexpr ULONGLONG kHour = 3600ULL * 10'000'000;
    time.QuadPart -= kHour;
    const FILETIME settled{time.LowPart, time.HighPart};
    CHECK(SetFileTime(handle, nullptr, nullptr, &settled));
    CloseHandle(handle);
}

TEST_CASE("a file found missing in a settled folder is found once it is made there") {
    TestFolder folder;
    const std::wstring ini = folder.File(L"KELM.ini");
    SettleFolder(folder.path());
    CHECK(IsIniFileMissing(ini));
    // Asked twice with nothing changed in between, so that an answer remembered from the first
    // call would be used here. Making the file must then overrule it.
    CHECK(IsIniFileMissing(ini));
    WriteText(ini, "[S]\r\nK=3\r\n");
    CHECK_FALSE(IsIniFileMissing(ini));
    CHECK(ReadIniInt(L"S", L"K", 7, ini) == 3);
    DeleteFileW(ini.c_str());
    // Deleting the file has just renewed the folder's write time, so it is set back again before
    // the second round. That round makes the file through WriteIniString instead of a direct
    // write.
    SettleFolder(folder.path());
    CHECK(IsIniFileMissing(ini));
    CHECK(WriteIniString(L"S", L"K", L"4", ini));
    CHECK_FALSE(IsIniFileMissing(ini));
}

TEST_CASE("WriteIniKeepingFileTime writes and deletes keys without changing the file's write time") {
    TestFolder folder;
    const std::wstring ini = folder.File(L"TK00C170.ini");
    WriteIniString(L"P", L"Key", L"1", ini);
    WriteIniString(L"P", L"Other", L"2", ini);
    // Share mode 0 shuts other opens out, so this handle has to be closed before the wrapper
    // writes the file.
    HANDLE file = CreateFileW(ini.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // A fixed stamp that differs from the time of the test run, so a write that let the file's
    // time move would show in the comparison.
    const FILETIME old{0x12345678, 0x01d00000};
    SetFileTime(file, nullptr, nullptr, &old);
    CloseHandle(file);

    CHECK(WriteIniKeepingFileTime(L"P", L"Key", L"changed", ini));
    CHECK(ReadIniString(L"P", L"Key", L"", 16, ini) == L"changed");
    FILETIME written = WriteTime(ini);
    CHECK(CompareFileTime(&old, &written) == 0);
    // A null value deletes the key, and the deletion has to keep the time just as a changed value
    // does.
    CHECK(WriteIniKeepingFileTime(L"P", L"Key", nullptr, ini));
    CHECK(ReadIniString(L"P", L"Key", L"gone", 16, ini) == L"gone");
    CHECK(ReadIniString(L"P", L"Other", L"", 16, ini) == L"2");
    FILETIME after = WriteTime(ini);
    CHECK(CompareFileTime(&old, &after) == 0);

    // Here there is no earlier time to keep; the write must still create the file and succeed.
    const std::wstring fresh = folder.File(L"fresh.ini");
    CHECK(WriteIniKeepingFileTime(L"P", L"Key", L"1", fresh));
    CHECK(ReadIniInt(L"P", L"Key", 0, fresh) == 1);
}

TEST_CASE("the reads of a file answer every key, number, default and size as the system's key reads do") {
    TestFolder folder;
    const std::wstring ini = folder.File(L"TK2ET170.ini");
    // The text ends by opening [Big], so the 700 keys added below land there; Key0 and Key699
    // among the keys are its two ends. [P] occurs twice, with Later only in the second, and Bare
    // stands once without '=' and once with it.
    std::string text =
        "[P]\r\nPlain=12\r\n  Spaced  =  a value  \r\nQuoted=\"quoted text\"\r\nSingle='x'\r\n"
        "Lone=\"\r\nHalf=\"open\r\nMixed='a\"\r\nEmpty=\r\nBare\r\nBare=later\r\nDup=first\r\n"
        "dup=second\r\n;Note=1\r\nLong=abcdefghijklmnopqrstuvwxyz\r\nEq=a=b\r\nNegative=-5\r\n"
        "Big=4294967296\r\nHex=0x10\r\nLeading=007\r\nDigits=12ab\r\nNumber=\"42\"\r\n\r\n"
        "[Q]\r\nOther=q\r\n[P]\r\nLater=1\r\n[Big]\r\n";
    // More than the first listing holds, so that the listing is read again into more room.
    for (int key = 0; key < 700; ++key)
        text += "Key" + std::to_string(key) + "=value number " + std::to_string(key) + "\r\n";
    WriteText(ini, text);

    const wchar_t* sections[] = {L"P", L"p", L"Q", L"Missing", L"Big"};
    const wchar_t* keys[] = {L"Plain",    L"PLAIN", L"Spaced", L"Quoted",  L"Single", L"Lone",   L"Half",
                             L"Mixed",    L"Empty", L"Bare",   L"Dup",     L"DUP",    L"Note",   L";Note",
                             L"Long",     L"Eq",    L"Other",  L"Later",   L"Key0",   L"Key699", L"Missing",
                             L"Negative", L"Big",   L"Hex",    L"Leading", L"Digits", L"Number", L""};
    const wchar_t* defaults[] = {L"", L"def  ", L"   ", L"**********", L"'quoted'", nullptr};
    // Capacity 0 leaves no room even for the terminator, and 1 leaves room for nothing else.
    const std::size_t capacities[] = {0, 1, 4, 12, 64};
    // No key in the text has this value, so it marks the answers that came from the default.
    constexpr INT kDefaultNumber = -7;
    // Every read of the system first, then the same reads answered from the listings.
    const auto eachRead = [&](auto read) {
        // The nesting order is fixed, so both passes give their answers in the same order. One
        // section and key give 1 number and 6 x 5 strings, 31 answers; 5 sections and 28 keys make
        // 4340.
        for (const wchar_t* section : sections) {
            for (const wchar_t* key : keys) {
                const std::string where = test::ToUtf8(std::wstring(section) + L"/" + key);
                CAPTURE(where);
                read("number", std::to_wstring(ReadIniInt(section, key, kDefaultNumber, ini)));
                for (const wchar_t* defaultValue : defaults) {
                    for (const std::size_t capacity : capacities)
                        read(std::to_string(capacity),
                             ReadIniString(section, key, defaultValue, capacity, ini));
                }
            }
        }
    };
    std::vector<std::wstring> system;
    eachRead([&](const std::string&, const std::wstring& answer) { system.push_back(answer); });
    // Nothing is called on this object; while it is alive, the plain reads below answer from its
    // listings. Made any earlier, it would serve the first pass too.
    const IniFileReads reads(ini);
    std::size_t index = 0;
    eachRead([&](const std::string& read, const std::wstring& answer) {
        CAPTURE(read);
        // Stops the case before an index past the recorded answers is used.
        REQUIRE(index < system.size());
        CHECK(answer == system[index++]);
    });
}

TEST_CASE("the reads of a file see a write to it; refused input reads the default") {
    TestFolder folder;
    const std::wstring ini = folder.File(L"TK2ET170.ini");
    WriteIniString(L"P", L"Copies", L"1", ini);
    const IniFileReads reads(ini);
    CHECK(reads.ReadString(L"P", L"Copies", L"", 8) == L"1");
    // The new value is as long as the old one, so the file's size does not reveal the write.
    WriteIniString(L"P", L"Copies", L"2", ini);
    CHECK(reads.ReadString(L"P", L"Copies", L"", 8) == L"2");
    // Capacity 3 holds two characters and the terminator, so "dflt" is cut to "df".
    CHECK(IniFileReads(L"").ReadString(L"P", L"Copies", L"dflt", 3) == L"df");
}

TEST_CASE(
    "a batch's writes reach the file at once and leave it as single writes do; others' writes and reads wait "
    "for it") {
    TestFolder folder;
    const std::wstring single = folder.File(L"single.ini");
    const std::wstring batched = folder.File(L"batched.ini");
    const std::wstring other = folder.File(L"other.ini");
    // Both files go through this one sequence, so their final texts can be compared whole. It ends
    // with Copies=3 alone in the Office section and with [Gone] made and removed again. The
    // callback runs after the first write, while a batch is still open.
    const auto write = [](const std::wstring& ini, const auto& afterFirst) {
        CHECK(WriteIniString(L"Office [2nd floor]", L"Copies", L"1", ini));
        afterFirst();
        CHECK(WriteIniString(L"Office [2nd floor]", L"Paper", L"A4", ini));
        CHECK(WriteIniString(L"Office [2nd floor]", L"Copies", L"3", ini));
        CHECK(WriteIniString(L"Office [2nd floor]", L"Paper", nullptr, ini));
        CHECK(WriteIniString(L"Gone", L"Key", L"1", ini));
        CHECK(WriteIniString(L"Gone", nullptr, nullptr, ini));
    };
    write(single, [] {});

    struct LateWrite {
        std::wstring ini;
        static DWORD WINAPI Run(void* argument) {
            // The result becomes the thread's exit code, 0 for a write that succeeded.
            return WriteIniString(L"Late", L"Key", L"1", static_cast<LateWrite*>(argument)->ini) ? 0 : 1;
        }
    } late{batched};
    struct LateRead {
        std::wstring ini;
        static DWORD WINAPI Run(void* argument) {
            // The exit code is the number read, so it tells which state of the file the thread
            // saw.
            return ReadIniInt(L"Office [2nd floor]", L"Copies", 0, static_cast<LateRead*>(argument)->ini);
        }
    } lateRead{batched};
    HANDLE thread = nullptr;
    HANDLE reader = nullptr;
    {
        // The batch gets the path in capitals while the writes use the usual spelling, so it must
        // recognise the file whatever the case of its letters.
        std::wstring capitals = batched;
        CharUpperBuffW(capitals.data(), static_cast<DWORD>(capitals.size()));
        const IniWriteBatch batch(capitals);
        CHECK(batch.Covers(batched));
        CHECK_FALSE(batch.Covers(other));
        write(batched, [&] { CHECK(ReadText(batched).find("Copies=1") != std::string::npos); });
        // Another thread's write of the file waits for the batch; a write of another file does not.
        thread = CreateThread(nullptr, 0, LateWrite::Run, &late, 0, nullptr);
        REQUIRE(thread != nullptr);
        CHECK(WaitForSingleObject(thread, 300) == WAIT_TIMEOUT);
        CHECK(WriteIniString(L"S", L"Key", L"1", other));
        CHECK(ReadText(other).find("Key=1") != std::string::npos);
        // So does its read of the file; this thread's reads answer within the batch.
        reader = CreateThread(nullptr, 0, LateRead::Run, &lateRead, 0, nullptr);
        REQUIRE(reader != nullptr);
        CHECK(WaitForSingleObject(reader, 300) == WAIT_TIMEOUT);
        CHECK(ReadIniInt(L"Office [2nd floor]", L"Copies", 0, batched) == 3);
        CHECK(IniFileReads(batched).ReadString(L"Office [2nd floor]", L"Copies", L"", 8) == L"3");
    }
    // The batch has ended with the block above, so both threads can now finish. Waiting for them
    // any earlier would run into the time limit.
    CHECK(WaitForSingleObject(thread, 10'000) == WAIT_OBJECT_0);
    CHECK(WaitForSingleObject(reader, 10'000) == WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeThread(thread, &code);
    CloseHandle(thread);
    CHECK(code == 0);
    GetExitCodeThread(reader, &code);
    CloseHandle(reader);
    // 3 is the last Copies value of the batch; a read let in after the first write would have
    // returned 1. The late writer touches another section, so the order of the two threads does
    // not matter.
    CHECK(code == 3);
    // The late write comes after the whole batch, so its section stands at the end of a text
    // otherwise equal to that of the single writes.
    CHECK(ReadText(batched) == ReadText(single) + "[Late]\r\nKey=1\r\n");
}

// A hold of a file that no hold of this process has named yet, whose first allocation (its lock's
// name) fails; whether it failed so. Its frame is gone when this returns.
[[gnu::noinline]] bool HoldWithFailedAllocation(const std::wstring& ini) {
    FaultSweep sweep(GetModuleHandleW(nullptr), {.memory = true, .spooler = false, .files = false});
    sweep.Arm(1);
    bool thrown = false;
    try {
        // When the constructor throws, the hold's destructor does not run, so whatever it had
        // noted for the thread by then must be undone by the constructor itself.
        const IniAccessHold hold(ini);
    } catch (const std::bad_alloc&) {
        thrown = true;
    }
    sweep.Disarm();
    // Both are needed: the exception reached the caller, and the sweep confirms that it made an
    // allocation fail.
    return thrown && sweep.failed();
}

// Writes over the stack where the frames of the calls before it lay.
[[gnu::noinline]] void OverwriteStack() {
    constexpr std::size_t kBytes = 16 * 1024;
    constexpr unsigned char kJunk = 0xcd;
    // volatile keeps the compiler from dropping writes whose values are not used.
    volatile unsigned char junk[kBytes];
    for (std::size_t i = 0; i < kBytes; ++i)
        junk[i] = kJunk;
    static_cast<void>(junk[0]);
}

TEST_CASE("a hold whose making fails to allocate leaves the thread's later holds of the file whole") {
    TestFolder folder;
    const std::wstring ini = folder.File(L"failed hold.ini");
    REQUIRE(HoldWithFailedAllocation(ini));
    // If the failed hold had left a pointer to its own frame behind, that memory now holds junk,
    // and the next hold of the file would trip over it instead of finding intact old data.
    OverwriteStack();
    struct Reader {
        std::wstring ini;
        static DWORD WINAPI Run(void* argument) {
            // The number read is not checked; what matters is whether the thread has to wait.
            return ReadIniInt(L"S", L"Key", 1, static_cast<Reader*>(argument)->ini);
        }
    } reader{ini};
    HANDLE thread = nullptr;
    {
        // Another thread's read of the file waits for this hold, which took the file's lock.
        const IniAccessHold hold(ini);
        thread = CreateThread(nullptr, 0, Reader::Run, &reader, 0, nullptr);
        REQUIRE(thread != nullptr);
        CHECK(WaitForSingleObject(thread, 300) == WAIT_TIMEOUT);
    }
    CHECK(WaitForSingleObject(thread, 10'000) == WAIT_OBJECT_0);
    CloseHandle(thread);
}

}  // namespace
}  // namespace kelm
