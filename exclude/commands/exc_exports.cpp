// The Exc exports on an exclusive handle: opening and freeing it, the base and change blocks of
// "@PJL SET" lines, and the values that commands offer.
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include "api/settings_state.h"
#include "commands/command_blocks.h"
#include "commands/command_line_values.h"
#include "commands/exc_support.h"
#include "commands/exclusive_context.h"
#include "kelm/model_ids.h"
#include "model/commands/command_conditions.h"
#include "model/items/item_access.h"
#include "platform/entry_guard.h"
#include "settings/stored_lists/stamps.h"

namespace kelm {
namespace {

constexpr std::uint32_t kBaseCategories = CommandCategory::JobSettings | CommandCategory::OwnCondition;
// Stamps of this kind are text watermarks; any other listing takes image stamps.
constexpr std::uint32_t kTextStampKind = 1;
constexpr std::uint32_t kImageStampKind = 2;

void DeleteExclusive(ExclusiveContext* exclusive) {
    ResetExclusiveContext(*exclusive, false);
    CloseExclusiveContext(*exclusive);
    delete exclusive;
}

// Applies every line of the text; false at a line that does not parse.
bool ApplyBaseLines(ExclusiveContext& exclusive, std::string_view text) {
    while (!text.empty()) {
        PjlSetLine line;
        const PjlParse parsed = ParsePjlSetLine(text, line);
        if (parsed == PjlParse::SyntaxError)
            return false;
        if (parsed == PjlParse::End)
            return true;
        if (const CommandEntry* row = FindCommand(exclusive, line.name, kBaseCategories))
            ApplyCommandLine(exclusive, *row, line, CommandMode::Setting);
        text.remove_prefix(line.length);
    }
    return true;
}

LONG SetCommandBase(ExclusiveContext& exclusive, LPCSTR text, LONG* needed) {
    StoreNeeded(needed, 0);
    if (!ResetExclusiveContext(exclusive, true))
        return KELM_EXC_FAILED;
    if (text == nullptr)
        return KELM_EXC_INCOMPLETE_BASE;
    const std::string_view lines(text);
    if (!ApplyBaseLines(exclusive, lines))
        return KELM_EXC_FAILED;
    if (lines.empty() || !CheckRequiredCommands(exclusive)) {
        ResetExclusiveContext(exclusive, true);
        return KELM_EXC_INCOMPLETE_BASE;
    }
    exclusive.base.assign(lines);
    const bool changed = RebuildCommandBlocks(exclusive, nullptr, AppliedLine::Plain);
    StoreNeeded(needed, BlockLength(exclusive.change));
    return changed ? KELM_EXC_CHANGED : KELM_EXC_DONE;
}

LONG UpdateCommand(ExclusiveContext& exclusive, LPCSTR text, LONG* needed) {
    StoreNeeded(needed, 0);
    exclusive.change.clear();
    PjlSetLine line;
    if (ParsePjlSetLine(text, line) == PjlParse::SyntaxError)
        return KELM_EXC_FAILED;
    const CommandEntry* row = FindCommand(exclusive, line.name, CommandCategory::JobSettings);
    if (line.name.empty() || row == nullptr || !IsCommandPresent(exclusive, *row))
        return KELM_EXC_DONE;
    const AppliedLine applied = ApplyCommandLine(exclusive, *row, line, CommandMode::Updating);
    const bool changed = RebuildCommandBlocks(exclusive, &line, applied);
    StoreNeeded(needed, BlockLength(exclusive.change));
    return changed ? KELM_EXC_CHANGED : KELM_EXC_DONE;
}

// The keywords of an option command that the current settings allow, in table order.
std::string ListOptionKeywords(const ExclusiveContext& exclusive, const CommandEntry& row) {
    std::string list;
    for (const CommandValue& value : row.values) {
        if (value.keyword != nullptr && IsValueAllowed(*exclusive.context, row, value)) {
            list.append(value.keyword);
            list.push_back('\0');
        }
    }
    if (!list.empty())
        list.push_back('\0');
    return list;
}

std::string CurrentDeviceValue(const ExclusiveContext& exclusive, const CommandEntry& row) {
    const PrinterContext& context = *exclusive.context;
    if (!EvaluateItemCondition(context, row.testSettings))
        return {};
    const std::optional<std::string> text =
        RecordedValueText(exclusive, row, GetItemValue(context, row.item), nullptr);
    return text ? *text + '\0' : std::string();
}

std::string ListWatermarks(ExclusiveContext& exclusive, LONG kind) {
    PrinterContext& context = *exclusive.context;
    const std::uint32_t wanted = kind == KELM_EXC_TEXT_WATERMARKS ? kTextStampKind : kImageStampKind;
    std::string list;
    const DevmodeTrial trial(context);
    const int count = GetStampCount(context);
    for (int index = 0; index < count; ++index) {
        if (!LoadStamp(context, index) || GetItemValue(context, Item::kdmWmKind) != wanted)
            continue;
        BuildWatermarkList(list, context, static_cast<std::uint32_t>(kind));
    }
    if (!list.empty())
        list.push_back('\0');
    return list;
}

}  // namespace
}  // namespace kelm

using namespace kelm;

