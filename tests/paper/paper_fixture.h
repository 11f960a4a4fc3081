// A context over the shipped description with its DEVMODE, set item by item as the derived-item
// tests set theirs.
#pragma once

#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <span>

#include "derived_fixture.h"
#include "kelm/model_ids.h"
#include "kelm/printer_context.h"
#include "model/devmode/devmode_layout.h"
#include "model/items/item_access.h"
#include "option_db_builder.h"
#include "shipped_description.h"

namespace kelm::test {

// The six geometry items of a paper, in item order: length, width, printable length and width,
// x and y offset.
struct Geometry {
    std::uint32_t length, width, printableLength, printableWidth, xOffset, yOffset;
    friend bool operator==(const Geometry&, const Geometry&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Geometry& g) {
    return out << "{" << g.length << ", " << g.width << ", " << g.printableLength << ", " << g.printableWidth
               << ", " << g.xOffset << ", " << g.yOffset << "}";
}

inline Geometry ReadGeometry(const PrinterContext& context, ItemId first) {
    auto at = [&](int i) { return GetItemValue(context, static_cast<ItemId>(first + i)); };
    return {at(0), at(1), at(2), at(3), at(4), at(5)};
}
inline Geometry SrcGeometry(const PrinterContext& context) {
    return ReadGeometry(context, Item::kdmSrcPaperLengthDot);
}
inline Geometry DstGeometry(const PrinterContext& context) {
    return ReadGeometry(context, Item::kdmDstPaperLengthDot);
}

struct PaperContext {
    PrinterContext context;

    explicit PaperContext(const OptionDatabase* database = &Database()) : context(MakeContextWith(database)) {
        Apply({{Item::dmOrientation, DMORIENT_PORTRAIT},
               {Item::dmPrintQuality, 600},
               {Item::kdmDstResolutionW, 600},
               {Item::kdmDstResolutionH, 600}});
    }

    void Apply(std::initializer_list<Setting> settings) { test::Apply(context, settings); }
    std::uint32_t Value(ItemId item) const { return GetItemValue(context, item); }
    std::span<std::uint8_t> Devmode() { return GetCurrentDevmode(context); }
};

}  // namespace kelm::test
