/*
 * Finds the handlers, items and record versions that belong to a status identifier. Two
 * compile-time tables hold one row per identifier, 1 to 54 and 257 to 269, and FindStatusRecord
 * turns an identifier into an index after checking it against the current identifier counts. The
 * row then leads to its set, afterSet and get handlers. A separate table gives the record sizes of
 * the identifiers with later versions and the interface level from which each version is served.
 * All of it is constant data, so the returned pointers stay valid and no call order is needed.
 */
#include "status/status_table.h"

#include <windows.h>

#include <algorithm>

#include "api/api_levels.h"
#include "kelm/model_ids.h"
#include "status/status_family.h"
#include "status/status_handlers.h"

namespace kelm {
namespace {

using namespace Item;

// The table length and also the highest low identifier, since row 0 belongs to identifier 1.
// Adding an identifier means raising this number and appending its row.
inline constexpr std::uint32_t kLowIds = 54;
inline constexpr std::uint32_t kHighIds = 13;  // 257 to 269

// A row of an identifier whose record is a KELM_STATUS_VALUE of its main item.
constexpr StatusRow ValueRow(std::uint32_t id, ItemId item, std::uint32_t devmodeField = 0,
                             bool storesAction = false) {
    // The main item is also the only related item, and recordVersion keeps its default. A row that
    // stores an action passes 0 for the devmode field just to reach the last argument, as
    // identifiers 29 to 33 do.
    return {.id = id,
            .supported = true,
            .mainItem = item,
            .set = SetMainItemValue,
            .afterSet = CheckMainItemValue,
            .get = GetMainItemValue,
            .related = {item},
            .devmodeField = devmodeField,
            .storesAction = storesAction};
}

// A row that is listed but has no handler: sets fail with 100, gets with -1.
constexpr StatusRow BareRow(std::uint32_t id, ItemId item = 0) {
    // The row counts as supported although its handler pointers are unset, so code that calls
    // through a row has to test the pointer first. Identifier 36 has no item either, while 258 to
    // 261 name the items that identifier 262 handles together in one record.
    return {.id = id, .supported = true, .mainItem = item, .related = {item}};
}

// Keeps the identifier's place in the table, so that the rows after it stay at their index.
// FindStatusRecord still returns such a row; a caller has to look at `supported`, not just for a
// null pointer.
constexpr StatusRow UnsupportedRow(std::uint32_t id) { return {.id = id}; }

// The main item of an identifier whose feature has an on/off switch is that switch; the related
// items are the values the record carries and the switch.
constexpr std::array<StatusRow, kLowIds> kLowTable = {{
    {.id = 1, .supported = true, .set = SetSettingsFile, .afterSet = AcceptAfterSet, .get = GetSettingsFile},
    ValueRow(2, dmDefaultSource, DM_DEFAULTSOURCE),
    ValueRow(3, kdmMediaType),
    ValueRow(4, kdmOutputTrayID),
    ValueRow(5, dmColor, DM_COLOR),
    ValueRow(6, dmOrientation, DM_ORIENTATION),
    {.id = 7,
     .supported = true,
     .mainItem = dmPaperSize,
     .set = SetPaperSize,
     .afterSet = CheckPaperSize,
     .get = GetPaperSize,
     .related = {dmPaperSize, dmPaperWidth, dmPaperLength}},
    {.id = 8,
     .supported = true,
     .recordVersion = 2,
     .mainItem = kdmOutPaperSize,
     .set = SetOutputPaperSize,
     .afterSet = CheckOutputPaperSize,
     .get = GetOutputPaperSize,
     .related = {kdmOutPaperSize, kdmPrintFreeSizeWidth, kdmPrintFreeSizeLength}},
    ValueRow(9, dmCopies, DM_COPIES),
    {.id = 10,
     .supported = true,
     .recordVersion = 2,
     .mainItem = kdmPrnMethod,
     .set = SetJobType,
     .afterSet = CheckJobType,
     .get = GetJobType,
     .related = {kdmPrnMethod, kdmUserID, kdmJOBPassword, kdmStoredPassword, kdmOwnerName, kdmDocumentName,
                 kdmMergeFileName, wdmOvlPath}},
    {.id = 11,
     .supported = true,
     .mainItem = kdmFuncSelectScale,
     .set = SetScale,
     .afterSet = CheckScale,
     .get = GetScale,
     .related = {kdmScaleType, kdmScaleH, kdmScaleV, kdmFuncSelectScale}},
    {.id = 12,
     .supported = true,
     .mainItem = kdmFuncSelectCover,
     .set = SetCover,
     .afterSet = CheckCover,
     .get = GetCover,
     .related = {kdmCoverType, kdmCoverInputTray, kdmFuncSelectCover}},
    {.id = 13,
     .supported = true,
     .mainItem = kdmFuncSelectMark,
     .set = SetInsertedSheet,
     .afterSet = CheckInsertedSheet,
     .get = GetInsertedSheet,
     .related = {kdmMarkPaperType, kdmMPInputTray, kdmFuncSelectMark}},
    {.id = 14,
     .supported = true,
     .recordVersion = 2,
     .mainItem = kdmFuncSelectNup,
     .set = SetNup,
     .afterSet = CheckNup,
     .get = GetNup,
     .related = {kdmNUPType, kdmNUPLine, kdmFuncSelectNup}},
    {.id = 15,
     .supported = true,
     .mainItem = kdmFuncSelectDuplex,
     .set = SetDuplex,
     .afterSet = CheckDuplex,
     .get = GetDuplex,
     .related = {kdmDuplexType, kdmMarginOdd, kdmMarginEven, kdmFuncSelectDuplex}},
    {.id = 16,
     .supported = true,
     .recordVersion = 3,
     .mainItem = kdmFuncSelectWaterMark,
     .set = SetWatermarkDefinition,
     .afterSet = AcceptAfterSet,
     .get = GetWatermarkDefinition},
    {.id = 17,
     .supported = true,
     .mainItem = kdmFuncSelectWaterMark,
     .set = SetWatermarkChoice,
     .afterSet = AcceptAfterSet,
     .get = GetWatermarkChoice,
     .related = {kdmWmID, kdmFuncSelectWaterMark}},
    // The margin switch comes first: the change walk of this id ends when it stayed as it was.
    {.id = 18,
     .supported = true,
     .mainItem = kdmFuncSelectMargin,
     .set = SetImageShift,
     .afterSet = CheckImageShift,
     .get = GetImageShift,
     .related = {kdmFuncSelectMargin, kdmShiftDir, kdmShiftMarginX, kdmShiftMarginY}},
    {.id = 19,
     .supported = true,
     .recordVersion = 2,
     .mainItem = kdmFuncSelectSort,
     .set = SetSort,
     .afterSet = CheckSort,
     .get = GetSort,
     .related = {kdmSortType, kdmExtOutput2SeparationSheet, kdmSeparationSheetCycle, kdmFuncSelectSort}},
    {.id = 20,
     .supported = true,
     .mainItem = kdmFuncSelectStaple,
     .set = SetFinishing,
     .afterSet = CheckFinishing,
     .get = GetFinishing,
     .related = {kdmStapleType, kdmFuncSelectStaple}},
    {.id = 21,
     .supported = true,
     .mainItem = kdmFuncSelectPunch,
     .set = SetFinishing,
     .afterSet = CheckFinishing,
     .get = GetFinishing,
     .related = {kdmPunchType, kdmFuncSelectPunch}},
    ValueRow(22, kdmExtOutputDirection),
    ValueRow(23, kdmExtOutputOrderly),
    ValueRow(24, kdmExtOutputWhitePaper),
    ValueRow(25, kdmEmulation),
    {.id = 26,
     .supported = true,
     .mainItem = kdmUserID,
     .set = SetUserId,
     .afterSet = AcceptAfterSet,
     .get = GetUserId,
     .related = {kdmUserID}},
    ValueRow(27, kdmExtPrintArea),
    ValueRow(28, kdmExtOutputPaperRotation),
    ValueRow(29, kdmActionMarge, 0, true),
    ValueRow(30, kdmActionProof, 0, true),
    ValueRow(31, kdmActionSecurity, 0, true),
    ValueRow(32, kdmActionStored, 0, true),
    ValueRow(33, kdmActionOverlay, 0, true),
    {.id = 34,
     .supported = true,
     .mainItem = kdmDstResolutionW,
     .set = SetResolution,
     .afterSet = AcceptAfterSet,
     .get = GetResolution,
     .related = {kdmDstResolutionW, kdmDstResolutionBoth}},
    {.id = 35,
     .supported = true,
     .mainItem = kdmPlaneUseCMYKCyan,
     .set = SetColorPlanes,
     .afterSet = CheckColorPlanes,
     .get = GetColorPlanes,
     .related = {kdmPlaneUseCMYKCyan, kdmPlaneUseCMYKMagenta, kdmPlaneUseCMYKYellow, kdmPlaneUseCMYKBlack}},
    BareRow(36),
    UnsupportedRow(37),
    ValueRow(38, kdmAdjustMode),
    {.id = 39,
     .supported = true,
     .mainItem = kdmColorMode,
     .set = SetAdjustValue,
     .afterSet = CheckAdjustValue,
     .get = GetAdjustValue,
     .related = {kdmColorMode}},
    {.id = 40,
     .supported = true,
     .mainItem = kdmBrightness,
     .set = SetAdjustValue,
     .afterSet = CheckAdjustValue,
     .get = GetAdjustValue,
     .related = {kdmBrightness}},
    {.id = 41,
     .supported = true,
     .mainItem = kdmContrast,
     .set = SetAdjustValue,
     .afterSet = CheckAdjustValue,
     .get = GetAdjustValue,
     .related = {kdmContrast}},
    {.id = 42,
     .supported = true,
     .mainItem = kdmSaturation,
     .set = SetAdjustValue,
     .afterSet = CheckAdjustValue,
     .get = GetAdjustValue,
     .related = {kdmSaturation}},
    {.id = 43,
     .supported = true,
     .mainItem = kdmColorBalanceR,
     .set = SetColorBalance,
     .afterSet = CheckColorBalance,
     .get = GetColorBalance,
     .related = {kdmColorBalanceR, kdmColorBalanceG, kdmColorBalanceB}},
    UnsupportedRow(44),
    ValueRow(45, kdmExtOutput2A4Fit),
    {.id = 46,
     .supported = true,
     .mainItem = kdmQualityFuncColorRevision,
     .set = SetAdjustValue,
     .afterSet = CheckAdjustValue,
     .get = GetAdjustValue,
     .related = {kdmQualityFuncColorRevision}},
    {.id = 47,
     .supported = true,
     .recordVersion = 2,
     .mainItem = kdmHFFuncSelectDate,
     .set = SetHeaderFooter,
     .afterSet = CheckHeaderFooter,
     .get = GetHeaderFooter,
     .related = {kdmHFFuncSelectDate, kdmHFFuncSelectPage, kdmHFFuncSelectString, kdmHFDatePosi,
                 kdmHFPagePosi, kdmHFStrPosi, kdmHFFontPoint, kdmHFFuncSelectOrder}},
    ValueRow(48, kdmExtOutputEMFSpool),
    ValueRow(49, kdmImagePrint),
    {.id = 50, .supported = true, .set = SetVersionTexts, .afterSet = AcceptAfterSet, .get = GetVersionTexts},
    {.id = 51,
     .supported = true,
     .mainItem = kdmFuncSelectFold,
     .set = SetFinishing,
     .afterSet = CheckFinishing,
     .get = GetFinishing,
     .related = {kdmFoldType, kdmFuncSelectFold}},
    UnsupportedRow(52),
    UnsupportedRow(53),
    UnsupportedRow(54),
}};

// Row 0 is identifier 257. Rows such as 267 and 269 use the same three handlers and differ only in
// identifier and item, so the item named in the row is what sets them apart.
constexpr std::array<StatusRow, kHighIds> kHighTable = {{
    ValueRow(257, kdmAdjustObject),
    BareRow(258, kdmUseUserMacro),
    BareRow(259, kdmPrintMacro),
    BareRow(260, kdmBalanceMacro),
    BareRow(261, kdmUserPrintMacro),
    {.id = 262,
     .supported = true,
     .mainItem = kdmUseUserMacro,
     .set = SetQualityMacros,
     .afterSet = CheckQualityMacros,
     .get = GetQualityMacros,
     .related = {kdmUseUserMacro, kdmPrintMacro, kdmBalanceMacro, kdmUserPrintMacro}},
    ValueRow(263, kdmQualityFuncEcoColor),
    {.id = 264,
     .supported = true,
     .mainItem = kdmFuncSelectTonerSave,
     .set = SetTonerSave,
     .afterSet = CheckTonerSave,
     .get = GetTonerSave,
     .related = {kdmTonerSave, kdmFuncSelectTonerSave}},
    {.id = 265,
     .supported = true,
     .mainItem = kdmColorMatching,
     .set = SetColorMatchingItem,
     .afterSet = CheckColorMatchingItem,
     .get = GetColorMatchingItem,
     .related = {kdmColorMatching}},
    {.id = 266,
     .supported = true,
     .mainItem = kdmICMType,
     .set = SetColorMatchingItem,
     .afterSet = CheckColorMatchingItem,
     .get = GetColorMatchingItem,
     .related = {kdmICMType}},
    {.id = 267,
     .supported = true,
     .mainItem = kdmICMIntent,
     .set = SetAdjustValue,
     .afterSet = CheckAdjustValue,
     .get = GetAdjustValue,
     .related = {kdmICMIntent}},
    {.id = 268,
     .supported = true,
     .mainItem = kdmExtOutputprinterSide,
     .set = SetColorMatchingItem,
     .afterSet = CheckColorMatchingItem,
     .get = GetColorMatchingItem,
     .related = {kdmExtOutputprinterSide}},
    {.id = 269,
     .supported = true,
     .mainItem = kdmColorMatchingMode,
     .set = SetAdjustValue,
     .afterSet = CheckAdjustValue,
     .get = GetAdjustValue,
     .related = {kdmColorMatchingMode}},
}};

// The lookups index the tables directly and do not compare the identifier they find. This check
// makes that sound: low index 7 must hold identifier 8, and high index 5 must hold 262. A row that
// is left out, doubled or misplaced stops the build instead of sending calls to the wrong
// handlers.
constexpr bool RowsInOrder() {
    for (std::uint32_t index = 0; index < kLowIds; ++index)
        if (kLowTable[index].id != index + 1)
            return false;
    for (std::uint32_t index = 0; index < kHighIds; ++index)
        if (kHighTable[index].id != index + kFirstHighIdentifier)
            return false;
    return true;
}
static_assert(RowsInOrder(), "a status row sits at its id's place");

// Record versions 0 to 3 of the identifiers that know more than version 1.
struct VersionedStatus {
    std::uint32_t id;
    // Indexed by version number; each entry is the record size in bytes, then the lowest interface
    // level that serves it. {408, 10} is thus a record of 408 bytes from level 10 on.
    std::array<StatusRecordVersion, 4> versions;
    // Needed because unused places in the array are filled with zeros. Without the count, version
    // 3 of identifier 8 would be found as an entry of level 0 and look as if it were served.
    std::uint32_t count;  // versions 0 .. count - 1 exist
};

// Each count has to be one more than the recordVersion in the identifier's row: identifier 16 has
// recordVersion 3 and count 4, the others 2 and 3. Version 0 has level 0, so no interface level
// rules it out, and size 0, for which VersionRecordSize falls back to the plain value record.
constexpr std::array<VersionedStatus, 6> kRecordVersions = {{
    {8, {{{0, 0}, {32, 1}, {32, 10}}}, 3},
    {10, {{{0, 0}, {392, 1}, {408, 10}}}, 3},
    {14, {{{0, 0}, {32, 1}, {32, 10}}}, 3},
    {16, {{{0, 0}, {372, 1}, {412, 3}, {420, 10}}}, 4},
    {19, {{{0, 0}, {32, 1}, {32, 10}}}, 3},
    {47, {{{0, 0}, {104, 8}, {108, 10}}}, 3},
}};

// FindStatusRecordVersion returns null both for an identifier that is not listed and for a version
// that is too high. This test tells the two apart for IsRecordVersionServed.
bool HasRecordVersions(std::uint32_t id) {
    return std::any_of(kRecordVersions.begin(), kRecordVersions.end(),
                       [id](const VersionedStatus& entry) { return entry.id == id; });
}

}  // namespace

// Returns null for an identifier in neither range, such as 0 or 100, and for one beyond the
// current counts. An identifier that exists but is unsupported still gets its row.
const StatusRow* FindStatusRecord(std::uint32_t id) {
    const IdentifierCounts counts = CurrentIdentifierCounts(IdentifierSide::Status);
    // The lower limit protects the subtraction: 0 - 1 would wrap to a huge index. Both upper
    // limits are needed, because the current count could otherwise reach past the end of the
    // table.
    if (id >= 1 && id <= counts.low && id <= kLowIds)
        return &kLowTable[id - 1];
    // counts.high is compared with the identifier itself, so it is the highest identifier and not
    // a number of rows. With a count of 262 or more, identifier 262 gives index 5.
    if (id >= kFirstHighIdentifier && id <= counts.high && id < kFirstHighIdentifier + kHighIds)
        return &kHighTable[id - kFirstHighIdentifier];
    return nullptr;
}

// Gives the entry of one version, or null. Null does not mean that the identifier is unknown:
// those with only the plain record have no entry here, and VersionRecordSize then uses the size of
// KELM_STATUS_VALUE.
const StatusRecordVersion* FindStatusRecordVersion(std::uint32_t id, std::uint32_t version) {
    for (const VersionedStatus& entry : kRecordVersions) {
        // The identifier appears once, so the search ends here even when the version is too high.
        // The count is tested before the array is indexed: identifier 8 has versions 0 to 2, and
        // asking for 3 gives null.
        if (entry.id == id)
            return version < entry.count ? &entry.versions[version] : nullptr;
    }
    return nullptr;
}

// Does not clamp the version; IsVersionServed does that before it calls. Asked directly, version 5
// of identifier 8 is not served, while through the clamp it is judged as version 2.
bool IsRecordVersionServed(std::uint32_t id, std::uint32_t version) {
    // Identifiers without a version list know only the plain record, so versions 0 and 1 pass at
    // any interface level and higher ones fail.
    if (!HasRecordVersions(id))
        return version <= 1;
    const StatusRecordVersion* entry = FindStatusRecordVersion(id, version);
    // For example, version 2 of identifier 14 needs level 10: at level 9 it is refused and version
    // 1 is still served.
    return entry != nullptr && entry->level <= CurrentApiLevel();
}

}  // namespace kelm
