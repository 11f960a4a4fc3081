// Availability of items and values against the model description and the rules, as the
// interface judges them.
#pragma once

#include <cstdint>
#include <span>

#include "api/api_context.h"
#include "kelm/model.h"
#include "kelm/option_database.h"

namespace kelm {

// The option of the dialog control that stands for the item (ControlLink), else the item's own.
const OptionNode* FindLinkedOptionNode(ApiContext& api, ItemId item);
// The item has an option, some dialog control carries its symbol, and it is not hidden.
bool IsItemUsable(ApiContext& api, ItemId item);
bool IsItemOnDialog(ApiContext& api, ItemId item, std::uint16_t dialog);

namespace UsableTest {
enum : std::uint32_t { NotHidden = 0x1, NotDisabled = 0x2 };
}
bool IsDialogControlUsable(ApiContext& api, std::uint16_t dialog, std::uint16_t control, std::uint32_t tests);
bool IsItemValueSelectable(ApiContext& api, ItemId item, std::uint32_t value, std::uint32_t tests);
// The value id of a list option's value whose value-name row carries the external value, or 0.
std::uint32_t FindValueIdByExternal(ApiContext& api, ItemId item, std::uint32_t external);
// Whether the option's active Alert shows the message `messageId`; with `probe` the item holds
// the value for the test only.
bool IsValueForcedBy(ApiContext& api, ItemId item, std::uint16_t messageId, std::uint32_t value, bool probe);
bool IsPlainDuplexType(std::uint32_t type);
// kdmUseUserMacro on and kdmUserPrintMacro 160.
bool IsUserQualityOn(ApiContext& api);

// The values of a list option in list order as stored values; with ListFlag::Offered only those
// neither hidden nor disabled. -1 when the option is missing, not a list, empty, a value lacks
// its value-name row, or nothing remains.
namespace ListFlag {
enum : std::uint32_t { Offered = 0x1 };
}
std::int32_t ListEnumValueIds(ApiContext& api, std::uint16_t* values, ItemId item, std::uint32_t flags);
std::int32_t ListEnumValueNames(ApiContext& api, wchar_t* names, std::uint32_t charsPerName, ItemId item,
                                std::uint32_t flags);

std::int32_t CountColorProfiles(ApiContext& api);
bool GetColorProfileName(ApiContext& api, std::uint32_t index, std::span<wchar_t> name);

namespace api {

// The interface's value test (the core has its own of this name).
enum class ItemValueCheck : std::int32_t { NotOffered = 0, Accepted = 1, NoSymbol = 2, NoOption = 3 };
ItemValueCheck CheckItemValue(ApiContext& api, ItemId item, std::uint32_t value);
// The core's offered-value answer as it is (1 and 5 count as accepted).
std::int32_t CheckItemValueByRow(ApiContext& api, ItemId item, std::uint32_t value);
inline bool IsAccepted(ItemValueCheck check) { return check == ItemValueCheck::Accepted; }

}  // namespace api

}  // namespace kelm
