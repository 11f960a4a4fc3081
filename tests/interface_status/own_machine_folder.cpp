#include <windows.h>

#include "interface_library.h"
#include "settings/environment/registry_settings.h"
#include "stand_ins.h"
#include "status_fixture.h"
#include "test_folder.h"

namespace kelm::test {

namespace {

// The driver's registry, for the interface library (this program reads none), names a machine work
// folder of the program's own for the rest of the process.
struct OwnMachineWorkFolder {
    TestFolder root{L"status-machine"};
    FakeRegistry registry{{InterfaceLibrary()}};
    std::wstring folder = root.File(L"_kelm");

    OwnMachineWorkFolder() {
        registry.SetText(kDriverKey, kMachineWorkFolderValue, folder);
        CreateDirectoryW(folder.c_str(), nullptr);
    }
};

}  // namespace

bool UseOwnMachineWorkFolder() {
    static const OwnMachineWorkFolder machine;
    return machine.root.created() && machine.registry.active();
}

}  // namespace kelm::test
