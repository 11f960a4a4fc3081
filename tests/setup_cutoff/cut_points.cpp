/*
 * Redirects the user-interface library's calls to file, registry and printer-driver functions, so
 * that a set-up runs on the test's folders and can be ended at a chosen file operation.
 * StartCutPoints fills the shared state behind gCut from the environment and then installs the
 * patches; RunSpoolerSetup afterwards drives the library through its exports. File hooks report to
 * Operation, which counts, logs and perhaps ends the process, before they call the real function.
 * The registry and driver hooks count nothing and only answer with the test's folders.
 */
#include "cut_points.h"

#include <winspool.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "import_patch.h"
#include "ui_library.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

constexpr int kPrinterEventInitialize = 3;
constexpr DWORD kConvertDriverDefault = 4;
// Room for the public and the private part of the DEVMODE together; the conversion is told this
// size.
constexpr std::size_t kDevmodeRoom = 0x10000;
constexpr std::size_t kVariableChars = 1024;

constexpr wchar_t kDriverKey[] = L"SOFTWARE\\TOVEK\\KelmDrv";
constexpr wchar_t kMachineWorkFolderValue[] = L"_KELMDirectory";
// The handle the library gets for the driver key, which lives only here.
const HKEY kDriverKeyHandle = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x7e570001));

// What the hooks share. The count is raised before it is compared with cutAt, so the first
// operation is number 1 and a cutAt of 0 never matches.
struct CutState {
    long cutAt = 0;
    long count = 0;
    std::wstring workFolder;
    std::wstring driverPath;
    std::wstring logPath;
    std::map<HANDLE, std::wstring> openFiles;
    std::vector<std::unique_ptr<ImportPatch>> patches;
};
// The hooks use this without a null check, so it must be set before the first patch goes in. It is
// kept until the process ends, as the patches and the driver path handed to the library depend on
// it.
CutState* gCut = nullptr;

// On success the call returns the length without the terminator, and for a value that does not fit
// the room it would need, which is larger than the buffer. A missing or overlong variable
// therefore gives an empty text.
std::wstring Variable(const wchar_t* name) {
    std::wstring value(kVariableChars, L'\0');
    DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    value.resize(length < value.size() ? length : 0);
    return value;
}

// One file operation more; the process ends before the one it was told to stop at.
void Operation(const char* function, std::wstring_view path) {
    ++gCut->count;
    std::string line = std::to_string(gCut->count) + " " + function + " " + ToUtf8(path) + "\n";
    // The log is opened and closed for each line, so the line is in the file before the process
    // may be ended below. These calls are the test program's own and do not pass through the
    // hooks; otherwise Operation would call itself without end.
    HANDLE log = CreateFileW(gCut->logPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(log);
    // Comes after the logging, so the last line of a cut run names the operation that was not
    // carried out. TerminateProcess runs no destructors and no clean-up in the library, much as a
    // power cut would not.
    if (gCut->count == gCut->cutAt)
        TerminateProcess(GetCurrentProcess(), kCutExitCode);
}

// A handle that did not come through the CreateFileW hook has no known path and is logged as
// "<handle>".
std::wstring PathOf(HANDLE file) {
    auto found = gCut->openFiles.find(file);
    return found != gCut->openFiles.end() ? found->second : L"<handle>";
}

const wchar_t* Text(const wchar_t* text) { return text != nullptr ? text : L"<null>"; }

// The real functions, filled in by Patch. One stays null when its patch is not active.
decltype(&CreateFileW) realCreateFile = nullptr;
decltype(&WriteFile) realWriteFile = nullptr;
decltype(&SetEndOfFile) realSetEndOfFile = nullptr;
decltype(&SetFileTime) realSetFileTime = nullptr;
decltype(&MoveFileExW) realMoveFileEx = nullptr;
decltype(&MoveFileW) realMoveFile = nullptr;
decltype(&CopyFileW) realCopyFile = nullptr;
decltype(&DeleteFileW) realDeleteFile = nullptr;
decltype(&WritePrivateProfileStringW) realWriteProfileString = nullptr;
decltype(&WritePrivateProfileSectionW) realWriteProfileSection = nullptr;
decltype(&SetFileAttributesW) realSetFileAttributes = nullptr;
decltype(&CreateDirectoryW) realCreateDirectory = nullptr;
decltype(&RemoveDirectoryW) realRemoveDirectory = nullptr;
decltype(&ReplaceFileW) realReplaceFile = nullptr;
decltype(&_lcreat) realCreate16 = nullptr;
decltype(&_lopen) realOpen16 = nullptr;
decltype(&_lwrite) realWrite16 = nullptr;
decltype(&_hwrite) realLongWrite16 = nullptr;
decltype(&OpenFile) realOpenFile = nullptr;
std::map<HFILE, std::wstring> openFiles16;
// OF_READ is zero, so a plain read open has none of these bits and is not counted.
constexpr UINT kWriteOpenings = OF_WRITE | OF_READWRITE | OF_CREATE | OF_DELETE;

// A disposition other than OPEN_EXISTING counts even with read access alone, since it may create
// or empty the file: GENERIC_READ with OPEN_ALWAYS is counted, with OPEN_EXISTING it is not.
bool OpensForWriting(DWORD access, DWORD disposition) {
    return (access & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA | DELETE)) != 0 ||
           disposition != OPEN_EXISTING;
}

