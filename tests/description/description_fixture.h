// Compiling small description texts against the model tables, and finding what they gave.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <doctest/doctest.h>

#include "kelm/model_ids.h"
#include "kelm/option_database.h"
#include "model/description/description_compiler.h"

namespace kelm {

// How failed checks show the records.
inline std::ostream& operator<<(std::ostream& out, const SkippedStatement& s) {
    out << "{" << s.line << " " << s.keyword << " reason " << static_cast<int>(s.reason);
    // A holder line of 0 means that no other statement holds this one, so that part is left out.
    if (s.holderLine != 0)
        out << " held at " << s.holderLine;
    return out << "}";
}
inline std::ostream& operator<<(std::ostream& out, const UnresolvedName& n) {
    return out << "{" << n.line << " " << n.name << " kind " << static_cast<int>(n.kind) << "}";
}
inline std::ostream& operator<<(std::ostream& out, const ConditionCell& c) {
    return out << c.kind << ":" << c.value;
}
inline std::ostream& operator<<(std::ostream& out, const PageArea& a) {
    return out << "{" << a.resolution << " " << a.orientation << " " << a.conditionSymbol << " "
               << a.conditionValue << " " << a.left << " " << a.top << " " << a.width << " " << a.height
               << " " << a.pageWidth << " " << a.pageLength << "}";
}
inline std::ostream& operator<<(std::ostream& out, const Transact& t) {
    return out << "{" << t.condition << " " << t.actions << "}";
}
inline std::ostream& operator<<(std::ostream& out, const TemplateItem& i) {
    return out << "{type " << i.type << " symbol " << i.symbol << " variant " << i.variant << " text "
               << i.text << " group " << i.group << "}";
}
// Shows a list of any record type, so that comparing whole vectors gives readable failures.
template <class T>
std::ostream& operator<<(std::ostream& out, const std::vector<T>& list) {
    out << "[";
    for (const T& element : list) {
        // The test is made at compile time and the other branch is discarded, so a record without
        // a stream operator still compiles and shows as {?}.
        if constexpr (requires { out << element; }) {
            out << element << " ";
        } else {
            out << "{?} ";
        }
    }
    return out << "]";
}
inline std::ostream& operator<<(std::ostream& out, const TemplateList& l) {
    return out << "{condition " << l.condition << " " << l.whenTrue << " else " << l.whenFalse << "}";
}

}  // namespace kelm

namespace doctest {
template <class T>
struct StringMaker<std::vector<T>> {
    static String convert(const std::vector<T>& list) {
        std::ostringstream out;
        // The qualified call is needed for lists of plain or standard types. For a vector of
        // std::uint16_t, argument-dependent lookup would search only std and miss the operator in
        // kelm.
        kelm::operator<<(out, list);
        return out.str().c_str();
    }
};
}  // namespace doctest

namespace kelm::test {

// The span only views the text, so the characters must outlive it. String literals, as used in the
// tests, do.
inline std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Ends the test when there is no result at all. Statements that were skipped and names left
// unresolved do not fail here; a test that cares must check those two lists itself.
inline CompileResult Compile(std::string_view text) {
    std::optional<CompileResult> result = CompileDescription(BytesOf(text), SingleByteCodePage());
    REQUIRE(result.has_value());
    return std::move(*result);
}

// Drops the reports, so a test using this does not notice a skipped statement unless the database
// shows it.
inline OptionDatabase CompileDatabase(std::string_view text) { return Compile(text).database; }

// The index of the first option of that symbol and variant field, or kNone.
inline std::int32_t FindOption(const OptionDatabase& database, SymbolId symbol, std::uint16_t variant = 0) {
    // The scan follows the packed order, so among options with equal symbol and variant the one
    // nearest the front wins. For a mirroring Identity option, the variant field to pass is the
    // symbol it mirrors.
    for (std::size_t i = 0; i < database.options.size(); ++i) {
        if (database.options[i].symbol == symbol && database.options[i].variant == variant) {
            return static_cast<std::int32_t>(i);
        }
    }
    return kNone;
}

// The reference points into the database, which must therefore be a named object that outlives it,
// not the temporary result of a compile call.
inline const OptionNode& OptionOf(const OptionDatabase& database, SymbolId symbol,
                                  std::uint16_t variant = 0) {
    const std::int32_t index = FindOption(database, symbol, variant);
    REQUIRE(index != kNone);
    return database.options[index];
}

// The value list of an option (empty when it has none).
inline std::vector<ListValue> ListOf(const OptionDatabase& database, const OptionNode& option) {
    if (option.values == kNone)
        return {};
    // The pointer is null when the option's record is of another kind, such as a BooleanValue, and
    // the test then stops instead of reading the wrong type.
    const auto* list = std::get_if<std::vector<ListValue>>(&database.values[option.values]);
    REQUIRE(list != nullptr);
    return *list;
}

// Keeps order and repeats but leaves out the commands, so a test can compare the values alone.
inline std::vector<std::uint16_t> ValueIds(const std::vector<ListValue>& list) {
    std::vector<std::uint16_t> ids;
    for (const ListValue& value : list)
        ids.push_back(value.valueId);
    return ids;
}

// The caller names the record type, as in RecordOf<BooleanValue>. Unlike ListOf, this fails for an
// option without values, and it returns a reference into the database rather than a copy.
template <class Record>
const Record& RecordOf(const OptionDatabase& database, const OptionNode& option) {
    REQUIRE(option.values != kNone);
    const auto* record = std::get_if<Record>(&database.values[option.values]);
    REQUIRE(record != nullptr);
    return *record;
}

}  // namespace kelm::test
