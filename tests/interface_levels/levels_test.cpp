// The level block, the supported-identifier bitmaps, the last error and the printer scope of a
// driver context, on the library's own code.
#include <doctest/doctest.h>

#include <array>
#include <cstdint>
#include <memory>

#include "api/api_context.h"
#include "api/api_levels.h"
#include "capabilities/capability_table.h"
#include "status/status_table.h"
#include "test_printer.h"

namespace kelm {
namespace {

// Granted and current level set for a scope, the bitmaps built at it; the block is put back.
class LevelScope {
public:
    explicit LevelScope(std::int32_t level) : kept_(ApiLevels()) {
        ApiLevels().granted = level;
        ApiLevels().current = level;
        BuildSupportedIdBitmaps();
    }
    ~LevelScope() { ApiLevels() = kept_; }

private:
    ApiLevelBlock kept_;
};

constexpr std::uint32_t kLastBitmapId = 512;

bool HasRecord(IdentifierSide side, std::uint32_t id) {
    return side == IdentifierSide::Status ? FindStatusRecord(id) != nullptr
                                          : FindCapabilityRecord(id) != nullptr;
}

// The identifiers that the current level has and the bitmap marks.
int CountSupported(IdentifierSide side) {
    int count = 0;
    for (std::uint32_t id = 1; id <= kLastBitmapId; ++id) {
        if (HasRecord(side, id) && IsIdSupported(side, id))
            ++count;
    }
    return count;
}

std::unique_ptr<ApiContext> ContextWithExtension() {
    auto api = std::make_unique<ApiContext>();
    api->context = std::make_unique<PrinterContext>();
    api->extension = std::make_unique<ApiContextExtension>();
    return api;
}

TEST_CASE("each interface level supports its count of statuses and capabilities") {
    struct Case {
        std::int32_t level;
        int statuses;
        int capabilities;
    };
    constexpr std::array<Case, 11> kCases{{{0, 0, 0},
                                           {1, 35, 55},
                                           {2, 35, 56},
                                           {3, 35, 56},
                                           {4, 36, 57},
                                           {5, 36, 57},
                                           {6, 50, 84},
                                           {7, 51, 85},
                                           {8, 52, 86},
                                           {9, 52, 86},
                                           {10, 61, 101}}};
    for (const Case& c : kCases) {
        CAPTURE(c.level);
        LevelScope level(c.level);
        CHECK(CountSupported(IdentifierSide::Status) == c.statuses);
        CHECK(CountSupported(IdentifierSide::Capability) == c.capabilities);
    }
}

TEST_CASE("some identifiers are never supported, and ids outside the bitmaps are none") {
    LevelScope level(kNewestApiLevel);
    for (std::uint32_t id : {58u, 59u, 68u, 80u, 81u, 82u, 83u, 273u})
        CHECK_MESSAGE(!IsIdSupported(IdentifierSide::Capability, id), id);
    for (std::uint32_t id : {37u, 44u, 52u, 53u, 54u, 263u})
        CHECK_MESSAGE(!IsIdSupported(IdentifierSide::Status, id), id);
    for (std::uint32_t id : {0u, 513u, 0xffffffffu}) {
        CHECK(!IsIdSupported(IdentifierSide::Status, id));
        CHECK(!IsIdSupported(IdentifierSide::Capability, id));
    }
}

TEST_CASE("the current level above 10 reads as 10 and below 0 as 0, and sizes the status bitmap") {
    CHECK(IdentifierCountsAt(IdentifierSide::Status, 25).high == 269);
    CHECK(IdentifierCountsAt(IdentifierSide::Capability, -4).low == 0);
    for (auto [level, bytes] : {std::pair{5, 32u}, std::pair{6, 64u}, std::pair{10, 64u}}) {
        LevelScope scope(level);
        CHECK(StatusBitmapBytes() == bytes);
    }
}

TEST_CASE("identifier n is bit 0x80 >> ((n - 1) % 8) of byte (n - 1) / 8") {
    struct Case {
        std::uint32_t id;
        std::size_t byte;
        std::uint8_t bit;
    };
    for (const Case& c : {Case{1, 0, 0x80}, Case{8, 0, 0x01}, Case{9, 1, 0x80}, Case{257, 32, 0x80},
                          Case{269, 33, 0x08}, Case{512, 63, 0x01}}) {
        CAPTURE(c.id);
        std::array<std::uint8_t, kSupportMaskBytes> bitmap{};
        SetIdentifierBit(bitmap.data(), c.id);
        std::array<std::uint8_t, kSupportMaskBytes> expected{};
        expected[c.byte] = c.bit;
        CHECK(bitmap == expected);
        CHECK(HasIdentifierBit(bitmap.data(), c.id));
        ClearIdentifierBit(bitmap.data(), c.id);
        CHECK(bitmap == std::array<std::uint8_t, kSupportMaskBytes>{});
    }
}

TEST_CASE("the last error is kept and answered from level 9 only") {
    auto api = ContextWithExtension();
    for (auto [level, stored] : {std::pair{8, false}, std::pair{9, true}, std::pair{10, true}}) {
        CAPTURE(level);
        LevelScope scope(level);
        api->extension->lastError = KELM_ERROR_NONE;
        CHECK(SetApiError(*api, KELM_ERROR_REFUSED) == (stored ? 1 : 0));
        CHECK(GetApiError(*api) == (stored ? KELM_ERROR_REFUSED : KELM_FAILED));
    }
    LevelScope scope(kNewestApiLevel);
    api->extension.reset();
    CHECK(SetApiError(*api, KELM_ERROR_REFUSED) == 0);
    CHECK(GetApiError(*api) == KELM_FAILED);
}

TEST_CASE("a kept last error comes back only when restored") {
    LevelScope scope(kNewestApiLevel);
    auto api = ContextWithExtension();
    SetApiError(*api, KELM_ERROR_VERSION);
    KeptApiError restored(*api);
    SetApiError(*api, KELM_ERROR_FAILED);
    restored.Restore();
    CHECK(GetApiError(*api) == KELM_ERROR_VERSION);

    KeptApiError dropped(*api);
    SetApiError(*api, KELM_ERROR_FAILED);
    CHECK(GetApiError(*api) == KELM_ERROR_FAILED);
}

TEST_CASE("a printer scope opens the printer by name, and a nested one shares its handle") {
    test::TestPrinter printer(L"scope");
    REQUIRE(printer.ready());
    auto api = ContextWithExtension();
    api->context->work.printerName = printer.name();
    {
        ApiPrinterScope outer(*api);
        REQUIRE(outer.IsOpen());
        PrinterHandle handle = api->context->printer;
        CHECK(handle != nullptr);
        CHECK(api->context->secondPrinter == handle);
        {
            ApiPrinterScope inner(*api);
            CHECK(inner.IsOpen());
            CHECK(api->context->printer == handle);
        }
        CHECK(api->context->printer == handle);
    }
    CHECK(api->context->printer == nullptr);
    CHECK(api->context->secondPrinter == nullptr);
    CHECK(api->printerScopes == 0);

    for (const wchar_t* name : {L"", L"KELM no such printer"}) {
        api->context->work.printerName = name;
        ApiPrinterScope scope(*api);
        CHECK(!scope.IsOpen());
        CHECK(api->context->printer == nullptr);
    }
    CHECK(api->printerScopes == 0);
}

}  // namespace
}  // namespace kelm