HANDLE WINAPI CountedCreateFile(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                DWORD disposition, DWORD flags, HANDLE pattern) {
    if (OpensForWriting(access, disposition))
        Operation("CreateFileW", Text(path));
    HANDLE file = realCreateFile(path, access, share, security, disposition, flags, pattern);
    // Files opened for reading are remembered as well. Closing removes no entry; when Windows
    // hands out the same handle value again, the new path replaces the old one.
    if (file != INVALID_HANDLE_VALUE)
        gCut->openFiles[file] = Text(path);
    return file;
}
BOOL WINAPI CountedWriteFile(HANDLE file, LPCVOID data, DWORD size, LPDWORD written,
                             LPOVERLAPPED overlapped) {
    Operation("WriteFile", PathOf(file));
    return realWriteFile(file, data, size, written, overlapped);
}
BOOL WINAPI CountedSetEndOfFile(HANDLE file) {
    Operation("SetEndOfFile", PathOf(file));
    return realSetEndOfFile(file);
}
BOOL WINAPI CountedSetFileTime(HANDLE file, const FILETIME* created, const FILETIME* accessed,
                               const FILETIME* written) {
    Operation("SetFileTime", PathOf(file));
    return realSetFileTime(file, created, accessed, written);
}
// A move is one operation with both paths in its line. A null target, which MoveFileExW allows for
// a deletion at restart, is logged as "<null>".
BOOL WINAPI CountedMoveFileEx(LPCWSTR from, LPCWSTR to, DWORD flags) {
    Operation("MoveFileExW", std::wstring(Text(from)) + L" -> " + Text(to));
    return realMoveFileEx(from, to, flags);
}
BOOL WINAPI CountedMoveFile(LPCWSTR from, LPCWSTR to) {
    Operation("MoveFileW", std::wstring(Text(from)) + L" -> " + Text(to));
    return realMoveFile(from, to);
}
BOOL WINAPI CountedCopyFile(LPCWSTR from, LPCWSTR to, BOOL failIfExists) {
    Operation("CopyFileW", std::wstring(Text(from)) + L" -> " + Text(to));
    return realCopyFile(from, to, failIfExists);
}
BOOL WINAPI CountedDeleteFile(LPCWSTR path) {
    Operation("DeleteFileW", Text(path));
    return realDeleteFile(path);
}
// Only the file is logged, not the section or key. Writes of different keys to one ini thus share
// the same text after the number, and CutPoints treats them as one kind when it picks the first
// and the last.
BOOL WINAPI CountedWriteProfileString(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
    Operation("WritePrivateProfileStringW", Text(file));
    return realWriteProfileString(section, key, value, file);
}
BOOL WINAPI CountedWriteProfileSection(LPCWSTR section, LPCWSTR lines, LPCWSTR file) {
    Operation("WritePrivateProfileSectionW", Text(file));
    return realWriteProfileSection(section, lines, file);
}
BOOL WINAPI CountedSetFileAttributes(LPCWSTR path, DWORD attributes) {
    Operation("SetFileAttributesW", Text(path));
    return realSetFileAttributes(path, attributes);
}
BOOL WINAPI CountedCreateDirectory(LPCWSTR path, LPSECURITY_ATTRIBUTES security) {
    Operation("CreateDirectoryW", Text(path));
    return realCreateDirectory(path, security);
}
BOOL WINAPI CountedRemoveDirectory(LPCWSTR path) {
    Operation("RemoveDirectoryW", Text(path));
    return realRemoveDirectory(path);
}
BOOL WINAPI CountedReplaceFile(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags,
                               LPVOID exclude, LPVOID reserved) {
    // The function takes the replaced file first; the log turns the two round so that the line
    // reads from source to target, as for moves and copies.
    Operation("ReplaceFileW", std::wstring(Text(replacement)) + L" -> " + Text(replaced));
    return realReplaceFile(replaced, replacement, backup, flags, exclude, reserved);
}

