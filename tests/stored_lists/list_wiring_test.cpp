// The stored lists as their callers reach them: a take-in loads the selected stamp and quality
// set again, the current-quality-settings entry as each library treats it, and the re-save of
// every list after a settings conversion.
#include <doctest/doctest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "import_patch.h"
#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "model/devmode/devmode_layout.h"
#include "model/items/item_access.h"
#include "platform/ini.h"
#include "settings/devmode/settings_versions.h"
#include "settings/merge/public_fields.h"
#include "settings/stored_lists/presets.h"
#include "settings/stored_lists/quality_sets.h"
#include "settings/stored_lists/stamps.h"
#include "stamp_size_printer.h"
#include "test_library_traits.h"

namespace kelm::test {
namespace {

constexpr std::uint32_t kTextStamp = 1;  // a kdmWmKind with a built-in value
constexpr std::uint32_t kUserMacroOn = 1;
constexpr std::uint32_t kFirstSetMacro = 32;     // kdmUserPrintMacro of quality set 0
constexpr std::uint32_t kCurrentSettings = 160;  // kdmUserPrintMacro of the current quality settings
constexpr std::int32_t kSavedBrightness = 5;
constexpr std::int32_t kEditedBrightness = -2;

struct WiringPrinter : StampSizePrinter {
    std::wstring qualityFile = printer.folder().File(L"quality0.kst");

    std::wstring Section() { return GetPrinterSectionName(context); }
    std::int32_t TextBrightness() const {
        return static_cast<std::int8_t>(GetItemValue(context, Item::wdmBrightnessText));
    }

    // Quality set 0 saved with kSavedBrightness for text, and listed once.
    void SaveQualitySet0() {
        SetKey(Section(), L"QualityList0", qualityFile.c_str(), iniPath);
        SetKey(Section(), L"QualityCount", L"1", iniPath);
        SetItemValue(context, Item::wdmBrightnessText, static_cast<std::uint8_t>(kSavedBrightness));
        SaveQualitySetByIndex(context, 0);
        REQUIRE(GetFileAttributesW(qualityFile.c_str()) != INVALID_FILE_ATTRIBUTES);
    }
    void SelectMacro(std::uint32_t macro) {
        SetItemValue(context, Item::kdmUseUserMacro, kUserMacroOn);
        SetItemValue(context, Item::kdmUserPrintMacro, macro);
        SetItemValue(context, Item::wdmBrightnessText, static_cast<std::uint8_t>(kEditedBrightness));
    }
};

DEVMODEW PublicFieldsOf(const PrinterContext& context) {
    DEVMODEW devmode{};
    std::memcpy(&devmode, GetCurrentDevmode(context).data(), sizeof devmode);
    return devmode;
}

// Notes each file that a rewrite puts in place with the header of the section that stands first
// in it: the section just saved.
class ReplaceLog {
public:
    ReplaceLog() : patch_(GetModuleHandleW(nullptr), "kernel32.dll", "MoveFileExW", &Move) {
        real = patch_.original<decltype(MoveFileExW)>();
        entries = {};
    }
    bool active() const { return patch_.active(); }

