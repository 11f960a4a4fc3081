// The reference of the benchmarks: libcups reading a PPD file and testing its constraints.
#pragma once

#include <cstddef>
#include <string>

struct ppd_file_s;

namespace kelm::bench {

struct PpdShape {
    std::size_t options = 0;
    std::size_t choices = 0;
    std::size_t constraints = 0;
};

// A PPD file as ppdOpenFile reads it; closed by ppdClose.
class PpdFile {
public:
    explicit PpdFile(const std::string& path);
    PpdFile(PpdFile&& other) noexcept : ppd_(other.ppd_) { other.ppd_ = nullptr; }
    PpdFile(const PpdFile&) = delete;
    PpdFile& operator=(const PpdFile&) = delete;
    ~PpdFile();

    bool IsOpen() const { return ppd_ != nullptr; }
    PpdShape Shape() const;
    // Marks the default choice of every option (ppdMarkDefaults).
    void MarkDefaults();
    // The number of options in conflict under the marked choices (ppdConflicts).
    int Conflicts();

private:
    ppd_file_s* ppd_;
};

}  // namespace kelm::bench
