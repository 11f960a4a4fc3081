// The resource libraries of the driver set that this library has loaded in this process.
//
// Loading a library costs far more than a context's other work on a new context, and a host asks
// for one context after another, so a library is loaded once and kept until the library that
// loaded it leaves the process. The contexts borrow the kept module. Libraries are told apart by
// their whole path, compared without regard to case, so each display language has its own. The
// list has a lock of its own, since contexts are opened on any thread.
#pragma once

#include <windows.h>

#include <string_view>

namespace kelm {

// The module of the library at `path`: the kept one, else loaded with LoadLibraryW and kept. Null
// for an empty path or when the library cannot be loaded; a failure is not kept, so the next call
// tries again.
HMODULE GetKeptLibrary(std::wstring_view path);

// Frees every kept library; when the library leaves the process, with no context left.
void FreeKeptLibraries();

}  // namespace kelm