    static inline std::vector<std::wstring> entries;  // "<file name> <first line>"

private:
    static BOOL WINAPI Move(LPCWSTR from, LPCWSTR to, DWORD flags) {
        std::string first;
        if (FILE* file = _wfopen(from, L"rb")) {
            for (int c = std::fgetc(file); c != EOF && c != '\r' && c != '\n'; c = std::fgetc(file))
                first.push_back(static_cast<char>(c));
            std::fclose(file);
        }
        const std::wstring target(to);
        entries.push_back(target.substr(target.find_last_of(L'\\') + 1) + L" " +
                          std::wstring(first.begin(), first.end()));
        return real(from, to, flags);
    }
    static inline decltype(MoveFileExW)* real = nullptr;
    ImportPatch patch_;
};

}  // namespace

TEST_CASE_FIXTURE(WiringPrinter,
                  "a take-in loads the selected stamp and quality set again from their files") {
    SetText(Item::wdmWmChar, L"A");
    SaveStamp(context, 0);
    SetText(Item::wdmWmChar, L"B");
    SaveStamp(context, 1);
    SaveQualitySet0();
    SetItemValue(context, Item::kdmFuncSelectWaterMark, 1);
    SetItemValue(context, Item::kdmWmKind, kTextStamp);
    SetItemValueId(context, Item::kdmWmID, 1);
    SetText(Item::wdmWmChar, L"EDITED");
    SelectMacro(kFirstSetMacro);

    const DEVMODEW incoming = PublicFieldsOf(context);
    CouplePublicFieldsToItems(GetCurrentDevmode(context),
                              {reinterpret_cast<const std::uint8_t*>(&incoming), sizeof incoming}, context);
    CHECK(Text(Item::wdmWmChar) == L"B");
    CHECK(TextBrightness() == kSavedBrightness);
    CHECK(GetItemValue(context, Item::kdmUserPrintMacro) == kFirstSetMacro);
}

// The merge of a prompting document-properties call takes the resolution the selected set holds.
TEST_CASE_FIXTURE(WiringPrinter, "a prompting merge takes the selected quality set's resolution") {
    constexpr std::int16_t kSetResolution = 1200;
    constexpr std::int16_t kRequested = 600;
    SetItemValue(context, Item::kdmDstResolutionW, kSetResolution);
    SaveQualitySet0();
    SelectMacro(kFirstSetMacro);
    SetItemValue(context, Item::kdmDstResolutionW, kRequested);
    DEVMODEW incoming = PublicFieldsOf(context);
    incoming.dmFields = DM_PRINTQUALITY;
    incoming.dmPrintQuality = kRequested;
    const std::span<const std::uint8_t> bytes{reinterpret_cast<const std::uint8_t*>(&incoming),
                                              sizeof incoming};

    struct Case {
        std::uint32_t flags;
        std::int16_t quality;
    };
    for (const Case& c : {Case{TakeInFlag::DocumentProperties | TakeInFlag::Prompt, kSetResolution},
                          Case{TakeInFlag::DocumentProperties, kRequested}}) {
        CAPTURE(c.flags);
        context.work.takeInFlags = c.flags;
        MergePrintQuality(GetCurrentDevmode(context), bytes, context);
        CHECK(PublicFieldsOf(context).dmPrintQuality == c.quality);
        // The set's other settings are put back; the destination resolution follows the source
        // resolution once the page-size limit has been judged.
        CHECK(GetItemValue(context, Item::kdmDstResolutionW) == static_cast<std::uint32_t>(c.quality));
        CHECK(TextBrightness() == kEditedBrightness);
    }
}

// The current quality settings stand under QualityList128; the interface library never reloads
// them. An entry beyond QualityCount is never read, whatever the ini holds under its key.
TEST_CASE_FIXTURE(WiringPrinter,
                  "a quality entry is reapplied only within the list or as the library allows") {
    SaveQualitySet0();
    SetKey(Section(), L"QualityList128", qualityFile.c_str(), iniPath);
    SetKey(Section(), L"QualityList3", qualityFile.c_str(), iniPath);
    struct Case {
        std::uint32_t macro;
        bool reappliesCurrent;
        bool loads;
    };
    for (const Case& c : {Case{kFirstSetMacro, false, true}, Case{kCurrentSettings, true, true},
                          Case{kCurrentSettings, false, false}, Case{kFirstSetMacro + 3, true, false},
                          Case{kFirstSetMacro + 8, true, false}, Case{0, true, false}}) {
        CAPTURE(c.macro);
        CAPTURE(c.reappliesCurrent);
        LibraryTraits traits;
        traits.reappliesCurrentQualitySettings = c.reappliesCurrent;
        ScopedLibraryTraits scope(traits);
        SelectMacro(c.macro);
        ReapplyUserQualitySet(context);
        CHECK(TextBrightness() == (c.loads ? kSavedBrightness : kEditedBrightness));
    }
    SelectMacro(kFirstSetMacro);
    SetItemValue(context, Item::kdmUseUserMacro, 0);
    ReapplyUserQualitySet(context);
    CHECK(TextBrightness() == kEditedBrightness);
}

TEST_CASE_FIXTURE(WiringPrinter,
                  "a re-save refreshes the lists in order and leaves the settings as they were") {
    const std::wstring presetFile = printer.folder().File(L"preset0.kst");
    SetKey(Section(), L"PresetList0", presetFile.c_str(), iniPath);
    SetKey(Section(), L"Count", L"1", iniPath);
    SavePresetByIndex(context, 0);
    SetText(Item::wdmWmChar, L"A");
    SaveStamp(context, 0);
    SaveQualitySet0();
    SetText(Item::wdmWmChar, L"CURRENT");
    SetItemValue(context, Item::wdmBrightnessText, static_cast<std::uint8_t>(kEditedBrightness));
    const std::vector<std::uint8_t> before(GetCurrentDevmode(context).begin(),
                                           GetCurrentDevmode(context).end());

    ReplaceLog log;
    REQUIRE(log.active());
    CHECK(ResaveStoredSettings(printer.handle(), context));
    const std::wstring section = L"[" + Section() + L"]";
    std::vector<std::wstring> expected = {L"preset0.kst " + section, L"quality0.kst " + section,
                                          L"TK2ET170.ini [Stamp0us]"};
    for (int index = 0; index < 10; ++index)
        expected.push_back(L"TK2ET170.ini [FreeSize" + std::to_wstring(index) + L"us]");
    CHECK(ReplaceLog::entries == expected);

    const std::span<const std::uint8_t> after = GetCurrentDevmode(context);
    CHECK(std::vector<std::uint8_t>(after.begin(), after.end()) == before);
    CHECK(Text(Item::wdmWmChar) == L"CURRENT");
    CHECK(TextBrightness() == kEditedBrightness);
    CHECK(Key(L"Stamp0us", L"wdmWmChar", iniPath) == L"A");
}

}  // namespace kelm::test
