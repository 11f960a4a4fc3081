#include "ui_library.h"

#include <algorithm>

#include "test_printer.h"

namespace kelm::test {

HMODULE UiLibrary() {
    static const HMODULE library = LoadLibraryW(PackageFile(kUiLibrary).c_str());
    return library;
}

GuardedDevmode::GuardedDevmode(std::size_t size) : size_(size), bytes_(size + kGuardSize, 0) {
    std::fill(bytes_.begin() + static_cast<std::ptrdiff_t>(size), bytes_.end(), kGuardByte);
}

bool GuardedDevmode::guardIntact() const {
    return std::all_of(bytes_.begin() + static_cast<std::ptrdiff_t>(size_), bytes_.end(),
                       [](std::uint8_t byte) { return byte == kGuardByte; });
}

}  // namespace kelm::test
