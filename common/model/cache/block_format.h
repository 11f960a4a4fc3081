// The database block: the option database as the description cache ("BCS" file) stores it,
// byte for byte, and as all three libraries read it.
//
// The block is the header, then without gaps or padding the rule region (condition cells, the
// entries of the rule blocks, the rule records), the option region (each option's own data,
// then the option) and the command region (command strings, the two library names, the five
// templates, the two font lists). Integers are little-endian. A link is a 32-bit offset from the
// start of the block, 0 for none. Links inside the rule region and the condition link of a
// template list are encoded as offset * 16 + 1 (bit 0 set); every other link is plain.
//
// Texts are 8-bit and NUL-ended; wide texts take two bytes a character, the NUL included.
// Records that follow a text are not aligned, so every record is read and written by copying.
// The rule region is the exception: it starts behind the header and holds only records whose
// sizes are multiples of 4, so its records are 4-aligned.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "kelm/option_database.h"

namespace kelm::cache {

static_assert(std::endian::native == std::endian::little, "the block is read and written in place");

using Link = std::uint32_t;

inline constexpr std::size_t kFileVersionUnits = 16;     // 32 bytes of wide text
inline constexpr std::size_t kMaxFileVersionChars = 14;  // then the NUL
inline constexpr std::size_t kTemplateCount = TemplateSlot::Count;

struct HeaderRecord {
    char16_t fileVersion[kFileVersionUnits];
    std::uint32_t totalSize;  // of the whole block
    Link optionList;
    // Options of the items with a slot, in the order of SlotPosition.
    Link slots[kItemSlotCount];
    Link resourceLibrary;            // wide text
    Link secondLibrary;              // wide text
    Link templates[kTemplateCount];  // in TemplateSlot order
    std::uint32_t deviceFontCount;
    Link deviceFonts;  // array of links to FontEntryRecords
    std::uint32_t cartridgeFontCount;
    Link cartridgeFonts;
    Link firstRule;
};

struct OptionRecord {
    Link next;
    std::uint16_t symbol;
    std::uint16_t variant;  // or the mirrored symbol of an Identity option
    std::uint16_t item;
    std::uint16_t type;
    std::uint16_t defaultIndex;
    std::uint16_t reserved;
    Link command;  // OptionCommandRecord
    Link rule;     // RuleRecordData
    Link values;   // first value record
};

struct OptionCommandRecord {
    Link prefix;
    Link suffix;
};

struct ListValueRecord {
    Link next;
    std::uint16_t valueId;
    std::uint16_t reserved;
    Link command;
};

struct PaperValueRecord {
    Link next;
    std::uint16_t valueId;
    std::uint16_t reserved;
    Link command;
    std::int32_t width;   // tenths of a millimetre
    std::int32_t length;  // tenths of a millimetre
    Link areas;           // first PageAreaRecord
};

struct PageAreaRecord {
    Link next;
    std::uint16_t resolution;
    std::uint16_t orientation;
    std::uint16_t conditionSymbol;
    std::uint16_t conditionValue;
    std::int32_t left, top, width, height;
    std::int32_t pageWidth, pageLength;
};

struct SlotValueRecord {
    Link next;
    std::uint16_t valueId;
    std::uint16_t reserved;
    Link command;
    std::uint32_t paperCount;
    Link papers;  // paperCount u16 paper value ids
};

struct FontTableValueRecord {
    Link next;
    std::uint16_t valueId;
    std::uint16_t reserved;
    Link command;
    std::uint32_t pairCount;
    Link faceNames;    // pairCount text links
    Link deviceFonts;  // pairCount text links
};

struct BooleanValueRecord {
    std::uint32_t defaultValue;
    Link commandTrue;
    Link commandFalse;
};

struct NumericValueRecord {
    std::uint16_t unitStringId;
    std::uint16_t maxDigits;
    std::uint16_t extra1;
    std::uint16_t extra2;
    std::uint16_t multiplier;
    std::uint16_t divisor;
    std::int32_t defaultValue;
    std::int32_t minimum;
    std::int32_t maximum;
};

struct StringValueRecord {
    std::uint16_t defaultStringId;
    std::uint16_t maxLength;
    std::uint16_t characterClasses;
    std::uint16_t displayFlags;
};

struct CellRecord {
    std::uint16_t kind;
    std::uint16_t value;
};

// Rule-region records: every link encoded, the rule record's next link excepted.
struct ValueRuleRecord {
    Link next;
    std::uint16_t valueId;
    std::uint16_t reserved;
    Link hide;     // cells
    Link disable;  // cells
};

struct ActionRecord {
    Link next;
    std::uint16_t target;
    std::uint16_t targetKind;
    std::uint32_t value;
};

struct TransactRecord {
    Link next;
    Link condition;  // cells
    Link actions;    // ActionRecords
};

struct AlertActionRecord {
    Link next;
    std::uint16_t button;
    std::uint16_t reserved;
    Link transacts;  // TransactRecords
    std::uint16_t dialogId;
    std::uint16_t controlId;
};

struct AlertRecord {
    Link next;
    Link condition;  // cells
    std::uint16_t message;
    std::uint16_t icon;
    std::uint16_t buttons;
    std::uint16_t timing;
    Link reactions;  // AlertActionRecords
};

struct RuleRecordData {
    Link next;  // plain: the record behind this one
    std::uint16_t option;
    std::uint16_t reserved;
    Link hide;
    Link disable;
    Link valueRules;
    Link alerts;
    Link actions;
    Link secondActions;
};

struct TemplateListRecord {
    Link condition;  // encoded: cells
    Link whenTrue;   // first item
    Link whenFalse;  // first item
};

// A template item starts with this head; the fields of its type follow it.
struct TemplateItemHead {
    Link next;
    std::uint16_t type;
    std::uint16_t symbol;  // option commands; reserved otherwise
};
struct OptionCommandItemTail {
    std::int16_t variant;
    std::uint16_t reserved;
};
struct TextItemTail {
    std::uint32_t size;  // of the text, its NUL included; 0 = no text
    Link text;
};
struct GroupItemTail {
    Link list;  // TemplateListRecord
};

struct FontEntryRecord {
    std::uint32_t id;
    Link name;
};

// Records are copied to and from the block as they stand.
template <class Record>
inline constexpr bool kIsBlockRecord =
    std::is_trivially_copyable_v<Record>&& std::is_standard_layout_v<Record>;

static_assert(sizeof(HeaderRecord) == 6284);
static_assert(offsetof(HeaderRecord, totalSize) == 32 && offsetof(HeaderRecord, optionList) == 36);
static_assert(offsetof(HeaderRecord, slots) == 40 && offsetof(HeaderRecord, resourceLibrary) == 6236);
static_assert(offsetof(HeaderRecord, templates) == 6244 && offsetof(HeaderRecord, deviceFontCount) == 6264);
static_assert(offsetof(HeaderRecord, cartridgeFonts) == 6276 && offsetof(HeaderRecord, firstRule) == 6280);
static_assert(sizeof(OptionRecord) == 28 && offsetof(OptionRecord, command) == 16);
static_assert(sizeof(OptionCommandRecord) == 8);
static_assert(sizeof(ListValueRecord) == 12 && sizeof(PaperValueRecord) == 24 &&
              sizeof(PageAreaRecord) == 36);
static_assert(sizeof(SlotValueRecord) == 20 && sizeof(FontTableValueRecord) == 24);
static_assert(sizeof(BooleanValueRecord) == 12 && sizeof(NumericValueRecord) == 24);
static_assert(sizeof(StringValueRecord) == 8 && sizeof(CellRecord) == 4);
static_assert(sizeof(ValueRuleRecord) == 16 && sizeof(ActionRecord) == 12 && sizeof(TransactRecord) == 12);
static_assert(sizeof(AlertActionRecord) == 16 && sizeof(AlertRecord) == 20 && sizeof(RuleRecordData) == 32);
static_assert(sizeof(TemplateListRecord) == 12 && sizeof(TemplateItemHead) == 8);
static_assert(sizeof(OptionCommandItemTail) == 4 && sizeof(TextItemTail) == 8 && sizeof(GroupItemTail) == 4);
static_assert(sizeof(FontEntryRecord) == 8);

inline constexpr std::uint32_t kHeaderSize = sizeof(HeaderRecord);
inline constexpr std::uint32_t kRuleRegionAlignment = 4;

// Template lists nest at most this deep below a template; the compiler refuses deeper nesting
// long before, so a deeper block is damaged.
inline constexpr int kMaxTemplateNesting = 128;

// Encoded links: offset * 16 + 1. Offsets of the rule region must stay below this bound.
inline constexpr std::uint32_t kEncodedLinkShift = 4;
inline constexpr Link kEncodedLinkMark = 1;
inline constexpr Link kEncodedLinkLowBits = (Link{1} << kEncodedLinkShift) - 1;
inline constexpr std::uint32_t kEncodedOffsetLimit = std::uint32_t{1} << (32 - kEncodedLinkShift);

constexpr Link EncodeLink(std::uint32_t offset) {
    return offset == 0 ? 0 : (offset << kEncodedLinkShift) | kEncodedLinkMark;
}

// Size of a template item of each type; types without fields of their own have only the head.
constexpr std::uint32_t TemplateItemSize(std::uint16_t type) {
    switch (type) {
        case TemplateItemType::OptionCommand:
            return sizeof(TemplateItemHead) + sizeof(OptionCommandItemTail);
        case TemplateItemType::Text:
            return sizeof(TemplateItemHead) + sizeof(TextItemTail);
        case TemplateItemType::Group:
            return sizeof(TemplateItemHead) + sizeof(GroupItemTail);
        default:
            return sizeof(TemplateItemHead);
    }
}

// The record layout of a list option's values: decided by the type word without its flags.
enum class ListLayout : std::uint8_t { Plain, Paper, Slot, FontTable };
constexpr ListLayout ListLayoutOfType(std::uint16_t type) {
    switch (type & ~UiType::FlagMask) {
        case UiType::PickPage:
            return ListLayout::Paper;
        case UiType::PickSlot:
            return ListLayout::Slot;
        case UiType::FontTbl:
            return ListLayout::FontTable;
        default:
            return ListLayout::Plain;
    }
}

// The header keeps the slots of items 1-598, then those of 10001-10385, then those of 599-1164.
inline constexpr ItemId kLastFrontSlotItem = 598;
inline constexpr std::size_t kFrontSlots = kLastFrontSlotItem;
inline constexpr std::size_t kHighSlots = kLastHighSlotItem - kFirstHighSlotItem + 1;

// The position in HeaderRecord::slots of the slot of ItemSlotIndex `slot`.
constexpr std::size_t SlotPosition(std::size_t slot) {
    if (slot < kFrontSlots)
        return slot;
    if (slot < kLastLowSlotItem)
        return slot + kHighSlots;
    return slot - kLastLowSlotItem + kFrontSlots;
}

}  // namespace kelm::cache
