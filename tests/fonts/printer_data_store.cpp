/*
 * Redirects the program's own printer-data calls to a PrinterDataStore or, for deletes alone, to a
 * list. The replacement functions have a fixed signature, so they find their target through two
 * pointers shared by the whole file. PrinterDataPatch and DeleteRecorder set those pointers when
 * they are built and clear them when they go. The target must therefore outlive its patch, and two
 * patches of one class must not overlap.
 */
#include "printer_data_store.h"

#include <winspool.h>

#include <cstring>

namespace kelm::test {
namespace {

PrinterDataStore* activeStore = nullptr;
std::vector<std::wstring>* recordedDeletes = nullptr;

DWORD WINAPI StoreGet(HANDLE, LPWSTR name, LPDWORD type, LPBYTE data, DWORD size, LPDWORD needed) {
    if (activeStore->failingReads.count(name) != 0)
        return ERROR_ACCESS_DENIED;
    auto found = activeStore->values.find(name);
    if (found == activeStore->values.end())
        return ERROR_FILE_NOT_FOUND;
    // The needed size is reported before the buffer is judged, so a caller with too little room
    // learns it: 68 stored bytes against a size of 0 set it to 68 and answer ERROR_MORE_DATA.
    const DWORD length = static_cast<DWORD>(found->second.size());
    if (type != nullptr)
        *type = REG_BINARY;
    *needed = length;
    if (length > size)
        return ERROR_MORE_DATA;
    if (length != 0)
        std::memcpy(data, found->second.data(), length);
    return ERROR_SUCCESS;
}

DWORD WINAPI StoreSet(HANDLE, LPWSTR name, DWORD, LPBYTE data, DWORD size) {
    // Logged before the injected failure, so the log holds attempts; a failed write keeps the old
    // value.
    activeStore->log.push_back(L"set " + std::wstring(name));
    if (activeStore->failingWrites.count(name) != 0)
        return ERROR_ACCESS_DENIED;
    const auto* bytes = reinterpret_cast<const std::byte*>(data);
    activeStore->values[name].assign(bytes, bytes + size);
    return ERROR_SUCCESS;
}

DWORD WINAPI StoreDelete(HANDLE, LPWSTR name) {
    activeStore->log.push_back(L"delete " + std::wstring(name));
    return activeStore->values.erase(name) != 0 ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

DWORD WINAPI RecordDelete(HANDLE, LPWSTR name) {
    recordedDeletes->push_back(name);
    return ERROR_SUCCESS;
}

HMODULE Program() { return GetModuleHandleW(nullptr); }

}  // namespace

std::vector<std::byte> PrinterDataStore::Bytes(const std::wstring& name) const {
    auto found = values.find(name);
    return found == values.end() ? std::vector<std::byte>{} : found->second;
}

void PrinterDataStore::SetCount(const std::wstring& name, std::uint16_t count) {
    std::vector<std::byte> bytes(sizeof count);
    std::memcpy(bytes.data(), &count, sizeof count);
    values[name] = bytes;
}

std::vector<std::wstring> PrinterDataStore::Writes() const {
    std::vector<std::wstring> names;
    for (const std::wstring& entry : log) {
        if (entry.starts_with(L"set "))
            names.push_back(entry.substr(4));
    }
    return names;
}

PrinterDataPatch::PrinterDataPatch(PrinterDataStore& store) {
    // Comes first, because the replacements dereference it as soon as an import is redirected.
    activeStore = &store;
    get_ = std::make_unique<ImportPatch>(Program(), "winspool.drv", "GetPrinterDataW", &StoreGet);
    set_ = std::make_unique<ImportPatch>(Program(), "winspool.drv", "SetPrinterDataW", &StoreSet);
    delete_ = std::make_unique<ImportPatch>(Program(), "winspool.drv", "DeletePrinterDataW", &StoreDelete);
}

PrinterDataPatch::~PrinterDataPatch() {
    // The imports are restored before the pointer is cleared, so no replacement can run with a
    // null store.
    delete_.reset();
    set_.reset();
    get_.reset();
    activeStore = nullptr;
}

bool PrinterDataPatch::active() const { return get_->active() && set_->active() && delete_->active(); }

DeleteRecorder::DeleteRecorder(std::vector<std::wstring>& deleted)
    : patch_(Program(), "winspool.drv", "DeletePrinterDataW", &RecordDelete) {
    recordedDeletes = &deleted;
}

DeleteRecorder::~DeleteRecorder() { recordedDeletes = nullptr; }

}  // namespace kelm::test
