// What the tests of the document and printer events share: the codes and the escape-122 rows as
// the interface defines them, the strings of a resource library, a file placed in the printer's
// driver folder, and the printer data that set-up leaves.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "import_patch.h"
#include "test_folder.h"

namespace kelm::test {

inline constexpr int kDocumentEventStartDoc = 5;
inline constexpr std::array<std::uint16_t, 3> kDocumentStringKeys{731, 733, 735};
inline constexpr std::array<std::uint16_t, 3> kDocumentStringIds{15000, 15001, 15002};

// The fixture resource library: string 15000 of 300 characters (LongFixtureText), string 15001
// "Second document string", no string 15002.
inline constexpr wchar_t kLongStringsLibraryName[] = L"KELMLONG.dll";
extern const wchar_t* const kLongStringsLibraryPath;
std::wstring LongFixtureText();

// The help file's name with the extension "dll".
std::wstring LibraryNameOf(const std::wstring& helpFile);

// The strings of a resource library, each empty when it or the library is missing.
std::array<std::wstring, 3> LoadLibraryStrings(const std::wstring& library,
                                               std::span<const std::uint16_t, 3> ids);

// A file copied into the printer's driver folder under `name` for the scope.
class DriverFolderFile {
public:
    DriverFolderFile(HANDLE printer, const wchar_t* source, const wchar_t* name);
    ~DriverFolderFile();
    DriverFolderFile(const DriverFolderFile&) = delete;
    DriverFolderFile& operator=(const DriverFolderFile&) = delete;
    bool placed() const { return placed_; }

private:
    std::wstring path_;
    bool placed_ = false;
};

// A pending provisioning key ("SetUserID") in the printer's section of a KELM.ini of its own. The
// driver finds KELM.ini in the system folder, which other test programs share and whose profile
// writes rewrite the whole file; so the interface library's GetSystemDirectoryW answers a test
// folder for the scope. One at a time.
class PendingProvisioning {
public:
    explicit PendingProvisioning(const std::wstring& printer);
    ~PendingProvisioning();
    PendingProvisioning(const PendingProvisioning&) = delete;
    PendingProvisioning& operator=(const PendingProvisioning&) = delete;
    bool written() const { return written_; }
    // Whether the key is still there.
    bool pending() const;

private:
    static UINT WINAPI SystemFolder(LPWSTR buffer, UINT size);
    static inline std::wstring systemFolder_;

    TestFolder system_{L"system"};
    std::unique_ptr<ImportPatch> patch_;
    std::wstring section_;
    std::wstring ini_;
    bool written_ = false;
};

// Printer data as 4 bytes, and a text value; nothing when the value cannot be read.
bool SetPrinterDword(HANDLE printer, const wchar_t* name, DWORD value);
bool SetPrinterText(HANDLE printer, const wchar_t* name, const std::wstring& value);
std::optional<std::wstring> ReadPrinterText(HANDLE printer, const wchar_t* name);

}  // namespace kelm::test
