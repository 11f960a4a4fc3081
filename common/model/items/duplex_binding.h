// Stored values of kdmDuplexType: the edge a duplex job is bound at, also of the booklets and
// the folded booklets.
#pragma once

#include <cstdint>

namespace kelm {

namespace Binding {
enum : std::uint32_t {
    None = 0,
    Top = 1,
    Right = 2,
    Left = 3,
    BookletTop = 17,
    BookletRight = 18,
    BookletLeft = 19,
    FoldedBookletTop = 20,
    FoldedBookletRight = 21,
    FoldedBookletLeft = 22,
};
}  // namespace Binding

// True for the bindings at the top edge: the plain one and the two booklets.
constexpr bool IsTopBinding(std::uint32_t binding) {
    return binding == Binding::Top || binding == Binding::BookletTop || binding == Binding::FoldedBookletTop;
}

}  // namespace kelm
