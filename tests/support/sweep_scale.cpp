#include "sweep_scale.h"

#include <cstdio>
#include <cstdlib>

namespace kelm::test {
namespace {

constexpr const char* kScaleVariable = "KELM_SWEEP_SCALE";
constexpr int kDecimal = 10;

std::size_t ReadScale() {
    const char* text = std::getenv(kScaleVariable);
    if (text == nullptr || *text == '\0')
        return 1;
    char* end = nullptr;
    const unsigned long long scale = std::strtoull(text, &end, kDecimal);
    return *end == '\0' && scale > 0 ? static_cast<std::size_t>(scale) : 1;
}

}  // namespace

std::size_t SweepScale() {
    static const std::size_t scale = ReadScale();
    return scale;
}

void ReportSweepRounds(const char* name, std::size_t rounds) {
    if (std::getenv(kScaleVariable) == nullptr)
        return;
    std::printf("kelm-sweep-rounds: %s %zu\n", name, rounds);
    std::fflush(stdout);
}

}  // namespace kelm::test
