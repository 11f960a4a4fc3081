#include "settings/bidi/bidi_binding.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/system_paths.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"

namespace kelm::bidi {
namespace {

constexpr wchar_t kLibraryFile[] = L"tk4manNT.dll";
constexpr char kInitExport[] = "TovekInitializeBidiApiW";

// The slots the driver uses; the others are the library's own.
namespace SlotIndex {
enum : std::size_t {
    Open = 0,
    Close = 1,
    OpenQuery = 2,
    OpenGroupQuery = 3,
    ModelName = 4,
    Query = 6,
    GroupQuery = 7,
};
}

using InitFunction = BOOL WINAPI(ApiRecord*);
using OpenFunction = BOOL WINAPI(const wchar_t*, HANDLE*, DWORD*);
using CloseFunction = BOOL WINAPI(HANDLE);
using OpenQueryFunction = BOOL WINAPI(HANDLE, HANDLE*, DWORD, DWORD*);
using OpenGroupQueryFunction = BOOL WINAPI(HANDLE, HANDLE*, DWORD, DWORD);
using ModelNameFunction = BOOL WINAPI(HANDLE, DWORD, wchar_t*, DWORD);
using QueryFunction = LONG WINAPI(HANDLE, DWORD, void*, DWORD, DWORD*);
using GroupQueryFunction = BOOL WINAPI(HANDLE, DWORD, DWORD, void*, DWORD, DWORD*);

// Last errors of the library that still count as success.
constexpr DWORD kAlreadyOpenError = 102;
constexpr DWORD kSizeDeniedError = ERROR_ACCESS_DENIED;  // a size request that still sets the size

// The fourth argument of the group opening.
constexpr DWORD kGroupOpenArgument = 1;
// A list or memory answer that failed.
constexpr LONG kFailedAnswer = -1;

ApiRecord gApiRecord;

std::wstring LibraryPath(PrinterContext& context) {
    std::wstring path = MakeSystemFilePath(kLibraryFile);
    if (!path.empty() && FileExists(path.c_str()))
        return path;
    return AppendToFolder(GetDriverDirectory(context), kLibraryFile);
}

std::size_t BoundedSize(std::size_t size) { return std::min(size, kMaxAnswerBytes); }

}  // namespace

Session::Session(PrinterContext& context) {
    const std::wstring path = LibraryPath(context);
    if (path.empty())
        return;
    module_ = LoadLibraryW(path.c_str());
    if (module_ == nullptr)
        return;
    auto* init =
        reinterpret_cast<InitFunction*>(reinterpret_cast<void*>(GetProcAddress(module_, kInitExport)));
    if (init == nullptr)
        return;
    // A library that fills fewer slots must not leave those of an earlier, freed binding behind.
    gApiRecord = ApiRecord{};
    init(&gApiRecord);
    bound_ = true;
}

Session::~Session() {
    if (printerOpen_) {
        if (auto* close = Slot<CloseFunction>(SlotIndex::Close))
            close(printer_);
    }
    if (module_ != nullptr)
        FreeLibrary(module_);
}

template <typename Function>
Function* Session::Slot(std::size_t index) const {
    if (!bound_)
        return nullptr;
    return reinterpret_cast<Function*>(gApiRecord.slots[index]);
}

bool Session::OpenDevice(const std::wstring& printerName) {
    auto* open = Slot<OpenFunction>(SlotIndex::Open);
    if (open == nullptr || printerName.empty())
        return false;
    HANDLE handle = nullptr;
    DWORD ready = 0;
    const BOOL opened = open(printerName.c_str(), &handle, &ready);
    if (opened && handle != nullptr) {
        printer_ = handle;
        printerOpen_ = true;
    }
    return opened && ready != 0;
}

std::optional<std::wstring> Session::ReadModelName() {
    auto* modelName = Slot<ModelNameFunction>(SlotIndex::ModelName);
    if (modelName == nullptr || !printerOpen_)
        return std::nullopt;
    std::vector<wchar_t> buffer(kModelNameChars, L'\0');
    if (!modelName(printer_, 0, buffer.data(), static_cast<DWORD>(buffer.size())))
        return std::nullopt;
    buffer.back() = L'\0';
    return std::wstring(buffer.data());
}

bool Session::OpenQuery(DWORD flags) {
    auto* open = Slot<OpenQueryFunction>(SlotIndex::OpenQuery);
    if (open == nullptr || !printerOpen_)
        return false;
    DWORD unused = 0;
    SetLastError(ERROR_SUCCESS);
    if (!open(printer_, &query_, flags, &unused) && GetLastError() != kAlreadyOpenError)
        return false;
    return true;
}

bool Session::OpenGroupQuery() {
    auto* open = Slot<OpenGroupQueryFunction>(SlotIndex::OpenGroupQuery);
    if (open == nullptr || !printerOpen_)
        return false;
    SetLastError(ERROR_SUCCESS);
    if (!open(printer_, &groupQuery_, kDeviceDataGroup, kGroupOpenArgument) &&
        GetLastError() != kAlreadyOpenError)
        return false;
    return true;
}

std::size_t Session::QuerySize(DWORD id) {
    auto* query = Slot<QueryFunction>(SlotIndex::Query);
    if (query == nullptr)
        return 0;
    DWORD needed = 0;
    const LONG size = query(query_, id, nullptr, 0, &needed);
    return size > 0 ? BoundedSize(static_cast<std::size_t>(size)) : 0;
}

std::vector<std::uint32_t> Session::QueryEntries(DWORD id) {
    const std::size_t size = QuerySize(id);
    auto* query = Slot<QueryFunction>(SlotIndex::Query);
    if (size == 0 || query == nullptr)
        return {};
    std::vector<std::uint32_t> entries((size + sizeof(std::uint32_t) - 1) / sizeof(std::uint32_t), 0);
    DWORD needed = 0;
    const LONG count = query(query_, id, entries.data(),
                             static_cast<DWORD>(entries.size() * sizeof(std::uint32_t)), &needed);
    if (count <= 0)
        return {};
    entries.resize(std::min(entries.size(), static_cast<std::size_t>(count)));
    return entries;
}

std::optional<std::vector<std::uint8_t>> Session::QueryBytes(DWORD id, std::size_t size) {
    auto* query = Slot<QueryFunction>(SlotIndex::Query);
    if (query == nullptr)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(BoundedSize(size), 0);
    DWORD needed = 0;
    const LONG result = query(query_, id, bytes.data(), static_cast<DWORD>(bytes.size()), &needed);
    if (result == 0 || result == kFailedAnswer)
        return std::nullopt;
    return bytes;
}

std::optional<std::vector<std::uint8_t>> Session::QueryBlock(DWORD id, std::size_t minimumSize) {
    const std::size_t size = QuerySize(id);
    if (size == 0)
        return std::nullopt;
    return QueryBytes(id, std::max(size, minimumSize));
}

std::optional<std::size_t> Session::GroupQuerySize(DWORD id) {
    auto* query = Slot<GroupQueryFunction>(SlotIndex::GroupQuery);
    if (query == nullptr)
        return std::nullopt;
    DWORD needed = 0;
    SetLastError(ERROR_SUCCESS);
    if (query(groupQuery_, kDeviceDataGroup, id, nullptr, 0, &needed))
        return BoundedSize(needed);
    if (GetLastError() == kSizeDeniedError && needed != 0)
        return BoundedSize(needed);
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> Session::GroupQueryBlock(DWORD id, std::size_t size,
                                                                  std::size_t minimumSize) {
    auto* query = Slot<GroupQueryFunction>(SlotIndex::GroupQuery);
    if (query == nullptr)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(BoundedSize(std::max(size, minimumSize)), 0);
    DWORD needed = 0;
    if (!query(groupQuery_, kDeviceDataGroup, id, bytes.data(), static_cast<DWORD>(bytes.size()), &needed))
        return std::nullopt;
    return bytes;
}

std::uint32_t EntryAt(std::span<const std::uint32_t> entries, std::size_t index) {
    return index < entries.size() ? entries[index] : 0;
}

std::uint32_t FirstWord(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < sizeof(std::uint32_t))
        return 0;
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace kelm::bidi
