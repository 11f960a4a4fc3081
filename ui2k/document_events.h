// The document events: GDI tells the driver, in the application's process, that a printer DC is
// created, a document or a page starts. At the start of every document the user-interface
// library hands the rendering library three texts of the driver set through printer escape 122.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kelm::ui {

// Printer escape 122's input: rows of a 16-bit item key, a 16-bit string id of the help-string
// library and its text (261 characters with the terminator, empty when the library or the
// string is missing), ended by a row of zeros. Little-endian, 526 bytes a row.
inline constexpr int kDocumentStringsEscape = 122;
inline constexpr std::size_t kDocumentStringChars = 261;

struct DocumentStringRow {
    std::uint16_t key;
    std::uint16_t stringId;
    wchar_t text[kDocumentStringChars];
};
static_assert(sizeof(DocumentStringRow) == 526, "escape 122 rows are 526 bytes");

inline constexpr std::size_t kDocumentStringRows = 3;
using DocumentStringTable = std::array<DocumentStringRow, kDocumentStringRows + 1>;
static_assert(sizeof(DocumentStringTable) == 2104, "escape 122 passes three rows and the end row");

// The results of DrvDocumentEvent.
namespace DocumentEventResult {
inline constexpr int Unsupported = 0;
inline constexpr int Success = 1;
}  // namespace DocumentEventResult

// DrvDocumentEvent, by the low 16 bits of the event: creating a DC succeeds with nothing to do; the
// start of a document brings the user's settings up to date and sends the document strings; the
// start of a page brings the user's settings up to date; every other event is unsupported.
int AnswerDocumentEvent(HANDLE printer, HDC dc, int event);

// The help-string library's path: the printer's driver folder and the file-name part of its
// printer data "HelpFileName" with the extension "dll". Empty without a help-file name.
std::wstring HelpStringLibraryPath(HANDLE printer);

// The document strings of the printer: keys 731, 733 and 735 with the strings 15000 to 15002 of
// its help-string library.
DocumentStringTable MakeDocumentStringTable(HANDLE printer);

// Fills the table and sends it to the rendering library with escape 122 on the DC; the escape's
// answer tells nothing the driver acts on.
void SendStringTableToRenderer(HANDLE printer, HDC dc);

}  // namespace kelm::ui
