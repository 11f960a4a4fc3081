// A whole-settings save never leaves less than the old file or the new one: each file operation
// of the save fails in turn; copies of this program save sections of one file at the same time;
// and the system's ini cache and the driver's rewrites see each other's changes.
#include <doctest/doctest.h>
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <memory>
#include <string>
#include <vector>

#include "import_patch.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "settings/environment/names.h"
#include "settings/settings_files/settings_files.h"
#include "wrapper_fixture.h"

namespace kelm::test {
namespace {

// A section that the save does not own. It has to be found again in every result, so a file that
// was cut short or replaced by the new section alone shows up.
constexpr std::string_view kOldText = "[Other]\r\nx=1\r\n";

// File operations inside one folder, of which the one numbered `failAt` (counted from 0 while
// armed) fails. A failing write leaves half of its bytes behind.
class FaultyFolder {
public:
    // Only the import table of this program is patched, so calls that other modules make go
    // straight to the system. The folder ends in a backslash to keep a neighbour whose name merely
    // begins alike from counting as inside. All state is static, since the replacements are plain
    // functions, so only one object may exist at a time.
    explicit FaultyFolder(const std::wstring& folder) {
        folder_ = Lower(folder + L"\\");
        Patch("kernel32", "CreateFileW", &Create, realCreate_);
        Patch("kernel32", "CloseHandle", &Close, realClose_);
        Patch("kernel32", "ReadFile", &Read, realRead_);
        Patch("kernel32", "WriteFile", &Write, realWrite_);
        Patch("kernel32", "FlushFileBuffers", &Flush, realFlush_);
        Patch("kernel32", "GetFileSizeEx", &Size, realSize_);
        Patch("kernel32", "GetTempFileNameW", &TempName, realTempName_);
        Patch("kernel32", "MoveFileExW", &Move, realMove_);
        Patch("advapi32", "GetFileSecurityW", &GetSecurity, realGetSecurity_);
        Patch("advapi32", "SetFileSecurityW", &SetSecurity, realSetSecurity_);
    }
    // Undoes the patches from the newest to the oldest, an order that the vector's own destructor
    // does not promise.
    ~FaultyFolder() {
        while (!patches_.empty())
            patches_.pop_back();
    }

    // Has to be true before a test relies on the faults: a function whose patch did not take would
    // never be made to fail, and the test would pass without having tried it.
    bool active() const {
        return std::all_of(patches_.begin(), patches_.end(),
                           [](const auto& patch) { return patch->active(); });
    }

    // Starts a new count and forgets old handles. Arming comes last, so a handle opened earlier is
    // never treated as one of the folder's.
    void Arm(int failAt) {
        failAt_ = failAt;
        calls_ = 0;
        handles_.clear();
        armed_ = true;
    }
    // Whether an operation failed since Arm.
    bool Disarm() {
        armed_ = false;
        // The count moves on with the failing operation too. With `failAt` 2 the third operation
        // fails and leaves 3, which is more than 2; if only two operations ran, the count is 2 and
        // nothing failed.
        return calls_ > failAt_;
    }

private:
    // Installs one replacement and hands back the function it displaced, which the replacement
    // calls for everything that is not to fail. Both pointers have the same function type, so a
    // replacement with a wrong signature does not compile.
    template <typename Function>
    void Patch(std::string_view dll, std::string_view name, Function* replacement, Function*& real) {
        patches_.push_back(std::make_unique<ImportPatch>(GetModuleHandleW(nullptr), dll, name, replacement));
        real = patches_.back()->original<Function>();
    }

