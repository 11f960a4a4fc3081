// The benchmarks of the description compiler, the cache reader and the rule evaluator, each set
// against libcups on a PPD file of the same size and shape, in the same run.
//
//   kelm_bench <work folder>
//
// Writes the descriptions, PPD files and caches it measures into the work folder and prints a
// line for each measure: our figure, the reference's, their ratio and the bound. Exits with 1
// when a bound is missed or a measure cannot be made. The bounds:
//   - compiling a description takes no longer than ppdOpenFile on the PPD file, at every size;
//   - compiling grows linearly from 1x to 16x the size: the time per byte of the 16x description
//     is at most kGrowthTolerance (1.5) times that of the 1x one, which allows for the processor
//     caches that a larger description outgrows and keeps far from n log n or quadratic growth;
//   - loading the cache takes at most a third of compiling the description;
//   - evaluating 1,000 two-term conditions takes no longer than ppdConflicts on 1,000
//     constraints, and allocates nothing.
// The driver's work on a printer of the system's spooler is measured apart, by the Windows
// program of spooler/ that `./dev bench` runs under Wine after this one.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "allocation_counter.h"
#include "description_plan.h"
#include "model/cache/database_block.h"
#include "native_measures.h"
#include "ppd_reference.h"
#include "report.h"
#include "timing.h"

