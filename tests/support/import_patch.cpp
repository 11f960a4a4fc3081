// Import-table patching from the PE format: the import directory lists one descriptor per DLL;
// its name table (OriginalFirstThunk) names each function and the parallel address table
// (FirstThunk) holds the slots that calls go through.
#include "import_patch.h"

#include <cctype>

#include "last_error.h"

namespace kelm::test {
namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// "kernel32" matches "KERNEL32.dll"; "winspool.drv" matches "WINSPOOL.DRV".
bool DllNameMatches(std::string_view imported, std::string_view wanted) {
    if (EqualNoCase(imported, wanted)) {
        return true;
    }
    const std::size_t dot = imported.rfind('.');
    return wanted.find('.') == std::string_view::npos && dot != std::string_view::npos &&
           EqualNoCase(imported.substr(0, dot), wanted);
}

const IMAGE_NT_HEADERS* NtHeaders(const BYTE* base) {
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) {
        return nullptr;
    }
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    return nt->Signature == IMAGE_NT_SIGNATURE ? nt : nullptr;
}

// Calls visit(name, slot) for every function the module imports by name from the DLL.
template <typename Visit>
void ForEachImport(HMODULE module, std::string_view dll, Visit visit) {
    auto* base = reinterpret_cast<BYTE*>(module);
    const IMAGE_NT_HEADERS* nt = base != nullptr ? NtHeaders(base) : nullptr;
    if (nt == nullptr) {
        return;
    }
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0) {
        return;
    }
    auto* descriptor = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
    for (; descriptor->Name != 0; ++descriptor) {
        if (descriptor->OriginalFirstThunk == 0 ||
            !DllNameMatches(reinterpret_cast<const char*>(base + descriptor->Name), dll)) {
            continue;
        }
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->OriginalFirstThunk);
        auto* addresses = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++addresses) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                continue;
            }
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            visit(std::string_view(reinterpret_cast<const char*>(byName->Name)),
                  reinterpret_cast<void**>(&addresses->u1.Function));
        }
    }
}

std::vector<void**> FindSlots(HMODULE module, std::string_view dll, std::string_view function) {
    std::vector<void**> slots;
    ForEachImport(module, dll, [&](std::string_view name, void** slot) {
        if (name == function) {
            slots.push_back(slot);
        }
    });
    return slots;
}

}  // namespace

std::vector<std::string> ImportedFunctions(HMODULE module, std::string_view dll) {
    std::vector<std::string> names;
    ForEachImport(module, dll, [&](std::string_view name, void**) { names.emplace_back(name); });
    return names;
}

namespace {

// The address table may lie in read-only pages once the loader is done with it.
void WriteSlot(void** slot, void* value) {
    DWORD oldProtection = 0;
    if (VirtualProtect(slot, sizeof(void*), PAGE_READWRITE, &oldProtection)) {
        *slot = value;
        VirtualProtect(slot, sizeof(void*), oldProtection, &oldProtection);
        FlushInstructionCache(GetCurrentProcess(), slot, sizeof(void*));
    }
}

}  // namespace

ImportPatch::ImportPatch(HMODULE module, std::string_view dll, std::string_view function, void* replacement)
    : slots_(FindSlots(module, dll, function)) {
    if (slots_.empty()) {
        return;
    }
    original_ = *slots_.front();
    for (void** slot : slots_) {
        WriteSlot(slot, replacement);
    }
}

ImportPatch::~ImportPatch() {
    const LastErrorKeeper keeper;
    for (void** slot : slots_) {
        WriteSlot(slot, original_);
    }
}

}  // namespace kelm::test
