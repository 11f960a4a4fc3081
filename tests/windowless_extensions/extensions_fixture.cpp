/*
 * Builds the context that the windowless tests share. It selects one of two library traits, puts
 * them in scope and only then prepares the tables, names the ini file and loads the page
 * extensions.
 */
#include "extensions_fixture.h"

#include "model/extensions/page_extension_dispatch.h"
#include "settings/extensions/extension_table.h"

namespace kelm::test {

const LibraryTraits& WindowlessTraits(bool answersBidi) {
    // Static, so the returned reference outlives the call.
    static const LibraryTraits withBidi{.pageExtensions = GetWindowlessPageExtensionTable()};
    static const LibraryTraits withoutBidi{.pageExtensions = GetWindowlessPageExtensionTable(),
                                           .jobTypeAnswersBidiEvents = false};
    return answersBidi ? withBidi : withoutBidi;
}

WindowlessContext::WindowlessContext(bool answersBidi)
    : scope(WindowlessTraits(answersBidi)), folder(L"windowless"), iniPath(folder.File(L"TK2ET170.ini")) {
    PrepareContextTables(context, OpenFlag::NoLock, OpenMode::PropertySheets);
    context.model.settingsIniName = iniPath.c_str();
    LoadPageExtensions(context);
}

}  // namespace kelm::test
