#include "model/description/description_compiler.h"

#include <new>

#include "model/description/compile_state.h"
#include "model/description/statement_reader.h"

namespace kelm {
namespace description {
namespace {

struct StatementRow {
    std::string_view keyword;
    StatementHandler handler;
};

constexpr StatementRow kStatements[] = {
    {"FileVersion", CompileFileVersion},
    {"OpenUI", CompileOpenUi},
    {"CloseUI", CompileCloseUi},
    {"NumericValue", CompileNumericValue},
    {"StringValue", CompileStringValue},
    {"PageValue", CompilePageValue},
    {"PageMMValue", CompilePageMmValue},
    {"SlotPaper", CompileSlotPaper},
    {"OptionCommand", CompileOptionCommand},
    {"CommandGroup", CompileCommandGroup},
    {"DeviceFonts", CompileDeviceFonts},
    {"FontCartridge", CompileCartridgeFonts},
    {"TTFS", CompileFontSubstitutions},
    {"CommandString", CompileCommandString},
    {"Judge", CompileJudge},
    {"Item", CompileItemBlock},
    {"Action", CompileActionBlock},
    {"Transact", CompileTransactBlock},
    {"AlertAction", CompileAlertActionBlock},
    {"Alert", CompileAlertBlock},
    {"Exclusive", CompileExclusive},
    {"UIResDLLName", CompileResourceLibraryName},
    {"ExcDepDLLName", CompileSecondLibraryName},
};
constexpr std::size_t kNoRow = std::size(kStatements);

// Descriptions repeat keywords in runs, so the row that matched last is tried first.
class Dispatcher {
public:
    void Dispatch(CompileState& state, const Statement& statement) {
        switch (Run(state, statement)) {
            case Outcome::Accepted:
                break;
            case Outcome::Refused:
                Skip(state, statement.keyword, SkipReason::Refused);
                break;
            case Outcome::NoEffect:
                Skip(state, statement.keyword, SkipReason::NoEffect);
                break;
            case Outcome::NumberTaken:
                Skip(state, statement.keyword, SkipReason::NumberTaken, state.refusedFor);
                break;
        }
    }

    static void Skip(CompileState& state, std::string_view keyword, SkipReason reason,
                     std::size_t holder = kNoHolder) {
        state.skipped.push_back({0, std::string(keyword), reason});
        state.skippedOffsets.push_back(state.offset);
        state.holderOffsets.push_back(holder);
    }

private:
    Outcome Run(CompileState& state, const Statement& statement) {
        if (state.optionOpen) {
            if (statement.keyword == state.openName)
                return CompileOptionValue(state, statement);
            if (statement.keyword == state.openDefaultKeyword)
                return CompileOptionDefault(state, statement);
        }
        if (lastRow_ == kNoRow || kStatements[lastRow_].keyword != statement.keyword) {
            lastRow_ = FindRow(statement.keyword);
        }
        if (lastRow_ == kNoRow) {
            Skip(state, statement.keyword, SkipReason::UnknownKeyword);
            return Outcome::Accepted;
        }
        const StatementHandler handler = kStatements[lastRow_].handler;
        if (handler == CompileCloseUi)
            lastRow_ = kNoRow;
        return handler(state, statement);
    }

    static std::size_t FindRow(std::string_view keyword) {
        for (std::size_t row = 0; row < kNoRow; ++row) {
            if (kStatements[row].keyword == keyword)
                return row;
        }
        return kNoRow;
    }

    std::size_t lastRow_ = kNoRow;
};

CompileResult CompileAll(std::span<const std::uint8_t> bytes, const CodePage& codePage,
                         const ModelNames& names) {
    CompileState state(names, codePage);
    StatementReader reader(bytes, codePage);
    Dispatcher dispatcher;
    for (;;) {
        const ReadResult read = reader.Next();
        if (read == ReadResult::EndOfFile)
            break;
        state.offset = reader.Offset();
        if (read == ReadResult::Malformed) {
            Dispatcher::Skip(state, reader.Keyword(), SkipReason::Malformed);
            continue;
        }
        dispatcher.Dispatch(state, {reader.Keyword(), reader.OptionWord(), reader.Qualifier(), reader.Value(),
                                    reader.FollowingLine()});
    }
    CompileResult result;
    result.database = PackDatabase(state);
    if (!state.skipped.empty() || !state.unresolved.empty()) {
        const LineIndex lines(bytes);
        for (std::size_t i = 0; i < state.skipped.size(); ++i) {
            state.skipped[i].line = lines.LineOf(state.skippedOffsets[i]);
            if (state.holderOffsets[i] != kNoHolder)
                state.skipped[i].holderLine = lines.LineOf(state.holderOffsets[i]);
        }
        for (std::size_t i = 0; i < state.unresolved.size(); ++i) {
            state.unresolved[i].line = lines.LineOf(state.unresolvedOffsets[i]);
        }
    }
    result.skipped = std::move(state.skipped);
    result.unresolved = std::move(state.unresolved);
    return result;
}

}  // namespace

CompileState::CompileState(const ModelNames& modelNames, const CodePage& modelCodePage)
    : names(modelNames), codePage(modelCodePage), slots(kItemSlotCount, kNone) {}

void ReportUnresolved(CompileState& state, std::string_view name, NameKind kind) {
    ReportUnresolvedAt(state, state.offset, std::string(name), kind);
}

void ReportUnresolvedAt(CompileState& state, std::size_t offset, std::string name, NameKind kind) {
    state.unresolved.push_back({0, std::move(name), kind});
    state.unresolvedOffsets.push_back(offset);
}

}  // namespace description

// A compile that runs out of memory fails whole: a database missing the statements that did not
// fit must not be used, nor written to the cache where it would outlive the shortage.
std::optional<CompileResult> CompileDescription(std::span<const std::uint8_t> bytes, const CodePage& codePage,
                                                const description::ModelNames& names) {
    try {
        return description::CompileAll(bytes, codePage, names);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<CompileResult> CompileDescription(std::span<const std::uint8_t> bytes,
                                                const CodePage& codePage) {
    try {
        return description::CompileAll(bytes, codePage, description::ModelTableNames());
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::u16string ReadDescriptionVersion(std::span<const std::uint8_t> bytes, const CodePage& codePage) {
    try {
        description::StatementReader reader(bytes, codePage);
        for (description::ReadResult read; (read = reader.Next()) != description::ReadResult::EndOfFile;) {
            if (read == description::ReadResult::Statement && reader.Keyword() == "FileVersion") {
                return description::FileVersionText(reader.Value(), codePage);
            }
        }
    } catch (const std::bad_alloc&) {
    }
    return {};
}

}  // namespace kelm
