// A driver context over the shipped description, with zero-filled settings and the interface
// library's traits in place.
#pragma once

#include <memory>

#include "api/api_context.h"
#include "interface_traits.h"
#include "option_db_builder.h"
#include "shipped_description.h"
#include "test_library_traits.h"

namespace kelm::test {

struct ShippedContext {
    ShippedContext() { api.context = std::make_unique<PrinterContext>(MakeContextWith(&Database())); }
    PrinterContext& context() { return *api.context; }

    ScopedLibraryTraits traits{InterfaceLibraryTraits()};
    ApiContext api;
};

}  // namespace kelm::test
