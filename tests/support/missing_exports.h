// Wine's spooler looks up the configuration library's DrvDocumentPropertySheets and
// DrvDeviceCapabilities and calls them without checking that they exist, so a library that
// lacks one would crash the test program. This guard gives the spooler, for a missing export, a
// stand-in that fails as the export would on a refused call.
#pragma once

namespace kelm::test {

// Installs the guard in this process's spooler client once; later calls do nothing. True when
// the guard is in place.
bool GuardMissingDriverExports();

}  // namespace kelm::test
