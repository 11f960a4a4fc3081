// Presets: applying, saving and refreshing the entries of the preset list, the machine copies,
// the read-only mark, and the names of new user settings files.
#include <doctest/doctest.h>

#include <string>
#include <utility>

#include "kelm/model_ids.h"
#include "list_printer.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "model/items/text_fields.h"
#include "model/ui_services/preset_values.h"
#include "own_machine_folder.h"
#include "platform/files.h"
#include "settings/environment/settings_paths.h"
#include "settings/environment/work_folders.h"
#include "settings/resources/display_language.h"
#include "settings/settings_files/settings_file_io.h"
#include "settings/settings_files/settings_files.h"
#include "settings/stored_lists/presets.h"
#include "settings/stored_lists/quality_sets.h"
#include "settings/stored_lists/stamps.h"
#include "test_library_traits.h"

namespace kelm::test {
namespace {

constexpr std::uint32_t kScale = 150;
constexpr std::uint32_t kOtherScale = 90;

std::wstring PresetName(PrinterContext& context) {
    wchar_t text[64] = {};
    ReadAnsiField(text, GetPresetNameValue(context));
    return text;
}

std::wstring PresetComment(PrinterContext& context) {
    wchar_t text[600] = {};
    ReadAnsiField(text, GetPresetCommentValue(context));
    return text;
}

// Saves the current settings with `scale` as preset `index` in `file`.
void SavePresetFile(ListPrinter& printer, int index, const std::wstring& file, std::uint32_t scale,
                    const wchar_t* name = L"", const wchar_t* comment = L"") {
    printer.SetKey(FormatPresetKey(index), file);
    SetItemValue(printer.context, Item::kdmScaleH, scale);
    WriteAnsiField(GetPresetNameValue(printer.context), name);
    WriteAnsiField(GetPresetCommentValue(printer.context), comment);
    REQUIRE(SavePresetByIndex(printer.context, index));
    REQUIRE(FileExists(file.c_str()));
}

std::uint32_t Scale(const PrinterContext& context) { return GetItemValue(context, Item::kdmScaleH); }

}  // namespace

TEST_CASE("a saved preset comes back with its name and comment, and a second apply reads no file") {
    ListPrinter printer;
    REQUIRE(printer.printer.ready());
    PrinterContext& context = printer.context;
    const std::wstring file = printer.File(L"draft.kst");
    printer.SetKey(L"Count", L"4");
    SavePresetFile(printer, 3, file, kScale, L"Draft", L"for proofs");
    CHECK(printer.Key(L"PresetList3Name") == L"Draft");
    CHECK(printer.Key(L"PresetList3Comment") == L"for proofs");

    SetItemValue(context, Item::kdmScaleH, kOtherScale);
    WriteAnsiField(GetPresetNameValue(context), L"");
    ApplyPresetByIndex(context, 3);
    CHECK(Scale(context) == kScale);
    CHECK(PresetName(context) == L"Draft");
    CHECK(PresetComment(context) == L"for proofs");

    REQUIRE(DeleteFileW(file.c_str()));
    SetItemValue(context, Item::kdmScaleH, kOtherScale);
    ApplyPresetByIndex(context, 3);
    CHECK(Scale(context) == kScale);
    CHECK(printer.Key(L"PresetList3") == file);

    SUBCASE("an index outside 0-15 only empties the name and comment") {
        for (int index : {16, -1}) {
            WriteAnsiField(GetPresetNameValue(context), L"Draft");
            WriteAnsiField(GetPresetCommentValue(context), L"for proofs");
            SetItemValue(context, Item::kdmScaleH, kOtherScale);
            ApplyPresetByIndex(context, index);
            CHECK(PresetName(context).empty());
            CHECK(PresetComment(context).empty());
            CHECK(Scale(context) == kOtherScale);
        }
    }
    SUBCASE("a save frees the cache") {
        SavePresetByIndex(context, 2);
        SetItemValue(context, Item::kdmScaleH, kOtherScale);
        CHECK_FALSE(UsePresetValueCache(context, FormatPresetKey(3), PresetCacheOperation::Restore));
    }
}

TEST_CASE("a refused preset file is dropped from the list and preset 0 is applied, with one warning") {
    ListPrinter printer;
    REQUIRE(printer.printer.ready());
    PrinterContext& context = printer.context;
    constexpr std::uint32_t kPresetZeroScale = 120;
    SavePresetFile(printer, 0, printer.File(L"standard.kst"), kPresetZeroScale);
    const std::wstring other = printer.File(L"other.kst");
    SavePresetFile(printer, 1, other, kScale);
    printer.SetKey(L"KstMachine", L"1", other);  // written for another model
    printer.SetKey(L"PresetList1Name", L"Other");
    printer.SetKey(FormatPresetKey(2), printer.File(L"missing.kst"));

    LibraryTraits traits;
    traits.showsMessages = true;
    ScopedLibraryTraits scope(traits);
    MessageBoxCounter messages;
    REQUIRE(messages.active());

    for (int index : {1, 2}) {
        CAPTURE(index);
        MessageBoxCounter::shown.clear();
        SetItemValue(context, Item::kdmScaleH, kOtherScale);
        ApplyPresetByIndex(context, index);
        CHECK(Scale(context) == kPresetZeroScale);
        CHECK(printer.Key(FormatPresetKey(index)).empty());
        CHECK(context.work.settingsFileResult == 0);
        REQUIRE(MessageBoxCounter::shown.size() == 1);
        CHECK((MessageBoxCounter::shown[0] & MB_ICONWARNING) == MB_ICONWARNING);
    }

    SUBCASE("an entry without a file takes preset 0 quietly") {
        MessageBoxCounter::shown.clear();
        SetItemValue(context, Item::kdmScaleH, kOtherScale);
        ApplyPresetByIndex(context, 5);
        CHECK(Scale(context) == kPresetZeroScale);
        CHECK(MessageBoxCounter::shown.empty());
    }
}

TEST_CASE("a preset's stamp is loaded from the stored stamps, and a stamp no longer stored is dropped") {
    ListPrinter printer;
    REQUIRE(printer.printer.ready());
    PrinterContext& context = printer.context;
    constexpr std::uint32_t kStampAngle = 33;
    constexpr std::uint32_t kStoredKind = 1;  // a text stamp
    SetItemValue(context, Item::kdmWmKind, kStoredKind);
    SetItemValue(context, Item::wdmWmAngle, kStampAngle);
    SaveStamp(context, 0);
    REQUIRE(GetStampCount(context) == 1);

    struct Case {
        std::uint32_t stamp;
        std::uint32_t kind;
        std::uint32_t selected;  // afterwards
        std::uint32_t angle;     // afterwards
    };
    for (const Case& c :
         {Case{0, kStoredKind, 1, kStampAngle}, Case{0, 0, 1, 10}, Case{5, kStoredKind, 0, 10}}) {
        CAPTURE(c.stamp);
        CAPTURE(c.kind);
        FreePresetValueCache(context);
        SetItemValue(context, Item::kdmFuncSelectWaterMark, 1);
        SetItemValueId(context, Item::kdmWmID, c.stamp);
        SetItemValue(context, Item::kdmWmKind, c.kind);
        SavePresetFile(printer, 0, printer.File(L"stamped.kst"), kScale);
        SetItemValue(context, Item::wdmWmAngle, 10);
        ApplyPresetByIndex(context, 0);
        CHECK(GetItemValue(context, Item::kdmFuncSelectWaterMark) == c.selected);
        CHECK(GetItemValueId(context, Item::kdmWmID) == (c.selected ? c.stamp : 0));
        CHECK(GetItemValue(context, Item::wdmWmAngle) == c.angle);
    }
}

// The machine copy of a preset: its file name with the extension "ksd" in the machine work
// folder, the preset-class items in the language-code section.
struct MachineCopy {
    PrinterContext& context;
    std::wstring name = UniqueTestName(L"preset");
    std::wstring path;

