/*
 * Supplies the description that the block tests compile, and cuts a database down to what a
 * written block can give back, so that it can be compared with the one read. Reachable drives the
 * second part: it keeps the options with their values and commands, then the template lists, then
 * the rules with the lists behind them. The order matters, because the rules step also reads the
 * conditions of the template lists already kept. Shared lists go through Kept, which is marked
 * first, then compacted, and then used to renumber the links. OptionsOf works on the raw block
 * instead and lists its options with their offsets.
 */
#include "block_fixture.h"

#include <functional>
#include <string>

namespace kelm::test {

// One long text made of joined literals, so each line needs its own \n. Some parts are there to be
// dropped: Judge 3, Item 2 and CommandString 3 are linked by nothing, and StringType 9 names a
// string that does not exist. The damage tests depend on details such as the text "land", the
// library name, variant 2 of the paper size and the paper size having the first rule, so change
// those in both places.
const std::string_view kFullDescription =
    "*FileVersion: 4.88\n"
    "*UIResDLLName: \"TK2EL1us.dll\"\n"
    "*ExcDepDLLName: \"TK2EX.dll\"\n"
    "*Judge 1=IsA4: KLX_IDC_PRESET_CHOICE_PAPERSIZE == IDS_PAPERSIZE_A4\n"
    "*Judge 2=IsPortrait: KLX_RADIOLIST_1 == IDS_ORIENTATION_PORTRAIT\n"
    "*Judge 3=Unused: KLX_dmCopies > 1\n"
    "*Judge 4=Both: (IsA4) && (KLX_dmCollate == 1)\n"
    "*Item 1=PaperRules: { { IDS_PAPERSIZE_A4 IsA4 NULL } { IDS_PAPERSIZE_A3 Judge2 IsPortrait } }\n"
    "*Item 2=UnusedItems: { IDS_PAPERSIZE_A4 IsA4 }\n"
    "*Action 1=SetLetter: { KLX_IDC_PRESET_CHOICE_PAPERSIZE IDS_PAPERSIZE_LETTER KLX_IDD_BASIC 0 }\n"
    "*Action 2: { KLX_dmCopies 3 }\n"
    "*Transact 1=Fix: { IsA4 SetLetter NULL Action2 }\n"
    "*Transact 2: { NULL Action2 }\n"
    "*AlertAction 1=OnYes: { IDYESBUTTON Fix KLX_IDD_BASIC KLX_IDC_PRESET_BUTTON_CHANGE }\n"
    "*Alert 1: { IsA4 KLX_DuplexOnMessage MB_ICONQUESTION MB_YESNO AlertOkApply OnYes\n"
    "  Both KLX_DuplexOnMessage MB_ICONSTOP MB_OK AlertAtOnce NULL }\n"
    "*Exclusive: { KLX_IDC_PRESET_CHOICE_PAPERSIZE IsA4 IsPortrait PaperRules Alert1 Fix Transact2 }\n"
    "*Exclusive: { KLX_dmCopies NULL Both NULL NULL Transact2 NULL }\n"
    "*Exclusive: { KLX_IDC_PRESET_CHOICE_PAPERSIZE NULL NULL NULL NULL NULL NULL }\n"
    "*OpenUI *KLX_IDC_PRESET_CHOICE_PAPERSIZE: PickPage\n"
    "*OptionCommand: { \"@PJL SET PAPER=\" \"<0D0A>\" }\n"
    "*DefaultKLX_IDC_PRESET_CHOICE_PAPERSIZE: IDS_PAPERSIZE_A3\n"
    "*KLX_IDC_PRESET_CHOICE_PAPERSIZE IDS_PAPERSIZE_A4: \"A4\"\n"
    "*KLX_IDC_PRESET_CHOICE_PAPERSIZE IDS_PAPERSIZE_A3: \"A3\"\n"
    "*KLX_IDC_PRESET_CHOICE_PAPERSIZE IDS_PAPERSIZE_LETTER:\n"
    "*PageMMValue Paper IDS_PAPERSIZE_A4: \"2100 2970\"\n"
    "*PageValue Paper IDS_PAPERSIZE_A4: 600 IDS_ORIENTATION_PORTRAIT \"100 100 4760 6814 4960 7014\"\n"
    "*PageValue Paper IDS_PAPERSIZE_A4: 300 IDS_ORIENTATION_LANDSCAPE KLX_dmCollate True \"1 2 3 4 5 6\"\n"
    "*PageMMValue Paper IDS_PAPERSIZE_A3: \"2970 4200\"\n"
    "*CloseUI\n"
    "*OpenUI *KLX_IDC_PRESET_CHOICE_PAPERSIZE 2: PickPage\n"
    "*OptionCommand: { \"variant\" }\n"
    "*CloseUI\n"
    "*OpenUI *KLX_dmDefaultSource: PickSlot\n"
    "*KLX_dmDefaultSource IDS_SOURCE_TRAY1: \"t1\"\n"
    "*KLX_dmDefaultSource IDS_SOURCE_TRAY2: \"t2\"\n"
    "*SlotPaper Tray IDS_SOURCE_TRAY1: { IDS_PAPERSIZE_A4 IDS_PAPERSIZE_A3 }\n"
    "*CloseUI\n"
    "*OpenUI *KLX_dmTTOption: FontTbl\n"
    "*KLX_dmTTOption IDS_TTOPTION_SUBSTITUTE: \"sub\"\n"
    "*TTFS Font IDS_TTOPTION_SUBSTITUTE: IDList { { \"Arial\" \"Helvetica\" } { \"Times New Roman\" "
    "\"Times\" } }\n"
    "*KLX_dmTTOption IDS_TTOPTION_BITMAP:\n"
    "*CloseUI\n"
    "*OpenUI *KLX_RADIOLIST_1: PickOne\n"
    "*KLX_RADIOLIST_1: IDList { IDS_ORIENTATION_PORTRAIT { IDS_ORIENTATION_LANDSCAPE \"land\" } }\n"
    "*CloseUI\n"
    "*OpenUI *KLX_dmDuplex: PickMany\n"
    "*KLX_dmDuplex IDS_DMDUPLEX_SIMPLEX: \"1\"\n"
    "*KLX_dmDuplex IDS_DMDUPLEX_LONG_EDGE: \"2\"\n"
    "*CloseUI\n"
    "*OpenUI *KLX_dmCollate: Boolean\n"
    "*DefaultKLX_dmCollate: True\n"
    "*KLX_dmCollate True: \"@PJL SET QTY=ON\"\n"
    "*KLX_dmCollate False: \"@PJL SET QTY=OFF\"\n"
    "*CloseUI\n"
    "*OpenUI *KLX_dmCopies: Numeric\n"
    "*NumericValue: 7 \"3 1 1 999 4 5 2 3\"\n"
    "*OptionCommand: { \"@PJL SET COPIES=\" \"<0D0A>\" }\n"
    "*CloseUI\n"
    "*OpenUI *KLX_kdmIniFileName: String\n"
    "*DefaultKLX_kdmIniFileName: IDS_PAPERSIZE_A4\n"
    "*StringValue: 31 Capital | Password\n"
    "*CloseUI\n"
    "*OpenUI *KLX_kdmServerLogCode: PickOne\n"
    "*KLX_kdmServerLogCode IDS_PAPERSIZE_A4: \"x\"\n"
    "*CloseUI\n"
    "*OpenUI *KLX_IDC_OPTION_CHOICE_PAPERSIZE: PickOne\n"
    "*KLX_IDC_OPTION_CHOICE_PAPERSIZE IDS_PAPERSIZE_A4: \"no slot\"\n"
    "*CloseUI\n"
    "*OpenUI *KLX_dmColor: Identity *KLX_dmCollate\n"
    "*CloseUI\n"
    "*CommandString 1: \"<1B>%-12345X@PJL<0D0A>\"\n"
    "*CommandString 2: \"@PJL JOB<00>NAME<0D0A>\"\n"
    "*CommandString 3: \"unused\"\n"
    "*CommandGroup: JobStart {\n"
    "  Type: StringType 1\n"
    "  Type: GroupType *KLX_dmCopies\n"
    "  Type: GroupType *KLX_IDC_PRESET_CHOICE_PAPERSIZE 2\n"
    "  Command: IsA4 { Type: StringType 2 } Else { Type: FontType\n"
    "    Command: NULL { Type: StringType 1 } }\n"
    "}\n"
    "*CommandGroup: PageStart { Type: FontType }\n"
    "*CommandGroup: PageEnd { Command: Both { Type: StringType 9 } }\n"
    "*DeviceFonts: IDList { { \"Courier\" 1 } { \"Letter Gothic\" 2 } }\n"
    "*FontCartridge: IDList { { \"Gothic\" 10 } }\n";

namespace {

// Without a NUL, find gives npos and substr returns the whole text; "ab", NUL, "cd" becomes "ab".
// It serves narrow and wide strings alike. Template command strings do not go through it, because
// they are stored with a length and may hold a NUL.
template <class Text>
Text CutAtNul(const Text& text) {
    return text.substr(0, text.find(typename Text::value_type{}));
}

// Gives null for kNone and for an index out of range, so callers can test and fetch in one step.
// The pointer is good until the vector changes.
template <class T>
const T* At(const std::vector<T>& items, std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < items.size() ? &items[index] : nullptr;
}

// The things of one vector that something reaches, kept in their order.
class Kept {
public:
    // The count must be the size of the vector later given to Compact, which reads one flag for
    // each of its items.
    explicit Kept(std::size_t count) : used_(count, false) {}
    // Ignores an index out of range, so a link can be passed without a check.
    void Mark(std::int32_t index) {
        if (index >= 0 && static_cast<std::size_t>(index) < used_.size())
            used_[index] = true;
    }
    bool Used(std::size_t index) const { return used_[index]; }
    template <class T>
    std::vector<T> Compact(const std::vector<T>& items) {
        // Copies the marked items in order and notes where each went. With items 0 and 2 of three
        // marked, the result has two items and newIndex_ is 0, kNone, 1. Marks set after this call
        // have no effect on the result.
        std::vector<T> kept;
        newIndex_.assign(items.size(), kNone);
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!used_[i])
                continue;
            newIndex_[i] = static_cast<std::int32_t>(kept.size());
            kept.push_back(items[i]);
        }
        return kept;
    }
    // Turns an old index into the new one, or into kNone if the item was dropped. It needs Compact
    // first, since before that newIndex_ is empty and any index would become kNone. Use it once
    // for each link: a second call would take the new index for an old one.
    void Remap(std::int32_t& index) const { index = At(newIndex_, index) ? newIndex_[index] : kNone; }

private:
    std::vector<bool> used_;
    std::vector<std::int32_t> newIndex_;
};

