// User quality sets: the quality-class items saved in a quality file each. The list lives in the
// printer's section of the per-printer settings ini:
//   QualityCount        number of sets
//   QualityList<n>      full path of set n's quality file
//   QualityList<n>Name  its name (wdmUserSetName)
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kelm/printer_context.h"

namespace kelm {

int GetQualitySetCount(PrinterContext& context);
std::wstring FormatQualitySetKey(int index);  // "QualityList<index>"

void ApplyQualitySet(PrinterContext& context, std::wstring_view key);
void ApplyQualitySetByIndex(PrinterContext& context, int index);
void SaveQualitySet(PrinterContext& context, std::wstring_view key);
void SaveQualitySetByIndex(PrinterContext& context, int index);
// The set's copy in the work folder (extension "ksq", language-code section, no header check).
void LoadQualityCopy(PrinterContext& context, std::wstring_view key);
void ApplyQualityCopyByIndex(PrinterContext& context, int index);
void RefreshQualitySets(PrinterContext& context);

// The entry that a take-in applies while a user quality set is in use (kdmUseUserMacro): for the
// stored kdmUserPrintMacro 32-39 the set of the list, which must lie within QualityCount; for 160
// the current quality settings, kept under QualityList128, where the library reapplies them.
// Empty for any other value.
std::optional<int> GetUserQualityEntry(PrinterContext& context);

// Loads the work-store quality items (which no DEVMODE carries) from the file of the entry that
// GetUserQualityEntry gives; nothing without one or for an entry without a file.
void ReapplyUserQualitySet(PrinterContext& context);

}  // namespace kelm
