// The font-substitution page of the device sheet and the user's font dialog: the TrueType faces
// of the system, each with the printer font that replaces it, and the printer's fonts to choose
// from. A choice rewrites the context's substitution table, which the sheet stores with the
// printer's data.
//
// A line of the TrueType list is the face name padded with blanks to kFacePartChars - 1
// characters, then " > ", then the device font's name.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "controls/column_header.h"
#include "kelm/printer_context.h"

namespace kelm::ui {

inline constexpr std::size_t kFacePartChars = 32;
inline constexpr std::size_t kDevicePartStart = 34;

// What AddEnumeratedFont fills: the TrueType list (control 2385) with its lines, any other list
// or combo box with the face names, each carrying its own index.
struct FontEnumeration {
    PrinterContext* context;
    std::uint16_t controlId;
    HWND window;
};

// The EnumFontFamiliesW callback (lParam a FontEnumeration): TrueType faces only, and no vertical
// faces (those whose name begins with "@"). Always asks for the next font.
int CALLBACK AddEnumeratedFont(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType,
                               LPARAM lParam);

// The TrueType list's line of a face and its device font, and the two parts of a line.
std::wstring FormatSubstitutionLine(std::wstring_view face, std::wstring_view deviceFont);
std::wstring FacePartOf(std::wstring_view line);
std::wstring DevicePartOf(std::wstring_view line);

// Rebuilds the context's substitution table from the lines of the TrueType list: a face printed
// with the first device font needs no row. Rows of faces that this machine does not have, and so
// are not in the list, are kept.
void SaveSubstitutionList(PrinterContext& context, HWND list);

// The TrueType list's two columns, the face and the printer font that prints it, in halves of a
// row's width, with their titles in the header above the list.
inline constexpr std::array<ListColumn, 2> kSubstitutionColumns = {{{37380, 0}, {37381, 1}}};
inline constexpr int kSubstitutionColumnScale = 2;

// Draws a row of the TrueType list (face part, a separator in the middle, device part) or of the
// device-font list.
void DrawFontListRow(const DRAWITEMSTRUCT& item, bool trueTypeList);

// The dialog messages of the page and the dialog; 0 for other pages and controls.
std::intptr_t FontSubstitutionOnDialogMessage(PrinterContext& context, const PageRecord* page,
                                              const ControlRecord* control, std::uint32_t message,
                                              std::uintptr_t wParam, std::intptr_t lParam, void* privateData);

// The core's answer for the device-font list, which also greys the list where substitutes cannot be
// changed.
bool FontSubstitutionOnEvent(PrinterContext& context, std::uint32_t event, void* argument, void* privateData);

}  // namespace kelm::ui
