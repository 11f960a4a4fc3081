// The handlers of the status identifiers whose records hold more than one value; the table rows
// point at them.
#pragma once

#include "status/status_table.h"

namespace kelm {

// Paper, layout and finishing (status_paper.cpp, status_layout.cpp, status_finishing.cpp).
std::int32_t SetPaperSize(const StatusSetCall& call);  // 7
std::int32_t CheckPaperSize(const StatusSetCall& call);
std::int32_t GetPaperSize(const StatusGetCall& call);
std::int32_t SetOutputPaperSize(const StatusSetCall& call);  // 8
std::int32_t CheckOutputPaperSize(const StatusSetCall& call);
std::int32_t GetOutputPaperSize(const StatusGetCall& call);
std::int32_t SetScale(const StatusSetCall& call);  // 11
std::int32_t CheckScale(const StatusSetCall& call);
std::int32_t GetScale(const StatusGetCall& call);
std::int32_t SetCover(const StatusSetCall& call);  // 12
std::int32_t CheckCover(const StatusSetCall& call);
std::int32_t GetCover(const StatusGetCall& call);
std::int32_t SetInsertedSheet(const StatusSetCall& call);  // 13
std::int32_t CheckInsertedSheet(const StatusSetCall& call);
std::int32_t GetInsertedSheet(const StatusGetCall& call);
std::int32_t SetNup(const StatusSetCall& call);  // 14
std::int32_t CheckNup(const StatusSetCall& call);
std::int32_t GetNup(const StatusGetCall& call);
std::int32_t SetDuplex(const StatusSetCall& call);  // 15
std::int32_t CheckDuplex(const StatusSetCall& call);
std::int32_t GetDuplex(const StatusGetCall& call);
std::int32_t SetImageShift(const StatusSetCall& call);  // 18
std::int32_t CheckImageShift(const StatusSetCall& call);
std::int32_t GetImageShift(const StatusGetCall& call);
std::int32_t SetSort(const StatusSetCall& call);  // 19
std::int32_t CheckSort(const StatusSetCall& call);
std::int32_t GetSort(const StatusGetCall& call);
// 20, 21 and 51: one position item and its switch. The switch is the row's main item (and in the
// switch table); the position is the row's first related item.
inline ItemId FinishingPositionItem(const StatusRow& row) { return row.related[0]; }
std::int32_t SetFinishing(const StatusSetCall& call);
std::int32_t CheckFinishing(const StatusSetCall& call);
std::int32_t GetFinishing(const StatusGetCall& call);
// Which item holds the resolution: -1 none usable, 0 a list of item 38's dots per inch, 1 item
// 152's resolution code.
namespace ResolutionMode {
enum : std::int32_t { Unusable = -1, DotsPerInch = 0, Code = 1 };
}
std::int32_t GetResolutionMode(ApiContext& api);
std::int32_t SetResolution(const StatusSetCall& call);  // 34
std::int32_t GetResolution(const StatusGetCall& call);
std::int32_t SetColorPlanes(const StatusSetCall& call);  // 35
std::int32_t CheckColorPlanes(const StatusSetCall& call);
std::int32_t GetColorPlanes(const StatusGetCall& call);
// Whether a user-defined paper of `width` x `length` (tenths of a millimetre) lies within the
// model's minimum and maximum extents; false when either is 0.
bool IsCustomSizeInRange(ApiContext& api, std::int16_t width, std::int16_t length);

// Texts (status_settings_file.cpp, status_job_type.cpp, status_watermark.cpp,
// status_header_footer.cpp, status_version.cpp).
std::int32_t SetSettingsFile(const StatusSetCall& call);  // 1
std::int32_t GetSettingsFile(const StatusGetCall& call);
std::int32_t SetJobType(const StatusSetCall& call);  // 10
std::int32_t CheckJobType(const StatusSetCall& call);
std::int32_t GetJobType(const StatusGetCall& call);
std::int32_t SetUserId(const StatusSetCall& call);  // 26
std::int32_t GetUserId(const StatusGetCall& call);
std::int32_t SetWatermarkDefinition(const StatusSetCall& call);  // 16
std::int32_t GetWatermarkDefinition(const StatusGetCall& call);
std::int32_t SetWatermarkChoice(const StatusSetCall& call);  // 17
std::int32_t GetWatermarkChoice(const StatusGetCall& call);
std::int32_t SetHeaderFooter(const StatusSetCall& call);  // 47
std::int32_t CheckHeaderFooter(const StatusSetCall& call);
std::int32_t GetHeaderFooter(const StatusGetCall& call);
std::int32_t SetVersionTexts(const StatusSetCall& call);  // 50
std::int32_t GetVersionTexts(const StatusGetCall& call);

// Colour and quality (status_colour.cpp, status_quality.cpp).
// 39-42, 46, 267, 269: one adjustment for all objects or the selected one.
std::int32_t SetAdjustValue(const StatusSetCall& call);
std::int32_t CheckAdjustValue(const StatusSetCall& call);
std::int32_t GetAdjustValue(const StatusGetCall& call);
std::int32_t SetColorBalance(const StatusSetCall& call);  // 43
std::int32_t CheckColorBalance(const StatusSetCall& call);
std::int32_t GetColorBalance(const StatusGetCall& call);
// 265, 266, 268: a colour-matching item behind its capability.
std::int32_t SetColorMatchingItem(const StatusSetCall& call);
std::int32_t CheckColorMatchingItem(const StatusSetCall& call);
std::int32_t GetColorMatchingItem(const StatusGetCall& call);
std::int32_t SetQualityMacros(const StatusSetCall& call);  // 262
std::int32_t CheckQualityMacros(const StatusSetCall& call);
std::int32_t GetQualityMacros(const StatusGetCall& call);
std::int32_t SetTonerSave(const StatusSetCall& call);  // 264
std::int32_t CheckTonerSave(const StatusSetCall& call);
std::int32_t GetTonerSave(const StatusGetCall& call);

}  // namespace kelm
