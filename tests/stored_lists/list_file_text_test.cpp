// The files that the stored lists write, compared whole: stamp sections as they are saved, deleted
// and refreshed, a preset file with its secrets left empty, a quality file, and the list entries.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "import_patch.h"
#include "kelm/model_ids.h"
#include "list_printer.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "platform/text.h"
#include "settings/stored_lists/presets.h"
#include "settings/stored_lists/quality_sets.h"
#include "settings/stored_lists/stamps.h"
#include "stamp_size_printer.h"
#include "test_files.h"
#include "whole_settings_keys.h"

namespace kelm::test {
namespace {

// A stamp section on zero-filled settings: the version and the 25 stamp items.
std::string StampSection(int index, std::string_view text) {
    // The index goes into both the section name and kdmWmID, so a stamp moved to another slot must
    // have its ID rewritten as well as its section.
    const std::string number = std::to_string(index);
    return "[Stamp" + number + "us]\r\nKstVersion=310\r\nkdmWmKind=0\r\nkdmWmID=" + number +
           "\r\nwdmWmChar=" + std::string(text) +
           "\r\nwdmWmImage=\r\nwdmWmCharName=\r\nwdmWmImageName=\r\nwdmWmFont=0\r\nwdmWmOpaque=0\r\n"
           "wdmWmUnit=0\r\nwdmWmDensity=0\r\nwdmWmEffect=0\r\nwdmWmPosi=0\r\nwdmWmPosiTile=0\r\n"
           "wdmWmPage=0\r\nwdmWmStartPage=0\r\nwdmWmEndPage=0\r\nwdmWmAngle=0\r\nwdmWmFontName=\r\n"
           "wdmWmFontPoint=0\r\nwdmWmColor=0\r\nwdmWmColorR=0\r\nwdmWmColorG=0\r\nwdmWmColorB=0\r\n"
           "wdmWmFontStyle=0\r\nwdmWmFontScale=0\r\n";
}

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    // A missing text ends the test here. Otherwise the expected string would stay unchanged and a
    // later comparison would fail with no hint of the cause.
    REQUIRE(at != std::string::npos);
    return text.replace(at, from.size(), to);
}

TEST_CASE_FIXTURE(StampSizePrinter, "stamp sections are saved, deleted and refreshed to the byte") {
    SetText(Item::wdmWmChar, L"A");
    SaveStamp(context, 0);
    SetText(Item::wdmWmChar, L"B");
    SaveStamp(context, 1);
    // The order of the sections is part of the comparison: stamp 1, saved second, stands ahead of
    // stamp 0, and the count's section comes last.
    CHECK(ReadText(iniPath) == StampSection(1, "B") + StampSection(0, "A") + "[us]\r\nStampCount=2\r\n");

    // Stamp 1 moves down; its old section stays behind, uncounted.
    DeleteStamp(context, 0);
    // "B" now appears twice, with kdmWmID=0 in slot 0 and kdmWmID=1 in the section left behind.
    // Only StampCount=1 says that the second is no longer a stamp.
    const std::string deleted = StampSection(0, "B") + StampSection(1, "B") + "[us]\r\nStampCount=1\r\n";
    CHECK(ReadText(iniPath) == deleted);
    // A refresh of stamps already in order must change no byte, not even in the uncounted section.
    RefreshStamps(context);
    CHECK(ReadText(iniPath) == deleted);
}

// Records, at each write of "StampCount", the value and the whole settings ini as it stood then.
class StampCountWrites {
public:
    StampCountWrites()
        : patch_(GetModuleHandleW(nullptr), "kernel32.dll", "WritePrivateProfileStringW", &Write) {
        // The list is static and outlives each object, so records of an earlier use are dropped
        // here.
        writes.clear();
        real = patch_.original<decltype(WritePrivateProfileStringW)>();
    }
    bool active() const { return patch_.active(); }

