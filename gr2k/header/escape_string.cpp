#include <array>

#include "header/option_lookup.h"
#include "header/template_output.h"
#include "header/value_emitters.h"
#include "job/escape122_table.h"
#include "settings/resources/resource_libraries.h"

namespace kelm::rendering {

void EmitEscapeTableString(PrinterContext& context, const OptionValue& item, std::string& output) {
    const ListValue* value = FindListValue(context, *item.option, item.value);
    if (value == nullptr || value->command.empty())
        return;
    const OptionCommand* affixes = GetOptionAffixes(context, *item.option);
    const DocumentStringRow* row =
        FindEscape122Row(GetEscape122Table(), static_cast<std::uint16_t>(item.value));
    if (row == nullptr) {
        AppendWithAffixes(affixes, value->command, output);
        return;
    }
    std::array<wchar_t, kDocumentStringChars> text{};
    LoadResourceString(context, row->stringId, text, false);
    const std::string converted = SettingText(text.data(), kPathChars);
    if (!converted.empty())
        AppendWithAffixes(affixes, converted, output);
}

}  // namespace kelm::rendering
