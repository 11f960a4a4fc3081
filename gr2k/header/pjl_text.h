// Text that enters a PJL line from outside the model description.
#pragma once

#include <span>

namespace kelm::rendering {

// Turns every byte that could end or break out of a quoted PJL value (control bytes, DEL and the
// double quote) into a blank, so that a document name, a setting or an escape's text stays one
// value of one line. The description's own texts are written as they stand.
void BlankPjlUnsafeBytes(std::span<char> text);

}  // namespace kelm::rendering
