#include "description_plan.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

namespace kelm::bench {
namespace {

// The longest keyword of a PPD file; an option's name is also a keyword behind "Default".
constexpr std::size_t kMaxPpdName = 40;
constexpr std::string_view kDefaultPrefix = "Default";

// Derived and page-extension items have no stored value: a condition reads them through hooks.
constexpr ItemId kFirstDerivedItem = 624;
constexpr ItemId kLastDerivedItem = 751;
constexpr ItemId kFirstPageExtensionItem = 964;
constexpr ItemId kLastPageExtensionItem = 1123;

const char* const kCommandPrefix = "@PJL SET OPTION=";
const char* const kCommandSuffix = "<0D0A>";
const char* const kLineEnd = "\r\n";

bool FitsPpd(const char* name) { return name && std::string_view(name).size() <= kMaxPpdName; }
bool FitsPpdOption(const char* name) {
    return name && std::string_view(name).size() + kDefaultPrefix.size() <= kMaxPpdName;
}

bool HoldsNumber(const ItemRow& row) {
    const bool derived = row.id >= kFirstDerivedItem && row.id <= kLastDerivedItem;
    const bool extension = row.id >= kFirstPageExtensionItem && row.id <= kLastPageExtensionItem;
    return IsNumberType(row.type) && row.area != Area::None && row.size > 0 && !derived && !extension;
}

const ItemRow* FindRow(ItemId item) {
    const auto items = GetModelDescriptor().items;
    const auto found = std::ranges::find(items, item, &ItemRow::id);
    return found == items.end() ? nullptr : &*found;
}

// Symbols of items in symbol order: every one, or one for each item that holds a number.
std::vector<const SymbolNameRow*> OptionSymbols(OptionSource source) {
    std::vector<const SymbolNameRow*> symbols;
    std::set<ItemId> taken;
    for (const SymbolNameRow& symbol : GetModelDescriptor().symbols) {
        const ItemRow* row = symbol.item != 0 ? FindRow(symbol.item) : nullptr;
        if (!row || !FitsPpdOption(symbol.name))
            continue;
        if (source == OptionSource::NumberItems && (!HoldsNumber(*row) || !taken.insert(symbol.item).second))
            continue;
        symbols.push_back(&symbol);
    }
    return symbols;
}

// The option values of the model by keyword, and those of each item.
struct ValueNames {
    std::vector<PlanValue> all;
    std::map<ItemId, std::vector<PlanValue>> ofItem;
};

ValueNames CollectValueNames() {
    ValueNames names;
    std::set<std::string_view> seen;
    for (const ValueNameRow& row : GetModelDescriptor().valueNames) {
        if (row.flag != ValueNameKind::Option || !FitsPpd(row.keyword))
            continue;
        const PlanValue value{row.keyword, static_cast<std::uint16_t>(row.valueId)};
        if (seen.insert(row.keyword).second)
            names.all.push_back(value);
        std::vector<PlanValue>& own = names.ofItem[row.item];
        if (std::ranges::find(own, value.valueId, &PlanValue::valueId) == own.end())
            own.push_back(value);
    }
    return names;
}

// The item's own values, then values of the whole model taken in turn; no value id twice, as an
// option keeps one value of each id.
std::vector<PlanValue> ValuesFor(ItemId item, const ValueNames& names, std::size_t& next) {
    std::vector<PlanValue> values;
    if (const auto own = names.ofItem.find(item); own != names.ofItem.end()) {
        const std::size_t count = std::min(own->second.size(), kValuesPerOption);
        values.assign(own->second.begin(), own->second.begin() + static_cast<std::ptrdiff_t>(count));
    }
    while (values.size() < kValuesPerOption) {
        const PlanValue& candidate = names.all[next++ % names.all.size()];
        if (std::ranges::find(values, candidate.valueId, &PlanValue::valueId) == values.end())
            values.push_back(candidate);
    }
    return values;
}

std::string Number(std::size_t number) { return std::to_string(number); }

// A value command as both formats write it: an escape in hexadecimal and the value's number.
std::string ValueCommand(std::size_t option, std::size_t value) {
    return "\"<1B>&l" + Number(option) + "." + Number(value) + "A\"";
}

template <std::size_t Count>
std::string Lines(const char* const (&lines)[Count]) {
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + kLineEnd;
    return text;
}

// An option as both formats declare it, with the format's own line for its command and its end.
std::string OptionBlock(const PlanOption& option, std::size_t index, const std::string& commandLine,
                        const std::string& closeLine) {
    std::string text = "*OpenUI *" + option.name + ": PickOne" + kLineEnd + commandLine + kLineEnd;
    text += "*" + std::string(kDefaultPrefix) + option.name + ": " + option.values.front().keyword + kLineEnd;
    for (std::size_t v = 0; v < option.values.size(); ++v) {
        text += "*" + option.name + " " + option.values[v].keyword + ": " + ValueCommand(index, v) + kLineEnd;
    }
    return text + closeLine + kLineEnd;
}

std::string Condition(const DescriptionPlan& plan, const PlanConstraint& constraint) {
    const PlanOption& first = plan.options[constraint.first];
    const PlanOption& second = plan.options[constraint.second];
    return "(" + first.name + " == " + first.values[constraint.firstValue].keyword + ") && (" + second.name +
           " == " + second.values[constraint.secondValue].keyword + ")";
}

}  // namespace

std::size_t PlannableOptionCount(OptionSource source) { return OptionSymbols(source).size(); }

std::optional<DescriptionPlan> MakePlan(OptionSource source, std::size_t optionCount,
                                        std::size_t constraintCount) {
    const std::vector<const SymbolNameRow*> symbols = OptionSymbols(source);
    const ValueNames names = CollectValueNames();
    if (optionCount < 2 || symbols.size() < optionCount || names.all.size() < kValuesPerOption)
        return std::nullopt;
    DescriptionPlan plan;
    std::size_t nextValue = 0;
    for (std::size_t i = 0; i < optionCount; ++i) {
        plan.options.push_back(
            {symbols[i]->name, symbols[i]->item, ValuesFor(symbols[i]->item, names, nextValue)});
    }
    // Each option is paired with options far from it; one constraint in eight holds on the defaults.
    constexpr std::size_t kPairingStep = 7;
    for (std::size_t k = 0; k < constraintCount; ++k) {
        const std::size_t first = k % optionCount;
        std::size_t second = (k * kPairingStep + 1) % optionCount;
        if (second == first)
            second = (second + 1) % optionCount;
        plan.constraints.push_back({first, 0, second, k % kValuesPerOption});
    }
    return plan;
}

std::string WriteDescription(const DescriptionPlan& plan) {
    static const char* const kHeader[] = {"*FileVersion: 4.88", "*UIResDLLName: \"TK2EL1us.dll\""};
    std::string text = Lines(kHeader);
    const std::string commandLine =
        std::string("*OptionCommand: { \"") + kCommandPrefix + "\" \"" + kCommandSuffix + "\" }";
    for (std::size_t i = 0; i < plan.options.size(); ++i)
        text += OptionBlock(plan.options[i], i, commandLine, "*CloseUI");
    for (std::size_t k = 0; k < plan.constraints.size(); ++k) {
        text += "*Judge " + Number(k + 1) + ": " + Condition(plan, plan.constraints[k]) + kLineEnd;
    }
    const std::string message = GetModelDescriptor().messages.front().name;
    for (std::size_t i = 0; i < plan.options.size(); ++i) {
        std::string entries;
        for (std::size_t k = 0; k < plan.constraints.size(); ++k) {
            if (plan.constraints[k].first == i)
                entries += " Judge" + Number(k + 1) + " " + message + " MB_ICONSTOP MB_OK AlertAtOnce NULL";
        }
        if (entries.empty())
            continue;
        const std::string alert = "Alert" + Number(i + 1);
        text += "*Alert " + Number(i + 1) + ": {" + entries + " }" + kLineEnd;
        text +=
            "*Exclusive: { " + plan.options[i].name + " NULL NULL NULL " + alert + " NULL NULL }" + kLineEnd;
    }
    return text;
}

std::string WritePpd(const DescriptionPlan& plan) {
    static const char* const kHeader[] = {
        "*PPD-Adobe: \"4.3\"",          "*FormatVersion: \"4.3\"",      "*FileVersion: \"4.88\"",
        "*LanguageVersion: English",    "*LanguageEncoding: ISOLatin1", "*PCFileName: \"TK2EM169.PPD\"",
        "*Manufacturer: \"KELM\"",      "*Product: \"(KELM 169)\"",     "*ModelName: \"KELM 169\"",
        "*ShortNickName: \"KELM 169\"", "*NickName: \"KELM 169\"",      "*PSVersion: \"(3010.000) 0\"",
        "*LanguageLevel: \"3\"",        "*ColorDevice: False",          "*DefaultColorSpace: Gray",
        "*FileSystem: False",           "*Throughput: \"30\"",          "*TTRasterizer: Type42"};
    std::string text = Lines(kHeader);
    for (std::size_t i = 0; i < plan.options.size(); ++i) {
        const std::string& name = plan.options[i].name;
        text +=
            OptionBlock(plan.options[i], i, "*OrderDependency: 10 AnySetup *" + name, "*CloseUI: *" + name);
    }
    for (const PlanConstraint& constraint : plan.constraints) {
        const PlanOption& first = plan.options[constraint.first];
        const PlanOption& second = plan.options[constraint.second];
        text += "*UIConstraints: *" + first.name + " " + first.values[constraint.firstValue].keyword + " *" +
                second.name + " " + second.values[constraint.secondValue].keyword + kLineEnd;
    }
    return text;
}

}  // namespace kelm::bench
