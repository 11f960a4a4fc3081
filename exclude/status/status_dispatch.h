// KELMDrvSetStatus and KELMDrvGetStatus: the checks, the rollback of a refused set, the
// consequences of a done one and the changed-identifier bitmap.
#pragma once

#include <cstdint>

#include "api/api_context.h"
#include "status/status_table.h"

namespace kelm {

std::int32_t SetStatus(ApiContext* api, std::uint32_t id, void* record, std::uint8_t* changed,
                       std::uint32_t mode);
std::int32_t GetStatus(ApiContext* api, std::uint32_t id, void* record, std::uint32_t version);

// Record version tests of the two directions.
enum class RecordVersionCheck : std::uint32_t { Served = 0, Newer = 1, Skip = 2 };
RecordVersionCheck CheckRecordVersion(std::uint32_t id, const void* record, std::uint32_t tableVersion,
                                      std::uint32_t mode);
enum class GetVersionCheck : std::uint32_t { Same = 0, Lower = 1, Higher = 2 };
GetVersionCheck CompareGetRecordVersion(std::uint32_t id, std::uint32_t tableVersion,
                                        std::uint32_t requested);

// Clears and refills the constraint snapshot of the extension (nothing without one).
void SnapshotConstraints(ApiContext& api);
// Before a set: the current settings become the saved copy that the changes are judged against,
// and the constraint snapshot is taken; nothing without a saved copy.
void PrepareChangeTracking(ApiContext& api, const StatusRow& row, const void* record, std::uint8_t* changed);
// After a done set: the rules of the main item and the identifier's follow-up rules run, the
// public DEVMODE fields follow the items, the settings are revalidated and, with a bitmap, every
// supported identifier whose settings now differ from the saved copy is marked.
void ComputeStatusChanges(ApiContext& api, const StatusRow& row, const void* record, std::uint8_t* changed);
// The bitmap zero-filled, then the bit of every supported identifier that the set of `row` changed.
void MarkChangedStatuses(ApiContext& api, const StatusRow& row, const void* record, std::uint8_t* changed);

}  // namespace kelm
