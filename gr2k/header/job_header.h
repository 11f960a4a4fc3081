// The header texts in front of the job and of every page and behind every page, built from the
// command templates of the model description against the current settings.
//
// The text is 8-bit, mostly "@PJL SET NAME = value \r\n" lines. Texts that come from settings,
// escapes or the system (names, paths, strings the user typed) have their control bytes and
// double quotes blanked; the description's own texts are written as they stand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "kelm/option_database.h"
#include "kelm/printer_context.h"

namespace kelm::rendering {

inline constexpr int kTemplateFailed = -1;

// The text of the template in `slot` (TemplateSlot), built once from the current settings; empty
// for a context without a database or a template. None when a template names an option that the
// database lacks or a text option over an item without a text.
std::optional<std::string> RunTemplateRoot(PrinterContext& context, std::size_t slot);

// Appends the text of the template list at `list` (kNone: nothing). 0, or kTemplateFailed.
int RunTemplateList(PrinterContext& context, std::int32_t list, std::string& output);

}  // namespace kelm::rendering
