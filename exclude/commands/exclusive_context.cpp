#include "commands/exclusive_context.h"

#include <array>

#include "api/printer_services.h"
#include "kelm/model_ids.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "settings/bidi/bidi_state.h"
#include "settings/context/context_open.h"
#include "settings/context/parked_contexts.h"

namespace kelm {
namespace {

// The job-control datum that holds the printer's user code.
constexpr std::uint32_t kUserCodeKind = 1;
constexpr std::uint32_t kUserCodeSubKind = 1;
// Room for the answer; the settings field keeps the first 8 bytes and its terminator.
constexpr std::size_t kUserCodeAnswerChars = 64;

void TakeUserCode(ExclusiveContext& exclusive) {
    std::array<wchar_t, kUserCodeAnswerChars> answer{};
    if (!JobControlQuery(exclusive.printer.get(), kUserCodeKind, kUserCodeSubKind, answer))
        return;
    answer.back() = L'\0';
    SetRowString(*exclusive.context, FindItemRow(*exclusive.context, Item::kdmUserCode), answer.data());
}

}  // namespace

void CloseCommandContext(std::unique_ptr<PrinterContext> context) {
    if (context == nullptr)
        return;
    ClosePrinterContext(std::move(context));
    ExpireParkedContexts(true);
}

bool ReopenCommandContext(ExclusiveContext& exclusive, bool restoreBidi) {
    CloseCommandContext(std::move(exclusive.context));
    exclusive.context =
        OpenPrinterContext(exclusive.printer.get(), exclusive.printer.get(), OpenMode::CommandBlock);
    if (exclusive.context == nullptr)
        return false;
    RestoreBidiState(*exclusive.context, restoreBidi ? 1 : 0);
    TakeUserCode(exclusive);
    return true;
}

bool ResetExclusiveContext(ExclusiveContext& exclusive, bool reopen) {
    exclusive.records = CommandRecords{};
    exclusive.change.clear();
    exclusive.base.clear();
    return reopen ? ReopenCommandContext(exclusive, true) : true;
}

void CloseExclusiveContext(ExclusiveContext& exclusive) { CloseCommandContext(std::move(exclusive.context)); }

}  // namespace kelm
