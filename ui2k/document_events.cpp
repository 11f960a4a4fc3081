#include "document_events.h"

#include <winspool.h>

#include "platform/handles.h"
#include "platform/path_names.h"
#include "platform/spooler.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/resources/help_file.h"
#include "settings/setup/user_upgrade.h"

namespace kelm::ui {
namespace {

// The low 16 bits of a document event's code name the event; the high bits are flags.
constexpr unsigned kEventMask = 0xffff;

namespace DocumentEvent {
inline constexpr unsigned CreateDcPre = 1;
inline constexpr unsigned CreateDcPost = 2;
inline constexpr unsigned StartDoc = 5;
inline constexpr unsigned StartPage = 6;
}  // namespace DocumentEvent

constexpr wchar_t kLibraryExtension[] = L"dll";
// "HelpFileName" holds at most a path's length.
constexpr DWORD kHelpFileNameBytes = MAX_PATH * sizeof(wchar_t);

// A library that only gives resources: none of its code runs in the application's process.
UniqueLibrary LoadResourceLibrary(const std::wstring& path) {
    if (path.empty())
        return UniqueLibrary();
    return UniqueLibrary(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
}

}  // namespace

std::wstring HelpStringLibraryPath(HANDLE printer) {
    wchar_t helpFile[MAX_PATH]{};
    if (!ReadHelpFileName(helpFile, kHelpFileNameBytes, printer))
        return {};
    // Only the file name counts: the library is the driver set's own, in the driver's folder.
    const std::wstring_view fileName = HelpFileNamePart(helpFile);
    if (fileName.empty())
        return {};
    const std::wstring library = fileName.find(L'.') == std::wstring_view::npos
                                     ? std::wstring(fileName) + L"." + kLibraryExtension
                                     : ReplaceFileExtension(fileName, kLibraryExtension);
    if (library.empty())
        return {};
    return GetDriverDirectoryOrSpool(printer) + library;
}

DocumentStringTable MakeDocumentStringTable(HANDLE printer) {
    DocumentStringTable table{};
    const UniqueLibrary library = LoadResourceLibrary(HelpStringLibraryPath(printer));
    for (std::size_t row = 0; row < kDocumentStringRows; ++row) {
        table[row].key = kDocumentStrings[row].key;
        table[row].stringId = kDocumentStrings[row].stringId;
        if (library)
            LoadStringW(library.get(), table[row].stringId, table[row].text,
                        static_cast<int>(kDocumentStringChars));
    }
    return table;
}

void SendStringTableToRenderer(HANDLE printer, HDC dc) {
    const DocumentStringTable table = MakeDocumentStringTable(printer);
    ExtEscape(dc, static_cast<int>(kDocumentStringsEscape), static_cast<int>(sizeof table),
              reinterpret_cast<LPCSTR>(&table), 0, nullptr);
}

int AnswerDocumentEvent(HANDLE printer, HDC dc, int event) {
    switch (static_cast<unsigned>(event) & kEventMask) {
        case DocumentEvent::CreateDcPre:
        case DocumentEvent::CreateDcPost:
            return DocumentEventResult::Success;
        case DocumentEvent::StartDoc:
            CheckUserSettingsUpgrade(printer);
            SendStringTableToRenderer(printer, dc);
            return DocumentEventResult::Success;
        case DocumentEvent::StartPage:
            CheckUserSettingsUpgrade(printer);
            return DocumentEventResult::Success;
        default:
            return DocumentEventResult::Unsupported;
    }
}

}  // namespace kelm::ui
