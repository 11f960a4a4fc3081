// The null output library, for the rendering benchmark: it stands in for the companion output
// library, takes a job's stream and drops it, keeping only the size of each write of the page, so
// that a reference can make the same writes. The sizes are read through NullOutputWriteSizes.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

// The sizes of the writes since the last start of a document or of a page, in order.
using NullOutputWriteSizesFunction = void WINAPI(const std::uint32_t** sizes, std::size_t* count);
inline constexpr char kNullOutputWriteSizes[] = "NullOutputWriteSizes";
inline constexpr wchar_t kNullOutputLibrary[] = L"kelm_null_output.dll";