// An empty list is left unmarked, so Remap later turns its link into kNone. An empty list and no
// list thus compare equal.
template <class Entry>
void MarkNonEmpty(Kept& kept, const std::vector<std::vector<Entry>>& lists, std::int32_t index) {
    if (const std::vector<Entry>* list = At(lists, index); list && !list->empty())
        kept.Mark(index);
}

// Clears what a block does not store for this type of option, so that leftovers in unused fields
// do not count as a difference. Numeric and string data come back as they are.
ValueData CanonicalData(const ValueData& data, std::uint16_t type) {
    ValueData result = data;
    // The pointer leads into result, not data, so the edits below change the copy that is
    // returned.
    if (auto* list = std::get_if<std::vector<ListValue>>(&result)) {
        const cache::ListLayout layout = cache::ListLayoutOfType(type);
        for (ListValue& value : *list) {
            value.command = CutAtNul(value.command);
            // Width, length and areas exist only for paper lists, papers only for trays and font
            // pairs only for font tables. A plain list thus keeps none of them.
            if (layout != cache::ListLayout::Paper)
                value.paperWidth = value.paperLength = 0;
            if (layout != cache::ListLayout::Paper)
                value.areas.clear();
            if (layout != cache::ListLayout::Slot)
                value.papers.clear();
            if (layout != cache::ListLayout::FontTable)
                value.fontPairs.clear();
            // After the clearing above, this loop finds pairs only in font tables.
            for (FontPair& pair : value.fontPairs) {
                pair.faceName = CutAtNul(pair.faceName);
                pair.deviceFont = CutAtNul(pair.deviceFont);
            }
        }
    } else if (auto* boolean = std::get_if<BooleanValue>(&result)) {
        boolean->commandTrue = CutAtNul(boolean->commandTrue);
        boolean->commandFalse = CutAtNul(boolean->commandFalse);
    }
    return result;
}

