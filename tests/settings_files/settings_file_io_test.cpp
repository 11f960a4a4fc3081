/*
 * Checks that replacing one section of an ini file either completes or leaves the old file as it
 * was. A set of file operations that fails at a chosen step is handed to RewriteIniWithSection,
 * and the test moves the failure one step further each round until the rewrite gets through. The
 * folder is counted after each round, so a temporary file left behind is noticed. The other tests
 * use the system's own operations to cover missing, locked and wrongly named files and the exact
 * bytes of a read.
 */
#include "settings/settings_files/settings_file_io.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "test_files.h"
#include "test_folder.h"

namespace kelm {
namespace {

// Replacing B in kOld with kSection gives kNew. The lower-case b shows that the old section is
// found without regard to case, and the new one moves to the front.
constexpr std::string_view kOld = "[A]\r\nx=1\r\n[B]\r\ny=2\r\n";
constexpr std::string_view kSection = "[b]\r\nz=3\r\n";
constexpr std::string_view kNew = "[b]\r\nz=3\r\n[A]\r\nx=1\r\n";

// The system's operations, of which the one numbered `failAt` (counted from 0) fails.
class FailingOperations : public SettingsFileOperations {
public:
    explicit FailingOperations(int failAt) : failAt_(failAt) {}

    FileImage ReadWhole(const std::wstring& path) override {
        if (Fails())
            return {FileImage::State::Failed, {}, ERROR_READ_FAULT};
        return SettingsFileOperations::ReadWhole(path);
    }
    // An empty name is how a temporary file that could not be created is reported.
    std::wstring CreateTemporary(const std::wstring& folder) override {
        return Fails() ? std::wstring() : SettingsFileOperations::CreateTemporary(folder);
    }
    // The failing case really writes half of the text before it returns false, so the caller has a
    // partly filled temporary file to clear away.
    bool WriteWholeChecked(const std::wstring& path, std::string_view text) override {
        // A write that fails halfway leaves part of the text behind.
        if (Fails())
            return SettingsFileOperations::WriteWholeChecked(path, text.substr(0, text.size() / 2)) && false;
        return SettingsFileOperations::WriteWholeChecked(path, text);
    }
    bool CopyAccessList(const std::wstring& source, const std::wstring& target) override {
        // Set before the step may fail, so it records that the access list was reached, not that
        // it was copied.
        copiedAccess = true;
        return !Fails() && SettingsFileOperations::CopyAccessList(source, target);
    }
    bool Replace(const std::wstring& from, const std::wstring& to) override {
        return !Fails() && SettingsFileOperations::Replace(from, to);
    }
    // A fixed code lets the test see that a failed step after the read reports the error obtained
    // here. A failed read carries its own code in the image.
    DWORD LastError() override { return ERROR_WRITE_FAULT; }

    int calls = 0;
    bool copiedAccess = false;

private:
    // The count rises on every call, so just one call fails; any call after it goes through to the
    // system.
    bool Fails() { return calls++ == failAt_; }
    int failAt_;
};

std::string ContentOf(const std::wstring& path) {
    std::optional<std::vector<std::uint8_t>> bytes = test::ReadFileBytes(path);
    REQUIRE(bytes);
    return std::string(bytes->begin(), bytes->end());
}

int FilesIn(const test::TestFolder& folder) {
    int count = 0;
    FolderListing listing(folder.File(L"*"));
    while (listing.Next())
        ++count;
    return count;
}

TEST_CASE("a rewrite that fails at any step leaves the old file whole, and no temporary one") {
    test::TestFolder folder;
    std::wstring path = folder.File(L"user0001.kst");
    // There is no upper bound: the loop ends when a rewrite succeeds. The five steps are numbered
    // 0 to 4, so with failAt at 5 nothing fails.
    for (int failAt = 0;; ++failAt) {
        CAPTURE(failAt);
        test::WriteText(path, kOld);
        FailingOperations operations(failAt);
        RewriteResult result = RewriteIniWithSection(path, "B", kSection, operations);
        // One file is right in both outcomes: the old one after a failure, the replaced one after
        // success.
        CHECK(FilesIn(folder) == 1);
        if (result.done) {
            CHECK(ContentOf(path) == kNew);
            CHECK(operations.copiedAccess);
            CHECK(failAt == 5);  // read, create, write and read back, access list, replace
            break;
        }
        CHECK(result.error == (failAt == 0 ? DWORD(ERROR_READ_FAULT) : DWORD(ERROR_WRITE_FAULT)));
        CHECK(ContentOf(path) == kOld);
    }
}

TEST_CASE("a missing file counts as empty, an unreadable one is left alone") {
    test::TestFolder folder;
    std::wstring path = folder.File(L"new.kst");
    RewriteResult made = RewriteIniWithSection(path, "b", kSection);
    CHECK(made.done);
    CHECK(ContentOf(path) == kSection);
    CHECK(ReadFileImage(folder.File(L"none.kst")).state == FileImage::State::NotFound);
    CHECK(ReadFileImage(folder.File(L"no folder\\none.kst")).state == FileImage::State::NotFound);

    test::WriteText(path, kOld);
    // Share mode 0 keeps everyone else from opening the file while the handle is held, so the read
    // fails with a sharing violation. The rewrite must pass that error on and not treat the file
    // as empty, which would lose its other sections.
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    REQUIRE(held != INVALID_HANDLE_VALUE);
    FileImage image = ReadFileImage(path);
    CHECK(image.state == FileImage::State::Failed);
    CHECK(image.error == ERROR_SHARING_VIOLATION);
    RewriteResult refused = RewriteIniWithSection(path, "B", kSection);
    // The handle has to be closed before ContentOf, which could not open the file otherwise.
    CloseHandle(held);
    CHECK_FALSE(refused.done);
    CHECK(refused.error == ERROR_SHARING_VIOLATION);
    CHECK(ContentOf(path) == kOld);
    CHECK(FilesIn(folder) == 1);
}

TEST_CASE("only absolute paths are read or rewritten") {
    CHECK(ReadFileImage(L"user.kst").state == FileImage::State::Failed);
    // A network path is turned down like a relative one, so a path needs a drive.
    CHECK(ReadFileImage(L"\\\\server\\share\\user.kst").state == FileImage::State::Failed);
    CHECK_FALSE(RewriteIniWithSection(L"user.kst", "B", kSection).done);
}

TEST_CASE("a file read whole keeps every byte") {
    test::TestFolder folder;
    std::wstring path = folder.File(L"bytes.ini");
    // The length is given because the text has a zero byte inside, where a plain C string would
    // end. 12 counts the 11 characters and the literal's closing zero, so a zero at the very end
    // must survive too, as must the lone line feed.
    std::string text("[A]\r\nk=\xE4\x00\xFF\n", 12);
    test::WriteText(path, text);
    FileImage image = ReadFileImage(path);
    CHECK(image.state == FileImage::State::Read);
    CHECK(image.text == text);
}

}  // namespace
}  // namespace kelm
