// The interface of the job-control library TVKJC32.DLL, which keeps per-printer job data (user
// code, owner, passwords, fax number, the driver's language and version) outside the DEVMODE.
//
// JCGetInterface (version, out interface) answers 0 and a table of entry points in slot order;
// JCDisposeInterface (interface) releases it. Every entry answers a 32-bit status: 0 success,
// kJobControlNotSupported for a data kind the library does not keep, kJobControlNoValue (from the
// two reads) when it keeps no value. All calls are stdcall.
#pragma once

#include <windows.h>

#include <cstdint>

namespace kelm {

inline constexpr char kJobControlLibraryName[] = "TVKJC32.DLL";
inline constexpr wchar_t kJobControlLibraryFile[] = L"TVKJC32.DLL";
inline constexpr char kJobControlGetInterface[] = "JCGetInterface";
inline constexpr char kJobControlDisposeInterface[] = "JCDisposeInterface";

namespace JobControlVersion {
enum : std::uint32_t { V101 = 0x101, V102 = 0x102, V103 = 0x103 };
}

inline constexpr std::uint32_t kJobControlNotSupported = 0x20000001;
inline constexpr std::uint32_t kJobControlNoValue = 13;

// Forms of a datum passed to the set and get entries.
namespace JobControlForm {
enum : std::uint32_t { WideText = 1, Number = 4 };
}

// The record of the notify-with-language entry.
struct JobControlLanguage {
    std::uint32_t size = sizeof(JobControlLanguage);  // 8
    std::uint16_t primaryLanguage = 0;
    std::uint16_t subLanguage = 0;
};

using JobControlContext = void*;

// The table JCGetInterface gives, in slot order. Slots 1 and 9 are not used by the driver; slot
// 10 exists from version 0x103 on.
struct JobControlInterface {
    DWORD(WINAPI* announcePrinter)(const wchar_t* printerName);
    void* unused1;
    DWORD(WINAPI* open)(const wchar_t* printerName, JobControlContext* context);
    DWORD(WINAPI* close)(JobControlContext context);
    DWORD(WINAPI* dataFlags)(JobControlContext context, DWORD kind, DWORD* flags);
    DWORD(WINAPI* get)
    (JobControlContext context, DWORD kind, DWORD form, void* buffer, DWORD size, DWORD* needed);
    DWORD(WINAPI* set)(JobControlContext context, DWORD kind, DWORD form, const void* data, DWORD size);
    DWORD(WINAPI* notify)(JobControlContext context, DWORD code);
    DWORD(WINAPI* notifyWithLanguage)
    (JobControlContext context, DWORD code, const JobControlLanguage* language);
    void* unused9;
    DWORD(WINAPI* getForUser)
    (JobControlContext context, DWORD kind, DWORD form, const wchar_t* userName, void* buffer, DWORD size,
     DWORD* needed);
};

// Bit 0 of the data flags: the library holds data of that kind.
inline constexpr DWORD kJobControlHoldsData = 0x1;

using JobControlGetInterfaceFunction = DWORD WINAPI(DWORD version, JobControlInterface** table);
using JobControlDisposeInterfaceFunction = DWORD WINAPI(JobControlInterface* table);

}  // namespace kelm
