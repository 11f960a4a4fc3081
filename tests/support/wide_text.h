// Wide strings in doctest's messages, as UTF-8.
#pragma once

#include <string>
#include <string_view>

#include <doctest/doctest.h>

namespace kelm::test {

// The UTF-8 form of a wide text; unpaired surrogates become U+FFFD.
std::string ToUtf8(std::wstring_view text);

}  // namespace kelm::test

namespace doctest {

template <>
struct StringMaker<std::wstring> {
    static String convert(const std::wstring& text) {
        return ("L\"" + kelm::test::ToUtf8(text) + "\"").c_str();
    }
};

template <>
struct StringMaker<std::wstring_view> {
    static String convert(std::wstring_view text) {
        return ("L\"" + kelm::test::ToUtf8(text) + "\"").c_str();
    }
};

}  // namespace doctest