    struct Seen {
        std::wstring value;
        std::string file;
    };
    // Static because the replacement is a plain function called through the import table, with no
    // object to reach its data through.
    static inline std::vector<Seen> writes;

private:
    static BOOL WINAPI Write(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
        // The file is read before the real write is made, so each record shows the state just
        // before the new count lands. A null key or value, which deletes in this API, is not
        // recorded.
        if (key != nullptr && std::wstring_view(key) == L"StampCount" && value != nullptr)
            writes.push_back({value, ReadText(file)});
        return real(section, key, value, file);
    }
    static inline decltype(WritePrivateProfileStringW)* real = nullptr;
    ImportPatch patch_;
};

TEST_CASE_FIXTURE(StampSizePrinter, "a delete writes the count once, after the stamps have moved") {
    for (const wchar_t* text : {L"A", L"B", L"C"}) {
        SetText(Item::wdmWmChar, text);
        // The present count serves as the next free index, so the three stamps land in slots 0, 1
        // and 2.
        SaveStamp(context, GetStampCount(context));
    }
    StampCountWrites writes;
    // Without the patch in place the list would stay empty and the size check below would say
    // nothing about the delete.
    REQUIRE(writes.active());
    DeleteStamp(context, 0);
    REQUIRE(StampCountWrites::writes.size() == 1);
    CHECK(StampCountWrites::writes[0].value == L"2");
    // When the count is written, "B" already stands in slot 0 and "C" in slot 1. Writing the count
    // first would, if the delete broke off, leave two counted stamps with the deleted one among
    // them. The rest of the file is left uncompared.
    CHECK(StampCountWrites::writes[0].file.starts_with(StampSection(1, "C") + StampSection(0, "B")));
}

TEST_CASE("a preset file, a quality file and their list entries are written to the byte") {
    ListPrinter printer;
    REQUIRE(printer.printer.ready());
    PrinterContext& context = printer.context;
    const std::wstring preset = printer.File(L"preset.kst");
    const std::wstring quality = printer.File(L"quality.ksq");
    // The save calls below take only an index, so the list entries with the file paths must be in
    // the settings ini before them.
    printer.SetKey(FormatPresetKey(0), preset);
    printer.SetKey(FormatQualitySetKey(0), quality);
    // The settings of the whole-settings keys.
    SetItemValue(context, Item::kdmLanguageID, 3);
    SetItemValue(context, Item::kdmScaleH, 150);
    SetRowString(context, FindItemRow(context, Item::kdmUserCode), L"777");
    SetRowString(context, FindItemRow(context, Item::kdmJOBPassword), L"4321");
    SetRowString(context, FindItemRow(context, Item::kdmDocumentName), L"Caf\u00e9");
    REQUIRE(SavePresetByIndex(context, 0));
    SaveQualitySetByIndex(context, 0);

    const std::string section = "[" + WideToAnsi(printer.printer.name()) + "]\r\n";
    const std::string header = "KstVersion=310\r\nKstMachine=169\r\nKstLanguage=3\r\nKstOSKind=0\r\n";
    // The secrets are left empty in a folder that all users read; these settings hold simplex.
    std::string presetKeys(kWholeSettingsKeys);
    // The context holds 777 and 4321, so the empty keys in the file come from the save and not
    // from settings that were blank.
    presetKeys = Replaced(presetKeys, "kdmUserCode=777\r\n", "kdmUserCode=\r\n");
    presetKeys = Replaced(presetKeys, "kdmJOBPassword=4321\r\n", "kdmJOBPassword=\r\n");
    // The leading line break ties the match to a whole key name; without it, a longer key ending
    // in "dmDuplex" could be hit first.
    presetKeys = Replaced(presetKeys, "\r\ndmDuplex=0\r\n", "\r\ndmDuplex=1\r\n");
    CHECK(ReadText(preset) == section + header + presetKeys);
    // The quality file shares the section and header but has a key set of its own, in which
    // neither the user code nor the job password occurs.
    CHECK(ReadText(quality) ==
          section + header +
              "kdmDstResolutionW=0\r\nkdmDstResolutionH=0\r\nkdmAdjustMode=0\r\nkdmAdjustObject=0\r\n"
              "kdmCharBlack=0\r\nkdmDitherType=0\r\nkdmBrightness=0\r\nkdmContrast=0\r\n"
              "kdmQualityFuncEnhanceBOLD=0\r\nkdmQualityFuncDstResolutionBoth=0\r\nkdmImagePrint=0\r\n"
              "kdmColorProcess=0\r\nkdmUserPrintMacro=0\r\nkdmTTFont=0\r\nkdmResBorder=0\r\n"
              "kdmSmoothing=0\r\nkdmHiddenDstResolutionBoth=0\r\nwdmUserSetType=0\r\n"
              "wdmDitherTypeText=0\r\nwdmDitherTypeLine=0\r\nwdmDitherTypeImage=0\r\n"
              "wdmBrightnessText=0\r\nwdmBrightnessLine=0\r\nwdmBrightnessImage=0\r\n"
              "wdmContrastText=0\r\nwdmContrastLine=0\r\nwdmContrastImage=0\r\n");
    // Saving also adds the empty description keys after the two paths: a name and a comment for
    // the preset, only a name for the quality set.
    CHECK(ReadText(printer.iniPath) ==
          section + "PresetList0=" + WideToAnsi(preset) + "\r\nQualityList0=" + WideToAnsi(quality) +
              "\r\nPresetList0Name=\r\nPresetList0Comment=\r\nQualityList0Name=\r\n");
}

}  // namespace
}  // namespace kelm::test