// Widens byte by byte for the log, without a code page. The step through unsigned char keeps 0xe9
// as U+00E9 instead of extending its sign.
std::wstring Wide(LPCSTR text) {
    std::wstring wide;
    for (const char* at = text != nullptr ? text : "<null>"; *at != 0; ++at)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*at));
    return wide;
}
// Notes the path of a successful open and passes the result through unchanged, so the hooks can
// return it directly.
HFILE Remember(HFILE file, LPCSTR path) {
    if (file != HFILE_ERROR)
        openFiles16[file] = Wide(path);
    return file;
}
std::wstring PathOf16(HFILE file) {
    auto found = openFiles16.find(file);
    return found != openFiles16.end() ? found->second : L"<file>";
}
HFILE WINAPI CountedCreate16(LPCSTR path, int attributes) {
    Operation("_lcreat", Wide(path));
    return Remember(realCreate16(path, attributes), path);
}
HFILE WINAPI CountedOpen16(LPCSTR path, int mode) {
    if ((static_cast<UINT>(mode) & kWriteOpenings) != 0)
        Operation("_lopen", Wide(path));
    return Remember(realOpen16(path, mode), path);
}
UINT WINAPI CountedWrite16(HFILE file, LPCCH data, UINT size) {
    Operation("_lwrite", PathOf16(file));
    return realWrite16(file, data, size);
}
long WINAPI CountedLongWrite16(HFILE file, LPCCH data, long size) {
    Operation("_hwrite", PathOf16(file));
    return realLongWrite16(file, data, size);
}
HFILE WINAPI CountedOpenFile(LPCSTR path, LPOFSTRUCT info, UINT style) {
    if ((style & kWriteOpenings) != 0)
        Operation("OpenFile", Wide(path));
    return Remember(realOpenFile(path, info, style), path);
}

decltype(&RegOpenKeyExW) realOpenKey = nullptr;
decltype(&RegCreateKeyExW) realCreateKey = nullptr;
decltype(&RegQueryValueExW) realQueryValue = nullptr;
decltype(&RegSetValueExW) realSetValue = nullptr;
decltype(&RegCloseKey) realCloseKey = nullptr;

// Matches the full path under HKEY_LOCAL_MACHINE, without regard to case. The same key reached in
// steps through another handle goes to the real registry.
bool IsDriverKey(HKEY root, LPCWSTR subkey) {
    return root == HKEY_LOCAL_MACHINE && subkey != nullptr && lstrcmpiW(subkey, kDriverKey) == 0;
}

// The driver key holds only the machine work folder; what the library writes there is dropped.
LSTATUS WINAPI FolderOpenKey(HKEY root, LPCWSTR subkey, DWORD options, REGSAM access, PHKEY key) {
    if (!IsDriverKey(root, subkey))
        return realOpenKey(root, subkey, options, access, key);
    *key = kDriverKeyHandle;
    return ERROR_SUCCESS;
}
LSTATUS WINAPI FolderCreateKey(HKEY root, LPCWSTR subkey, DWORD reserved, LPWSTR keyClass, DWORD options,
                               REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY key,
                               LPDWORD disposition) {
    if (!IsDriverKey(root, subkey))
        return realCreateKey(root, subkey, reserved, keyClass, options, access, security, key, disposition);
    *key = kDriverKeyHandle;
    // The disposition is optional for the caller; the key is reported as one that already existed.
    if (disposition != nullptr)
        *disposition = REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}
