#include "own_machine_folder.h"

#include <string>

#include "settings/environment/registry_settings.h"
#include "stand_ins.h"
#include "test_folder.h"

namespace kelm::test {

namespace {

struct OwnMachineWorkFolder {
    TestFolder root{L"own-machine"};
    FakeRegistry registry;
    std::wstring folder = root.File(L"_kelm");

    explicit OwnMachineWorkFolder(std::vector<HMODULE> modules) : registry(std::move(modules)) {
        registry.SetText(kDriverKey, kMachineWorkFolderValue, folder);
        CreateDirectoryW(folder.c_str(), nullptr);
    }
};

}  // namespace

bool UseOwnMachineWorkFolder(std::vector<HMODULE> modules) {
    static const OwnMachineWorkFolder machine(std::move(modules));
    return machine.root.created() && machine.registry.active();
}

}  // namespace kelm::test
