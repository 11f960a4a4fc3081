// The designated pages of a context: the pages that print on another tray or start a new part of
// the job, kept in the context's work area and stored as four keys an entry, numbered from 1, in
// the printer's section of the per-printer settings ini or of a settings file:
//   wdmChapterPage<n>, wdmChapterTray<n>, wdmChapterKind<n>, wdmChapterPrint<n>
// The list's limits wdmChapterMax and wdmChapterTrayMax come from the printer's section of the
// per-printer settings ini ("ChapterMax", "ChapterTrayMax"); a limit missing there is the driver
// set's, from the language section of its install list (0 when that lacks it too).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kelm/printer_context.h"

namespace kelm {

// Every entry of the array, which is made zero-filled with wdmChapterMax + 1 entries on first
// use and follows a later change of wdmChapterMax; the entries in use are the first
// wdmChapterNum of them.
std::span<DesignatedPageEntry> GetDesignatedPages(PrinterContext& context);

// Entry `index` of the array; null when the index is not below wdmChapterNum or past the array.
DesignatedPageEntry* GetChapterEntry(PrinterContext& context, std::size_t index);

enum class ChapterKey { Page = 1, Tray = 2, Kind = 3, Print = 4 };
std::wstring FormatChapterKey(std::size_t index, ChapterKey key);  // with index + 1

// Where a list is stored: an ini file and the section that stands for the printer's name. Empty
// fields: the per-printer settings ini and the printer's name.
struct ChapterStore {
    std::wstring_view iniPath = {};
    std::wstring_view section = {};
};

// Fills the array from the store; gives wdmChapterNum (clamped to wdmChapterMax).
std::uint32_t LoadChapterEntries(PrinterContext& context, ChapterStore store = {});
void SaveChapterEntries(PrinterContext& context, ChapterStore store = {});

bool IsChapterItem(ItemId item);  // 833-845
bool MatchChapterTrayKind(std::uint32_t classFlags, std::uint32_t kind);
void SetChapterDefaultTray(PrinterContext& context, std::uint32_t classFlags, std::uint32_t trayValue,
                           std::uint8_t& mask);
void ResetChapterDefaultTrays(PrinterContext& context);
void RevalidateChapterEntries(PrinterContext& context);
// Loads the work-store device settings and the list limits once per context.
bool LoadChapterSettingsOnce(PrinterContext& context);
void RequestChapterLoad(PrinterContext& context);
void LoadChapterLimits(PrinterContext& context);
void CopyMediaTypeToSiblings(PrinterContext& context, ItemId item);

}  // namespace kelm
