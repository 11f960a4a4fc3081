// The description compiler: turns the bytes of a model description into the packed option
// database.
//
// It is silent as the format demands: statements it cannot use are skipped and names it does not
// know are ignored as each statement defines. What it skipped and could not resolve is handed back
// beside the database, for the people who write descriptions.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kelm/option_database.h"
#include "model/description/code_page.h"
#include "model/description/model_names.h"

namespace kelm {

enum class SkipReason : std::uint8_t {
    Malformed,       // the statement could not be cut into its parts
    UnknownKeyword,  // no statement has this keyword (option statements need their option's block)
    Refused,         // the statement breaks its own rules and was dropped
    NoEffect,        // the statement needs an open option block and none was open
    NumberTaken,     // an earlier statement of the same keyword holds the Judge's or block's number
};

struct SkippedStatement {
    std::uint32_t line;
    std::string keyword;
    SkipReason reason;
    std::uint32_t holderLine = 0;  // NumberTaken: the line of the statement that holds the number
    friend bool operator==(const SkippedStatement&, const SkippedStatement&) = default;
};

// What a name that could not be resolved was expected to be.
enum class NameKind : std::uint8_t {
    Symbol,
    ValueKeyword,
    Page,
    Message,
    Control,
    Operand,  // a name in a condition: an item's symbol, a value keyword or a Judge's name
    Judge,    // a Judge or one of the blocks below, by name or number
    ItemBlock,
    ActionBlock,
    TransactBlock,
    AlertActionBlock,
    AlertBlock,
    CommandString,
    Word,  // a word of a fixed table (types, classes, alert words, template kinds)
};

struct UnresolvedName {
    std::uint32_t line;
    std::string name;
    NameKind kind;
    friend bool operator==(const UnresolvedName&, const UnresolvedName&) = default;
};

struct CompileResult {
    OptionDatabase database;
    std::vector<SkippedStatement> skipped;
    std::vector<UnresolvedName> unresolved;
};

// Compiles a description against the names of `names`. Nothing only when memory runs out; any
// bytes at all compile (statements that cannot be used are skipped).
std::optional<CompileResult> CompileDescription(std::span<const std::uint8_t> bytes, const CodePage& codePage,
                                                const description::ModelNames& names);

// The same against the compiled-in model tables.
std::optional<CompileResult> CompileDescription(std::span<const std::uint8_t> bytes,
                                                const CodePage& codePage);

// The version of a description as a compile takes it: the value of its first "FileVersion"
// statement as written, at most 14 characters. Empty when there is none or memory runs out.
std::u16string ReadDescriptionVersion(std::span<const std::uint8_t> bytes, const CodePage& codePage);

}  // namespace kelm