// Tells whether an option of this type really has value data: the link is good, the type takes
// data, the kind fits and a list is not empty. The null test must come before the call of index().
bool HoldsKind(const ValueData* data, std::uint16_t type) {
    const ValueKind kind = ValueKindOfType(type);
    if (!data || kind == ValueKind::None || data->index() != ValueDataIndex(kind))
        return false;
    const auto* list = std::get_if<std::vector<ListValue>>(data);
    return !list || !list->empty();
}

// Base options go first, because they decide which value data is kept; variants can then only
// share it. Options keep their number and order, so links to them stay valid without renumbering.
void KeepOptions(const OptionDatabase& db, OptionDatabase& out) {
    out.options = db.options;
    // Maps an old value index to the new one; kNone means that no base option has claimed the data
    // so far.
    std::vector<std::int32_t> newValues(db.values.size(), kNone);
    for (OptionNode& node : out.options) {
        if (node.variant != 0)
            continue;
        const ValueData* data = At(db.values, node.values);
        if (!HoldsKind(data, node.type)) {
            node.values = kNone;
            continue;
        }
        // Value data that two base options share is copied once, in the form for the type of the
        // first of them. HoldsKind has already proved the index to be in range.
        if (newValues[node.values] == kNone) {
            newValues[node.values] = static_cast<std::int32_t>(out.values.size());
            out.values.push_back(CanonicalData(*data, node.type));
        }
        node.values = newValues[node.values];
    }
    for (OptionNode& node : out.options) {
        if (node.variant == 0)
            continue;
        // A variant keeps its link if the data fits its own type and a base option has kept it.
        // HoldsKind has to stand on the left, since it guards the index into newValues.
        const bool shared =
            HoldsKind(At(db.values, node.values), node.type) && newValues[node.values] != kNone;
        node.values = shared ? newValues[node.values] : kNone;
    }
    for (OptionNode& node : out.options) {
        const OptionCommand* command = At(db.commands, node.command);
        // The index is taken before the push, so it is the place where the command is about to
        // land. Each option gets its own copy: two options that both link command 0 end up with 0
        // and 1.
        node.command = command ? static_cast<std::int32_t>(out.commands.size()) : kNone;
        if (command)
            out.commands.push_back({CutAtNul(command->prefix), CutAtNul(command->suffix)});
        // KeepRules keeps the rules complete and in order, so a good index stays as it is and a
        // bad one becomes kNone.
        if (!At(db.rules, node.rule))
            node.rule = kNone;
    }
    out.itemSlots = db.itemSlots;
    // Brings the table to its fixed length: missing slots are filled with kNone, surplus ones cut
    // off.
    out.itemSlots.resize(kItemSlotCount, kNone);
    for (std::int32_t& slot : out.itemSlots) {
        if (!At(out.options, slot))
            slot = kNone;
    }
}

