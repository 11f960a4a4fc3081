#include "header/job_header.h"

#include <windows.h>

#include <cstring>
#include <span>

#include "header/option_lookup.h"
#include "header/value_emitters.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/rules/condition_evaluator.h"

namespace kelm::rendering {
namespace {

// The option command of a template item: a special kind of the item's row first, else the
// emitter of the option's type.
int EmitOptionCommand(PrinterContext& context, const TemplateItem& item, std::string& output) {
    const ItemRow* row = FindItemRowBySymbol(context, item.symbol);
    const OptionNode* option =
        FindOptionNodeVariant(item.symbol, static_cast<std::uint16_t>(item.variant), context);
    if (row == nullptr || option == nullptr)
        return kTemplateFailed;
    const OptionValue value{row, option, GetRowValueId(context, row)};
    if (row->special != SpecialHandling::None && EmitSpecialValue(context, value, output))
        return 0;
    if ((option->type & UiType::TypeUnknown) != 0)
        return 0;
    return EmitTypedValue(context, value, output);
}

// A literal of the command strings; an index outside them writes nothing.
void AppendLiteral(const OptionDatabase& database, std::int32_t text, std::string& output) {
    if (text >= 0 && static_cast<std::size_t>(text) < database.commandStrings.size())
        output += database.commandStrings[text];
}

int RunTemplateItems(PrinterContext& context, std::span<const TemplateItem> items, std::string& output) {
    int result = 0;
    for (const TemplateItem& item : items) {
        switch (item.type) {
            case TemplateItemType::OptionCommand:
                result = EmitOptionCommand(context, item, output);
                break;
            case TemplateItemType::Text:
                AppendLiteral(*context.options, item.text, output);
                break;
            case TemplateItemType::Group:
                result = RunTemplateList(context, item.group, output);
                break;
            case TemplateItemType::DeviceFonts:
                EmitDeviceFontIdLine(context, output);
                result = 0;
                break;
            default:
                return kTemplateFailed;
        }
        if (result == kTemplateFailed)
            return kTemplateFailed;
    }
    return result;
}

// The text that the latest measure built, kept for the fill that follows it on the same thread
// for the same context and template. Process-wide, one text at a time.
struct MeasuredText {
    MeasuredText() { InitializeCriticalSection(&lock); }
    CRITICAL_SECTION lock;
    const PrinterContext* context = nullptr;
    std::size_t slot = 0;
    DWORD thread = 0;
    std::string text;
};

MeasuredText& Measured() {
    static MeasuredText measured;
    return measured;
}

class MeasuredLock {
public:
    MeasuredLock() : measured_(Measured()) { EnterCriticalSection(&measured_.lock); }
    ~MeasuredLock() { LeaveCriticalSection(&measured_.lock); }
    MeasuredLock(const MeasuredLock&) = delete;
    MeasuredLock& operator=(const MeasuredLock&) = delete;
    MeasuredText& operator*() { return measured_; }

private:
    MeasuredText& measured_;
};

// A null context forgets the kept text.
void KeepMeasuredText(const PrinterContext* context, std::size_t slot, std::string text) {
    MeasuredLock lock;
    MeasuredText& measured = *lock;
    measured.context = context;
    measured.slot = slot;
    measured.thread = GetCurrentThreadId();
    measured.text = std::move(text);
}

std::optional<std::string> TakeMeasuredText(PrinterContext& context, std::size_t slot) {
    {
        MeasuredLock lock;
        MeasuredText& measured = *lock;
        if (measured.context == &context && measured.slot == slot &&
            measured.thread == GetCurrentThreadId()) {
            measured.context = nullptr;
            return std::move(measured.text);
        }
    }
    return RunTemplateRoot(context, slot);
}

int TemplateText(PrinterContext& context, std::size_t slot, std::size_t capacity, char* buffer,
                 std::size_t* length) {
    const bool measure = buffer == nullptr || capacity == 0;
    std::optional<std::string> text =
        measure ? RunTemplateRoot(context, slot) : TakeMeasuredText(context, slot);
    if (!text) {
        if (measure)
            KeepMeasuredText(nullptr, slot, {});
        return kTemplateFailed;
    }
    if (length != nullptr)
        *length = text->size();
    if (measure) {
        KeepMeasuredText(&context, slot, std::move(*text));
        return 0;
    }
    if (text->size() > capacity)
        return kTemplateFailed;
    std::memcpy(buffer, text->data(), text->size());
    return 0;
}

}  // namespace

int RunTemplateList(PrinterContext& context, std::int32_t list, std::string& output) {
    if (context.options == nullptr || list < 0 ||
        static_cast<std::size_t>(list) >= context.options->templateLists.size())
        return 0;
    const TemplateList& templateList = context.options->templateLists[list];
    const bool holds =
        templateList.condition == kNone || EvaluateConditionAt(templateList.condition, context) != 0;
    return RunTemplateItems(context, holds ? templateList.whenTrue : templateList.whenFalse, output);
}

std::optional<std::string> RunTemplateRoot(PrinterContext& context, std::size_t slot) {
    std::string output;
    if (context.options == nullptr || slot >= TemplateSlot::Count)
        return output;
    if (RunTemplateList(context, context.options->templates[slot], output) == kTemplateFailed)
        return std::nullopt;
    return output;
}

int JobStartTemplateText(PrinterContext& context, std::size_t capacity, char* buffer, std::size_t* length) {
    return TemplateText(context, TemplateSlot::JobStart, capacity, buffer, length);
}

int PageStartTemplateText(PrinterContext& context, std::size_t capacity, char* buffer, std::size_t* length) {
    return TemplateText(context, TemplateSlot::PageStart, capacity, buffer, length);
}

int PageEndTemplateText(PrinterContext& context, std::size_t capacity, char* buffer, std::size_t* length) {
    return TemplateText(context, TemplateSlot::PageEnd, capacity, buffer, length);
}

}  // namespace kelm::rendering