// Answers for the work folder by the rules of RegQueryValueExW, so the library can ask for the
// size first and the data after. Other names under the driver key are reported as not found.
LSTATUS WINAPI FolderQueryValue(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                                LPDWORD size) {
    if (key != kDriverKeyHandle)
        return realQueryValue(key, name, reserved, type, data, size);
    if (name == nullptr || lstrcmpiW(name, kMachineWorkFolderValue) != 0)
        return ERROR_FILE_NOT_FOUND;
    // Size in bytes with the terminator: a folder path of 10 characters needs 22.
    const DWORD bytes = static_cast<DWORD>((gCut->workFolder.size() + 1) * sizeof(wchar_t));
    if (type != nullptr)
        *type = REG_SZ;
    // Must be worked out before *size is overwritten with the needed size, or every buffer would
    // seem large enough.
    const bool fits = size != nullptr && *size >= bytes;
    if (size != nullptr)
        *size = bytes;
    // Without a buffer this is a size query, which succeeds; a buffer that is too small gets
    // ERROR_MORE_DATA, and the needed size is set in both cases.
    if (data == nullptr)
        return ERROR_SUCCESS;
    if (!fits)
        return ERROR_MORE_DATA;
    std::memcpy(data, gCut->workFolder.c_str(), bytes);
    return ERROR_SUCCESS;
}
LSTATUS WINAPI FolderSetValue(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data,
                              DWORD size) {
    if (key != kDriverKeyHandle)
        return realSetValue(key, name, reserved, type, data, size);
    return ERROR_SUCCESS;
}
// The made-up handle must not reach the real RegCloseKey, which does not know it.
LSTATUS WINAPI FolderCloseKey(HKEY key) {
    return key == kDriverKeyHandle ? ERROR_SUCCESS : realCloseKey(key);
}

decltype(&GetPrinterDriverW) realGetPrinterDriver = nullptr;

// The driver's files lie in the test's driver folder.
BOOL WINAPI FolderPrinterDriver(HANDLE printer, LPWSTR environment, DWORD level, LPBYTE buffer, DWORD size,
                                LPDWORD needed) {
    BOOL read = realGetPrinterDriver(printer, environment, level, buffer, size, needed);
    // DRIVER_INFO_2W and DRIVER_INFO_3W begin with the same fields, so one cast serves both
    // levels. The new path points into gCut, not into the caller's buffer. A failed call, such as
    // a size query, is passed on as it is.
    if (read && buffer != nullptr && (level == 2 || level == 3))
        reinterpret_cast<DRIVER_INFO_2W*>(buffer)->pDriverPath = gCut->driverPath.data();
    return read;
}

// Both pointers share one Function type, so a hook whose signature differs from the real function
// does not compile. A patch that is not active is dropped without an error. The real function is
// stored only after the patch is made, so the library must not be called until all patches are in.
template <class Function>
void Patch(const char* dll, const char* name, Function* replacement, Function*& real) {
    auto patch = std::make_unique<ImportPatch>(UiLibrary(), dll, name, replacement);
    if (!patch->active())
        return;
    real = patch->template original<Function>();
    gCut->patches.push_back(std::move(patch));
}