// Template lists in the reader's order: from the five templates, each list before the lists
// nested in it.
void KeepTemplates(const OptionDatabase& db, OptionDatabase& out, Kept& strings) {
    // Holds the new index of each list already kept, kNone for the others.
    std::vector<std::int32_t> newIndex(db.templateLists.size(), kNone);
    // A std::function, since the lambda has to call itself for nested groups.
    std::function<std::int32_t(std::int32_t)> keep = [&](std::int32_t index) -> std::int32_t {
        const TemplateList* list = At(db.templateLists, index);
        if (!list)
            return kNone;
        // A list reached a second time is not copied again; both links get the same new index.
        if (newIndex[index] != kNone)
            return newIndex[index];
        // Set before the items are visited. A list that contains itself then meets its own index
        // above and the recursion ends.
        newIndex[index] = static_cast<std::int32_t>(out.templateLists.size());
        const std::int32_t kept = newIndex[index];
        // The list takes its place before its nested lists do, which gives the parent the lower
        // index. Its condition still has the old number until KeepRules renumbers it.
        out.templateLists.push_back({list->condition, {}, {}});
        for (const auto* items : {&list->whenTrue, &list->whenFalse}) {
            // Items are gathered in a local vector because keep below may grow out.templateLists
            // and move its elements. The finished vector is then stored by index, not through a
            // reference held across the call.
            std::vector<TemplateItem> keptItems;
            for (const TemplateItem& item : *items) {
                TemplateItem copy;
                copy.type = item.type;
                // Only the fields that belong to the item's type are copied; the others stay at
                // their defaults, so stray values do not count as a difference.
                if (item.type == TemplateItemType::OptionCommand) {
                    copy.symbol = item.symbol;
                    copy.variant = item.variant;
                }
                // The old string index is kept for now and marked. Reachable renumbers it once all
                // the strings in use are known.
                if (item.type == TemplateItemType::Text && At(db.commandStrings, item.text)) {
                    copy.text = item.text;
                    strings.Mark(item.text);
                }
                if (item.type == TemplateItemType::Group)
                    copy.group = keep(item.group);
                keptItems.push_back(copy);
            }
            (items == &list->whenTrue ? out.templateLists[kept].whenTrue
                                      : out.templateLists[kept].whenFalse) = std::move(keptItems);
        }
        return kept;
    };
    // The slots are visited in order, which fixes the numbering of the lists in the result.
    for (std::size_t slot = 0; slot < TemplateSlot::Count; ++slot)
        out.templates[slot] = keep(db.templates[slot]);
}

