// The option database: a printer model's description, compiled.
//
// The description compiler builds it, the cache writer turns it into the "BCS" file beside the
// description and the cache reader turns that file back into it, checking every link. Once built
// it is immutable and shared by every context of the process that uses the same description.
// Records refer to each other by index; `kNone` marks a missing reference.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "kelm/model.h"

namespace kelm {

inline constexpr std::int32_t kNone = -1;

// UI type words of an option. The low byte is the base type; PickPage, PickSlot and FontTbl are
// list types (base type PickOne) with a kind in the high byte.
namespace UiType {
enum : std::uint16_t {
    PickOne = 0x0001,
    PickMany = 0x0002,
    Boolean = 0x0004,
    Numeric = 0x0008,
    String = 0x0010,
    PickPage = 0x0101,
    PickSlot = 0x0201,
    FontTbl = 0x0401,
    Identity = 0x1000,     // flag: mirrors another option
    TypeUnknown = 0x2000,  // flag
    FlagMask = Identity | TypeUnknown,
    ListBit = 0x0001,   // list types: the default is a value index
    ListMask = 0x0003,  // PickOne or PickMany based
};
}

// One compiled condition cell. Conditions are postfix arrays ended by {Operator, End}.
namespace CellKind {
enum : std::uint16_t { Item = 1, Literal = 2, Operator = 3 };
}
namespace Op {
enum : std::uint16_t {
    Equal = 1,
    NotEqual = 2,
    And = 3,
    Or = 4,
    Not = 5,
    Greater = 6,
    Less = 7,
    GreaterEqual = 8,
    LessEqual = 9,
    End = 10,
};
}
struct ConditionCell {
    std::uint16_t kind;
    std::uint16_t value;
    friend bool operator==(const ConditionCell&, const ConditionCell&) = default;
};
using Condition = std::vector<ConditionCell>;

// A printable area of a paper for one resolution, orientation and optional condition.
struct PageArea {
    std::uint16_t resolution;   // a value id or a plain number
    std::uint16_t orientation;  // value id
    SymbolId conditionSymbol;   // 0 = unconditional
    std::uint16_t conditionValue;
    std::int32_t left, top, width, height;  // as the description gives them
    std::int32_t pageWidth, pageLength;
    friend bool operator==(const PageArea&, const PageArea&) = default;
};

struct FontPair {
    std::string faceName;    // TrueType face
    std::string deviceFont;  // device font that replaces it
    friend bool operator==(const FontPair&, const FontPair&) = default;
};

// One value of a list option. Texts are 8-bit; an empty text means none.
struct ListValue {
    std::uint16_t valueId = 0;
    std::string command;
    // PickPage: paper size in tenths of a millimetre and the printable areas.
    std::int32_t paperWidth = 0;
    std::int32_t paperLength = 0;
    std::vector<PageArea> areas;
    // PickSlot: the papers a tray holds, as paper value ids.
    std::vector<std::uint16_t> papers;
    // FontTbl: substitution pairs.
    std::vector<FontPair> fontPairs;
    friend bool operator==(const ListValue&, const ListValue&) = default;
};

struct BooleanValue {
    std::uint32_t defaultValue = 0;  // 1 true, 0 false
    std::string commandTrue;
    std::string commandFalse;
    friend bool operator==(const BooleanValue&, const BooleanValue&) = default;
};

struct NumericValue {
    std::uint16_t unitStringId = 0;
    std::uint16_t maxDigits = 0;
    std::uint16_t extra1 = 0;
    std::uint16_t extra2 = 0;
    // The command carries value x multiplier / divisor; a description that gives neither leaves
    // both 0, and the value is then carried as it stands.
    std::uint16_t multiplier = 0;
    std::uint16_t divisor = 0;
    std::int32_t defaultValue = 0;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    friend bool operator==(const NumericValue&, const NumericValue&) = default;
};

struct StringValue {
    std::uint16_t defaultStringId = 0;
    std::uint16_t maxLength = 0;
    std::uint16_t characterClasses = 0;
    std::uint16_t displayFlags = 0;
    friend bool operator==(const StringValue&, const StringValue&) = default;
};

using ValueData = std::variant<std::vector<ListValue>, BooleanValue, NumericValue, StringValue>;

// The kind of value data that an option of a type word holds; the flags are ignored. A type word
// that combines base types counts as the first of list, Boolean, Numeric and String that it has.
// List types whose word without flags is exactly PickPage, PickSlot or FontTbl also carry that
// kind's fields of ListValue; other lists leave them empty.
enum class ValueKind : std::uint8_t { None, List, Boolean, Numeric, String };
constexpr ValueKind ValueKindOfType(std::uint16_t type) {
    const std::uint16_t base = type & ~UiType::FlagMask;
    if (base & UiType::ListMask)
        return ValueKind::List;
    if (base & UiType::Boolean)
        return ValueKind::Boolean;
    if (base & UiType::Numeric)
        return ValueKind::Numeric;
    if (base & UiType::String)
        return ValueKind::String;
    return ValueKind::None;
}
// The ValueData alternative of each kind but None.
constexpr std::size_t ValueDataIndex(ValueKind kind) { return static_cast<std::size_t>(kind) - 1; }

// Items with a slot: ids 1-1164 take slots 0-1163, ids 10001-10385 slots 1164-1548.
inline constexpr ItemId kLastLowSlotItem = 1164;
inline constexpr ItemId kFirstHighSlotItem = 10001;
inline constexpr ItemId kLastHighSlotItem = 10385;
inline constexpr std::size_t kItemSlotCount = kLastLowSlotItem + (kLastHighSlotItem - kFirstHighSlotItem + 1);
// The slot of an item, or kNone when the item has none.
constexpr std::int32_t ItemSlotIndex(ItemId item) {
    if (item >= 1 && item <= kLastLowSlotItem)
        return item - 1;
    if (item >= kFirstHighSlotItem && item <= kLastHighSlotItem) {
        return kLastLowSlotItem + (item - kFirstHighSlotItem);
    }
    return kNone;
}

struct OptionCommand {
    std::string prefix;
    std::string suffix;
    friend bool operator==(const OptionCommand&, const OptionCommand&) = default;
};

struct OptionNode {
    SymbolId symbol = 0;
    std::uint16_t variant = 0;  // variant number, or the mirrored symbol of an Identity option
    ItemId item = 0;
    std::uint16_t type = 0;          // UiType word
    std::uint16_t defaultIndex = 0;  // list types: index into the values; else unused
    std::int32_t command = kNone;    // index into OptionDatabase::commands
    std::int32_t rule = kNone;       // index into OptionDatabase::rules
    std::int32_t values = kNone;     // index into OptionDatabase::values (shared by variants)
    friend bool operator==(const OptionNode&, const OptionNode&) = default;
};

// Rule blocks, resolved: each list is an index into the database's lists of its kind.
struct ValueRule {
    std::uint16_t valueId;
    std::int32_t hide;     // condition index
    std::int32_t disable;  // condition index
    friend bool operator==(const ValueRule&, const ValueRule&) = default;
};

namespace ActionTarget {
enum : std::uint16_t { Item = 0, Dialog = 1 };
}
struct Action {
    std::uint16_t target;      // item id or dialog id
    std::uint16_t targetKind;  // ActionTarget
    std::uint32_t value;
    friend bool operator==(const Action&, const Action&) = default;
};

struct Transact {
    std::int32_t condition;  // condition index; kNone = always holds
    std::int32_t actions;    // index into actionLists
    friend bool operator==(const Transact&, const Transact&) = default;
};

struct AlertReaction {
    SymbolId button;         // IDOKBUTTON ... IDHELPBUTTON
    std::int32_t transacts;  // index into transactLists
    std::uint16_t dialogId;  // page holding the control to focus
    std::uint16_t controlId;
    friend bool operator==(const AlertReaction&, const AlertReaction&) = default;
};

struct Alert {
    std::int32_t condition;
    SymbolId message;
    std::uint16_t icon;
    std::uint16_t buttons;
    std::uint16_t timing;
    std::int32_t reactions;  // index into reactionLists
    friend bool operator==(const Alert&, const Alert&) = default;
};

struct RuleRecord {
    SymbolId option = 0;
    std::int32_t hide = kNone;
    std::int32_t disable = kNone;
    std::int32_t valueRules = kNone;  // index into valueRuleLists
    std::int32_t alerts = kNone;      // index into alertLists
    std::int32_t actions = kNone;     // index into transactLists
    std::int32_t secondActions = kNone;
    friend bool operator==(const RuleRecord&, const RuleRecord&) = default;
};

// Job-header templates.
namespace TemplateItemType {
enum : std::uint16_t { OptionCommand = 1, Text = 2, Group = 3, DeviceFonts = 4 };
}
struct TemplateItem {
    std::uint16_t type = 0;
    SymbolId symbol = 0;         // OptionCommand: the option
    std::int16_t variant = 0;    // OptionCommand: its variant
    std::int32_t text = kNone;   // Text: index into commandStrings; kNone writes nothing
    std::int32_t group = kNone;  // Group: index into templateLists
    friend bool operator==(const TemplateItem&, const TemplateItem&) = default;
};
struct TemplateList {
    std::int32_t condition = kNone;
    std::vector<TemplateItem> whenTrue;  // also the items of a list without condition
    std::vector<TemplateItem> whenFalse;
    friend bool operator==(const TemplateList&, const TemplateList&) = default;
};
namespace TemplateSlot {
enum : std::size_t { JobStart = 0, JobEnd = 1, DocReset = 2, PageStart = 3, PageEnd = 4, Count = 5 };
}

struct DescriptionFont {
    std::uint32_t id;
    std::string name;
    friend bool operator==(const DescriptionFont&, const DescriptionFont&) = default;
};

struct OptionDatabase {
    std::u16string fileVersion;       // at most 14 characters
    std::vector<OptionNode> options;  // in the order of the option list
    // One entry for each option with variant field 0 that has value data, and one command for
    // each option that has one, both in the order of the option list.
    std::vector<ValueData> values;
    std::vector<OptionCommand> commands;
    // Option of each item that has a slot (ids 1-1164 and 10001-10385), indexed by ItemSlotIndex,
    // as an index into `options`; other items are found by walking the option list.
    std::vector<std::int32_t> itemSlots;

    std::vector<Condition> conditions;  // the Judges, in declaration order
    std::vector<std::vector<ValueRule>> valueRuleLists;
    std::vector<std::vector<Action>> actionLists;
    std::vector<std::vector<Transact>> transactLists;
    std::vector<std::vector<AlertReaction>> reactionLists;
    std::vector<std::vector<Alert>> alertLists;
    std::vector<RuleRecord> rules;  // in declaration order

    std::u16string resourceLibraryName;       // "UIResDLLName"; empty = none
    std::u16string secondLibraryName;         // "ExcDepDLLName"
    std::vector<std::string> commandStrings;  // "CommandString" texts, in declaration order
    // The lists that the five templates reach, templates in slot order, each list before the
    // lists nested in it (its first item list, then its second).
    std::vector<TemplateList> templateLists;
    std::array<std::int32_t, TemplateSlot::Count> templates{kNone, kNone, kNone, kNone, kNone};
    std::vector<DescriptionFont> deviceFonts;
    std::vector<DescriptionFont> cartridgeFonts;

    friend bool operator==(const OptionDatabase&, const OptionDatabase&) = default;
};

}  // namespace kelm