void PatchFileOperations() {
    Patch("kernel32.dll", "CreateFileW", &CountedCreateFile, realCreateFile);
    Patch("kernel32.dll", "WriteFile", &CountedWriteFile, realWriteFile);
    Patch("kernel32.dll", "SetEndOfFile", &CountedSetEndOfFile, realSetEndOfFile);
    Patch("kernel32.dll", "SetFileTime", &CountedSetFileTime, realSetFileTime);
    Patch("kernel32.dll", "MoveFileExW", &CountedMoveFileEx, realMoveFileEx);
    Patch("kernel32.dll", "MoveFileW", &CountedMoveFile, realMoveFile);
    Patch("kernel32.dll", "CopyFileW", &CountedCopyFile, realCopyFile);
    Patch("kernel32.dll", "DeleteFileW", &CountedDeleteFile, realDeleteFile);
    Patch("kernel32.dll", "WritePrivateProfileStringW", &CountedWriteProfileString, realWriteProfileString);
    Patch("kernel32.dll", "WritePrivateProfileSectionW", &CountedWriteProfileSection,
          realWriteProfileSection);
    Patch("kernel32.dll", "SetFileAttributesW", &CountedSetFileAttributes, realSetFileAttributes);
    Patch("kernel32.dll", "CreateDirectoryW", &CountedCreateDirectory, realCreateDirectory);
    Patch("kernel32.dll", "RemoveDirectoryW", &CountedRemoveDirectory, realRemoveDirectory);
    Patch("kernel32.dll", "ReplaceFileW", &CountedReplaceFile, realReplaceFile);
    Patch("kernel32.dll", "_lcreat", &CountedCreate16, realCreate16);
    Patch("kernel32.dll", "_lopen", &CountedOpen16, realOpen16);
    Patch("kernel32.dll", "_lwrite", &CountedWrite16, realWrite16);
    Patch("kernel32.dll", "_hwrite", &CountedLongWrite16, realLongWrite16);
    Patch("kernel32.dll", "OpenFile", &CountedOpenFile, realOpenFile);
}

void PatchFolders() {
    Patch("advapi32.dll", "RegOpenKeyExW", &FolderOpenKey, realOpenKey);
    Patch("advapi32.dll", "RegCreateKeyExW", &FolderCreateKey, realCreateKey);
    Patch("advapi32.dll", "RegQueryValueExW", &FolderQueryValue, realQueryValue);
    Patch("advapi32.dll", "RegSetValueExW", &FolderSetValue, realSetValue);
    Patch("advapi32.dll", "RegCloseKey", &FolderCloseKey, realCloseKey);
    Patch("winspool.drv", "GetPrinterDriverW", &FolderPrinterDriver, realGetPrinterDriver);
}

}  // namespace

// An unset or empty variable means an ordinary test run, and nothing is patched. "0" is not empty:
// the hooks go in and the operations are logged, but no cut happens.
bool StartCutPoints() {
    const std::wstring cutAt = Variable(kCutAtVariable);
    if (cutAt.empty() || UiLibrary() == nullptr)
        return false;
    gCut = new CutState;
    gCut->cutAt = std::wcstol(cutAt.c_str(), nullptr, 10);
    gCut->workFolder = Variable(kCutWorkVariable);
    // The file name is appended directly, which is why the variable must end in a backslash.
    gCut->driverPath = Variable(kCutDriversVariable) + L"TK2EE100.dll";
    gCut->logPath = Variable(kCutLogVariable);
    // Operation only appends, so the log of an earlier run has to go first; otherwise its lines
    // would be read as operations of this one.
    DeleteFileW(gCut->logPath.c_str());
    PatchFolders();
    PatchFileOperations();
    return true;
}

// StartCutPoints must have run first for the operations to be counted and the folders redirected.
// Nothing is started unless both exports are found.
bool RunSpoolerSetup(const std::wstring& printer) {
    auto* event = UiExport<DrvPrinterEventFunction>("DrvPrinterEvent");
    auto* convert = UiExport<DrvConvertDevModeFunction>("DrvConvertDevMode");
    if (event == nullptr || convert == nullptr)
        return false;
    std::wstring name = printer;
    const bool initialised = event(name.data(), kPrinterEventInitialize, 0, 0) != FALSE;
    std::vector<std::uint8_t> devmode(kDevmodeRoom);
    LONG size = static_cast<LONG>(devmode.size());
    // There is no input DEVMODE, only room for the output. This is a statement of its own, so the
    // conversion runs even when the initialise event failed, and the result is true only if both
    // succeeded.
    const bool converted = convert(name.data(), nullptr, reinterpret_cast<DEVMODEW*>(devmode.data()), &size,
                                   kConvertDriverDefault) != FALSE;
    return initialised && converted;
}

}  // namespace kelm::test
