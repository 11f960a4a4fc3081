// What the paper, layout and finishing handlers share: their answers, the record versions they
// serve, and lengths between the records' tenths of a millimetre and the items' 1/1200 inch.
#pragma once

#include <cstdint>

#include "kelmapi.h"
#include "model/items/display_units.h"
#include "status/status_table.h"

namespace kelm::record_fields {

inline constexpr std::int32_t kDone = 1;
inline constexpr std::int32_t kRefused = -1;
inline constexpr std::int32_t kValueRecordSize = sizeof(KELM_STATUS_VALUE);

// The layout update after a paper change: the output size follows, the fit scale is recomputed.
inline constexpr std::uint32_t kRefitLayout = 1;

// The record version a handler works with: a version newer than the row knows counts as the row's
// newest, so no version reaches past the row's version table. A set record of version 0 stays 0:
// its table entry is served at every level and it carries none of the fields of later versions.
// Gets never see 0, the get dispatch asks for the newest version instead.
inline std::uint32_t EffectiveVersion(const StatusRow& row, std::uint32_t version) {
    return version > row.recordVersion ? row.recordVersion : version;
}

// Whether the record version is served at the current interface level.
inline bool IsVersionServed(const StatusRow& row, std::uint32_t version) {
    return IsRecordVersionServed(row.id, EffectiveVersion(row, version));
}

// The record size of a version.
inline std::int32_t VersionRecordSize(const StatusRow& row, std::uint32_t version) {
    const StatusRecordVersion* entry = FindStatusRecordVersion(row.id, EffectiveVersion(row, version));
    return entry != nullptr && entry->size != 0 ? static_cast<std::int32_t>(entry->size) : kValueRecordSize;
}

// A record length in tenths of a millimetre as an item length, and back.
inline std::uint32_t TenthsToItemLength(std::uint32_t tenths) {
    return DisplayToDeviceUnits(DisplayUnit::TenthsMillimetre, tenths, kInternalResolution);
}
inline std::uint32_t ItemLengthToTenths(std::uint32_t length) {
    return DeviceToDisplayUnits(DisplayUnit::TenthsMillimetre, length, kInternalResolution);
}

}  // namespace kelm::record_fields
