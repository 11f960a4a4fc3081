// The settings-file dialogs: what their names, extensions and folders are, what a chosen file
// does, and that every question is asked about the file that is then written or deleted.
#include <doctest/doctest.h>

#include <windows.h>

#include <commdlg.h>
#include <winspool.h>

#include <array>
#include <string>

#include "dialog_driver.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/file_kinds.h"
#include "dialogs/sub_dialogs.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "platform/ini.h"
#include "settings/environment/names.h"
#include "settings/settings_files/settings_files.h"
#include "test_files.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

// A missing page ends the test here, so callers can use the reference without a check of their
// own.
const PageRecord& Page(const PrinterContext& context, std::uint16_t id) {
    const PageRecord* page = FindPage(context, id);
    REQUIRE(page != nullptr);
    return *page;
}

// A settings file of this printer with the given number of copies.
void SaveCopies(PrinterContext& context, const std::wstring& path, std::uint32_t copies) {
    // The number stays in the context after the save. Tests that load the file later set another
    // number first, so that the loaded one can be recognised.
    SetItemValue(context, Item::dmCopies, copies);
    REQUIRE(SaveSettingsFile(context, path, {}));
}

TEST_CASE("the file pages, their patterns and extensions") {
    PrinterContext context;
    PrepareContextTables(context, OpenFlag::NoLock, OpenMode::PropertySheets);
    struct Case {
        std::uint16_t page;
        bool filePage;
        std::wstring_view pattern;
        const wchar_t* folderKey;
    };
    // Pattern and page type are independent: the overlay and basic pages have a pattern but are no
    // file dialogs, while the page for the spool folder is a file dialog with an empty pattern. A
    // null folder key means that the kind remembers no folder.
    const Case cases[] = {
        {Dialog::KLX_FILEOPEN, true, L"*.kst", L"OpenFilePath"},
        {Dialog::KLX_KSTOPENSAVE, true, L"*.kst", L"SaveFilePath"},
        {Dialog::KLX_FILEREFER, true, L"*.bmp", L"RefFilePath"},
        {Dialog::KLX_KPOSAVE, true, L"*.kpo", nullptr},
        {Dialog::KLX_KPOREFER, true, L"*.kpo", L"KporefPath"},
        {Dialog::KLX_FILESAVE, true, L"*.kst", L"KstSavePath"},
        {Dialog::KLX_IDD_DIALOG_CREATE_MIDFILES, true, L"", nullptr},
        {Dialog::KLX_IDD_DIALOG_OVERLAY, false, L"*.kpo", nullptr},
        {Dialog::KLX_IDD_BASIC, false, L"*.kst", nullptr},
    };
    for (const Case& entry : cases) {
        CAPTURE(entry.page);
        const PageRecord& page = Page(context, entry.page);
        CHECK(ui::IsFileDialogPage(page) == entry.filePage);
        // The two functions must be exact opposites for every page listed.
        CHECK(ui::IsNotFileDialogPage(page) != entry.filePage);
        CHECK(ui::FilterPattern(page) == entry.pattern);
        const wchar_t* folderKey = ui::FindFileKind(page.kind).lastFolderKey;
        // A null key is compared as an empty text, because a string view must not be made from a
        // null pointer.
        CHECK(std::wstring_view(folderKey ? folderKey : L"") ==
              std::wstring_view(entry.folderKey ? entry.folderKey : L""));
    }
    const PageRecord& settings = Page(context, Dialog::KLX_KSTOPENSAVE);
    // The extension is passed with its dot and compared without regard to case. The dot counts as
    // well: "_kst" has the right letters and is refused.
    CHECK(ui::HasExpectedExtension(settings, L".kst"));
    CHECK(ui::HasExpectedExtension(settings, L".KsT"));
    CHECK_FALSE(ui::HasExpectedExtension(settings, L"_kst"));
    CHECK_FALSE(ui::HasExpectedExtension(settings, L".ksd"));
    CHECK_FALSE(ui::HasExpectedExtension(Page(context, Dialog::KLX_FILEREFER), L".kst"));
}

