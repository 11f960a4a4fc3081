// The document events: GDI tells the driver, in the application's process, that a printer DC is
// created, a document or a page starts. At the start of every document the user-interface
// library hands the rendering library three texts of the driver set through printer escape 122.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "kelm/document_strings.h"

namespace kelm::ui {

// Printer escape 122's input: the rows of kelm/document_strings.h and the row of zeros that ends
// them.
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

// The document strings of the printer: the rows of kDocumentStrings with their strings of its
// help-string library.
DocumentStringTable MakeDocumentStringTable(HANDLE printer);

// Fills the table and sends it to the rendering library with escape 122 on the DC; the escape's
// answer tells nothing the driver acts on.
void SendStringTableToRenderer(HANDLE printer, HDC dc);

}  // namespace kelm::ui