    static std::wstring Lower(std::wstring text) {
        for (wchar_t& c : text)
            c = static_cast<wchar_t>(std::towlower(c));
        return text;
    }
    // Compares lower-case text, as Windows paths ignore case. A path must therefore be spelled out
    // in full from the same root to count as inside.
    static bool Inside(const wchar_t* path) { return path != nullptr && Lower(path).starts_with(folder_); }
    // Calls that get only a handle can't be tested by path, so they are known by the handles that
    // Create noted.
    static bool Ours(HANDLE file) {
        return std::find(handles_.begin(), handles_.end(), file) != handles_.end();
    }
    // Counts one operation of the folder; true when it is the one to fail.
    static bool Fails(bool inside) {
        // The order of the tests matters: the count rises only for an armed operation inside the
        // folder. Equality lets exactly one operation fail, so whatever the save does next to
        // clean up works normally.
        if (!armed_ || !inside || calls_++ != failAt_)
            return false;
        SetLastError(ERROR_ACCESS_DENIED);
        return true;
    }

    static HANDLE WINAPI Create(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                DWORD disposition, DWORD attributes, HANDLE templateFile) {
        if (Fails(Inside(path)))
            return INVALID_HANDLE_VALUE;
        HANDLE file = realCreate_(path, access, share, security, disposition, attributes, templateFile);
        // Only handles opened while armed are noted, so that the test's own reads and writes
        // between two runs stay out of the count.
        if (armed_ && file != INVALID_HANDLE_VALUE && Inside(path))
            handles_.push_back(file);
        return file;
    }
    static BOOL WINAPI Close(HANDLE handle) {
        // Forgotten before it is closed, because the system may give the same value to the next
        // handle, even one for a file elsewhere. Closing is never counted and never fails.
        std::erase(handles_, handle);
        return realClose_(handle);
    }
    static BOOL WINAPI Read(HANDLE file, LPVOID buffer, DWORD size, LPDWORD read, LPOVERLAPPED overlapped) {
        // The fault is decided first, so a failing read does not touch the buffer or move the file
        // position.
        return !Fails(Ours(file)) && realRead_(file, buffer, size, read, overlapped);
    }
    static BOOL WINAPI Write(HANDLE file, LPCVOID buffer, DWORD size, LPDWORD written,
                             LPOVERLAPPED overlapped) {
        if (Fails(Ours(file))) {
            // Leaves a file cut short, as a full disk would: of 14 bytes, 7 are written. Without
            // this a save that writes straight over the old file might look unharmed.
            realWrite_(file, buffer, size / 2, written, overlapped);
            // Set after the real write, which may have changed the last error that Fails put
            // there.
            SetLastError(ERROR_DISK_FULL);
            return FALSE;
        }
        return realWrite_(file, buffer, size, written, overlapped);
    }
    static BOOL WINAPI Flush(HANDLE file) { return !Fails(Ours(file)) && realFlush_(file); }
    static BOOL WINAPI Size(HANDLE file, PLARGE_INTEGER size) {
        return !Fails(Ours(file)) && realSize_(file, size);
    }
    static UINT WINAPI TempName(LPCWSTR folder, LPCWSTR prefix, UINT unique, LPWSTR name) {
        // The folder may come without its closing backslash, which the comparison needs. A null
        // folder becomes an empty text, which is never inside.
        std::wstring inFolder = folder != nullptr ? std::wstring(folder) + L"\\" : std::wstring();
        return Fails(Inside(inFolder.c_str())) ? 0 : realTempName_(folder, prefix, unique, name);
    }
    static BOOL WINAPI Move(LPCWSTR from, LPCWSTR to, DWORD flags) {
        // Judged by the target, since that is the file whose old text is at stake.
        return !Fails(Inside(to)) && realMove_(from, to, flags);
    }
    static BOOL WINAPI GetSecurity(LPCWSTR path, SECURITY_INFORMATION what, PSECURITY_DESCRIPTOR descriptor,
                                   DWORD size, LPDWORD needed) {
        return !Fails(Inside(path)) && realGetSecurity_(path, what, descriptor, size, needed);
    }
    static BOOL WINAPI SetSecurity(LPCWSTR path, SECURITY_INFORMATION what, PSECURITY_DESCRIPTOR descriptor) {
        return !Fails(Inside(path)) && realSetSecurity_(path, what, descriptor);
    }

