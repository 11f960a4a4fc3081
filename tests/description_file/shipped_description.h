// The model description that ships with the driver, compiled once for the tests that read it.
#pragma once

#include <doctest/doctest.h>

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "kelm/option_database.h"
#include "model/description/description_compiler.h"
#include "model/description/description_file.h"
#include "model/options/option_access.h"
#include "test_paths.h"

namespace kelm {

// How failed checks show what the compiler reports.
inline std::ostream& operator<<(std::ostream& out, const SkippedStatement& s) {
    return out << "line " << s.line << " " << s.keyword << " (reason " << static_cast<int>(s.reason) << ")";
}
inline std::ostream& operator<<(std::ostream& out, const UnresolvedName& n) {
    return out << "line " << n.line << " " << n.name << " (kind " << static_cast<int>(n.kind) << ")";
}

}  // namespace kelm

namespace kelm::test {

// The description of this build's package, compiled on first use.
inline const CompileResult& ShippedDescription() {
    static const CompileResult result = [] {
        const std::wstring path = std::wstring(kPackageDir) + L"\\TK2EM169.KMD";
        const MappedFile file(path.c_str());
        REQUIRE(file);
        std::optional<CompileResult> compiled = CompileDescription(file.Bytes(), AnsiCodePage());
        REQUIRE(compiled.has_value());
        return std::move(*compiled);
    }();
    return result;
}

inline const OptionDatabase& Database() { return ShippedDescription().database; }

// The values of the option of a list item.
inline std::span<const ListValue> ValuesOf(ItemId item) {
    const OptionNode* option = FindOptionNode(Database(), item);
    REQUIRE(option != nullptr);
    REQUIRE(option->values != kNone);
    const auto* list = std::get_if<std::vector<ListValue>>(&Database().values[option->values]);
    REQUIRE(list != nullptr);
    return *list;
}

}  // namespace kelm::test