// Marks what is in use, copies it, then renumbers the links. Marking goes from the outside in,
// alerts before reactions before transacts, so that when a kind of list is scanned, all the marks
// on it have been set.
void KeepRules(const OptionDatabase& db, OptionDatabase& out) {
    Kept conditions(db.conditions.size()), valueRules(db.valueRuleLists.size()),
        actions(db.actionLists.size());
    Kept transacts(db.transactLists.size()), reactions(db.reactionLists.size()), alerts(db.alertLists.size());
    // An empty condition counts as none, in the same way as empty lists do.
    const auto markCondition = [&](std::int32_t index) {
        if (const Condition* cells = At(db.conditions, index); cells && !cells->empty())
            conditions.Mark(index);
    };
    // All rules are starting points, also those that no option links, since the rules themselves
    // are kept in full.
    for (const RuleRecord& rule : db.rules) {
        markCondition(rule.hide);
        markCondition(rule.disable);
        MarkNonEmpty(valueRules, db.valueRuleLists, rule.valueRules);
        MarkNonEmpty(alerts, db.alertLists, rule.alerts);
        MarkNonEmpty(transacts, db.transactLists, rule.actions);
        MarkNonEmpty(transacts, db.transactLists, rule.secondActions);
    }
    // Reads the kept template lists, whose conditions still have the numbers of db. KeepTemplates
    // must therefore have run, and the renumbering at the end must not.
    for (const TemplateList& list : out.templateLists)
        markCondition(list.condition);
    for (std::size_t i = 0; i < db.alertLists.size(); ++i) {
        if (!alerts.Used(i))
            continue;
        for (const Alert& alert : db.alertLists[i]) {
            markCondition(alert.condition);
            MarkNonEmpty(reactions, db.reactionLists, alert.reactions);
        }
    }
    // Needs the marks from the alerts above, and has to come before the transacts, because a
    // reaction may be the only thing that reaches one.
    for (std::size_t i = 0; i < db.reactionLists.size(); ++i) {
        if (!reactions.Used(i))
            continue;
        for (const AlertReaction& reaction : db.reactionLists[i]) {
            MarkNonEmpty(transacts, db.transactLists, reaction.transacts);
        }
    }
    // By now transacts are marked both from the rules and from the reactions.
    for (std::size_t i = 0; i < db.transactLists.size(); ++i) {
        if (!transacts.Used(i))
            continue;
        for (const Transact& transact : db.transactLists[i]) {
            markCondition(transact.condition);
            MarkNonEmpty(actions, db.actionLists, transact.actions);
        }
    }
    // Value rules lead to conditions alone, so this loop just has to come before the compacting.
    for (std::size_t i = 0; i < db.valueRuleLists.size(); ++i) {
        if (!valueRules.Used(i))
            continue;
        for (const ValueRule& rule : db.valueRuleLists[i]) {
            markCondition(rule.hide);
            markCondition(rule.disable);
        }
    }
    // Nothing may be marked from here on. The copied entries still carry old indexes until the
    // loops below renumber them.
    out.conditions = conditions.Compact(db.conditions);
    out.valueRuleLists = valueRules.Compact(db.valueRuleLists);
    out.actionLists = actions.Compact(db.actionLists);
    out.transactLists = transacts.Compact(db.transactLists);
    out.reactionLists = reactions.Compact(db.reactionLists);
    out.alertLists = alerts.Compact(db.alertLists);
    out.rules = db.rules;
    // With conditions 0, 1 and 3 of four marked, a rule that hides on condition 3 now hides on 2.
    for (RuleRecord& rule : out.rules) {
        conditions.Remap(rule.hide);
        conditions.Remap(rule.disable);
        valueRules.Remap(rule.valueRules);
        alerts.Remap(rule.alerts);
        transacts.Remap(rule.actions);
        transacts.Remap(rule.secondActions);
    }
    // Goes over the compacted lists in out, not those in db, so entries of dropped lists are not
    // touched and each link is renumbered once.
    for (auto& list : out.valueRuleLists) {
        for (ValueRule& entry : list) {
            conditions.Remap(entry.hide);
            conditions.Remap(entry.disable);
        }
    }
    for (auto& list : out.transactLists) {
        for (Transact& entry : list) {
            conditions.Remap(entry.condition);
            actions.Remap(entry.actions);
        }
    }
    for (auto& list : out.reactionLists) {
        for (AlertReaction& entry : list)
            transacts.Remap(entry.transacts);
    }
    for (auto& list : out.alertLists) {
        for (Alert& entry : list) {
            conditions.Remap(entry.condition);
            reactions.Remap(entry.reactions);
        }
    }
    for (TemplateList& list : out.templateLists)
        conditions.Remap(list.condition);
}

