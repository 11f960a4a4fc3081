// Painting reads no file: every page and dialog, with favorite settings in its lists and an image
// stamp on its previews, is painted twice more once it is shown, while the file and profile calls
// of the program are counted through its import table. KELM_PAINTED_HALF (0 or 1) picks the pages
// of even or odd rows of the page table.
#include <doctest/doctest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "import_patch.h"
#include "kelm/model.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "page_harness.h"
#include "settings/resources/resource_libraries.h"
#include "settings/stored_lists/presets.h"
#include "settings/ui_services/preset_list.h"
#include "test_files.h"

namespace kelm::test {
namespace {

// What the calls opened or read while counting was on: the function and the file it named.
struct FileCalls {
    static inline bool counting = false;
    static inline std::vector<std::string> seen;

    static void Note(const char* function, const wchar_t* file) {
        if (!counting)
            return;
        std::string entry = function;
        if (file != nullptr) {
            entry += " ";
            for (const wchar_t* at = file; *at != 0; ++at)
                entry += static_cast<char>(*at < 0x80 ? *at : '?');
        }
        seen.push_back(entry);
    }
};

ImportPatch* gCreateFileW = nullptr;
ImportPatch* gCreateFileA = nullptr;
ImportPatch* gReadFile = nullptr;
ImportPatch* gProfileString = nullptr;
ImportPatch* gProfileInt = nullptr;
ImportPatch* gProfileSection = nullptr;

HANDLE WINAPI CountedCreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                 DWORD disposition, DWORD flags, HANDLE model) {
    FileCalls::Note("CreateFileW", name);
    return gCreateFileW->original<decltype(CreateFileW)>()(name, access, share, security, disposition, flags,
                                                           model);
}
HANDLE WINAPI CountedCreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                 DWORD disposition, DWORD flags, HANDLE model) {
    FileCalls::Note("CreateFileA", nullptr);
    return gCreateFileA->original<decltype(CreateFileA)>()(name, access, share, security, disposition, flags,
                                                           model);
}
BOOL WINAPI CountedReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD read, LPOVERLAPPED overlapped) {
    FileCalls::Note("ReadFile", nullptr);
    return gReadFile->original<decltype(ReadFile)>()(file, buffer, size, read, overlapped);
}
DWORD WINAPI CountedProfileString(LPCWSTR section, LPCWSTR key, LPCWSTR fallback, LPWSTR buffer, DWORD size,
                                  LPCWSTR file) {
    FileCalls::Note("GetPrivateProfileStringW", file);
    return gProfileString->original<decltype(GetPrivateProfileStringW)>()(section, key, fallback, buffer,
                                                                          size, file);
}
UINT WINAPI CountedProfileInt(LPCWSTR section, LPCWSTR key, INT fallback, LPCWSTR file) {
    FileCalls::Note("GetPrivateProfileIntW", file);
    return gProfileInt->original<decltype(GetPrivateProfileIntW)>()(section, key, fallback, file);
}
DWORD WINAPI CountedProfileSection(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR file) {
    FileCalls::Note("GetPrivateProfileSectionW", file);
    return gProfileSection->original<decltype(GetPrivateProfileSectionW)>()(section, buffer, size, file);
}

// The stand-ins in the program's import table for the test's lifetime.
struct CountedFileCalls {
    HMODULE self = GetModuleHandleW(nullptr);
    ImportPatch createW{self, "kernel32.dll", "CreateFileW", &CountedCreateFileW};
    ImportPatch createA{self, "kernel32.dll", "CreateFileA", &CountedCreateFileA};
    ImportPatch read{self, "kernel32.dll", "ReadFile", &CountedReadFile};
    ImportPatch profileString{self, "kernel32.dll", "GetPrivateProfileStringW", &CountedProfileString};
    ImportPatch profileInt{self, "kernel32.dll", "GetPrivateProfileIntW", &CountedProfileInt};
    ImportPatch profileSection{self, "kernel32.dll", "GetPrivateProfileSectionW", &CountedProfileSection};
    CountedFileCalls() {
        gCreateFileW = &createW;
        gCreateFileA = &createA;
        gReadFile = &read;
        gProfileString = &profileString;
        gProfileInt = &profileInt;
        gProfileSection = &profileSection;
    }
};

// A 2 x 2 picture of 24 bits a pixel.
void WriteBitmapFile(const std::wstring& path) {
    constexpr std::uint32_t kPixelBytes = 16;  // two rows of 6 bytes, each padded to 8
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = 0x4d42;  // "BM"
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + kPixelBytes;
    info.biSize = sizeof(info);
    info.biWidth = 2;
    info.biHeight = 2;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = kPixelBytes;
    std::vector<std::uint8_t> bytes(file.bfSize, 0x80);
    std::memcpy(bytes.data(), &file, sizeof(file));
    std::memcpy(bytes.data() + sizeof(file), &info, sizeof(info));
    WriteBytes(path, bytes);
}

// Three favorite settings of their own, saved into files of the printer's folder.
void WritePresets(PageHarness& harness) {
    PrinterContext& context = harness.context();
    ClearPresetList(context);
    for (const wchar_t* name : {L"Driver", L"Two up", L"Stamped"}) {
        SetRowString(context, FindItemRow(context, Item::wdmPresetName), name);
        AppendPresetEntry(context, harness.printer().folder().File(std::wstring(name) + L".kst"), name, L"");
        SavePresetByIndex(context, GetPresetCount(context) - 1);
        SetItemValue(context, Item::kdmFuncSelectNup, 1);
    }
}

bool HasTemplate(HMODULE library, const PageRecord& page) {
    return FindResourceW(library, MAKEINTRESOURCEW(page.dialogId), reinterpret_cast<LPCWSTR>(RT_DIALOG)) !=
           nullptr;
}

void Paint(PageHarness& harness, HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    harness.Pump();
}

}  // namespace

TEST_CASE("painting a page or dialog again opens no file and reads no ini") {
    constexpr std::uint32_t kImageStamp = 2;  // kdmWmKind
    PageHarness harness(L"painting");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    HMODULE library = GetLanguageResourceLibrary(context);
    REQUIRE(library != nullptr);
    WritePresets(harness);
    const std::wstring picture = harness.printer().folder().File(L"stamp.bmp");
    WriteBitmapFile(picture);
    SetItemValue(context, Item::kdmFuncSelectWaterMark, 1);
    SetItemValue(context, Item::kdmWmKind, kImageStamp);
    SetRowString(context, FindItemRow(context, Item::wdmWmImage), picture);

    CountedFileCalls calls;
    REQUIRE(calls.createW.active());
    REQUIRE(calls.profileString.active());
    std::size_t painted = 0;
    std::size_t index = 0;
    for (const PageRecord& page : GetModelDescriptor().pages) {
        // This program paints every other page of the table.
        if (index++ % 2 != KELM_PAINTED_HALF || !HasTemplate(library, page))
            continue;
        CAPTURE(page.dialogId);
        HWND shown = harness.OpenPage(page.dialogId);
        REQUIRE(shown != nullptr);
        FileCalls::seen.clear();
        FileCalls::counting = true;
        Paint(harness, shown);
        Paint(harness, shown);
        FileCalls::counting = false;
        std::string calls;
        for (const std::string& call : FileCalls::seen)
            calls += call + "\n";
        CHECK(calls == "");
        harness.Close();
        ++painted;
    }
    CHECK(painted > 30);
}

}  // namespace kelm::test
