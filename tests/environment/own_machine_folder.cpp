#include "own_machine_folder.h"

#include <string>

#include "settings/environment/registry_settings.h"
#include "stand_ins.h"
#include "test_folder.h"

namespace kelm::test {

namespace {

struct MachineFolderInPlace {
    TestFolder root{L"own-machine"};
    FakeRegistry registry;
    std::wstring folder = root.File(L"_kelm");

    explicit MachineFolderInPlace(std::vector<HMODULE> modules) : registry(std::move(modules)) {
        registry.SetText(kDriverKey, kMachineWorkFolderValue, folder);
        CreateDirectoryW(folder.c_str(), nullptr);
    }
};

const MachineFolderInPlace* gMachine = nullptr;

}  // namespace

bool UseOwnMachineWorkFolder(std::vector<HMODULE> modules) {
    static const MachineFolderInPlace machine(std::move(modules));
    gMachine = &machine;
    return machine.root.created() && machine.registry.active();
}

std::wstring OwnMachineWorkFolder() { return gMachine != nullptr ? gMachine->folder : std::wstring(); }

}  // namespace kelm::test
