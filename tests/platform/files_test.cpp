// File utilities, the copy of a file into place and the removal of a folder tree.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>
#include <type_traits>

#include "import_patch.h"
#include "last_error.h"
#include "platform/files.h"
#include "test_files.h"
#include "test_folder.h"
#include "wide_text.h"

namespace kelm {
namespace {

using test::ImportPatch;
using test::kNewTime;
using test::kOldTime;
using test::ReadText;
using test::SetWriteTime;
using test::TestFolder;
using test::WriteText;

// Exercises the file helpers on real files in a temporary folder: existence, forced deletion,
// copying, installing a file into place and emptying a folder tree. Attributes and write times are
// set first, since the helpers decide by them. Where a failure or a junction is needed, a
// replacement for the program's Windows import supplies it. HasNoTemporaryFile then tells whether
// an install has left a .tmp file beside its target.
bool HasNoTemporaryFile(const TestFolder& folder) {
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW(folder.File(L"*.tmp").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE)
        FindClose(find);
    return find == INVALID_HANDLE_VALUE;
}

TEST_CASE("small file utilities report what they did") {
    TestFolder folder;
    const std::wstring file = folder.File(L"a.txt");
    WriteText(file, "a");
    CHECK(FileExists(file.c_str()));
    CHECK_FALSE(FileExists(folder.File(L"missing.txt").c_str()));
    CHECK_FALSE(FileExists(nullptr));

    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    CHECK(ClearReadOnly(file.c_str()));
    // Only the read-only bit may go; the hidden bit, set along with it, has to survive.
    CHECK((GetFileAttributesW(file.c_str()) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN)) ==
          FILE_ATTRIBUTE_HIDDEN);

    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    // Windows refuses to delete a read-only file, so the attribute has to be cleared on the way.
    CHECK(DeleteFileForce(file.c_str()));
    CHECK_FALSE(FileExists(file.c_str()));
    CHECK_FALSE(DeleteFileForce(file.c_str()));
    CHECK_FALSE(DeleteFileForce(nullptr));

