// The capability answers about colour and print quality: colour modes, colour-matching modes
// with the colour profiles, and the user quality sets.
#include <algorithm>
#include <array>
#include <vector>

#include "api/item_services.h"
#include "api/printer_services.h"
#include "capabilities/capability_handlers.h"
#include "capabilities/value_lists.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_text.h"
#include "platform/text.h"
#include "settings/capabilities/option_value_walk.h"
#include "settings/stored_lists/list_snapshot.h"
#include "settings/stored_lists/quality_sets.h"

namespace kelm {
namespace {

using capabilities::StoreEntry;

// The additional colour mode that the driver ini may offer.
constexpr std::uint32_t kExtraColorMode = 255;
// Colour profile i is colour-matching mode 200 + i.
constexpr std::uint32_t kFirstProfileMode = 200;
// Quality set entries: index + 32; the current quality settings are entry 160 (index 128).
constexpr std::uint32_t kFirstQualitySetEntry = 32;
// Size of the wide buffer a name is read into before WriteName narrows it into its slot.
constexpr std::size_t kNameChars = 261;
constexpr std::uint32_t kCodeIsString = 1;

// kdmAdjustMode at "all objects" while the lists are taken, as they are offered in that mode;
// the mode is put back however the answer ends.
class AllObjectsMode {
public:
    // The old mode is read in the initialiser list, so it is kept before the body overwrites it
    // with 0.
    explicit AllObjectsMode(PrinterContext& context)
        : context_(context), kept_(GetItemValue(context, Item::kdmAdjustMode)) {
        SetItemValue(context_, Item::kdmAdjustMode, 0);
    }
    // Runs on early returns and exceptions too, so a handler may leave at any point; the context
    // must outlive this object.
    ~AllObjectsMode() { SetItemValue(context_, Item::kdmAdjustMode, kept_); }
    AllObjectsMode(const AllObjectsMode&) = delete;
    AllObjectsMode& operator=(const AllObjectsMode&) = delete;

private:
    PrinterContext& context_;
    std::uint32_t kept_;
};

// A negative count becomes 0, so adding the profiles cannot make an answer smaller than the modes
// already listed.
std::int32_t ProfileCount(ApiContext& api) { return std::max(CountColorProfiles(api), 0); }

// 160 for the current settings, then the stored sets' selections, each read with its set applied.
std::vector<std::uint32_t> ListQualitySetEntries(ApiContext& api, bool withValues) {
    // The current settings go in before any check, so the list has at least one entry, and an
    // unusable macro item leaves just that one.
    std::vector<std::uint32_t> entries{KELM_CURRENT_QUALITY_SET};
    if (!IsItemUsable(api, Item::kdmUserPrintMacro))
        return entries;
    PrinterContext& context = *api.context;
    const int sets = std::max(GetQualitySetCount(context), 0);
    for (int index = 0; index < sets; ++index) {
        // When only the size is wanted, no set is applied; the zeros hold places so that the count
        // matches the filled list.
        if (!withValues) {
            entries.push_back(0);
            continue;
        }
        // Declared inside the loop body, so each snapshot ends with its own set before the next
        // one is applied.
        ListSnapshot snapshot(context);
        ApplyQualitySetByIndex(context, index);
        entries.push_back(GetItemValue(context, Item::kdmUserPrintMacro));
    }
    return entries;
}

// Names lie back to back in fixed slots: index 2 starts 2 * KELM_NAME_LONG bytes in, so the buffer
// needs a full slot for each entry counted.
void WriteName(char* names, std::size_t index, std::wstring_view name) {
    WideToAnsi(std::span<char>(names + index * KELM_NAME_LONG, KELM_NAME_LONG), name);
}

}  // namespace

std::int32_t AnswerColorModes(ApiContext& api, const CapabilityRow& row, void* buffer) {
    AllObjectsMode allObjects(*api.context);
    const std::int32_t count = ListEnabledValueIds(api, SignedValueBuffer(buffer), row.item);
    // A failed listing and an empty one both answer 0, and the extra mode is then not offered on
    // its own.
    if (count <= 0)
        return 0;
    if (!IsExtraColorModeEnabled(api))
        return count;
    // The extra mode goes behind the listed ones: with 3 listed it lands at index 3 and the answer
    // is 4. It is counted without a buffer as well, so a caller that sizes by the answer has room
    // for it.
    if (buffer != nullptr)
        StoreEntry(buffer, static_cast<std::size_t>(count), kExtraColorMode);
    return count + 1;
}

std::int32_t AnswerQualitySets(ApiContext& api, const CapabilityRow&, void* buffer) {
    const std::vector<std::uint32_t> entries = ListQualitySetEntries(api, buffer != nullptr);
    if (buffer != nullptr) {
        for (std::size_t index = 0; index < entries.size(); ++index)
            StoreEntry(buffer, index, entries[index]);
    }
    return static_cast<std::int32_t>(entries.size());
}

// Each entry's name is the set's wdmUserSetName, read with the set applied.
std::int32_t AnswerQualitySetNames(ApiContext& api, const CapabilityRow&, void* buffer) {
    const std::vector<std::uint32_t> entries = ListQualitySetEntries(api, buffer != nullptr);
    // Must come before the loop: without a buffer the entries after the first are placeholder
    // zeros, which cannot be turned back into a set index.
    if (buffer == nullptr)
        return static_cast<std::int32_t>(entries.size());
    PrinterContext& context = *api.context;
    const ItemRow* nameRow = FindItemRow(context, Item::wdmUserSetName);
    for (std::size_t index = 0; index < entries.size(); ++index) {
        std::array<wchar_t, kNameChars> name{};
        ListSnapshot snapshot(context);
        // Turns the entry back into a set index: 160 gives 128, the current settings, and 33 gives
        // 1.
        ApplyQualitySetByIndex(context, static_cast<int>(entries[index] - kFirstQualitySetEntry));
        GetRowString(context, nameRow, name);
        WriteName(NameBuffer(buffer), index, name.data());
    }
    return static_cast<std::int32_t>(entries.size());
}

std::int32_t AnswerMatchingModes(ApiContext& api, const CapabilityRow& row, void* buffer) {
    std::int32_t count = 0;
    {
        // The block puts the caller's mode back before the profiles are counted.
        // AnswerMatchingModeNames does the same, so modes and names are gathered under the same
        // conditions and pair up by position.
        AllObjectsMode allObjects(*api.context);
        count = ListEnabledValueIds(api, SignedValueBuffer(buffer), row.item);
    }
    if (count <= 0)
        return 0;
    const std::int32_t profiles = ProfileCount(api);
    if (buffer != nullptr) {
        // Profiles follow the listed modes: with 4 modes and 2 profiles, indexes 4 and 5 get 200
        // and 201 and the answer is 6.
        for (std::int32_t profile = 0; profile < profiles; ++profile)
            StoreEntry(buffer, static_cast<std::size_t>(count) + static_cast<std::size_t>(profile),
                       kFirstProfileMode + static_cast<std::uint32_t>(profile));
    }
    return count + profiles;
}

std::int32_t AnswerMatchingModeNames(ApiContext& api, const CapabilityRow& row, void* buffer) {
    std::int32_t count = 0;
    {
        AllObjectsMode allObjects(*api.context);
        count = ListValueNamesByMap(api, NameBuffer(buffer), row.item, KELM_NAME_LONG, kCodeIsString);
    }
    if (count <= 0)
        return 0;
    const std::int32_t profiles = ProfileCount(api);
    if (buffer != nullptr) {
        for (std::int32_t profile = 0; profile < profiles; ++profile) {
            std::array<wchar_t, kNameChars> name{};
            // One name that cannot be had fails the whole answer, although earlier names are
            // already in the buffer. A call without a buffer skips this loop, so it can give a
            // count where the filling call fails.
            if (!GetColorProfileName(api, static_cast<std::uint32_t>(profile), name))
                return kNoCapabilityList;
            WriteName(NameBuffer(buffer), static_cast<std::size_t>(count) + static_cast<std::size_t>(profile),
                      name.data());
        }
    }
    return count + profiles;
}

}  // namespace kelm
