// The stand-in engine must offer every engine service the rendering library imports: a driver
// that starts calling a new one is noticed here, not as a crash in Wine's missing-export stub.
#include <doctest/doctest.h>

#include <set>
#include <string>

#include "engine_services.h"
#include "import_patch.h"
#include "rendering_library.h"

namespace kelm::test::engine {
namespace {

bool IsEngineServiceName(const std::string& name) {
    return name.starts_with("Eng") || name.find("OBJ_") != std::string::npos;
}

}  // namespace

TEST_CASE("Every engine service that the rendering library imports from gdi32 is offered by the stand-in") {
    HMODULE library = RenderingLibrary::Instance().module();
    REQUIRE(library != nullptr);
    std::set<std::string> offered;
    for (const EngineService& service : EngineServices())
        offered.insert(service.name);
    for (const std::string& name : ImportedFunctions(library, "gdi32.dll")) {
        if (!IsEngineServiceName(name))
            continue;
        CAPTURE(name);
        CHECK(offered.count(name) == 1);
    }
}

}  // namespace kelm::test::engine