    CHECK(CreateFolder(folder.File(L"sub").c_str()));
    // A folder that is already there counts as success.
    CHECK(CreateFolder(folder.File(L"sub").c_str()));
    // Only the last part of the path is created; missing parents make it fail.
    CHECK_FALSE(CreateFolder(folder.File(L"no\\such\\sub").c_str()));
}

TEST_CASE("DeleteFileForce reports a delete that fails") {
    TestFolder folder;
    const std::wstring file = folder.File(L"open.txt");
    WriteText(file, "x");
    // The handle shares reading but not deleting, so Windows refuses the delete for as long as it
    // is open.
    HANDLE open =
        CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    REQUIRE(open != INVALID_HANDLE_VALUE);
    CHECK_FALSE(DeleteFileForce(file.c_str()));
    CloseHandle(open);
    CHECK(FileExists(file.c_str()));
}

TEST_CASE("DeleteMatchingFiles deletes read-only matches and only matches") {
    TestFolder folder;
    WriteText(folder.File(L"one.ksr"), "1");
    WriteText(folder.File(L"two.ksr"), "2");
    WriteText(folder.File(L"keep.ini"), "k");
    SetFileAttributesW(folder.File(L"two.ksr").c_str(), FILE_ATTRIBUTE_READONLY);
    // A folder whose name fits the pattern, hidden so that a change of its attributes would show
    // as well.
    const std::wstring subfolder = folder.File(L"hidden.ksr");
    REQUIRE(CreateDirectoryW(subfolder.c_str(), nullptr));
    REQUIRE(SetFileAttributesW(subfolder.c_str(), FILE_ATTRIBUTE_HIDDEN));
    CHECK(DeleteMatchingFiles(folder.File(L"*.ksr").c_str()));
    CHECK_FALSE(FileExists(folder.File(L"one.ksr").c_str()));
    CHECK_FALSE(FileExists(folder.File(L"two.ksr").c_str()));
    CHECK(FileExists(folder.File(L"keep.ini").c_str()));
    // Compared whole: the folder was neither removed nor stripped of its hidden bit on the way.
    CHECK(GetFileAttributesW(subfolder.c_str()) == (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN));
    // The folder is now the only match, and as it is not deleted, the call has deleted nothing and
    // says so.
    CHECK_FALSE(DeleteMatchingFiles(folder.File(L"*.ksr").c_str()));
}

TEST_CASE("CopyFileNormal leaves a copy that is not read-only, and HaveSameWriteTime compares the copy") {
    TestFolder folder;
    const std::wstring source = folder.File(L"source.dat");
    const std::wstring target = folder.File(L"target.dat");
    WriteText(source, "data");
    SetFileAttributesW(source.c_str(), FILE_ATTRIBUTE_READONLY);
    CHECK(CopyFileNormal(source.c_str(), target.c_str(), true));
    // The system's copy takes over the read-only attribute from the source, so it has to be
    // removed from the target afterwards.
    CHECK(GetFileAttributesW(target.c_str()) == FILE_ATTRIBUTE_ARCHIVE);
    CHECK(HaveSameWriteTime(source.c_str(), target.c_str()));
    // With true as the last argument an existing target is not overwritten and the copy fails.
    CHECK_FALSE(CopyFileNormal(source.c_str(), target.c_str(), true));
    SetWriteTime(target, kNewTime);
    CHECK_FALSE(HaveSameWriteTime(source.c_str(), target.c_str()));
    CHECK_FALSE(HaveSameWriteTime(source.c_str(), folder.File(L"missing").c_str()));
    // Makes the file writable again, as a read-only file could not be deleted with the folder.
    SetFileAttributesW(source.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_CASE("InstallFile copies when missing, refreshes a changed file and keeps an unchanged one") {
    TestFolder folder;
    const std::wstring source = folder.File(L"source.dll");
    const std::wstring target = folder.File(L"target.dll");
    WriteText(source, "new");
    // A fixed write time, which the last step gives to the target too.
    SetWriteTime(source, kNewTime);

    CHECK_FALSE(InstallFile(target, folder.File(L"missing.dll"), InstallMode::CopyWhenMissing));
    // A target without a folder in its path is turned down, although the source exists.
    CHECK_FALSE(InstallFile(L"target.dll", source, InstallMode::Refresh));
    // Installing a file onto itself is a success, unlike the case below where the times of two
    // files agree.
    CHECK(InstallFile(source, source, InstallMode::Refresh));

    WriteText(target, "old");
    CHECK(InstallFile(target, source, InstallMode::CopyWhenMissing));
    // In this mode it is enough that the target exists; the differing content is neither looked at
    // nor replaced.
    CHECK(ReadText(target) == "old");

    // Read-only, so that the refresh has to get past the attribute before it can replace the file.
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
    CHECK(InstallFile(target, source, InstallMode::Refresh));
    CHECK(ReadText(target) == "new");
    CHECK(HasNoTemporaryFile(folder));

    WriteText(target, "changed by hand");
    // Writing has just given the file a new time, so the source's time is put back. The contents
    // differ but the times agree, which shows that the time alone decides.
    SetWriteTime(target, kNewTime);
    CHECK_FALSE(InstallFile(target, source, InstallMode::Refresh));  // same write time: nothing to do
    CHECK(ReadText(target) == "changed by hand");
}

// A copy that dies half-way: it leaves part of the file behind and fails.
BOOL WINAPI FailingCopy(LPCWSTR, LPCWSTR target, BOOL) {
    // Creates the target it is given, so that the caller has a real leftover to clear away.
    HANDLE file = CreateFileW(target, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, "ne", 2, &written, nullptr);
    CloseHandle(file);
    // Set last, because the calls before it can change the thread's error code.
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
}

TEST_CASE("a refresh whose copy fails keeps the old target and leaves no temporary file") {
    TestFolder folder;
    const std::wstring source = folder.File(L"source.dll");
    const std::wstring target = folder.File(L"target.dll");
    WriteText(source, "new");
    WriteText(target, "old");
    // The times must differ, or the refresh would stop before it tries to copy and the test would
    // pass without reaching the failure.
    SetWriteTime(target, kOldTime);
    {
        ImportPatch copy(GetModuleHandleW(nullptr), "kernel32.dll", "CopyFileW", &FailingCopy);
        REQUIRE(copy.active());
        CHECK_FALSE(InstallFile(target, source, InstallMode::Refresh));
    }
    // A copy made straight onto the target would have left "ne" here. The old text survives
    // because the new file is first written under another name.
    CHECK(ReadText(target) == "old");
    CHECK(HasNoTemporaryFile(folder));
    // The second half needs the target gone, so that the other mode tries to copy.
    DeleteFileW(target.c_str());
    CHECK_FALSE(FileExists(target.c_str()));
    {
        ImportPatch copy(GetModuleHandleW(nullptr), "kernel32.dll", "CopyFileW", &FailingCopy);
        CHECK_FALSE(InstallFile(target, source, InstallMode::CopyWhenMissing));
    }
    // The failing copy did leave a partial file; had it stayed, a later install in this mode would
    // take it for a finished one.
    CHECK_FALSE(FileExists(target.c_str()));
}

// The find functions of the program, with one folder reported as a junction.
std::wstring junctionName;
// The real functions are kept at file level, as the replacements are plain callbacks and have no
// object to hold them.
decltype(&FindFirstFileW) realFindFirst = nullptr;
decltype(&FindNextFileW) realFindNext = nullptr;
HANDLE WINAPI FindFirstMarkingJunction(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
    HANDLE find = realFindFirst(pattern, data);
    // Matches by name alone, in whatever folder the search runs. The added bit is the one by which
    // a search result shows a junction.
    if (find != INVALID_HANDLE_VALUE && junctionName == data->cFileName)
        data->dwFileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    return find;
}
// Needed beside the first function, since the marked folder can turn up at any place in the
// listing.
BOOL WINAPI FindNextMarkingJunction(HANDLE find, LPWIN32_FIND_DATAW data) {
    BOOL found = realFindNext(find, data);
    if (found && junctionName == data->cFileName)
        data->dwFileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    return found;
}

TEST_CASE("DeleteFolderTree empties the folder depth first but never enters a junction") {
    TestFolder folder;
    TestFolder outside;
    CreateDirectoryW(folder.File(L"sub").c_str(), nullptr);
    CreateDirectoryW(folder.File(L"sub\\deeper").c_str(), nullptr);
    WriteText(folder.File(L"a.ini"), "a");
    WriteText(folder.File(L"sub\\deeper\\b.ini"), "b");
    WriteText(folder.File(L"locked.ini"), "c");
    // The tree is deleted without force, so this file is expected to stay behind.
    SetFileAttributesW(folder.File(L"locked.ini").c_str(), FILE_ATTRIBUTE_READONLY);
    // An ordinary folder that only the patched search reports as a junction. If it were entered,
    // the file inside would be deleted, and the last checks would notice.
    CreateDirectoryW(folder.File(L"link").c_str(), nullptr);
    WriteText(folder.File(L"link\\target.ini"), "t");

    junctionName = L"link";
    const HMODULE program = GetModuleHandleW(nullptr);
    ImportPatch first(program, "kernel32.dll", "FindFirstFileW", &FindFirstMarkingJunction);
    ImportPatch next(program, "kernel32.dll", "FindNextFileW", &FindNextMarkingJunction);
    REQUIRE(first.active());
    REQUIRE(next.active());
    // Fetched once both patches are in place and before the deletion starts, because the
    // replacements call through these pointers at once.
    realFindFirst = first.original<std::remove_pointer_t<decltype(realFindFirst)>>();
    realFindNext = next.original<std::remove_pointer_t<decltype(realFindNext)>>();
    // The result is true although the read-only file and the marked folder remain, so it does not
    // promise an empty folder.
    CHECK(DeleteFolderTree(folder.path()));
    // The top folder itself is kept; only what is in it goes.
    CHECK(GetFileAttributesW(folder.path().c_str()) != INVALID_FILE_ATTRIBUTES);
    CHECK_FALSE(FileExists(folder.File(L"a.ini").c_str()));
    // Windows removes only empty folders, so "sub" can be gone only if "deeper" and its file went
    // first.
    CHECK(GetFileAttributesW(folder.File(L"sub").c_str()) == INVALID_FILE_ATTRIBUTES);
    CHECK(FileExists(folder.File(L"locked.ini").c_str()));
    CHECK(FileExists(folder.File(L"link\\target.ini").c_str()));
    CHECK_FALSE(DeleteFolderTree(folder.File(L"missing")));
    // Takes the attribute off again, so that the file can be deleted with the test folder.
    SetFileAttributesW(folder.File(L"locked.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace kelm
