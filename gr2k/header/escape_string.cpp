#include "header/option_lookup.h"
#include "header/template_output.h"
#include "header/value_emitters.h"

namespace kelm::rendering {

void EmitEscapeTableString(PrinterContext& context, const OptionValue& item, std::string& output) {
    const ListValue* value = FindListValue(context, *item.option, item.value);
    if (value == nullptr || value->command.empty())
        return;
    AppendWithAffixes(GetOptionAffixes(context, *item.option), value->command, output);
}

}  // namespace kelm::rendering
