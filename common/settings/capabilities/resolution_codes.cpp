#include "settings/capabilities/resolution_codes.h"

#include <algorithm>
#include <span>

#include "model/tables/model_tables.h"

namespace kelm {
namespace {

const ResolutionRow* FirstRow(std::span<const ResolutionRow> rows, auto&& matches) {
    const auto found = std::find_if(rows.begin(), rows.end(), matches);
    return found == rows.end() ? nullptr : &*found;
}

std::uint16_t CodeOf(const ResolutionRow* row) { return row == nullptr ? 0 : row->code; }

}  // namespace

const ResolutionRow* FindResolutionRow(std::uint32_t code) {
    if (code == 0)
        return nullptr;
    return FirstRow(GetResolutionTable(), [&](const ResolutionRow& row) { return row.code == code; });
}

std::uint16_t FindResolutionCode(std::uint32_t xDpi, std::uint32_t yDpi) {
    if (xDpi == 0 || yDpi == 0)
        return 0;
    return CodeOf(FirstRow(GetResolutionTable(),
                           [&](const ResolutionRow& row) { return row.xDpi == xDpi && row.yDpi == yDpi; }));
}

std::uint16_t FindResolutionCodeByDpi(std::uint32_t xDpi) {
    return CodeOf(FirstRow(GetResolutionTable(), [&](const ResolutionRow& row) { return row.xDpi == xDpi; }));
}

std::uint16_t FindNextResolutionCode(std::uint32_t xDpi, std::uint32_t code) {
    const ResolutionRow* current = FindResolutionRow(code);
    if (current == nullptr)
        return 0;
    const std::span<const ResolutionRow> rows = GetResolutionTable();
    const std::span<const ResolutionRow> later =
        rows.subspan(static_cast<std::size_t>(current - rows.data()) + 1);
    return CodeOf(FirstRow(later, [&](const ResolutionRow& row) { return row.xDpi == xDpi; }));
}

}  // namespace kelm