    static inline decltype(CreateFileW)* realCreate_ = nullptr;
    static inline decltype(CloseHandle)* realClose_ = nullptr;
    static inline decltype(ReadFile)* realRead_ = nullptr;
    static inline decltype(WriteFile)* realWrite_ = nullptr;
    static inline decltype(FlushFileBuffers)* realFlush_ = nullptr;
    static inline decltype(GetFileSizeEx)* realSize_ = nullptr;
    static inline decltype(GetTempFileNameW)* realTempName_ = nullptr;
    static inline decltype(MoveFileExW)* realMove_ = nullptr;
    static inline decltype(GetFileSecurityW)* realGetSecurity_ = nullptr;
    static inline decltype(SetFileSecurityW)* realSetSecurity_ = nullptr;
    static inline std::wstring folder_;
    static inline std::vector<HANDLE> handles_;
    static inline bool armed_ = false;
    static inline int failAt_ = 0;
    static inline int calls_ = 0;
    // Owned by the object and not static, so that the patches end with it.
    std::vector<std::unique_ptr<ImportPatch>> patches_;
};

// Counts what the folder holds, to show whether a save left a temporary file beside the settings
// file.
int FilesIn(const TestFolder& folder) {
    int count = 0;
    FolderListing listing(folder.File(L"*"));
    while (listing.Next())
        ++count;
    return count;
}

// Fails the first operation of a save, then the second and so on, until a save runs through with
// no fault left to hit. After each one the file must hold one of two known texts in full, and the
// return value must say which.
TEST_CASE("a whole-settings save that fails at any file operation leaves the old file or the new one") {
    WrapperPrinter printer;
    PrinterContext& context = *printer.context;
    std::wstring path = printer.File(L"user0001.kst");
    SetItemValue(context, Item::dmCopies, 3);
    WriteText(path, kOldText);
    // A save without faults gives the text that every later success is compared with. It starts
    // from the same old text and settings, so the results can be compared byte for byte.
    REQUIRE(SaveSettingsFile(context, path, {}));
    std::string newText = FileText(path);
    REQUIRE(newText != kOldText);

    FaultyFolder faults(printer.files.path());
    REQUIRE(faults.active());
    int failures = 0;
    // Has no upper bound, so a change that adds file operations to the save is covered without
    // touching the test. The loop ends with the first save that has fewer operations than `failAt`
    // + 1.
    for (int failAt = 0;; ++failAt) {
        CAPTURE(failAt);
        // Put back before arming, so that this write is neither counted nor made to fail.
        WriteText(path, kOldText);
        faults.Arm(failAt);
        bool saved = SaveSettingsFile(context, path, {});
        // Disarmed before the file is read, or the check itself could meet the fault.
        bool failed = faults.Disarm();
        std::string text = FileText(path);
        CHECK((text == kOldText || text == newText));
        // Holds in both directions: a save must not report success over the old text, nor failure
        // once the new text is in place.
        CHECK(saved == (text == newText));
        // One file means that the temporary one is gone after a failure as well.
        CHECK(FilesIn(printer.files) == 1);
        if (!failed) {
            CHECK(text == newText);
            break;
        }
        // The total is held against a lower bound at the end. A count of none would mean that the
        // save never went through the patched functions.
        ++failures;
    }
    // read, size, read; create temporary; open, write, flush; read back; access list; replace
    CHECK(failures >= 8);
}

// The children of the concurrent save: each saves its own section of one file, again and again.
constexpr wchar_t kChildVariable[] = L"KELM_WRAP_CHILD";
// The parent tells its children through environment variables which printer, file and work folder
// to use, since the command line only picks the test to run.
constexpr wchar_t kPrinterVariable[] = L"KELM_WRAP_PRINTER";
constexpr wchar_t kFileVariable[] = L"KELM_WRAP_FILE";
constexpr wchar_t kWorkVariable[] = L"KELM_WRAP_WORK";
constexpr int kChildren = 4;
constexpr int kSavesEach = 15;

// Gives an empty text for a variable that is not set and also for one that does not fit: the
// system then returns the size it needs, which is not below 1024.
std::wstring Variable(const wchar_t* name) {
    std::vector<wchar_t> value(1024);
    DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    return length < value.size() ? std::wstring(value.data(), length) : std::wstring();
}

// The wide name goes into the save options and the narrow one is looked up in the file's text, so
// the two must always give the same name.
std::wstring SaverSection(int index) { return L"Saver" + std::to_wstring(index); }
std::string SaverSectionAnsi(int index) { return "Saver" + std::to_string(index); }

// One child's settings: its own number of copies, so that no two sections are alike.
void GiveChildSettings(PrinterContext& context, int index) {
    // Copies run from 10 to 13 for the four children. The parent calls this too, to make the text
    // that it expects from each child.
    SetItemValue(context, Item::dmCopies, static_cast<std::uint32_t>(10 + index));
}

// Marked as skipped so that a normal run passes over it; StartChild names it and lifts the mark.
// It relies on the variables that the parent sets, and std::stoi throws if the index is missing.
TEST_CASE("child: saves its section of a shared file" * doctest::skip()) {
    int index = std::stoi(Variable(kChildVariable));
    FakeRegistry registry;
    // Points the child's faked registry at the parent's work folder, so that all processes share
    // it.
    registry.SetText(kDriverKey, kMachineWorkFolderValue, Variable(kWorkVariable));
    HANDLE handle = nullptr;
    std::wstring printerName = Variable(kPrinterVariable);
    REQUIRE(OpenPrinterW(printerName.data(), &handle, nullptr));
    {
        // The inner block destroys the context before the printer handle it was opened with is
        // closed.
        std::unique_ptr<PrinterContext> context = OpenSettingsContext(handle, 0);
        REQUIRE(context);
        GiveChildSettings(*context, index);
        std::wstring section = SaverSection(index);
        for (int save = 0; save < kSavesEach; ++save)
            CHECK(SaveSettingsFile(*context, Variable(kFileVariable), {.section = section}));
    }
    ClosePrinter(handle);
}

// `process` holds handles only when `started` is true. The caller closes both of them.
struct Child {
    PROCESS_INFORMATION process{};
    bool started = false;
};

// Runs this same program again with a filter for the child test. The filter has to repeat that
// test's title word for word, else it selects nothing and the child saves no section.
Child StartChild(int index) {
    std::vector<wchar_t> self(MAX_PATH);
    GetModuleFileNameW(nullptr, self.data(), MAX_PATH);
    std::wstring line = L"\"" + std::wstring(self.data()) +
                        L"\" --test-case=\"child: saves its section of a shared file\" --no-skip --minimal";
    // Set ahead of each start. A child gets its own copy of the environment when it is created, so
    // the next index does not reach those already running.
    SetEnvironmentVariableW(kChildVariable, std::to_wstring(index).c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    Child child;
    // CreateProcessW may write into the command line, so it is given the string's own buffer and
    // not a constant.
    child.started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &child.process) != FALSE;
    return child;
}

// Four children save 15 times each into one file. Every save reads the whole file and writes it
// anew, so two that overlapped would drop one child's section, and the sections checked at the end
// would not be complete.
TEST_CASE("processes that save different sections of one file at once under the driver mutex lose none") {
    WrapperPrinter printer;
    std::wstring shared = printer.File(L"shared.kst");
    WriteText(shared, kOldText);
    SetEnvironmentVariableW(kPrinterVariable, printer.printer.name().c_str());
    SetEnvironmentVariableW(kFileVariable, shared.c_str());
    SetEnvironmentVariableW(kWorkVariable, printer.work.path().c_str());
    // A null value removes the variable, so the children do not inherit it.
    SetEnvironmentVariableW(L"KELM_TEST_RUNNER", nullptr);
    std::vector<Child> children;
    for (int index = 0; index < kChildren; ++index)
        children.push_back(StartChild(index));
    for (Child& child : children) {
        REQUIRE(child.started);
        // Waits up to two minutes for each child, so one that hangs fails the test instead of
        // blocking it.
        CHECK(WaitForSingleObject(child.process.hProcess, 120000) == WAIT_OBJECT_0);
        // Starts as a failure, so that an exit code that can't be read is not taken for success.
        DWORD code = 1;
        GetExitCodeProcess(child.process.hProcess, &code);
        CHECK(code == 0);
        CloseHandle(child.process.hThread);
        CloseHandle(child.process.hProcess);
    }

    std::string text = FileText(shared);
    // The section from before the first save has come through all the rewrites unchanged.
    CHECK(SectionOf(text, "Other") == kOldText);
    PrinterContext& context = *printer.context;
    for (int index = 0; index < kChildren; ++index) {
        CAPTURE(index);
        // The expected text is made by saving the same settings alone into a file of their own,
        // with no other process near it.
        std::wstring alone = printer.File(L"alone" + std::to_wstring(index) + L".kst");
        GiveChildSettings(context, index);
        REQUIRE(SaveSettingsFile(context, alone, {.section = SaverSection(index)}));
        std::string expected = SectionOf(FileText(alone), SaverSectionAnsi(index));
        // SectionOf gives an empty text for a section it does not find, and two empty texts would
        // compare as equal.
        REQUIRE(!expected.empty());
        CHECK(SectionOf(text, SaverSectionAnsi(index)) == expected);
    }
}

// The system's profile functions keep a cache of the file; the driver rewrites the file under
// it. Neither may bring back the other's old text.
TEST_CASE("the system's ini cache and the driver's rewrites see each other's changes") {
    WrapperPrinter printer;
    PrinterContext& context = *printer.context;
    std::wstring ini = printer.File(L"mixed.ini");
    const std::wstring& section = GetDriverName(context);
    // Reads through the system's profile functions on purpose, as their cached view is what is
    // under test. A missing key gives an empty text, which none of the checks expects.
    auto readKey = [&](const wchar_t* sectionName, const wchar_t* key) {
        wchar_t value[16] = {};
        GetPrivateProfileStringW(sectionName, key, L"", value, 16, ini.c_str());
        return std::wstring(value);
    };

    // Not flushed here, so the save that follows has to pick up this key even though it came in
    // through the system.
    CHECK(WritePrivateProfileStringW(L"Kept", L"key", L"1", ini.c_str()));
    SetItemValue(context, Item::dmCopies, 4);
    REQUIRE(SaveSettingsFile(context, ini, {}));
    CHECK(readKey(L"Kept", L"key") == L"1");
    CHECK(readKey(section.c_str(), L"dmCopies") == L"4");

    // The system has already read the file with dmCopies=4. A second rewrite must not leave it
    // answering from that older text.
    SetItemValue(context, Item::dmCopies, 5);
    REQUIRE(SaveSettingsFile(context, ini, {}));
    CHECK(readKey(section.c_str(), L"dmCopies") == L"5");
    // Now the system rewrites the file after the driver did. If it worked from an old cached copy,
    // dmCopies would fall back to 4.
    CHECK(WritePrivateProfileStringW(L"Kept", L"key", L"2", ini.c_str()));
    // Makes the system write out what it holds, as the checks below read the file's bytes
    // directly.
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, ini.c_str());
    std::string text = FileText(ini);
    CHECK(SectionOf(text, WideToAnsi(section)).find("dmCopies=5\r\n") != std::string::npos);
    CHECK(SectionOf(text, "Kept") == "[Kept]\r\nkey=2\r\n");
}

}  // namespace
}  // namespace kelm::test
