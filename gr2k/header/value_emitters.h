// The emitters of one option command of a header template: by the option's type, and the
// special kinds that an item row's handling code selects (dates, names, paths, scaled numbers,
// designated pages, keyed strings, colour-data files) and the font-table lines.
//
// Each appends to `output` and answers 0, or kTemplateFailed, which fails the whole text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kelm/model.h"
#include "kelm/option_database.h"
#include "kelm/printer_context.h"

namespace kelm::rendering {

// The option command being written: the item's row, the option and the item's current value
// (the value id of a list item, the number of a number item; texts are read from the row).
struct OptionValue {
    const ItemRow* row;
    const OptionNode* option;
    std::uint32_t value;
};

// Special kinds of an item row's handling code that the settings-file code does not carry.
namespace SpecialKind {
enum : std::uint16_t {
    TableEmitter = 4,  // the option's type emitter writes the value
    PlainText = 8,     // the text without '-', '(' and ')'
    ColourFileByModel = 101,
    ColourFileByMode = 102,
};
}

// The text of a text row; none for other rows.
std::optional<std::wstring> GetRowText(const PrinterContext& context, const ItemRow* row);

// Whether the row holds a signed number, which the header writes with its sign.
bool IsSignedRow(const ItemRow* row);

// The emitter of the option's type; 0 for a type without one.
int EmitTypedValue(PrinterContext& context, const OptionValue& item, std::string& output);

// The special kind of the row's handling code. True when it wrote the value (or chose to write
// nothing); false leaves the value to the type emitter.
bool EmitSpecialValue(PrinterContext& context, const OptionValue& item, std::string& output);

// value x multiplier x kdmDstResolutionW / (divisor x 1200): a length in 1/1200 inch in dots of
// the destination resolution, negated on request.
void EmitScaledNumber(PrinterContext& context, const OptionValue& item, bool negate, std::string& output);

// The designated-page lines.
void EmitChapterLines(PrinterContext& context, const OptionValue& item, std::string& output);

// The text of a value that an application may supply through its escape.
void EmitEscapeTableString(PrinterContext& context, const OptionValue& item, std::string& output);

// The DEVFONTID line of the device-font table; SUBFONTTABLE of the substitution table when the
// value of a FontTbl option substitutes fonts.
void EmitDeviceFontIdLine(const PrinterContext& context, std::string& output);
void EmitFontSubstitutionLine(const PrinterContext& context, const OptionValue& item, std::string& output);

// The path of the colour-data file for the model and its colour matching.
void EmitColourFileByModel(PrinterContext& context, const OptionValue& item, std::string& output);
void EmitColourFileByMode(PrinterContext& context, const OptionValue& item, std::string& output);

}  // namespace kelm::rendering
