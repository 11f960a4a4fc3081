// Timing of a measure and of its reference, side by side on a monotonic clock.
//
// The two runs alternate, so that both meet the same state of the machine, and each figure is
// the median of its runs. A run gives back what it built; that is destroyed after the clock has
// stopped, so neither side pays for its clean-up.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace kelm::bench {

struct MedianSeconds {
    double ours = 0;
    double reference = 0;
    std::size_t runs = 0;
};

// Runs of each side: enough to fill the time budget, within these limits.
inline constexpr std::size_t kMinRuns = 11;
inline constexpr std::size_t kMaxRuns = 2001;
inline constexpr double kBudgetSeconds = 0.6;

template <class Run>
double TimeOnce(Run& run) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto built = run();
    const Clock::time_point end = Clock::now();
    static_cast<void>(built);
    return std::chrono::duration<double>(end - start).count();
}

inline double Median(std::vector<double> seconds) {
    const auto middle = seconds.begin() + static_cast<std::ptrdiff_t>(seconds.size() / 2);
    std::nth_element(seconds.begin(), middle, seconds.end());
    return *middle;
}

// The first run of each side warms caches and builds what is built once; it is not counted.
template <class Ours, class Reference>
MedianSeconds TimeSideBySide(Ours ours, Reference reference) {
    const double once = TimeOnce(ours) + TimeOnce(reference);
    const auto wanted = static_cast<std::size_t>(kBudgetSeconds / std::max(once, 1e-9));
    const std::size_t runs = std::clamp(wanted, kMinRuns, kMaxRuns);
    std::vector<double> oursSeconds;
    std::vector<double> referenceSeconds;
    oursSeconds.reserve(runs);
    referenceSeconds.reserve(runs);
    for (std::size_t i = 0; i < runs; ++i) {
        oursSeconds.push_back(TimeOnce(ours));
        referenceSeconds.push_back(TimeOnce(reference));
    }
    return {Median(std::move(oursSeconds)), Median(std::move(referenceSeconds)), runs};
}

}  // namespace kelm::bench