    MachineCopy(PrinterContext& context, std::uint32_t scale) : context(context) {
        CreateFolder(GetMachineWorkFolder(context).c_str());
        path = MakeMachineWorkFilePath(name + L".ksd", context);
        SetItemValue(context, Item::kdmScaleH, scale);
        const std::wstring language(GetLanguageSectionName(context));
        SaveSettingsFile(context, path, {.flags = SettingsFileFlag::PresetClass, .section = language});
    }
    ~MachineCopy() { DeleteFileW(path.c_str()); }
};

TEST_CASE("a refresh reads every preset's own file and saves it again, keeping its read-only mark") {
    ListPrinter printer;
    REQUIRE(printer.printer.ready());
    PrinterContext& context = printer.context;
    constexpr std::uint32_t kCopyScale = 50;
    constexpr std::uint32_t kCurrentScale = 77;
    MachineCopy copy(context, kCopyScale);
    REQUIRE(FileExists(copy.path.c_str()));
    const std::wstring file = printer.File(copy.name + L".kst");
    SavePresetFile(printer, 0, file, kScale, L"Mine");
    printer.SetKey(L"Count", L"1");

    SUBCASE("the machine copy is applied on its own") {
        ApplyPresetMachineCopy(context, 0);
        CHECK(Scale(context) == kCopyScale);
        CHECK(PresetName(context) == L"Mine");
    }
    SUBCASE("the user's values are saved back, not the copy's") {
        printer.SetKey(L"Stray", L"1", file);  // gone once the section is written again
        SetItemValue(context, Item::kdmScaleH, kCurrentScale);
        RefreshPresets(context);
        CHECK(Scale(context) == kCurrentScale);
        CHECK(printer.Key(L"Stray", file) == L"<none>");
        FreePresetValueCache(context);
        ApplyPresetByIndex(context, 0);
        CHECK(Scale(context) == kScale);
    }
    SUBCASE("an entry past the sixteen that can be applied keeps its file and name") {
        const std::wstring late = printer.File(L"late.kst");
        SavePresetFile(printer, 16, late, kOtherScale, L"Late");
        printer.SetKey(L"Count", L"17");
        RefreshPresets(context);
        CHECK(printer.Key(L"PresetList16Name") == L"Late");
        FreePresetValueCache(context);
        SetItemValue(context, Item::kdmScaleH, kCurrentScale);
        LoadSettingsFile(context, late, {.flags = SettingsFileFlag::PresetClass});
        CHECK(Scale(context) == kOtherScale);
    }
    SUBCASE("a read-only mark stays beside the section written again") {
        printer.SetKey(L"Readonly", L"1", file);
        printer.SetKey(L"Stray", L"1", file);
        CHECK_FALSE(IsPresetWritable(context, 0));
        RefreshPresets(context);
        CHECK(printer.Key(L"Readonly", file) == L"1");
        CHECK(printer.Key(L"Stray", file) == L"<none>");
        FreePresetValueCache(context);
        ApplyPresetByIndex(context, 0);
        CHECK(Scale(context) == kScale);
    }
}

TEST_CASE("a preset is writable unless its file's printer section says Readonly=1") {
    ListPrinter printer;
    REQUIRE(printer.printer.ready());
    PrinterContext& context = printer.context;
    const std::wstring file = printer.File(L"mark.kst");
    printer.SetKey(FormatPresetKey(4), file);
    CHECK(IsPresetWritable(context, 4));
    for (const auto& [mark, writable] : {std::pair{L"1", false}, {L"0", true}, {L"2", true}}) {
        printer.SetKey(L"Readonly", mark, file);
        CHECK(IsPresetWritable(context, 4) == writable);
        CHECK(IsSettingsFileWritable(context, file) == writable);
    }
    printer.SetKey(L"Readonly", L"1", file);
    printer.SetKey(FormatPresetKey(16), file);
    CHECK_FALSE(IsPresetWritable(context, 16));
    CHECK_FALSE(IsPresetWritable(context, -1));
}

TEST_CASE("a preset without a file keeps its name and comment all the same") {
    ListPrinter printer;
    REQUIRE(printer.printer.ready());
    WriteAnsiField(GetPresetNameValue(printer.context), L"Loose");
    WriteAnsiField(GetPresetCommentValue(printer.context), L"no file");
    CHECK(SavePresetByIndex(printer.context, 6));
    CHECK(printer.Key(L"PresetList6Name") == L"Loose");
    CHECK(printer.Key(L"PresetList6Comment") == L"no file");
}

TEST_CASE("a line break in a list entry's name or comment starts no key or section of its own") {
    ListPrinter printer;
    REQUIRE(printer.printer.ready());
    PrinterContext& context = printer.context;
    printer.SetKey(L"Count", L"2");
    WriteAnsiField(GetPresetNameValue(context), L"Two\r\nCount=9");
    WriteAnsiField(GetPresetCommentValue(context), L"first\n[Other]\r\nlast=1");
    CHECK(SavePresetByIndex(context, 0));
    SetRowString(context, FindItemRow(context, Item::wdmUserSetName), L"Fine\rQualityCount=5");
    SaveQualitySetByIndex(context, 0);
    printer.SetKey(L"PresetList1Name", L"after");

    CHECK(printer.Key(L"PresetList0Name") == L"Two");
    CHECK(printer.Key(L"PresetList0Comment") == L"first");
    CHECK(printer.Key(L"QualityList0Name") == L"Fine");
    CHECK(GetPresetCount(context) == 2);
    CHECK(GetQualitySetCount(context) == 0);
    CHECK(printer.Key(L"PresetList1Name") == L"after");
    const std::string text = ReadFileImage(printer.iniPath).text;
    CHECK(text.find("[Other]") == std::string::npos);
    CHECK(text.find("last=") == std::string::npos);
}

TEST_CASE("a new user settings file takes the first number that no machine file holds") {
    // Other test programs save user settings files into the shared machine work folder.
    REQUIRE(UseOwnMachineWorkFolder({GetModuleHandleW(nullptr)}));
    ListPrinter printer;
    REQUIRE(printer.printer.ready());
    PrinterContext& context = printer.context;
    const std::wstring folder = GetMachineWorkFolder(context);
    CreateFolder(folder.c_str());
    const std::wstring first = folder + L"\\user0000.kst";
    const std::wstring second = folder + L"\\user0001.kst";
    REQUIRE_FALSE(FileExists(first.c_str()));
    REQUIRE_FALSE(FileExists(second.c_str()));
    CHECK(MakeNewUserSettingsFileName(context) == first);

    printer.SetKey(L"KstMachine", L"0", first);
    CHECK(MakeNewUserSettingsFileName(context) == first);
    printer.SetKey(L"KstMachine", L"1", first);
    CHECK(MakeNewUserSettingsFileName(context) == second);
    DeleteFileW(first.c_str());

    CHECK(GetDefaultUIFontName(context) == L"Arial");
}

}  // namespace kelm::test
