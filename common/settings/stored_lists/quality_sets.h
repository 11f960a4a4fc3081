// User quality sets: the quality-class items saved in a quality file each. The list lives in the
// printer's section of the per-printer settings ini:
//   QualityCount        number of sets
//   QualityList<n>      full path of set n's quality file
//   QualityList<n>Name  its name (wdmUserSetName)
#pragma once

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

}  // namespace kelm
