// The compiled-in model database: the constant tables that name every setting of the model,
// say where its value lives and how it is typed, and translate stored values into the
// option-value ids of the description language.
//
// The tables are generated at build time from the text files under driverset/model/ and never
// change at run time. What a printer context changes (change marks, run-time flags, window
// handles of an open sheet) lives in the context, indexed like these tables.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <variant>

namespace kelm {

using ItemId = std::uint16_t;
using SymbolId = std::uint16_t;

// Where an item's value lives inside a context's settings buffer.
enum class Area : std::uint8_t {
    None = 0,
    Document = 1,       // the DEVMODE: public fields, private part, environment bytes
    PrinterConfig = 2,  // per-printer configuration, never handed out
    WorkStore = 3,      // per-context scratch and derived items, never handed out
};

// How an item is persisted outside the DEVMODE.
enum class StoreKind : std::uint16_t {
    None = 0,
    Default = 1,      // configuration items with a value name go to printer data under that name
    SettingsIni = 2,  // a key of the per-printer settings ini
};

// Value types of an item. Types from kFirstBitType on are one bit (type - kFirstBitType) of
// the little-endian field of the row's size at the row's offset.
namespace ValueType {
enum : std::uint8_t {
    Int8 = 1,
    Int16 = 2,
    Int32 = 3,
    UInt8 = 4,
    UInt16 = 5,
    UInt32 = 6,
    AnsiText = 7,
    WideText = 8,
    Block = 9,
    AnsiText2 = 10,
    WideText2 = 11,
    Block2 = 12,
    PrinterDataWideText = 13,     // text written to printer data as wide text
    PrinterDataWidenedText = 14,  // 8-bit text widened when written to printer data
    PrinterDataWideText2 = 15,
    FirstBit = 16,
    LastBit = 47,
};
}  // namespace ValueType

constexpr bool IsBitType(std::uint8_t type) {
    return type >= ValueType::FirstBit && type <= ValueType::LastBit;
}
constexpr unsigned BitIndex(std::uint8_t type) { return type - ValueType::FirstBit; }
constexpr bool IsAnsiTextType(std::uint8_t type) {
    return type == ValueType::AnsiText || type == ValueType::AnsiText2 ||
           type == ValueType::PrinterDataWidenedText;
}
constexpr bool IsWideTextType(std::uint8_t type) {
    return type == ValueType::WideText || type == ValueType::WideText2 ||
           type == ValueType::PrinterDataWideText || type == ValueType::PrinterDataWideText2;
}
constexpr bool IsNumberType(std::uint8_t type) {
    return type >= ValueType::Int8 && type <= ValueType::UInt32;
}
// Texts and blocks kept in a field of their row's size (types 7-12).
constexpr bool IsFieldType(std::uint8_t type) {
    return type >= ValueType::AnsiText && type <= ValueType::Block2;
}
// The texts that printer data keeps as wide text (types 13-15).
constexpr bool IsPrinterDataTextType(std::uint8_t type) {
    return type >= ValueType::PrinterDataWideText && type <= ValueType::PrinterDataWideText2;
}

// Membership of an item in the stored settings lists (bits of ItemRow::classFlags).
namespace ItemClass {
enum : std::uint16_t {
    Preset = 0x04,   // saved with a preset
    Quality = 0x10,  // saved with a user quality set
    Stamp = 0x40,    // saved with a stamp definition
};
}

// Special handling codes carried with twelve rows; read by the settings-file code.
enum class SpecialHandling : std::uint16_t {
    None = 0,
    Time = 1,             // kdmTime
    Margin = 2,           // kdmMarginOdd, kdmMarginEven
    DeviceName = 3,       // dmDeviceName
    IniFileName = 5,      // kdmIniFileName
    LogFileName = 6,      // wdmLogFileName
    DriverFileName = 7,   // wdmDriverFileName
    ShiftMarginX = 9,     // kdmShiftMarginX
    ShiftMarginY = 10,    // kdmShiftMarginY
    ChapterSelect = 11,   // kdmFuncSelectChapter
    DitherFileName = 12,  // wdmDitherFileName
    HeaderPageForm = 13,  // kdmHFPageForm
};

// The value id that marks a stored value the model does not support.
inline constexpr std::uint32_t kUnsupportedValueId = 0xffff;

struct ValuePair {
    std::uint32_t value;    // the stored value
    std::uint32_t valueId;  // the option-value id; kUnsupportedValueId for a refused value
};

// Translation between stored values and value ids. `landscape` is non-empty for the four items
// whose ids depend on the orientation (kdmNUPType, kdmDuplexType, kdmPunchType, kdmStapleType).
struct ValueMap {
    std::span<const ValuePair> portrait;
    std::span<const ValuePair> landscape;
};

struct ItemRow {
    ItemId id;
    SymbolId symbol;     // row of the symbol table naming the item in descriptions; 0 = none
    std::uint16_t size;  // value size in bytes (the whole field for bit items)
    std::uint8_t type;   // ValueType
    Area area;
    std::uint16_t offset;  // byte offset inside the area; DEVMODE offsets for Area::Document
    StoreKind store;
    SpecialHandling special;
    std::uint16_t classFlags;  // ItemClass bits
    const wchar_t* section;    // ini section when persisted; null = the printer's section
    const wchar_t* valueName;  // printer-data value name or ini key; null = not persisted by name
    const wchar_t* keyName;    // name in settings files; null for a few internal items
    const ValueMap* map;       // null = stored value and value id are the same
};

struct SymbolNameRow {
    ItemId item;  // 0 when the symbol names no item
    SymbolId number;
    const char* name;
};

// Value flags of ValueNameRow::flag.
namespace ValueNameKind {
enum : std::uint32_t {
    Control = 0,  // a control or picture value
    Option = 1,   // an option value of the item
};
}

struct ValueNameRow {
    ItemId item;      // 0 for control values
    SymbolId option;  // symbol of the option or control
    std::int32_t valueId;
    std::uint32_t flag;  // ValueNameKind
    const char* keyword;
    std::uint32_t storedValue;
};

struct MessageRow {
    SymbolId symbol;
    std::uint16_t stringId;
    const char* name;
};

// Per-control data of the property pages, tagged by its kind (the control types that read
// each are named beside it). Item lists name items by id; 0 leaves a slot empty.
struct ColourSampleItems {  // kind 1: the colour sample picture repaints when one of these changes
    std::array<ItemId, 6> items;
};
struct ScrollSteps {  // kind 3: picture scroll bars
    std::uint16_t lineStep;
    std::uint16_t pageStep;
    std::uint16_t thumbPicture;
};
struct ComboLock {             // kind 4: combo boxes
    std::uint32_t lockSwitch;  // nonzero: disabled values show the lock picture and cannot be picked
    std::uint16_t lockPicture;
};
struct RepeatStep {
    std::uint16_t scrollBar;  // control id of the scroll bar that the button steps
    std::int16_t step;
};
struct RepeatSteps {  // kind 5: auto-repeat push buttons
    std::span<const RepeatStep> steps;
};
struct TabPage {
    std::uint16_t title;                      // string id of the tab's text
    std::span<const std::uint16_t> controls;  // ids of the controls shown on the tab
};
struct TabPages {  // kind 6: tab controls
    std::span<const TabPage> tabs;
};
struct StampItems {  // kind 8: the stamp preview and the preset icon lists
    std::array<ItemId, 14> items;
};
struct JoinedCaption {  // kind 9: push buttons of type 24
    std::uint16_t firstText;
    std::uint16_t secondText;
    std::uint32_t separator = 0;  // nonzero draws a line between the two parts
};
struct CheckListItems {  // the check list: per value of its option, in value order, the item it switches
    std::span<const ItemId> items;
};
struct SummaryEntry {
    std::uint16_t label;  // string id of the line's label
    SymbolId condition;   // 0 = none; a switch whose value text stands in for the value's when it is off
    SymbolId value;       // 0 = none; the setting whose value text follows the label
};
struct SummaryList {  // the settings summary texts: one line per entry that its label's rules show
    std::span<const SummaryEntry> entries;
};
using ControlExtra = std::variant<ColourSampleItems, ScrollSteps, ComboLock, RepeatSteps, TabPages,
                                  StampItems, JoinedCaption, CheckListItems, SummaryList>;

// Constant part of one control of a page; the run-time part lives in the context.
struct ControlRecord {
    SymbolId symbol;              // the option and item the control edits; 0 for none
    std::uint16_t controlId;      // dialog item id; a radio button's id is also its value id
    std::uint16_t type;           // row of the user interface's control-type table
    std::uint16_t helpId;         // help context id
    std::uint16_t textId;         // string id of the balloon text; 0 = none
    std::uint16_t lockMessageId;  // string shown for a click on the lock picture; 0 = no lock picture
    std::uint16_t linkedControl;  // id (or symbol number) of a related control; 0 = none
    std::int16_t actionCode;      // run after the control's rules; 0 = none
    ItemId item;                  // the item the control edits; 0 for static texts, groups and buttons
    const ControlExtra* extra;    // null = none
    std::uint32_t flags;          // ControlFlag bits
};

// Bits of ControlRecord::flags, set in the tables or when a sheet binds its controls.
namespace ControlFlag {
enum : std::uint32_t {
    ReinitStapleTypes = 0x10000,  // re-initialised when the page requests carry the same bit
    ReinitPunchTypes = 0x20000,
    ReinitPrintTypes = 0x100000,
    ReinitFoldTypes = 0x1000000,
    ReinitMask = 0x11f0000,
    NoArrowKeySteps = 0x200000,    // a numeric edit that the Up and Down keys do not step
    FilePathEdit = 0x400000,       // its length limit is capped at 260 characters
    KeepsBlanks = 0x800000,        // leading and trailing blanks are kept
    SavePresetButton = 0x2000000,  // its command is the save-as-new-preset command
    KeepsListOnRuleChange = 0x4000000,
    LayoutPictureList = 0x8000000,  // owner-drawn picture list of a layout type
    HiddenFunctions = 0x20000000,   // Shift+Ctrl right double-click; no context help
    DisplayUnits = 0x80000000,      // a length in display units, refreshed even while hidden
};
}

// Kind bits of PageRecord::kind.
namespace PageKind {
enum : std::uint32_t {
    DocumentSheet = 0x1,
    DeviceSheet = 0x2,
    SubDialog = 0x4,
    TabView = 0x10,
    UserQualitySheet = 0x20,
    FileOpen = 0x100,
    SettingsOpenSave = 0x200,
    FileReference = 0x400,
    OverlaySave = 0x800,
    OverlayReference = 0x1000,
    FileSave = 0x2000,
    IntermediateFiles = 0x8000,
};
}

struct PageRecord {
    std::uint16_t dialogId;
    SymbolId symbol;
    std::uint32_t kind;  // PageKind bits
    const char* name;
    std::uint32_t helpId;
    std::span<const ControlRecord> controls;
    std::uint16_t controlCount;  // the rows of `controls`
};

struct ResolutionRow {
    std::uint16_t code;
    std::uint16_t xDpi;
    std::uint16_t yDpi;
};

struct LanguageRow {
    std::uint16_t index;  // value of kdmLanguageID and kdmDspLanguageID
    std::uint16_t primaryLanguage;
    std::uint16_t subLanguage;
    std::uint16_t codePageGroup;  // 9 East-Asian and Cyrillic, 1 otherwise
    const wchar_t* code;          // names the language resource library
};

struct BuiltInValueList {
    ItemId item;
    std::span<const std::int32_t> values;
};

struct ControlSizeRow {
    std::uint16_t controlId;
    std::uint16_t width;
    std::uint16_t height;
};

// One picture of the previews and the click rectangle of a picture value.
struct PictureControlRow {
    std::uint16_t pictureId;     // picture key, 6001 upward
    std::uint16_t backgroundId;  // picture drawn underneath first; 0 = none
    std::int16_t left;           // x offset of the picture, left edge of the click rectangle
    std::int16_t top;
    std::uint32_t placement;  // placement flags of the preview code
    std::int16_t width;       // of the click rectangle
    std::int16_t height;
    std::uint16_t kind;  // 3: the row sets the preview's background colour
    std::uint16_t reserved;
    std::uint32_t colour;  // COLORREF, for kind 3
};

struct ExtentLimits {
    std::uint32_t minimum;
    std::uint32_t maximum;
};

// The model's constants, copied into every context.
struct ModelRecord {
    std::uint16_t specVersion;         // dmSpecVersion of built DEVMODEs
    std::uint16_t driverVersion;       // dmDriverVersion of built DEVMODEs
    const wchar_t* settingsIniName;    // per-printer settings ini, "DriverIniFileName", header ini name
    const wchar_t* outputLibraryName;  // companion output library of the rendering library
    std::uint32_t defaultFields;       // default dmFields
    std::uint16_t maxCopies;
    std::uint16_t modelConstant1;
    std::uint32_t modelConstant2;
    std::uint32_t landscapeRotation;  // degrees
    std::uint32_t defaultResolution;  // dpi, x and y
    std::uint32_t reserved1;
    std::int16_t defaultOrientation;
    std::int16_t defaultPaperSize;
    std::int16_t defaultPaperLength;
    std::int16_t defaultPaperWidth;
    std::int16_t defaultScale;
    std::int16_t defaultCopies;
    std::int16_t defaultSource;
    std::int16_t defaultPrintQuality;
    std::int16_t defaultColor;
    std::int16_t defaultDuplex;
    std::int16_t defaultYResolution;
    std::int16_t defaultTTOption;
    std::int16_t defaultCollate;
    const wchar_t* defaultFormName;
    std::uint32_t defaultIcmMethod;
    std::uint32_t defaultIcmIntent;
    std::uint32_t defaultMediaType;
    std::uint32_t defaultDitherType;
    ExtentLimits scale;   // dmScale
    ExtentLimits copies;  // dmCopies
    char signature[4];    // "priv": stored in the private header, compared on take-in
    std::uint32_t reserved2;
    std::uint32_t settingsVersion;  // major x 100 + minor
    std::uint8_t modelCode;         // kdmMachineID of this model
    std::uint8_t driverType;        // 0 domestic, 1 export
    std::uint16_t defaultDstResolutionW;
    std::uint16_t defaultDstResolutionH;
    std::uint8_t defaultLanguageId;
    std::uint8_t defaultDspLanguageId;
    std::uint8_t defaultDspUnit;
    std::uint8_t defaultPrivateByte;
    std::uint8_t defaultExtPrintArea;
    std::uint32_t defaultKelmVersion;  // kdmKELMVer
    std::uint32_t modelConstant3;
    const wchar_t* versionText1;       // kdmiCDCVerStr
    const wchar_t* versionText2;       // kdmiKPJLVerStr
    const wchar_t* defaultDriverName;  // when the printer reports none
    const wchar_t* reservedText1;
    const wchar_t* installListName;
    const wchar_t* companionLibraryName;
    const wchar_t* interfaceLibraryName;
    const wchar_t* reservedPointer;  // null for this model
    const wchar_t* dataLibraryName;  // the "ResDll" of provisioning; null or empty = none
    const wchar_t* reservedText2;
    const wchar_t* descriptionVersion;  // FileVersion a compiled description must carry
    std::uint32_t settingsFileVersion;  // settings version accepted in settings files
    ExtentLimits customWidth;           // 1/1200 inch
    ExtentLimits customLength;          // 1/1200 inch
    const wchar_t* installerIniName;
};

// The root of the library's copy of the database.
struct ModelDescriptor {
    std::span<const ItemRow> items;
    std::span<const PageRecord> pages;
    std::span<const SymbolNameRow> symbols;
    std::span<const ValueNameRow> valueNames;
    std::span<const MessageRow> messages;
    const ModelRecord* model;
    std::span<const ResolutionRow> resolutions;
    std::span<const LanguageRow> languages;
    std::span<const BuiltInValueList> builtInValues;
    std::span<const ControlSizeRow> controlSizes;
    std::span<const PictureControlRow> pictures;
};

const ModelDescriptor& GetModelDescriptor();

}  // namespace kelm
