// The few Windows declarations that the item access, the derived items and the text conversions
// of the core use, for the native benchmark build, which reads items of a context on the host. Text converts
// as in the single-byte code page of native builds: every byte is the character of the same number, and a
// character above 255 has no byte.
#pragma once

#include <cstdint>

using UINT = unsigned int;
using DWORD = std::uint32_t;
using BOOL = int;
using BYTE = std::uint8_t;
using LPCSTR = const char*;
using LPSTR = char*;
using LPCWSTR = const wchar_t*;
using LPWSTR = wchar_t*;
using LPBOOL = BOOL*;

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_UTF8 = 65001;
inline constexpr short DMORIENT_PORTRAIT = 1;
inline constexpr short DMORIENT_LANDSCAPE = 2;
inline constexpr short DMPAPER_LETTER = 1;
inline constexpr short DMPAPER_A4 = 9;

// Named by the system-environment header, whose version record the benchmark never reads.
struct OSVERSIONINFOW;

// The single-byte code page that native builds stand in for the ANSI code page.
inline constexpr UINT kNativeSingleByteCodePage = 28591;

inline UINT GetACP() { return kNativeSingleByteCodePage; }

inline BOOL IsDBCSLeadByteEx(UINT, BYTE) { return 0; }

// Without a target, the characters that the bytes convert to.
inline int MultiByteToWideChar(UINT, DWORD, LPCSTR text, int length, LPWSTR wide, int wideLength) {
    if (length < 0) {
        length = 0;
        while (text[length] != '\0')
            ++length;
        ++length;
    }
    if (wideLength == 0)
        return length;
    if (wideLength < length)
        return 0;
    for (int i = 0; i < length; ++i)
        wide[i] = static_cast<unsigned char>(text[i]);
    return length;
}

// Without a target, the bytes that the characters convert to; 0 for a character without one.
inline int WideCharToMultiByte(UINT, DWORD, LPCWSTR wide, int length, LPSTR text, int textLength, LPCSTR,
                               LPBOOL) {
    if (length < 0) {
        length = 0;
        while (wide[length] != L'\0')
            ++length;
        ++length;
    }
    for (int i = 0; i < length; ++i) {
        if (static_cast<std::uint32_t>(wide[i]) > 0xff)
            return 0;
    }
    if (textLength == 0)
        return length;
    if (textLength < length)
        return 0;
    for (int i = 0; i < length; ++i)
        text[i] = static_cast<char>(wide[i]);
    return length;
}
