// A seeded walk of random clicks, choices and keys over every page of a sheet and over the dialogs
// that its buttons open. Whatever is pressed, nothing crashes or hangs, and once the sheet is
// closed no window and no GDI object is left that a walk of the same seed did not leave.
//
// KELM_WALK_SEED and KELM_WALK_STEPS choose the seed and the number of steps of a longer run; the
// default is a short walk for every test run.
#pragma once

#include <cstdint>

namespace kelm::test {

// Walks a sheet of the pages of this kind twice with the same seed and checks that the second
// walk ran every step, came to rest after each, and left as many windows and GDI objects as it
// found; gives the number of dialogs the second walk saw.
int WalkSheetTwice(std::uint32_t sheetKind, unsigned defaultSeed);

}  // namespace kelm::test
