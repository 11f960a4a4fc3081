#include "settings/settings_files/settings_file_conditions.h"

#include <string>

#include "kelm/model_ids.h"
#include "model/items/item_lookup.h"
#include "model/options/option_access.h"
#include "model/rules/rule_queries.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "settings/environment/names.h"
#include "settings/settings_files/settings_file_text.h"

namespace kelm {
namespace {

constexpr wchar_t kVersionKey[] = L"KstVersion";
constexpr wchar_t kDisableSection[] = L"disable";
constexpr char kLineFeed = '\n';
constexpr char kSectionOpen = '[';
constexpr wchar_t kConditionSection[] = L"condition";

// Keys "ConditionOption<a>_<b>"; a groups alternatives, b numbers them.
constexpr std::wstring_view kConditionKeyStem = L"ConditionOption";
constexpr wchar_t kConditionKeyJoin = L'_';
constexpr int kConditionDigits = 10;
constexpr std::size_t kConditionChars = 260;  // with the terminator
constexpr std::size_t kVersionChars = 261;

constexpr char kNegation = '!';
constexpr char kAnd = '&';
constexpr char kOr = '|';

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool EndsName(char c) { return IsBlank(c) || c == kAnd || c == kOr; }

std::size_t SkipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    return at;
}

std::wstring ConditionKey(int group, int alternative) {
    std::wstring key(kConditionKeyStem);
    key += static_cast<wchar_t>(L'0' + group);
    key += kConditionKeyJoin;
    key += static_cast<wchar_t>(L'0' + alternative);
    return key;
}

// A term names a value of the value-name table; it holds when that value of the condition
// option is hidden. An unknown name is false, whatever its '!'.
bool EvaluateConditionTerm(PrinterContext& context, const OptionNode* node, const ConditionTerm& term) {
    const ValueNameRow* value = FindValueNameByName(term.name);
    if (value == nullptr)
        return false;
    const bool hidden = IsValueHidden(context, node, static_cast<std::uint32_t>(value->valueId));
    return hidden != term.negated;
}

// Evaluates strictly left to right, with no precedence: once the result is true, a term after a
// '|' is not evaluated; a false term before a '&' ends the expression false. The expression
// continues the result it is given, which an expression without terms keeps.
bool EvaluateConditionExpression(PrinterContext& context, const OptionNode* node, std::string_view text,
                                 bool result) {
    bool previousAnd = true;
    std::size_t at = 0;
    for (;;) {
        ConditionTerm term = ParseConditionTerm(text.substr(at));
        if (term.name.empty())
            return result;
        at += term.consumed;
        const bool skipped = result && !previousAnd;
        previousAnd = term.andConnector;
        if (skipped)
            continue;
        result = EvaluateConditionTerm(context, node, term);
        if (!result && term.andConnector)
            return false;
    }
}

}  // namespace

bool HasSettingsVersion(PrinterContext& context, std::wstring_view path) {
    return !ReadIniString(GetPrinterName(context), kVersionKey, L"", kVersionChars, path).empty();
}

bool IsSettingsFileEnabled(PrinterContext& context, std::wstring_view path) {
    return !IsIniKeySet(path, kDisableSection, GetDriverName(context).c_str());
}

bool CheckSettingsFileConditions(PrinterContext& context, std::wstring_view path) {
    const OptionNode* node = FindOptionNodeBySymbol(context, Symbol::KLX_ConditionOption);
    if (node == nullptr)
        return true;
    bool result = true;
    for (int group = 0; group < kConditionDigits && result; ++group) {
        for (int alternative = 0; alternative < kConditionDigits; ++alternative) {
            const std::wstring key = ConditionKey(group, alternative);
            const std::wstring text =
                ReadIniString(kConditionSection, key.c_str(), L"", kConditionChars, path);
            if (text.empty())
                break;
            result = EvaluateConditionExpression(context, node, WideToAnsi(text), result);
            if (result)
                break;
        }
    }
    return result;
}

ConditionTerm ParseConditionTerm(std::string_view text) {
    ConditionTerm term;
    std::size_t at = SkipBlanks(text, 0);
    if (at < text.size() && text[at] == kNegation) {
        term.negated = true;
        ++at;
    }
    const std::size_t nameStart = at;
    while (at < text.size() && !EndsName(text[at]))
        ++at;
    term.name = text.substr(nameStart, at - nameStart);
    at = SkipBlanks(text, at);
    if (at < text.size() && (text[at] == kAnd || text[at] == kOr)) {
        term.andConnector = text[at] == kAnd;
        ++at;
    }
    term.consumed = at;
    return term;
}

std::optional<ImageSection> FindIniSectionInImage(std::string_view image, std::string_view name) {
    std::optional<std::size_t> afterHeader = FindIniSection(image, name);
    if (!afterHeader)
        return std::nullopt;
    // The header line is the one that ends where the section's first line begins.
    std::size_t headerEnd = *afterHeader;
    if (headerEnd > 0 && image[headerEnd - 1] == kLineFeed)
        --headerEnd;
    const std::size_t lineFeed =
        headerEnd == 0 ? std::string_view::npos : image.rfind(kLineFeed, headerEnd - 1);
    ImageSection section{.offset = lineFeed == std::string_view::npos ? 0 : lineFeed + 1};
    std::size_t stepped = 0;
    std::size_t line = SkipLineCounted(image, section.offset, stepped);
    section.length = stepped;
    while (line < image.size() && image[line] != kSectionOpen) {
        line = SkipLineCounted(image, line, stepped);
        section.length += stepped;
    }
    return section;
}

bool IsIniKeySet(std::wstring_view path, std::wstring_view section, const wchar_t* key) {
    return ReadIniInt(section, key, 0, path) != 0;
}

}  // namespace kelm
