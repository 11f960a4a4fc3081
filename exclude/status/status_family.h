// The handler family that most status identifiers share: the value handlers of a
// StatusValueRecord, the switch rule, and the probe of a value under a switched-on feature.
#pragma once

#include <cstdint>

#include "status/status_table.h"

namespace kelm {

// The general handlers of a row whose record is a KELM_STATUS_VALUE for its main item: the set
// checks the value (CheckItemValue), writes it and raises the row's dmFields bit; the after-set
// compares the value; the get writes the value. The action word of a row that stores it is stored
// by the set dispatch once the set is done.
std::int32_t SetMainItemValue(const StatusSetCall& call);
std::int32_t CheckMainItemValue(const StatusSetCall& call);
std::int32_t GetMainItemValue(const StatusGetCall& call);
// The after-set of the identifiers that have nothing to compare (1, 16, 17, 26, 34, 50).
std::int32_t AcceptAfterSet(const StatusSetCall& call);

// The record's switch (+28) is 0: writes 0 into the switch item and answers true, so the set is
// done without reading the other fields.
bool SwitchedOffBySet(const StatusSetCall& call, ItemId switchItem);
// The after-set's switch rule: 1 when the record's switch is 0, -1 when the switch item did not
// stay on, 0 when the values are still to be compared.
std::int32_t CheckSwitchAfterSet(const StatusSetCall& call, ItemId switchItem);

// Whether `value` is allowed for `item` once the feature of `switchItem` is switched on; the
// settings are as before afterwards. Out of memory: last error 100 and false.
bool ProbeSwitchedValue(ApiContext& api, std::uint32_t id, ItemId switchItem, ItemId item,
                        std::uint32_t value);

// The Transact list of every option node of the item, in the order of the option list.
void RunItemTransacts(PrinterContext& context, ItemId item);

// The record as a KELM_STATUS_VALUE.
inline KELM_STATUS_VALUE& ValueRecord(const StatusSetCall& call) {
    return *static_cast<KELM_STATUS_VALUE*>(call.record);
}
inline KELM_STATUS_VALUE* ValueRecord(const StatusGetCall& call) {
    return static_cast<KELM_STATUS_VALUE*>(call.record);
}

}  // namespace kelm
