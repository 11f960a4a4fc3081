#include "import_call_counter.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kelm::bench {
namespace {

// mov r11, <cell>; lock inc qword [r11]; jmp qword [r11 + 8]
constexpr std::array<std::uint8_t, 2> kLoadCell{0x49, 0xBB};
constexpr std::array<std::uint8_t, 4> kCountCall{0xF0, 0x49, 0xFF, 0x03};
constexpr std::array<std::uint8_t, 4> kJumpOn{0x41, 0xFF, 0x63, 0x08};
constexpr std::size_t kStubBytes = 32;
static_assert(kLoadCell.size() + sizeof(void*) + kCountCall.size() + kJumpOn.size() <= kStubBytes);

void WriteStub(std::uint8_t* stub, const void* cell) {
    std::uint8_t* at = std::copy(kLoadCell.begin(), kLoadCell.end(), stub);
    std::memcpy(at, &cell, sizeof cell);
    at += sizeof cell;
    at = std::copy(kCountCall.begin(), kCountCall.end(), at);
    std::copy(kJumpOn.begin(), kJumpOn.end(), at);
}

// Parts of kernel32 names whose functions reach files, ini files or the registry.
constexpr std::array<std::string_view, 7> kFileOrRegistryParts{"File", "Profile", "Directory", "Reg",
                                                               "Path", "Drive",   "Volume"};

}  // namespace

ImportCallCounter::ImportCallCounter(HMODULE module, const std::vector<ImportFilter>& filters) {
    std::vector<std::string_view> dlls;
    for (const ImportFilter& filter : filters) {
        for (std::string& name : test::ImportedFunctions(module, filter.dll)) {
            if (!filter.wanted(name) || std::ranges::find(names_, name) != names_.end())
                continue;
            names_.push_back(std::move(name));
            dlls.push_back(filter.dll);
        }
    }
    if (names_.empty())
        return;
    cells_ = std::make_unique<Cell[]>(names_.size());
    stubs_ =
        VirtualAlloc(nullptr, names_.size() * kStubBytes, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE);
    if (stubs_ == nullptr)
        return;
    auto* stubs = static_cast<std::uint8_t*>(stubs_);
    active_ = true;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        std::uint8_t* stub = stubs + i * kStubBytes;
        WriteStub(stub, &cells_[i]);
        FlushInstructionCache(GetCurrentProcess(), stub, kStubBytes);
        // The slot is pointed at the stub before the stub knows where to jump: nothing of the
        // module runs in between.
        patches_.push_back(std::make_unique<test::ImportPatch>(module, dlls[i], names_[i], stub));
        cells_[i] = {0, patches_.back()->original()};
        active_ = active_ && patches_.back()->active() && cells_[i].passOn != nullptr;
    }
}

ImportCallCounter::~ImportCallCounter() {
    while (!patches_.empty())
        patches_.pop_back();
    if (stubs_ != nullptr)
        VirtualFree(stubs_, 0, MEM_RELEASE);
}

std::uint64_t ImportCallCounter::Calls() const {
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < names_.size(); ++i)
        total += cells_[i].calls;
    return total;
}

std::uint64_t ImportCallCounter::Calls(std::string_view function) const {
    const auto found = std::ranges::find(names_, function);
    return found == names_.end() ? 0 : cells_[static_cast<std::size_t>(found - names_.begin())].calls;
}

std::string ImportCallCounter::CalledFunctions() const {
    std::string text;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (cells_[i].calls == 0)
            continue;
        if (!text.empty())
            text += ", ";
        text += names_[i] + " x" + std::to_string(cells_[i].calls);
    }
    return text;
}

void ImportCallCounter::Reset() {
    for (std::size_t i = 0; i < names_.size(); ++i)
        cells_[i].calls = 0;
}

bool IsFileOrRegistryFunction(std::string_view function) {
    return std::ranges::any_of(kFileOrRegistryParts, [&](std::string_view part) {
        return function.find(part) != std::string_view::npos;
    });
}

}  // namespace kelm::bench