namespace kelm::bench {
namespace {

constexpr std::size_t kBaseOptions = 64;  // options, and constraints, of the 1x description
constexpr std::size_t kScales[] = {1, 2, 4, 8, 16};
constexpr double kGrowthTolerance = 1.5;
constexpr double kCacheShareOfCompile = 1.0 / 3.0;
constexpr std::size_t kConditionCount = 1000;
constexpr std::size_t kEvaluationOptions = 64;
constexpr std::size_t kAllocationRounds = 100;  // evaluations of all conditions while counting

// One size of the description and of the PPD file, written and checked to have the same shape.
struct SizedPair {
    std::size_t scale;
    DescriptionPlan plan;
    std::string description;
    std::string ppd;
    std::uintmax_t descriptionBytes = 0;
};

bool WriteText(const std::string& path, const std::string& text) {
    return WriteWholeFile(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::size_t ListValueCount(const OptionDatabase& database) {
    std::size_t count = 0;
    for (const ValueData& data : database.values) {
        if (const auto* list = std::get_if<std::vector<ListValue>>(&data))
            count += list->size();
    }
    return count;
}

// Both files hold the plan whole: every name resolved, every option, value and constraint there.
std::optional<std::string> ShapeFault(const SizedPair& pair) {
    const std::optional<CompileResult> compiled = CompileDescriptionFile(pair.description);
    const PpdFile ppd(pair.ppd);
    const std::size_t options = pair.plan.options.size();
    const std::size_t constraints = pair.plan.constraints.size();
    if (!compiled || !compiled->skipped.empty() || !compiled->unresolved.empty())
        return pair.description + " does not compile cleanly";
    const OptionDatabase& database = compiled->database;
    if (database.options.size() != options || ListValueCount(database) != options * kValuesPerOption ||
        database.conditions.size() != constraints || database.rules.empty()) {
        return pair.description + " compiles to another shape";
    }
    const PpdShape shape = ppd.Shape();
    if (!ppd.IsOpen() || shape.options != options || shape.choices != options * kValuesPerOption ||
        shape.constraints != constraints) {
        return pair.ppd + " does not read as the same shape";
    }
    return std::nullopt;
}

std::optional<SizedPair> MakePair(const std::string& folder, const std::string& name, OptionSource source,
                                  std::size_t options, std::size_t constraints, Report& report) {
    std::optional<DescriptionPlan> plan = MakePlan(source, options, constraints);
    if (!plan) {
        report.Fail(Report::Format("the model has %zu options to plan, %zu wanted",
                                   PlannableOptionCount(source), options));
        return std::nullopt;
    }
    SizedPair pair{options / kBaseOptions, std::move(*plan), folder + "/" + name + ".KMD",
                   folder + "/" + name + ".PPD"};
    if (!WriteText(pair.description, WriteDescription(pair.plan)) ||
        !WriteText(pair.ppd, WritePpd(pair.plan))) {
        report.Fail("cannot write into " + folder);
        return std::nullopt;
    }
    if (std::optional<std::string> fault = ShapeFault(pair)) {
        report.Fail(*fault);
        return std::nullopt;
    }
    pair.descriptionBytes = std::filesystem::file_size(pair.description);
    return pair;
}

std::string SizeText(const SizedPair& pair) {
    return Report::Format("%zux (%zu options, %zu conditions)", pair.scale, pair.plan.options.size(),
                          pair.plan.constraints.size());
}

MedianSeconds TimeCompile(const SizedPair& pair) {
    return TimeSideBySide([&] { return CompileDescriptionFile(pair.description); },
                          [&] { return PpdFile(pair.ppd); });
}

void MeasureCompile(const std::vector<SizedPair>& pairs, Report& report) {
    std::vector<MedianSeconds> figures;
    for (const SizedPair& pair : pairs) {
        const MedianSeconds seconds = TimeCompile(pair);
        figures.push_back(seconds);
        const double ratio = seconds.ours / seconds.reference;
        report.Add({"compile " + SizeText(pair), Milliseconds(seconds.ours),
                    "ppdOpenFile " + Milliseconds(seconds.reference), ratio, "<= 1", ratio <= 1.0});
    }
    const double growth = figures.back().ours / figures.front().ours;
    const double referenceGrowth = figures.back().reference / figures.front().reference;
    const double sizeGrowth = static_cast<double>(pairs.back().descriptionBytes) /
                              static_cast<double>(pairs.front().descriptionBytes);
    const double bound = sizeGrowth * kGrowthTolerance;
    report.Add({Report::Format("compile growth %zux / 1x (%.1f x the bytes)", pairs.back().scale, sizeGrowth),
                Report::Format("%.2f", growth), Report::Format("ppdOpenFile %.2f", referenceGrowth),
                growth / referenceGrowth, Report::Format("ours <= %.1f", bound), growth <= bound});
}

void MeasureCacheLoad(const SizedPair& pair, const std::string& folder, Report& report) {
    const std::optional<CompileResult> compiled = CompileDescriptionFile(pair.description);
    const std::string cache = Report::Format("%s/DESC%zu.BCS", folder.c_str(), pair.scale);
    if (!compiled || !WriteWholeFile(cache, WriteDatabaseBlock(compiled->database)) ||
        !LoadCacheFile(cache)) {
        report.Fail("no cache of " + pair.description);
        return;
    }
    const MedianSeconds seconds = TimeSideBySide([&] { return LoadCacheFile(cache); },
                                                 [&] { return CompileDescriptionFile(pair.description); });
    const double ratio = seconds.ours / seconds.reference;
    report.Add({"load cache " + SizeText(pair), Milliseconds(seconds.ours),
                "our compile " + Milliseconds(seconds.reference), ratio, "<= 1/3",
                ratio <= kCacheShareOfCompile});
}

std::uint64_t CountAllocations(const std::function<void()>& run) {
    const std::uint64_t before = AllocationCount();
    for (std::size_t i = 0; i < kAllocationRounds; ++i)
        run();
    return AllocationCount() - before;
}

// An allocation the optimiser cannot take away proves that the counter sees the allocator.
bool CounterCounts() {
    static void* (*volatile allocate)(std::size_t) = std::malloc;
    return CountAllocations([] { std::free(allocate(1)); }) == kAllocationRounds;
}

void MeasureEvaluation(const std::string& folder, Report& report) {
    const std::optional<SizedPair> pair =
        MakePair(folder, "EVAL", OptionSource::NumberItems, kEvaluationOptions, kConditionCount, report);
    const std::optional<CompileResult> compiled =
        pair ? CompileDescriptionFile(pair->description) : std::nullopt;
    if (!compiled)
        return;
    EvaluationContext context(compiled->database);
    for (const PlanOption& option : pair->plan.options)
        context.SetValueId(option.item, option.values.front().valueId);
    PpdFile ppd(pair->ppd);
    ppd.MarkDefaults();

    const MedianSeconds seconds = TimeSideBySide([&] { return context.EvaluateConditions(kConditionCount); },
                                                 [&] { return ppd.Conflicts(); });
    const double ratio = seconds.ours / seconds.reference;
    const std::string measure = Report::Format("evaluate %zu two-term conditions (%zu hold)", kConditionCount,
                                               context.EvaluateConditions(kConditionCount));
    report.Add({measure, Microseconds(seconds.ours), "ppdConflicts " + Microseconds(seconds.reference), ratio,
                "<= 1", ratio <= 1.0});

    if (!CounterCounts()) {
        report.Fail("the allocation counter sees no allocation");
        return;
    }
    const std::uint64_t ours = CountAllocations([&] { context.EvaluateConditions(kConditionCount); });
    const std::uint64_t reference = CountAllocations([&] { ppd.Conflicts(); });
    report.Add({Report::Format("allocations in %zu x %zu conditions", kAllocationRounds, kConditionCount),
                Report::Format("%llu", static_cast<unsigned long long>(ours)),
                Report::Format("ppdConflicts %llu", static_cast<unsigned long long>(reference)), std::nullopt,
                "ours = 0", ours == 0});
}

int Run(const std::string& folder) {
    Report report;
    std::vector<SizedPair> pairs;
    for (const std::size_t scale : kScales) {
        std::optional<SizedPair> pair =
            MakePair(folder, Report::Format("DESC%zu", scale), OptionSource::ItemSymbols,
                     kBaseOptions * scale, kBaseOptions * scale, report);
        if (!pair)
            break;
        pairs.push_back(std::move(*pair));
    }
    if (pairs.size() == std::size(kScales)) {
        MeasureCompile(pairs, report);
        MeasureCacheLoad(pairs.front(), folder, report);
        MeasureCacheLoad(pairs.back(), folder, report);
    }
    MeasureEvaluation(folder, report);
    report.Print();
    return report.AllMet() ? 0 : 1;
}

}  // namespace
}  // namespace kelm::bench

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelm_bench <work folder>\n");
        return 2;
    }
    return kelm::bench::Run(argv[1]);
}
