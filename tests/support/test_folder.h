// A fresh, empty folder of a test's own, removed with everything in it at the end.
#pragma once

#include <string>
#include <string_view>

namespace kelm::test {

// The folder under which every test folder is made.
inline constexpr wchar_t kTestFolderRoot[] = L"C:\\kelmtests";

// A unique name for something a test makes: the hint (the program's name when empty) with
// characters outside letters, digits, '-' and '_' dropped, then the process id and a counter.
std::wstring UniqueTestName(std::wstring_view hint);

class TestFolder {
public:
    // Makes kTestFolderRoot\<unique name>. A folder left there by an earlier run under the same
    // name is emptied first.
    explicit TestFolder(std::wstring_view hint = {});
    ~TestFolder();

    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // Whether the folder exists.
    bool created() const { return created_; }

    // The folder's full path, without a trailing backslash.
    const std::wstring& path() const { return path_; }

    // The full path of a file or folder inside.
    std::wstring File(std::wstring_view name) const;

private:
    std::wstring path_;
    bool created_ = false;
};

// Removes a file or a folder with everything inside; true when nothing is left.
bool RemoveTree(const std::wstring& path);

}  // namespace kelm::test