TEST_CASE_FIXTURE(DialogFixture,
                  "each dialog kind remembers its own folder, a drive root with its backslash") {
    // The first two kinds have folder keys of their own, OpenFilePath and KstSavePath, so
    // remembering one does not disturb the other. The overlay save kind has none, which is why its
    // folder reads back empty.
    const ui::FileKindRow& open = ui::FindFileKind(Page(context, Dialog::KLX_FILEOPEN).kind);
    const ui::FileKindRow& save = ui::FindFileKind(Page(context, Dialog::KLX_FILESAVE).kind);
    const ui::FileKindRow& overlay = ui::FindFileKind(Page(context, Dialog::KLX_KPOSAVE).kind);
    ui::RememberLastFolder(context, open, L"D:\\work\\plans\\a.kst");
    ui::RememberLastFolder(context, save, L"E:\\b.kst");
    ui::RememberLastFolder(context, overlay, L"F:\\c\\d.kpo");
    CHECK(ui::ReadLastFolder(context, open) == L"D:\\work\\plans");
    // "E:" without the backslash would mean the current folder of that drive, so the root keeps
    // it, while "D:\work\plans" is stored without one.
    CHECK(ui::ReadLastFolder(context, save) == L"E:\\");
    CHECK(ui::ReadLastFolder(context, overlay).empty());
    CHECK(ReadIniString(printer.name(), L"OpenFilePath", L"", 300, iniPath) == L"D:\\work\\plans");
}

TEST_CASE("the folder of a chosen file, or of several that the older dialog lists after it") {
    struct Case {
        std::wstring_view file;
        std::size_t nameOffset;
        std::wstring_view folder;
    };
    // The offset is where the first file name begins. In "C:\work\plans\a.kst" the name starts at
    // 14, so the character at 13, a backslash or a blank, is dropped and the folder is what
    // precedes it. For "C:\a.kst" the offset is 3 and the backslash at 2 stays, as it belongs to
    // the root. Offset 0 falls back to the last backslash, and an offset past the end of the text
    // must not be read through.
    const Case cases[] = {
        {L"C:\\work\\plans\\a.kst", 14, L"C:\\work\\plans"},
        {L"C:\\work\\plans one.kst two.kst", 14, L"C:\\work\\plans"},
        {L"C:\\work\\plans\\one.kst two.kst", 14, L"C:\\work\\plans"},
        {L"C:\\work\\plans", 14, L"C:\\work\\plans"},  // the names follow its NUL
        {L"C:\\a.kst", 3, L"C:\\"},
        {L"C:\\ one.kst two.kst", 4, L"C:\\"},
        {L"C:\\work\\a.kst", 0, L"C:\\work"},
        {L"", 5, L""},
    };
    for (const Case& entry : cases) {
        CAPTURE(entry.nameOffset);
        CHECK(ui::ChosenFolder(entry.file, entry.nameOffset) == entry.folder);
    }
}

TEST_CASE("the hook leaves a dialog without a context to the system") {
    // All other members are zero, so the hook finds the system's structure but no context in it.
    // The call before it has no structure at all.
    OPENFILENAMEW plain{};
    plain.lStructSize = sizeof(plain);
    // TRUE lets the system set the first focus itself, and FALSE for a command leaves the press to
    // the dialog's normal handling.
    CHECK(ui::FileDialogHook(nullptr, WM_INITDIALOG, 0, 0) == TRUE);
    CHECK(ui::FileDialogHook(nullptr, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&plain)) == TRUE);
    CHECK(ui::FileDialogHook(nullptr, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0) == FALSE);
}

