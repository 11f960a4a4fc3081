// What the cache tests write and read in a test folder: the file helpers, and descriptions made of
// the options they need.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "test_files.h"

namespace kelm::test {

// A description with one option for each of the item names given, declaring `version`.
inline std::string DescriptionWith(std::string_view version,
                                   std::initializer_list<std::string_view> symbols) {
    std::string text = "*FileVersion: " + std::string(version) + "\n";
    for (std::string_view symbol : symbols) {
        text += "*OpenUI *" + std::string(symbol) + ": Numeric\n*NumericValue: \"3 1 1 9\"\n*CloseUI\n";
    }
    return text;
}

}  // namespace kelm::test
