// The header texts in front of the job and of every page and behind every page, built from the
// command templates of the model description against the current settings.
//
// The text is 8-bit, mostly "@PJL SET NAME = value \r\n" lines. Texts that come from settings,
// escapes or the system (names, paths, strings the user typed) have their control bytes and
// double quotes blanked; the description's own texts are written as they stand.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "kelm/option_database.h"
#include "kelm/printer_context.h"

namespace kelm::rendering {

inline constexpr int kTemplateFailed = -1;

// A header callback of the record writer. With a buffer and a nonzero capacity it fills the
// buffer; with a null buffer or a capacity of 0 it measures. `length` receives the byte count of
// the text either way. A negative result is a failure: a template names an option the database
// lacks, a text option has no text, or the buffer is smaller than the text.
using TemplateCallback = int (*)(PrinterContext& context, std::size_t capacity, char* buffer,
                                 std::size_t* length);

// The callbacks of the job start, page start and page end texts. A measure keeps the text it
// built for the fill that follows on the same thread, so both answer the same bytes.
int JobStartTemplateText(PrinterContext& context, std::size_t capacity, char* buffer, std::size_t* length);
int PageStartTemplateText(PrinterContext& context, std::size_t capacity, char* buffer, std::size_t* length);
int PageEndTemplateText(PrinterContext& context, std::size_t capacity, char* buffer, std::size_t* length);

// The text of the template in `slot` (TemplateSlot); empty for a context without a database or
// a template, none on failure.
std::optional<std::string> RunTemplateRoot(PrinterContext& context, std::size_t slot);

// Appends the text of the template list at `list` (kNone: nothing). 0, or kTemplateFailed.
int RunTemplateList(PrinterContext& context, std::int32_t list, std::string& output);

}  // namespace kelm::rendering
