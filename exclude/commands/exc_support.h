// What the Exc exports share: printers opened by ANSI name, and the buffer convention (size,
// buffer, &needed) of the exports that fill a caller's buffer.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/handles.h"

namespace kelm {

// Printer names are at most this many characters, terminator included.
inline constexpr std::size_t kPrinterNameChars = 260;

// The name in wide text (ANSI code page, precomposed); empty when it does not convert or fit.
std::wstring WidePrinterName(const char* ansiName);
// OpenPrinterW on the converted name with no defaults; empty on failure.
UniquePrinter OpenPrinterByAnsiName(const char* ansiName);

// Stores the needed size when the caller gave a place for it.
inline void StoreNeeded(LONG* needed, LONG size) {
    if (needed != nullptr)
        *needed = size;
}

// `bytes`, which carry their own NULs, for a buffer of `bufferSize`: needed is their size; 1
// when the buffer is smaller (a null buffer counts as size 0), else they are copied; 0.
LONG CopyOut(std::string_view bytes, LONG bufferSize, LPSTR buffer, LONG* needed);
// A block kept without its NUL: copied with it; needed 0 for an absent block.
LONG CopyOutBlock(const std::string& block, LONG bufferSize, LPSTR buffer, LONG* needed);

}  // namespace kelm
