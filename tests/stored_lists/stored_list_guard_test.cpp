// While the driver runs as the spooler, the stored lists write their files only inside the work
// folders and bound the counts that they read from the settings ini, which every user can edit.
#include <doctest/doctest.h>

#include <string>
#include <utility>

#include "list_printer.h"
#include "model/items/text_fields.h"
#include "model/ui_services/preset_values.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "settings/environment/settings_paths.h"
#include "settings/environment/work_folders.h"
#include "settings/stored_lists/presets.h"
#include "settings/stored_lists/quality_sets.h"

namespace kelm::test {
namespace {

// Makes one folder look like a folder link (a junction) to the code under test.
class FolderLink {
public:
    // The patch redirects the import of this program's own module, so it reaches calls that the
    // code under test makes through that import table. The hook is a plain function without an
    // object and finds its folder and the real function in static members; two links at a time
    // would overwrite each other's.
    explicit FolderLink(std::wstring folder)
        : patch_(GetModuleHandleW(nullptr), "kernel32.dll", "GetFileAttributesW", &Attributes) {
        linked = std::move(folder);
        real = patch_.original<decltype(GetFileAttributesW)>();
    }
    bool active() const { return patch_.active(); }

private:
    // Asks the real function first and adds the link bit for the one folder, compared without
    // regard to case. Other paths keep their attributes. A folder that does not exist stays
    // INVALID_FILE_ATTRIBUTES, in which all bits are set already.
    static DWORD WINAPI Attributes(LPCWSTR path) {
        const DWORD attributes = real(path);
        return lstrcmpiW(path, linked.c_str()) == 0 ? attributes | FILE_ATTRIBUTE_REPARSE_POINT : attributes;
    }
    static inline std::wstring linked;
    static inline decltype(GetFileAttributesW)* real = nullptr;
    ImportPatch patch_;
};

}  // namespace

TEST_CASE("the counts of the lists are never negative, and bounded only in the spooler") {
    ListPrinter printer;
    REQUIRE(printer.printer.ready());
    PrinterContext& context = printer.context;
    CHECK_FALSE(IsRunningAsSpooler());

    struct Case {
        const wchar_t* count;
        int presets;         // as a program of the user reads it
        int presetsSpooler;  // as the spooler reads it
        int qualitySetsSpooler;
    };
    // As the spooler reads them, presets stop at 16 and quality sets at 8: 100 becomes 16 and 8.
    // The row with 9 lies between the two bounds, so it is cut for quality sets alone. A negative
    // count is 0 for either reader.
    const Case cases[] = {
        {L"3", 3, 3, 3},
        {L"100", 100, 16, 8},
        {L"-5", 0, 0, 0},
        {L"9", 9, 9, 8},
    };
    for (const Case& c : cases) {
        CAPTURE(std::wstring(c.count));
        printer.SetKey(L"Count", c.count);
        // Both keys get the same text, and without the spooler neither list has an upper bound, so
        // one expected number serves for both.
        printer.SetKey(L"QualityCount", c.count);
        CHECK(GetPresetCount(context) == c.presets);
        CHECK(GetQualitySetCount(context) == c.presets);
        // The account lasts to the end of this pass. The counts above are read before it starts,
        // and the next pass begins as the user again.
        SpoolerAccount spooler;
        REQUIRE(spooler.active());
        REQUIRE(IsRunningAsSpooler());
        CHECK(GetPresetCount(context) == c.presetsSpooler);
        CHECK(GetQualitySetCount(context) == c.qualitySetsSpooler);
    }
    printer.SetKey(L"Count", L"");
    CHECK(GetPresetCount(context) == 0);
}

TEST_CASE("the spooler writes list files only inside the work folders") {
    ListPrinter printer;
    REQUIRE(printer.printer.ready());
    PrinterContext& context = printer.context;
    TestFolder elsewhere(L"elsewhere");
    REQUIRE(elsewhere.created());
    const std::wstring inside = printer.File(L"inside.kst");
    const std::wstring outside = elsewhere.File(L"outside.kst");
    GetSettingsIniPath(context);  // the user's work folder is the settings ini's

    struct Case {
        std::wstring path;
        bool writable;
    };
    // Paths are judged by where they lead, not by how they begin. The rows that start in the
    // printer's folder and are still refused climb out with "..", name a stream of a file, name
    // the folder itself, or continue the folder's name with an "x".
    const Case cases[] = {
        {inside, true},
        {printer.File(L"sub\\deeper.kst"), true},
        {GetMachineWorkFolder(context) + L"\\machine.kst", true},
        {outside, false},
        {printer.File(L"..\\" + elsewhere.path().substr(elsewhere.path().find_last_of(L'\\') + 1) +
                      L"\\outside.kst"),
         false},
        {printer.File(L"inside.kst:stream"), false},
        {printer.printer.folder().path(), false},
        {printer.printer.folder().path() + L"x\\a.kst", false},  // a folder that only starts alike
        {L"C:\\windows\\win.ini", false},
        {L"\\\\?\\" + inside, false},
        {L"", false},
    };
    {
        // The block ends the spooler account before the loop below, which expects the same paths,
        // even the empty one, to be allowed for a program of the user.
        SpoolerAccount spooler;
        REQUIRE(spooler.active());
        for (const Case& c : cases) {
            CAPTURE(c.path);
            CHECK(MayWriteStoredListFile(context, c.path) == c.writable);
        }
    }
    for (const Case& c : cases)
        CHECK(MayWriteStoredListFile(context, c.path));

    SUBCASE("a folder link or a second name of the file leads outside") {
        CreateDirectoryW(printer.File(L"sub").c_str(), nullptr);
        const std::wstring linked = printer.File(L"linked.kst");
        // Writing a key creates the outside file, which has to exist before a hard link to it can
        // be made. The link lies inside the work folder but shares its contents with the file
        // outside.
        printer.SetKey(L"Any", L"1", outside);
        REQUIRE(CreateHardLinkW(linked.c_str(), outside.c_str(), nullptr));
        SpoolerAccount spooler;
        CHECK_FALSE(MayWriteStoredListFile(context, linked));
        // The same path is accepted here and refused once its folder looks like a link, so the
        // refusal comes from the link and not from the missing file.
        CHECK(MayWriteStoredListFile(context, printer.File(L"sub\\deeper.kst")));
        FolderLink link(printer.File(L"sub"));
        REQUIRE(link.active());
        CHECK_FALSE(MayWriteStoredListFile(context, printer.File(L"sub\\deeper.kst")));
        CHECK(MayWriteStoredListFile(context, inside));
    }
    SUBCASE("a preset outside keeps its file, but its name is written") {
        // The list entries are written before the spooler account begins. Preset 0 points outside
        // and preset 1 inside, so one run shows the refused and the accepted save.
        printer.SetKey(FormatPresetKey(0), outside);
        printer.SetKey(FormatPresetKey(1), inside);
        WriteAnsiField(GetPresetNameValue(context), L"Named");
        SpoolerAccount spooler;
        SavePresetByIndex(context, 0);
        SavePresetByIndex(context, 1);
        CHECK_FALSE(FileExists(outside.c_str()));
        CHECK(FileExists(inside.c_str()));
        // The name is a key of the settings ini, not of the preset's file, so refusing the file
        // does not hold it back.
        CHECK(printer.Key(L"PresetList0Name") == L"Named");
    }
    SUBCASE("a quality set outside keeps its file") {
        // Quality sets keep their paths under keys of their own and are saved by another function,
        // so the same limit is checked again for them.
        printer.SetKey(FormatQualitySetKey(0), outside);
        printer.SetKey(FormatQualitySetKey(1), inside);
        SpoolerAccount spooler;
        SaveQualitySetByIndex(context, 0);
        SaveQualitySetByIndex(context, 1);
        CHECK_FALSE(FileExists(outside.c_str()));
        CHECK(FileExists(inside.c_str()));
    }
}

}  // namespace kelm::test
