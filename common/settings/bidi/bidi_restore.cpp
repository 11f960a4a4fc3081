// The bidirectional state a property sheet opens with, the page extensions' fallback, the font
// tables dropped before the settings are rebuilt, and the access list of the per-user record.
#include <windows.h>

#include <string>

#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "model/devmode/environment_bytes.h"
#include "model/extensions/page_extension_dispatch.h"
#include "platform/file_security.h"
#include "platform/files.h"
#include "platform/handles.h"
#include "settings/bidi/bidi_client.h"
#include "settings/bidi/bidi_state.h"
#include "settings/environment/settings_paths.h"
#include "settings/extensions/extension_events.h"
#include "settings/takein/environment_setters.h"

namespace kelm {
namespace {

constexpr wchar_t kBidiStateIni[] = L"TK00C171.ini";
constexpr char kEmptyLine[] = "\r\n";

bool IsClientConnection(PrinterContext& context) {
    return GetServerClientMode(context) == Value::KDMSERVERCLIENT_CLIENT;
}

// The printer-data flag decides for a connection and for a user without a record.
bool PrinterFlagDecides(PrinterContext& context) {
    return IsClientConnection(context) || !HasUserBidiFlag(context);
}

// The value counts only when the deciding flag is off. Nonzero then runs a full query without a
// window and returns its result; zero switches bidirectional communication off and reports false.
bool RestoreForInterface(PrinterContext& context, std::uint32_t value) {
    const bool on =
        PrinterFlagDecides(context) ? IsPrinterBidiFlagOn(context.printer) : IsUserBidiFlagOn(context);
    if (on) {
        // The ini switch still has its say here: with it off the state becomes off, yet the
        // restore reports true.
        UpdateBidiAvailable(context);
        return true;
    }
    if (value != 0)
        return QueryBidi(context, nullptr, BidiQueryFlag::Interface);
    SetBidirectionalOff(context);
    return false;
}

}  // namespace

// The value travels to the page extensions as the query's owner, and what they leave in the answer
// field is the result. Callers treat nonzero as success.
std::uint32_t AskModulesBidiFallback(PrinterContext& context, std::uint32_t value) {
    BidiFallbackQuery query{.owner = value};
    BroadcastPageEvent(context, ExtensionEvent::BidiFallback, &query);
    return query.answer;
}

bool RestoreBidiState(PrinterContext& context, std::uint32_t value) {
    // This branch is taken before the ini test below, because its helpers consult the ini
    // themselves through UpdateBidiAvailable and QueryBidi.
    if (GetLibraryTraits().bidiRestoreQueriesItself)
        return RestoreForInterface(context, value);
    if (!IsBidiIniEnabled(context))
        return true;
    if (PrinterFlagDecides(context)) {
        if (!IsPrinterBidiFlagOn(context.printer))
            return AskModulesBidiFallback(context, value) != 0;
        UpdateBidiAvailable(context);
        // Only the printer-data branch fetches the function bits here. If they cannot be read, the
        // bits already in the context stay as they are, and the restore still succeeds.
        if (const std::optional<std::uint8_t> functions = ReadPrinterBidiFunctions(context.printer))
            SetBidiFunctions(context, *functions);
        return true;
    }
    if (!IsUserBidiFlagOn(context))
        return AskModulesBidiFallback(context, value) != 0;
    UpdateBidiAvailable(context);
    return true;
}

void FreeFontTableItems(PrinterContext& context) {
    // Assigning a fresh FontTables drops all the old tables at once; a context without settings is
    // left untouched.
    if (context.settings)
        context.fonts = FontTables{};
}

void SecureBidiStateIni(const PrinterContext& context) {
    const std::wstring path = MakeMachineWorkFilePath(kBidiStateIni, context);
    if (path.empty())
        return;
    if (!FileExists(path.c_str())) {
        // A new file only: whatever took the name meanwhile is left as it is.
        UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file)
            return;
        DWORD written = 0;
        // The size less one leaves out the terminating null, so exactly two bytes, CR and LF,
        // reach the new file.
        WriteFile(file.get(), kEmptyLine, sizeof(kEmptyLine) - 1, &written, nullptr);
    }
    SetEveryoneFullAccess(path, SecurityScope::FolderOnly);
}

}  // namespace kelm