TEST_CASE_FIXTURE(DialogFixture, "a file that a preset or quality set lists is in use, by any spelling") {
    const std::wstring preset = File(L"Preset.kst");
    const std::wstring quality = File(L"quality.ksq");
    SaveCopies(context, preset, 2);
    SaveCopies(context, quality, 2);
    const std::wstring other = File(L"other.kst");
    SaveCopies(context, other, 2);
    // The lists are built by hand in the settings ini: a count and a numbered path for the preset,
    // and the same with other keys for the quality set. The third file is in neither list.
    WriteIniString(printer.name(), L"Count", L"1", iniPath);
    WriteIniString(printer.name(), L"PresetList0", preset.c_str(), iniPath);
    WriteIniString(printer.name(), L"QualityCount", L"1", iniPath);
    WriteIniString(printer.name(), L"QualityList0", quality.c_str(), iniPath);

    // The path goes through "." and is in capitals, so a plain comparison with the stored text
    // would not find it.
    std::wstring spelling = File(L".\\PRESET.KST");
    CHECK(ui::IsPresetFileInUse(context, spelling));
    CHECK(ui::IsPresetFileInUse(context, quality));
    CHECK_FALSE(ui::IsPresetFileInUse(context, other));
    // All three files were saved in the same way, so the USED=0 in the preset comes from the
    // lookup that found it listed. The file that is not listed gets no such key.
    CHECK(ReadIniString(L"KELM", L"USED", L"", 8, preset) == L"0");
    CHECK(ReadIniString(L"KELM", L"USED", L"", 8, other).empty());
}

TEST_CASE_FIXTURE(DialogFixture, "Read takes the chosen file's settings in and remembers its folder") {
    const std::wstring path = File(L"plan.kst");
    SaveCopies(context, path, 3);
    // The context now differs from the file, so the 3 found at the end must have been read from
    // it.
    SetItemValue(context, Item::dmCopies, 7);
    MessageBoxScript boxes;
    // The driver has to exist before the dialog opens, because OpenSubDialog does not return until
    // the dialog closes. The steps type the path, take a picture if a folder for it is set, and
    // press Read, which is button 5002.
    DialogDriver driver({TypeFileName(path), Shot(L"settings_file_dialog"), Press(5002)});
    CHECK(ui::OpenSubDialog(context, 0, Dialog::KLX_KSTOPENSAVE, nullptr) == 1);
    CHECK(driver.finished());
    CHECK(MessageBoxScript::Texts().empty());
    CHECK(GetItemValue(context, Item::dmCopies) == 3);
    // The settings snapshot list is empty again once the dialog has closed; a leftover entry would
    // upset whoever uses the list next.
    CHECK(context.work.snapshots.empty());
    CHECK(ui::ReadLastFolder(context, ui::FindFileKind(Page(context, Dialog::KLX_KSTOPENSAVE).kind)) ==
          printer.folder().path());
    CHECK(ui::Sheet(context).dialogs.lastChosenFile == path);
}

