// What the core needs of the library it is linked into. The core is compiled once; where the
// three libraries behave differently, it reads these traits, one field for each difference.
//
// Each library (and each test program) defines GetLibraryTraits; the core reaches up into its
// library only through these fields.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/model.h"
#include "kelm/page_extensions.h"

namespace kelm {

// Computes the value of a page-extension hook item from the current settings. It may evaluate
// further conditions of the same context.
using PageItemHook = std::uint32_t (*)(PrinterContext& context, ItemId item);

struct LibraryTraits {
    // The library's page-extension rows, in table order.
    std::span<const PageExtensionRow> pageExtensions;
    // Values of the page-extension hook items 964-1123 in conditions. Without a hook such an item
    // counts as unknown, which makes the condition false.
    PageItemHook pageExtensionItems = nullptr;
    // A description action on wdmBuiltInFunc runs the built-in function its value names; without
    // this the action writes the item like any other.
    bool actionsRunBuiltInFunctions = false;
};

// Defined by every library and test program.
const LibraryTraits& GetLibraryTraits();

}  // namespace kelm
