// The table a benchmark prints: a line for each measure with our figure, the reference's, their
// ratio and the bound, and whether every bound was met.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelm::bench {

struct Line {
    std::string measure;
    std::string ours;
    std::string reference;
    std::optional<double> ratio;
    std::string bound;
    bool met;
};

class Report {
public:
    void Add(Line line) {
        met_ = met_ && line.met;
        lines_.push_back(std::move(line));
    }
    // A measure that could not be made.
    void Fail(const std::string& what) {
        met_ = false;
        std::printf("bench: cannot measure: %s\n", what.c_str());
    }
    void Print() const {
        std::printf("%-46s %-14s %-30s %-7s %-16s\n", "measure", "ours", "reference", "ratio", "bound");
        for (const Line& line : lines_) {
            const std::string ratio = line.ratio ? Format("%.2f", *line.ratio) : "-";
            std::printf("%-46s %-14s %-30s %-7s %-16s %s\n", line.measure.c_str(), line.ours.c_str(),
                        line.reference.c_str(), ratio.c_str(), line.bound.c_str(),
                        line.met ? "ok" : "MISSED");
        }
    }
    bool AllMet() const { return met_; }

    template <class... Args>
    static std::string Format(const char* format, Args... args) {
        char text[128];
        std::snprintf(text, sizeof text, format, args...);
        return text;
    }

private:
    std::vector<Line> lines_;
    bool met_ = true;
};

inline std::string Milliseconds(double seconds) { return Report::Format("%.3f ms", seconds * 1e3); }
inline std::string Microseconds(double seconds) { return Report::Format("%.1f us", seconds * 1e6); }

}  // namespace kelm::bench
