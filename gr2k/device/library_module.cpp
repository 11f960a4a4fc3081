/*
 * Keeps the library's module handle in one global, null until KeepLibraryModule stores it.
 */
#include "library_module.h"

namespace kelm::rendering {
namespace {

HINSTANCE gLibraryModule = nullptr;

}  // namespace

HINSTANCE LibraryModule() { return gLibraryModule; }

void KeepLibraryModule(HINSTANCE module) { gLibraryModule = module; }

}  // namespace kelm::rendering