extern "C" {

HKELMEXC WINAPI ExcGetExclusive(LPCSTR printerName) {
    return Guarded(HKELMEXC{nullptr}, [&]() -> HKELMEXC {
        if (printerName == nullptr)
            return nullptr;
        auto exclusive = std::make_unique<ExclusiveContext>();
        exclusive->printer = OpenPrinterByAnsiName(printerName);
        if (!exclusive->printer || !ReopenCommandContext(*exclusive, true)) {
            DeleteExclusive(exclusive.release());
            return nullptr;
        }
        return ToHandle(exclusive.release());
    });
}

void WINAPI ExcFreeExclusive(HKELMEXC handle) {
    Guarded([&] {
        if (ExclusiveContext* exclusive = FromHandle(handle))
            DeleteExclusive(exclusive);
    });
}

LONG WINAPI ExcGetPrinterOption(HKELMEXC handle, LPCSTR command, LONG bufferSize, LPSTR buffer,
                                LONG* needed) {
    return Guarded(LONG{KELM_EXC_FAILED}, [&]() -> LONG {
        ExclusiveContext* exclusive = FromHandle(handle);
        if (exclusive == nullptr || exclusive->context == nullptr)
            return KELM_EXC_FAILED;
        StoreNeeded(needed, 0);
        const CommandEntry* row =
            command == nullptr ? nullptr : FindCommand(*exclusive, command, CommandCategory::OwnCondition);
        if (row == nullptr || row->values.empty())
            return KELM_EXC_DONE;
        return CopyOut(ListOptionKeywords(*exclusive, *row), bufferSize, buffer, needed);
    });
}

LONG WINAPI ExcGetPrinterValue(HKELMEXC handle, LPCSTR command, LONG bufferSize, LPSTR buffer, LONG* needed) {
    return Guarded(LONG{KELM_EXC_FAILED}, [&]() -> LONG {
        ExclusiveContext* exclusive = FromHandle(handle);
        if (exclusive == nullptr || exclusive->context == nullptr)
            return KELM_EXC_FAILED;
        StoreNeeded(needed, 0);
        const CommandEntry* row =
            command == nullptr ? nullptr
                               : FindCommand(*exclusive, command, CommandCategory::DeviceConfiguration);
        if (row == nullptr)
            return KELM_EXC_DONE;
        return CopyOut(CurrentDeviceValue(*exclusive, *row), bufferSize, buffer, needed);
    });
}

LONG WINAPI ExcGetWaterMarkList(HKELMEXC handle, LONG kind, LONG bufferSize, LPSTR buffer, LONG* needed) {
    return Guarded(LONG{KELM_EXC_FAILED}, [&]() -> LONG {
        ExclusiveContext* exclusive = FromHandle(handle);
        if (exclusive == nullptr || exclusive->context == nullptr)
            return KELM_EXC_FAILED;
        return CopyOut(ListWatermarks(*exclusive, kind), bufferSize, buffer, needed);
    });
}

LONG WINAPI ExcSetCommandBase(HKELMEXC handle, LPCSTR text, LONG* needed) {
    return Guarded(LONG{KELM_EXC_FAILED}, [&]() -> LONG {
        ExclusiveContext* exclusive = FromHandle(handle);
        return exclusive == nullptr ? KELM_EXC_FAILED : SetCommandBase(*exclusive, text, needed);
    });
}

LONG WINAPI ExcGetCommandBase(HKELMEXC handle, LONG bufferSize, LPSTR buffer, LONG* needed) {
    return Guarded(LONG{KELM_EXC_FAILED}, [&]() -> LONG {
        ExclusiveContext* exclusive = FromHandle(handle);
        if (exclusive == nullptr)
            return KELM_EXC_FAILED;
        return CopyOutBlock(exclusive->base, bufferSize, buffer, needed);
    });
}

LONG WINAPI ExcUpdateCommand(HKELMEXC handle, LPCSTR text, LONG* needed) {
    return Guarded(LONG{KELM_EXC_FAILED}, [&]() -> LONG {
        ExclusiveContext* exclusive = FromHandle(handle);
        if (exclusive == nullptr || exclusive->context == nullptr)
            return KELM_EXC_FAILED;
        if (text == nullptr)
            return KELM_EXC_DONE;
        return UpdateCommand(*exclusive, text, needed);
    });
}

LONG WINAPI ExcGetCommandChange(HKELMEXC handle, LONG bufferSize, LPSTR buffer, LONG* needed) {
    return Guarded(LONG{KELM_EXC_FAILED}, [&]() -> LONG {
        ExclusiveContext* exclusive = FromHandle(handle);
        if (exclusive == nullptr)
            return KELM_EXC_FAILED;
        const LONG result = CopyOutBlock(exclusive->change, bufferSize, buffer, needed);
        if (result == KELM_EXC_DONE)
            exclusive->change.clear();
        return result;
    });
}

LONG WINAPI ExcGetCommandValue(HKELMEXC handle, LPCSTR command, LONG onlyAllowed, LONG bufferSize,
                               LPSTR buffer, LONG* needed) {
    return Guarded(LONG{KELM_EXC_FAILED}, [&]() -> LONG {
        ExclusiveContext* exclusive = FromHandle(handle);
        if (exclusive == nullptr || exclusive->context == nullptr)
            return KELM_EXC_FAILED;
        StoreNeeded(needed, 0);
        const CommandEntry* row =
            command == nullptr ? nullptr : FindCommand(*exclusive, command, CommandCategory::JobSettings);
        if (row == nullptr || (onlyAllowed != 0 && !IsCommandPresent(*exclusive, *row)))
            return KELM_EXC_DONE;
        return CopyOut(ListCommandValues(*exclusive, *row, onlyAllowed != 0), bufferSize, buffer, needed);
    });
}

}  // extern "C"
