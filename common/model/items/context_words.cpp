#include "model/items/context_words.h"

#include <algorithm>
#include <limits>

namespace kelm {
namespace {

constexpr std::uint32_t kArgumentMask = 0x0000ffff;
// Requests of these bits outlive a snapshot, so clearing them clears the copies too.
constexpr std::uint32_t kSnapshotRequestMask = 0xf0000000;

}  // namespace

void SetSettingsFileResult(PrinterContext& context, std::uint32_t code) {
    context.work.settingsFileResult = code;
}

std::uint32_t GetSettingsFileResult(const PrinterContext& context) { return context.work.settingsFileResult; }

void PostPageRequest(PrinterContext& context, std::uint32_t request) {
    std::uint32_t& word = context.work.pageRequests;
    if (request == 0) {
        word = 0;
        return;
    }
    if (request & kArgumentMask)
        word &= ~kArgumentMask;
    word |= request;
}

std::uint32_t GetPageRequests(const PrinterContext& context) { return context.work.pageRequests; }

void ClearPageRequests(PrinterContext& context, std::uint32_t bits) {
    context.work.pageRequests &= ~bits;
    if (bits & kSnapshotRequestMask) {
        for (SettingsSnapshot& snapshot : context.work.snapshots)
            snapshot.pageRequests &= ~bits;
    }
}

std::int32_t ScaleRatio(std::int32_t numerator, std::int32_t factor, std::int32_t denominator) {
    if (denominator == 0)
        return -1;
    std::int64_t ratio = std::int64_t{numerator} * factor / denominator;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(ratio, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace kelm
