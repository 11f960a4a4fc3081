#include "settings/persistence/printer_data_values.h"

#include <algorithm>

#include "kelm/model_ids.h"

namespace kelm {
namespace {

constexpr std::uint16_t kCountBytes = 2;
constexpr std::uint16_t kFontNameBytes = 64;
constexpr std::uint16_t kFlagBytes = 4;
constexpr std::uint16_t kBidiFuncBytes = 1;
constexpr std::uint16_t kUserCodeBytes = 9;

constexpr PrinterDataValue ItemValue(const wchar_t* name, DWORD type, std::uint16_t size, ItemId item) {
    return {name, type, size, item, false, PrinterDataWriter::ItemStore};
}

constexpr PrinterDataValue Value(const wchar_t* name, DWORD type, std::uint16_t size,
                                 PrinterDataWriter writer) {
    return {name, type, size, 0, false, writer};
}

constexpr PrinterDataValue NumberedValue(const wchar_t* prefix, std::uint16_t size) {
    return {prefix, REG_BINARY, size, 0, true, PrinterDataWriter::FontTables};
}

using enum PrinterDataWriter;
namespace Name = PrinterDataName;

// The item values first, in item order. Two items carry the name "Tray7" in the model tables: the
// installed-option bit of tray 7 keeps it, and the name of output tray 7 is stored under its key
// name, so that neither overwrites the other.
constexpr std::array kValues{
    ItemValue(L"Tray1", REG_BINARY, 17, Item::wdmPrintPostTray1Name),
    ItemValue(L"Tray2", REG_BINARY, 17, Item::wdmPrintPostTray2Name),
    ItemValue(L"Tray3", REG_BINARY, 17, Item::wdmPrintPostTray3Name),
    ItemValue(L"Tray4", REG_BINARY, 17, Item::wdmPrintPostTray4Name),
    ItemValue(L"Tray5", REG_BINARY, 17, Item::wdmPrintPostTray5Name),
    ItemValue(L"Tray6", REG_BINARY, 17, Item::wdmPrintPostTray6Name),
    ItemValue(L"wdmPrintPostTray7Name", REG_BINARY, 17, Item::wdmPrintPostTray7Name),
    ItemValue(L"Tray8", REG_BINARY, 17, Item::wdmPrintPostTray8Name),
    ItemValue(L"Tray9", REG_BINARY, 17, Item::wdmPrintPostTray9Name),
    ItemValue(L"ServerUse", REG_BINARY, 1, Item::kdmServerLogCode),
    ItemValue(L"UserCodeUse", REG_BINARY, 1, Item::kdmLogCodeUse),
    ItemValue(L"RAM", REG_BINARY, 4, Item::kdmPrinterMemory),
    ItemValue(L"RAMType", REG_BINARY, 1, Item::kdmMemoryType),
    ItemValue(L"Duplex", REG_BINARY, 4, Item::kdmSourceOptionTypeDuplex),
    ItemValue(L"LCT1", REG_BINARY, 4, Item::kdmSourceOptionTypeLCT1),
    ItemValue(L"TrayExpansion", REG_BINARY, 4, Item::kdmSourceOptionTypeExSize1),
    ItemValue(L"Tray7", REG_BINARY, 4, Item::kdmSourceOptionType31),
    ItemValue(L"OutSideTray", REG_BINARY, 4, Item::kdmOutputOptionTypeOutside),
    ItemValue(L"MailBox1", REG_BINARY, 4, Item::kdmOutputOptionTypeFin1000),
    ItemValue(L"BookletMaker", REG_BINARY, 4, Item::kdmOutputOptionTypeFinBF),
    ItemValue(L"HDD", REG_BINARY, 4, Item::kdmOutputOptionTypeHDD),
    ItemValue(L"PunchUnit", REG_BINARY, 4, Item::kdmOutputOptionTypePunch),
    ItemValue(L"FinMF", REG_BINARY, 4, Item::kdmOutputOption2TypeFinMF),
    ItemValue(L"Fin100", REG_BINARY, 4, Item::kdmOutputOption2TypeFin100),
    ItemValue(L"CVRFeeder", REG_BINARY, 4, Item::kdmOutputOption2TypeCvrFeeder),
    ItemValue(L"FinMFNA23", REG_BINARY, 4, Item::kdmOutputOption2TypeFIN1NA),
    ItemValue(L"FinMFEU24", REG_BINARY, 4, Item::kdmOutputOption2TypeFIN1EU),
    ItemValue(L"FinMFNE4", REG_BINARY, 4, Item::kdmOutputOption2TypeFIN1NE),
    ItemValue(L"FinMFNoPunch", REG_BINARY, 4, Item::kdmOutputOption2TypeFIN1NoPunch),
    ItemValue(L"Fin50NA23", REG_BINARY, 4, Item::kdmOutputOption2TypeFIN2NA),
    ItemValue(L"Fin50EU24", REG_BINARY, 4, Item::kdmOutputOption2TypeFIN2EU),
    ItemValue(L"Fin50NE4", REG_BINARY, 4, Item::kdmOutputOption2TypeFIN2NE),
    ItemValue(L"Fin50NoPunch", REG_BINARY, 4, Item::kdmOutputOption2TypeFIN2NoPunch),
    ItemValue(L"Fin100NA23", REG_BINARY, 4, Item::kdmOutputOption2TypeFIN3NA),
    ItemValue(L"Fin100EU24", REG_BINARY, 4, Item::kdmOutputOption2TypeFIN3EU),
    ItemValue(L"Fin100NE4", REG_BINARY, 4, Item::kdmOutputOption2TypeFIN3NE),
    ItemValue(L"Fin100NoPunch", REG_BINARY, 4, Item::kdmOutputOption2TypeFIN3NoPunch),
    ItemValue(L"1StepNum", REG_BINARY, 4, Item::kdm1StepOptionNum),
    ItemValue(L"Tray1Field", REG_BINARY, 4, Item::kdmTrayField0),
    ItemValue(L"Tray2Field", REG_BINARY, 4, Item::kdmTrayField1),
    ItemValue(L"Tray3Field", REG_BINARY, 4, Item::kdmTrayField2),
    ItemValue(L"Tray4Field", REG_BINARY, 4, Item::kdmTrayField3),
    ItemValue(L"Tray5Field", REG_BINARY, 4, Item::kdmTrayField4),
    ItemValue(L"Tray6Field", REG_BINARY, 4, Item::kdmTrayField5),
    ItemValue(L"Tray7Field", REG_BINARY, 4, Item::kdmTrayField6),
    ItemValue(L"CVRField", REG_BINARY, 4, Item::kdmTrayField29),
    ItemValue(L"Tray1Orient", REG_BINARY, 4, Item::kdmTrayOrient0),
    ItemValue(L"Tray2Orient", REG_BINARY, 4, Item::kdmTrayOrient1),
    ItemValue(L"Tray3Orient", REG_BINARY, 4, Item::kdmTrayOrient2),
    ItemValue(L"Tray4Orient", REG_BINARY, 4, Item::kdmTrayOrient3),
    ItemValue(L"Tray5Orient", REG_BINARY, 4, Item::kdmTrayOrient4),
    ItemValue(L"Tray6Orient", REG_BINARY, 4, Item::kdmTrayOrient5),
    ItemValue(L"Tray7Orient", REG_BINARY, 4, Item::kdmTrayOrient6),
    ItemValue(L"CVROrient", REG_BINARY, 4, Item::kdmTrayOrient29),
    ItemValue(L"Tray1Paper", REG_BINARY, 2, Item::kdmTray1Paper),
    ItemValue(L"Tray2Paper", REG_BINARY, 2, Item::kdmTray2Paper),
    ItemValue(L"Tray3Paper", REG_BINARY, 2, Item::kdmTray3Paper),
    ItemValue(L"Tray4Paper", REG_BINARY, 2, Item::kdmTray4Paper),
    ItemValue(L"Tray5Paper", REG_BINARY, 2, Item::kdmTray5Paper),
    ItemValue(L"Tray6Paper", REG_BINARY, 2, Item::kdmTray6Paper),
    ItemValue(L"Tray7Paper", REG_BINARY, 2, Item::kdmTray7Paper),
    ItemValue(L"CVRPaper", REG_BINARY, 2, Item::kdmTray30PaperExt1),
    ItemValue(L"Tray1Media", REG_BINARY, 2, Item::kdmTray1Media),
    ItemValue(L"Tray2Media", REG_BINARY, 2, Item::kdmTray2Media),
    ItemValue(L"Tray3Media", REG_BINARY, 2, Item::kdmTray3Media),
    ItemValue(L"Tray4Media", REG_BINARY, 2, Item::kdmTray4Media),
    ItemValue(L"Tray5Media", REG_BINARY, 2, Item::kdmTray5Media),
    ItemValue(L"Tray6Media", REG_BINARY, 2, Item::kdmTray6Media),
    ItemValue(L"Tray7Media", REG_BINARY, 2, Item::kdmTray7Media),
    ItemValue(L"CVRMedia", REG_BINARY, 2, Item::kdmTray30MediaExt1),
    ItemValue(L"Tray1Lock", REG_BINARY, 4, Item::kdmTrayLock0),
    ItemValue(L"Tray2Lock", REG_BINARY, 4, Item::kdmTrayLock1),
    ItemValue(L"Tray3Lock", REG_BINARY, 4, Item::kdmTrayLock2),
    ItemValue(L"Tray4Lock", REG_BINARY, 4, Item::kdmTrayLock3),
    ItemValue(L"Tray5Lock", REG_BINARY, 4, Item::kdmTrayLock4),
    ItemValue(L"Tray6Lock", REG_BINARY, 4, Item::kdmTrayLock5),
    ItemValue(L"Tray7Lock", REG_BINARY, 4, Item::kdmTrayLock6),
    ItemValue(L"CVRLock", REG_BINARY, 4, Item::kdmTrayLock29),
    ItemValue(L"DllUserCode", REG_BINARY, 9, Item::kdmDllLogCode),
    ItemValue(L"Other", REG_BINARY, 33, Item::kdmOther),
    ItemValue(L"Logging", REG_DWORD, 4, Item::kdmLogging),
    ItemValue(L"CoverTray", REG_BINARY, 2, Item::kdmCoverDefTray),
    ItemValue(L"MarkTray", REG_BINARY, 2, Item::kdmMPDefTray),
    ItemValue(L"ChapterTray1", REG_BINARY, 2, Item::kdmChapterDefTray1),
    ItemValue(L"ChapterTray2", REG_BINARY, 2, Item::kdmChapterDefTray2),
    ItemValue(L"ChapterTray3", REG_BINARY, 2, Item::kdmChapterDefTray3),
    ItemValue(L"TrayChapterSep1", REG_BINARY, 4, Item::kdmTrayChapterSep1),
    ItemValue(L"TrayChapterSep2", REG_BINARY, 4, Item::kdmTrayChapterSep2),
    ItemValue(L"TrayChapterSep3", REG_BINARY, 4, Item::kdmTrayChapterSep3),
    ItemValue(L"ReverseCoverTray", REG_BINARY, 2, Item::kdmReverseCoverDefTray),
    ItemValue(L"FoldingUnit", REG_BINARY, 4, Item::kdmOutputOption3TypeFoldingUnit),
    // DeviceFont and OptionFont hold `count` rows of 68 bytes each.
    Value(Name::kDeviceFontCount, REG_BINARY, kCountBytes, FontTables),
    Value(Name::kDeviceFonts, REG_BINARY, 0, FontTables),
    Value(Name::kOptionFontCount, REG_BINARY, kCountBytes, FontTables),
    Value(Name::kOptionFonts, REG_BINARY, 0, FontTables),
    Value(Name::kFontTableCount, REG_BINARY, kCountBytes, FontTables),
    NumberedValue(Name::kFaceNamePrefix, kFontNameBytes),
    NumberedValue(Name::kDeviceNamePrefix, kFontNameBytes),
    Value(Name::kLastFontTableCount, REG_BINARY, kCountBytes, FontTables),
    Value(Name::kDefaultFontTableCount, REG_BINARY, kCountBytes, FontTables),
    NumberedValue(Name::kDefaultFaceNamePrefix, kFontNameBytes),
    NumberedValue(Name::kDefaultDeviceNamePrefix, kFontNameBytes),
    // Texts of 2 x length bytes, without a terminator.
    Value(Name::kOutputLibrary, REG_SZ, 0, DriverNames),
    Value(Name::kSettingsIni, REG_SZ, 0, DriverNames),
    // Texts of 2 x (length + 1) bytes.
    Value(Name::kRenderingLibrary, REG_SZ, 0, DriverNames),
    Value(Name::kInterfaceLibrary, REG_SZ, 0, DriverNames),
    Value(Name::kHelpFile, REG_SZ, 0, DriverNames),
    Value(Name::kLogFile, REG_SZ, 0, DriverNames),
    Value(Name::kPrinterName, REG_SZ, 0, DriverNames),
    Value(Name::kDriverName, REG_SZ, 0, DriverNames),
    // The caller's permission word, of the caller's size.
    Value(Name::kPermission, REG_DWORD, 0, DriverNames),
    Value(Name::kAdminChange, REG_NONE, kFlagBytes, Outside),
    Value(Name::kClientWorkFolder, REG_SZ, 0, Setup),
    Value(Name::kBidiFlag, REG_BINARY, kFlagBytes, Bidirectional),
    Value(Name::kBidiExFlag, REG_BINARY, kFlagBytes, Bidirectional),
    Value(Name::kBidiFunc, REG_BINARY, kBidiFuncBytes, Bidirectional),
    Value(Name::kUserCode, REG_NONE, kUserCodeBytes, Outside),
    Value(Name::kBatchInstallDone, REG_BINARY, kFlagBytes, Setup),
    Value(Name::kSpoolDirectory, REG_SZ, 0, Setup),
};

}  // namespace

std::span<const PrinterDataValue> GetPrinterDataValues() { return kValues; }

const PrinterDataValue* FindItemPrinterDataValue(ItemId item) {
    if (item == 0)
        return nullptr;
    const auto found = std::ranges::find(kValues, item, &PrinterDataValue::item);
    return found == kValues.end() ? nullptr : &*found;
}

}  // namespace kelm