TEST_CASE_FIXTURE(DialogFixture,
                  "a save asks whether to replace the file it will write, after its extension is fixed") {
    const std::wstring written = File(L"plan.kst");
    SaveCopies(context, written, 3);
    const std::string before = ReadText(written);
    // The file holds 3 copies and the context 9, so any write to the file shows in its text.
    SetItemValue(context, Item::dmCopies, 9);

    SUBCASE("refused") {
        // The typed plan.txt does not exist, but plan.kst does. The first question is about the
        // extension; the second, about replacing, comes up only because it is asked for the
        // corrected name.
        MessageBoxScript boxes({IDOK, IDCANCEL});
        DialogDriver driver({TypeFileName(File(L"plan.txt")), Press(IDOK)});
        CHECK(ui::OpenSubDialog(context, 0, Dialog::KLX_FILESAVE, nullptr) == 0);
        CHECK(MessageBoxScript::Texts() == std::vector<std::wstring>{L"#10025", L"#10026"});
        CHECK(ReadText(written) == before);
    }
    SUBCASE("accepted") {
        MessageBoxScript boxes({IDOK, IDOK});
        DialogDriver driver({TypeFileName(File(L"plan.txt")), Press(IDOK)});
        CHECK(ui::OpenSubDialog(context, 0, Dialog::KLX_FILESAVE, nullptr) == 1);
        CHECK(MessageBoxScript::Texts() == std::vector<std::wstring>{L"#10025", L"#10026"});
        CHECK(ReadText(written) != before);
        // The save went to the corrected name alone and left nothing under the typed one.
        CHECK_FALSE(Exists(File(L"plan.txt")));
        // A third number, neither the old 3 nor the saved 9, shows that the load brings the 9 back
        // from the file.
        SetItemValue(context, Item::dmCopies, 1);
        LoadSettingsFile(context, written, {});
        CHECK(GetItemValue(context, Item::dmCopies) == 9);
    }
    SUBCASE("a file that another program holds is not written, and that is shown") {
        // Share mode 0 keeps others from opening the file for as long as this handle is open.
        HANDLE held = CreateFileW(written.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        REQUIRE(held != INVALID_HANDLE_VALUE);
        MessageBoxScript boxes;
        DialogDriver driver({TypeFileName(written), Press(IDOK)});
        // The dialog still returns 1 when the file could not be written; the warning box is the
        // sign of the failure.
        CHECK(ui::OpenSubDialog(context, 0, Dialog::KLX_FILESAVE, nullptr) == 1);
        // Closed before the text is read, since the handle would keep this test out of the file as
        // well.
        CloseHandle(held);
        REQUIRE(MessageBoxScript::shown.size() == 1);
        CHECK(MessageBoxScript::shown[0].style == MB_ICONWARNING);
        CHECK(ReadText(written) == before);
    }
}

TEST_CASE_FIXTURE(DialogFixture,
                  "a typed folder opens it, and a name typed then is saved there with its extension") {
    const std::wstring folder = File(L"sub");
    CreateDirectoryW(folder.c_str(), nullptr);
    // The typed names have no path, so they are resolved against the current folder, which must be
    // the printer's.
    SetCurrentDirectoryW(printer.folder().path().c_str());
    MessageBoxScript boxes;
    // The first OK goes into the folder and leaves the dialog open; the second one accepts the
    // name. Without the step in between the dialog would still hold the folder's name.
    DialogDriver driver({TypeFileName(L"sub"), Press(IDOK), TypeFileName(L"plan"), Press(IDOK)});
    CHECK(ui::OpenSubDialog(context, 0, Dialog::KLX_FILESAVE, nullptr) == 1);
    CHECK(MessageBoxScript::Texts().empty());
    CHECK(Exists(folder + L"\\plan.kst"));
    // The folder remembered is the one that the file went to, not the one in which the dialog
    // started.
    CHECK(ui::ReadLastFolder(context, ui::FindFileKind(Page(context, Dialog::KLX_FILESAVE).kind)) == folder);
}

TEST_CASE_FIXTURE(DialogFixture, "a refused New or Delete leaves no action for the next OK") {
    const std::wstring first = File(L"first.kst");
    const std::wstring second = File(L"second.kst");
    SaveCopies(context, first, 3);
    SaveCopies(context, second, 4);
    const std::string firstBefore = ReadText(first);
    const std::string secondBefore = ReadText(second);
    // Neither file holds 9 copies, so a save that slipped through would change its text.
    SetItemValue(context, Item::dmCopies, 9);

    SUBCASE("New") {
        // The replacement of the first file is refused; OK on the second asks again.
        MessageBoxScript boxes({IDCANCEL, IDCANCEL});
        // Button 5001 is New, and its question about the first file is refused. OK on the second
        // file must then ask a question of its own, which is refused too. The dialog stays open
        // after both and is cancelled by the driver, hence the result 0.
        DialogDriver driver({TypeFileName(first), Press(5001), TypeFileName(second), Press(IDOK)});
        CHECK(ui::OpenSubDialog(context, 0, Dialog::KLX_KSTOPENSAVE, nullptr) == 0);
        CHECK(MessageBoxScript::Texts() == std::vector<std::wstring>{L"#10026", L"#10026"});
    }
    SUBCASE("Delete") {
        // The file to delete is no settings file of this printer, so the dialog stays open.
        const std::wstring foreign = File(L"foreign.kst");
        WriteText(foreign, "[Another printer]\r\nKstVersion=1\r\n");
        // The first answer agrees to the deletion and the last refuses to replace the second file.
        // What is shown in between is not fixed by the checks, which look at the first and the
        // last text.
        MessageBoxScript boxes({IDOK, IDOK, IDCANCEL});
        DialogDriver driver({TypeFileName(foreign), Press(5003), TypeFileName(second), Press(IDOK)});
        CHECK(ui::OpenSubDialog(context, 0, Dialog::KLX_KSTOPENSAVE, nullptr) == 0);
        const std::vector<std::wstring> texts = MessageBoxScript::Texts();
        // front() and back() need a list that is not empty, so the test stops here if too few
        // boxes were shown.
        REQUIRE(texts.size() >= 2);
        CHECK(texts.front() == L"#10028");
        CHECK(texts.back() == L"#10026");
        // Agreeing to the question is not enough: a file that belongs to another printer stays.
        CHECK(Exists(foreign));
    }
    CHECK(ReadText(first) == firstBefore);
    CHECK(ReadText(second) == secondBefore);
    // Neither refusal may leave a snapshot of the settings behind.
    CHECK(context.work.snapshots.empty());
}

TEST_CASE_FIXTURE(DialogFixture, "Delete removes a settings file, and tells when the file stays") {
    const std::wstring file = File(L"plan.kst");
    struct Case {
        const char* name;
        bool marked;     // "Readonly"=1 in the printer's section
        bool attribute;  // the file system's read-only attribute
        INT_PTR result;
        std::size_t boxes;
        std::wstring_view first;
        bool deleted;
    };
    // The mark in the file is found before any question, so a single box appears and the dialog
    // ends with 0. The disk attribute comes to light when the deletion is tried: the question is
    // answered first, a second box gives the reason, and the result is still 1.
    const Case cases[] = {
        {"plain", false, false, 1, 1, L"#10028", true},
        {"marked read-only", true, false, 0, 1, L"#374", false},
        {"read-only on disk", false, true, 1, 2, L"#10028", false},
    };
    for (const Case& entry : cases) {
        CAPTURE(std::string(entry.name));
        // An earlier pass can leave the file behind, and a read-only file can be neither deleted
        // nor written, so the attribute is cleared before the deletion and the new save.
        SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(file.c_str());
        SaveCopies(context, file, 3);
        if (entry.marked)
            WriteIniString(printer.name(), L"Readonly", L"1", file);
        if (entry.attribute)
            SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
        // One answer agrees to the deletion. A second box would get IDCANCEL, which is enough for
        // a box that only tells something.
        MessageBoxScript boxes({IDOK});
        DialogDriver driver({TypeFileName(file), Press(5003)});
        CHECK(ui::OpenSubDialog(context, 0, Dialog::KLX_KSTOPENSAVE, nullptr) == entry.result);
        REQUIRE(MessageBoxScript::shown.size() == entry.boxes);
        CHECK(MessageBoxScript::shown[0].text == entry.first);
        if (entry.boxes == 2) {
            // The system's reason, under the printer's name.
            CHECK(MessageBoxScript::shown[1].style == MB_ICONWARNING);
            CHECK(MessageBoxScript::shown[1].caption == GetPrinterName(context));
        }
        CHECK(Exists(file) != entry.deleted);
    }
    // The last pass leaves a read-only file, which could not be deleted with its folder.
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A 1 x 1 bitmap of 24 bits with its 40-byte information header.
constexpr std::uint8_t kTinyBitmap[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0,  0, 54, 0, 0, 0, 40, 0, 0,   0, 1, 0,
                                        0,   0,   1,  0, 0, 0, 1, 0, 24, 0, 0,  0, 0, 0, 4,  0, 0,   0, 0, 0,
                                        0,   0,   0,  0, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0, 0,  0, 255, 0};

TEST_CASE_FIXTURE(DialogFixture,
                  "the stamp and overlay dialogs take only a file they can use, into their field") {
    const std::wstring bitmap = File(L"stamp.bmp");
    WriteBytes(bitmap, kTinyBitmap);
    const std::wstring notBitmap = File(L"text.bmp");
    WriteText(notBitmap, "not a picture");
    const std::wstring overlay = File(L"form.kpo");
    WriteText(overlay, "overlay");
    const std::wstring namedWrong = File(L"form.txt");
    WriteText(namedWrong, "overlay");
    struct Case {
        std::uint16_t page;
        std::wstring typed;
        std::vector<std::wstring> messages;
        INT_PTR result;
    };
    // A file has to pass by name and by use. text.bmp has the right extension but is no bitmap and
    // gets the same message as a missing overlay, while form.txt exists and is refused for its
    // extension with another message.
    const Case cases[] = {
        {Dialog::KLX_FILEREFER, bitmap, {}, 1},
        {Dialog::KLX_FILEREFER, notBitmap, {L"#10043"}, 0},
        {Dialog::KLX_KPOREFER, overlay, {}, 1},
        {Dialog::KLX_KPOREFER, File(L"missing.kpo"), {L"#10043"}, 0},
        {Dialog::KLX_KPOREFER, namedWrong, {L"#10024"}, 0},
    };
    for (const Case& entry : cases) {
        CAPTURE(entry.typed);
        // The context is shared by all passes, so the field is emptied first; otherwise a refused
        // file could not be told from the one accepted before it.
        ui::Sheet(context).dialogs.lastChosenFile.clear();
        MessageBoxScript boxes;
        // After a refusal the dialog remains open with no steps left, and the driver cancels it,
        // which gives the 0 in the table.
        DialogDriver driver({TypeFileName(entry.typed), Press(IDOK)});
        CHECK(ui::OpenSubDialog(context, 0, entry.page, nullptr) == entry.result);
        CHECK(MessageBoxScript::Texts() == entry.messages);
        CHECK(ui::Sheet(context).dialogs.lastChosenFile == (entry.result == 1 ? entry.typed : L""));
    }
}

TEST_CASE_FIXTURE(DialogFixture,
                  "the overlay save dialog names its file, asks before replacing, and deletes at once") {
    const std::wstring existing = File(L"old.kpo");
    WriteText(existing, "overlay");
    // The typed "form" and "old.txt" have no folder and are resolved against the current one,
    // where old.kpo lies.
    SetCurrentDirectoryW(printer.folder().path().c_str());
    std::array<wchar_t, 300> path{};

    SUBCASE("a new name gets the extension and is kept") {
        MessageBoxScript boxes;
        DialogDriver driver({TypeFileName(L"form"), Shot(L"overlay_save_dialog"), Press(IDOK)});
        CHECK(ui::OpenSubDialog(context, 0, Dialog::KLX_KPOSAVE, nullptr) == 1);
        CHECK(MessageBoxScript::Texts().empty());
        // The dialog hands the name over through this item, with the full path and the extension
        // added.
        GetRowString(context, FindItemRow(context, Item::wdmOvlPath), path);
        CHECK(std::wstring(path.data()) == File(L"form.kpo"));
    }
    SUBCASE("another extension is asked about, then the replacement of the file it names") {
        // Accepting the first question turns old.txt into old.kpo, which exists, so the
        // replacement question follows. Refusing that one leaves the file in place.
        MessageBoxScript boxes({IDOK, IDCANCEL});
        DialogDriver driver({TypeFileName(L"old.txt"), Press(IDOK)});
        CHECK(ui::OpenSubDialog(context, 0, Dialog::KLX_KPOSAVE, nullptr) == 0);
        CHECK(MessageBoxScript::Texts() == std::vector<std::wstring>{L"#10060", L"#10026"});
        CHECK(Exists(existing));
    }
    SUBCASE("a name that its extension takes past 258 characters is refused") {
        std::wstring name = File(L"");
        // Fills the path up to 255 characters and adds ".b", so the typed name has 257 and still
        // fits. With ".kpo" in place of ".b" it has 259, one more than allowed. The subtraction is
        // unsigned and needs a test folder shorter than that.
        name.append(257 - name.size() - 2, L'n').append(L".b");
        MessageBoxScript boxes({IDOK});
        DialogDriver driver({TypeFileName(name), Press(IDOK)});
        CHECK(ui::OpenSubDialog(context, 0, Dialog::KLX_KPOSAVE, nullptr) == 0);
        CHECK(MessageBoxScript::Texts() == std::vector<std::wstring>{L"#10060", L"#10024"});
    }
    SUBCASE("Delete") {
        MessageBoxScript boxes({IDOK});
        // Declared before the driver, because the last step writes to it by reference while the
        // dialog is open.
        bool shownAgain = false;
        // Delete, button 5003, is sent and not posted, so the file is gone before the third step
        // runs. That step finds the pattern back in the name field 1152, which shows that the
        // dialog stayed open; the driver then cancels it and the result is 0.
        DialogDriver driver({TypeFileName(existing), Press(5003), [&](HWND dialog) {
                                 std::array<wchar_t, 32> text{};
                                 GetDlgItemTextW(dialog, 1152, text.data(), static_cast<int>(text.size()));
                                 shownAgain = std::wstring_view(text.data()) == L"*.kpo";
                             }});
        CHECK(ui::OpenSubDialog(context, 0, Dialog::KLX_KPOSAVE, nullptr) == 0);
        CHECK(MessageBoxScript::Texts() == std::vector<std::wstring>{L"#10028"});
        CHECK_FALSE(Exists(existing));
        CHECK(shownAgain);
    }
}

TEST_CASE_FIXTURE(DialogFixture,
                  "several settings files are taken only while the preset list has room for them") {
    // Several names are typed into one field with a blank between them, so none of them may
    // contain a blank.
    std::wstring names;
    for (const wchar_t* name : {L"one.kst", L"two.kst", L"three.kst"}) {
        REQUIRE(SaveSettingsFile(context, File(name), {.flags = SettingsFileFlag::PresetClass}));
        names.append(names.empty() ? L"" : L" ").append(name);
    }
    struct Case {
        const wchar_t* storedPresets;
        INT_PTR result;
        std::vector<std::wstring> messages;
    };
    // The list takes 16 presets. With 13 stored, three more make exactly 16 and are taken; with 14
    // they would make 17, and the whole choice is refused with one message.
    const Case cases[] = {{L"13", 1, {}}, {L"14", 0, {L"#10049"}}};
    for (const Case& entry : cases) {
        CAPTURE(std::wstring_view(entry.storedPresets).size());
        WriteIniString(printer.name(), L"Count", entry.storedPresets, iniPath);
        // Set again in each pass, because a file dialog can change the current folder of the
        // process.
        SetCurrentDirectoryW(printer.folder().path().c_str());
        MessageBoxScript boxes;
        DialogDriver driver({TypeFileName(names), Press(IDOK)});
        CHECK(ui::OpenSubDialog(context, 0, Dialog::KLX_FILEOPEN, nullptr) == entry.result);
        CHECK(MessageBoxScript::Texts() == entry.messages);
    }
}

TEST_CASE_FIXTURE(DialogFixture, "a typed name with a blank in it is one file when that file exists") {
    REQUIRE(SaveSettingsFile(context, File(L"my file.kst"), {.flags = SettingsFileFlag::PresetClass}));
    // Room for one more file only: the two halves of the name would be refused.
    WriteIniString(printer.name(), L"Count", L"14", iniPath);
    SetCurrentDirectoryW(printer.folder().path().c_str());
    MessageBoxScript boxes;
    // A blank otherwise separates file names here. The whole text has to be tried as one existing
    // file before it is split into "my" and "file.kst", neither of which exists.
    DialogDriver driver({TypeFileName(L"my file.kst"), Press(IDOK)});
    CHECK(ui::OpenSubDialog(context, 0, Dialog::KLX_FILEOPEN, nullptr) == 1);
    CHECK(MessageBoxScript::Texts().empty());
}

std::wstring SpoolFolderData(HANDLE printer) {
    wchar_t text[MAX_PATH]{};
    DWORD type = 0;
    DWORD needed = 0;
    if (GetPrinterDataW(printer, const_cast<wchar_t*>(L"SpoolDirectory"), &type,
                        reinterpret_cast<BYTE*>(text), sizeof(text) - sizeof(wchar_t),
                        &needed) != ERROR_SUCCESS)
        return L"<none>";
    return text;
}

TEST_CASE_FIXTURE(DialogFixture,
                  "the spool folder is the folder the dialog shows, and the default one is stored empty") {
    const std::wstring chosen = File(L"spool");
    CreateDirectoryW(chosen.c_str(), nullptr);
    SetItemValue(context, Item::wdmSpoolDirectoryAll, 0);
    struct Case {
        DialogDriver::Step moveThere;
        std::wstring stored;
    };
    // The first case types a folder and expects its path. The second presses button 2887, which
    // goes to the default folder, and expects an empty text instead of that folder's path.
    const Case cases[] = {{TypeFileName(chosen), chosen}, {Press(2887), L""}};
    for (const Case& entry : cases) {
        CAPTURE(entry.stored);
        // A text that neither case expects is stored first, so a dialog that wrote nothing would
        // fail the check. The size is in bytes and includes the terminator.
        SetPrinterDataW(printer.handle(), const_cast<wchar_t*>(L"SpoolDirectory"), REG_SZ,
                        reinterpret_cast<BYTE*>(const_cast<wchar_t*>(L"unchanged")), sizeof(L"unchanged"));
        // The name field is emptied before the last OK, so that OK accepts the folder shown and
        // not a name. For the typed folder the steps become: type it, OK to go there, empty the
        // field, OK to accept.
        std::vector<DialogDriver::Step> steps{entry.moveThere, TypeFileName(L""), Press(IDOK)};
        // Typing a folder takes OK to go there.
        if (!entry.stored.empty())
            steps.insert(steps.begin() + 1, Press(IDOK));
        DialogDriver driver(std::move(steps));
        // This page answers 0 even when the folder was stored, so the stored value and not the
        // result shows success.
        CHECK(ui::OpenSubDialog(context, 0, Dialog::KLX_IDD_DIALOG_CREATE_MIDFILES, nullptr) == 0);
        CHECK(driver.finished());
        CHECK(SpoolFolderData(printer.handle()) == entry.stored);
    }
}

TEST_CASE_FIXTURE(DialogFixture, "an unknown page opens nothing and changes nothing; no library answers -1") {
    // A known page is set first, so that a change of the current page by the failed calls can be
    // seen.
    context.currentPage = Dialog::KLX_IDD_BASIC;
    CHECK(ui::OpenSubDialog(context, 0, 999, nullptr) == 0);
    CHECK(context.currentPage == Dialog::KLX_IDD_BASIC);
    CHECK(context.work.snapshots.empty());

    // Without the library there are no dialog templates to open from. The -1 keeps this failure
    // apart from the 0 of a cancelled dialog or an unknown page, and the current page stays as it
    // was.
    context.work.languageLibrary.reset();
    CHECK(ui::OpenSubDialog(context, 0, Dialog::KLX_KSTOPENSAVE, nullptr) == -1);
    CHECK(context.currentPage == Dialog::KLX_IDD_BASIC);
}

}  // namespace
}  // namespace kelm::test
