#include "ppd_reference.h"

// The PPD interface of libcups is deprecated, not gone; it is the reference all the same.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

namespace kelm::bench {

PpdFile::PpdFile(const std::string& path) : ppd_(ppdOpenFile(path.c_str())) {}

PpdFile::~PpdFile() {
    if (ppd_)
        ppdClose(ppd_);
}

PpdShape PpdFile::Shape() const {
    PpdShape shape;
    if (!ppd_)
        return shape;
    for (int g = 0; g < ppd_->num_groups; ++g) {
        const ppd_group_t& group = ppd_->groups[g];
        for (int o = 0; o < group.num_options; ++o) {
            ++shape.options;
            shape.choices += static_cast<std::size_t>(group.options[o].num_choices);
        }
    }
    shape.constraints = static_cast<std::size_t>(ppd_->num_consts);
    return shape;
}

void PpdFile::MarkDefaults() { ppdMarkDefaults(ppd_); }

int PpdFile::Conflicts() { return ppdConflicts(ppd_); }

}  // namespace kelm::bench
