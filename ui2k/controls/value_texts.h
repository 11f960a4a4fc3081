// Texts that show a value inside a sentence of the language library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelm::ui {

// `format` with its first integer conversion (%d, %i, %u, %x, %X, %o with flags, width, precision
// and a length letter) replaced by `number`, and "%%" by "%". Every other conversion, a second
// integer one included, stays as written: the string of a translation can never make us read an
// argument that is not there. At most 1025 characters.
std::wstring FormatOneNumber(std::wstring_view format, std::int32_t number);

}  // namespace kelm::ui