// Only the names are cut at a NUL; the number and order of the fonts and their other fields stay
// the same.
std::vector<DescriptionFont> CanonicalFonts(const std::vector<DescriptionFont>& fonts) {
    std::vector<DescriptionFont> result = fonts;
    for (DescriptionFont& font : result)
        font.name = CutAtNul(font.name);
    return result;
}

}  // namespace

// Leaves its argument unchanged and builds a new database. Links that lead nowhere, or to
// something empty, come out as kNone.
OptionDatabase Reachable(const OptionDatabase& database) {
    OptionDatabase out;
    // The header has a fixed array for the version, so a longer text is cut to
    // kMaxFileVersionChars.
    out.fileVersion = CutAtNul(database.fileVersion).substr(0, cache::kMaxFileVersionChars);
    KeepOptions(database, out);
    // Lives across the next steps: KeepTemplates marks the strings, Compact copies them, and the
    // loops below renumber the items.
    Kept strings(database.commandStrings.size());
    KeepTemplates(database, out, strings);
    KeepRules(database, out);
    // The strings are copied whole, so the one with a NUL between JOB and NAME keeps its second
    // half.
    out.commandStrings = strings.Compact(database.commandStrings);
    for (TemplateList& list : out.templateLists) {
        for (TemplateItem& item : list.whenTrue)
            strings.Remap(item.text);
        for (TemplateItem& item : list.whenFalse)
            strings.Remap(item.text);
    }
    out.resourceLibraryName = CutAtNul(database.resourceLibraryName);
    out.secondLibraryName = CutAtNul(database.secondLibraryName);
    out.deviceFonts = CanonicalFonts(database.deviceFonts);
    out.cartridgeFonts = CanonicalFonts(database.cartridgeFonts);
    return out;
}

// Reads the records without checking them, so the block must have a complete header and links that
// stay inside it. A test that bends the chain should collect the options first.
std::vector<OptionAt> OptionsOf(std::span<const std::uint8_t> block) {
    std::vector<OptionAt> options;
    // The second test ends a circular chain. An option record takes more than one byte, so a
    // proper chain has fewer options than the block has bytes and is not cut short.
    for (cache::Link at = HeaderOf(block).optionList; at != 0 && options.size() < block.size();) {
        // The offset is stored next to the copied record, so that a test can change the copy and
        // write it back to the same place.
        options.push_back({at, RecordAt<cache::OptionRecord>(block, at)});
        at = options.back().record.next;
    }
    return options;
}

}  // namespace kelm::test
