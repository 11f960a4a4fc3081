// The tests' side of the recording output libraries: loading one, reading back what it recorded,
// and making the rendering library load it in place of the companion output library.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "import_patch.h"
#include "recording_output.h"

namespace kelm::test {

// The full path of a file in the folder of the test programs.
std::wstring TestProgramFile(const wchar_t* name);

// One of the recording libraries, loaded for the object's life, so that its record outlives the
// rendering library's FreeLibrary at the end of a document. Loading it resets its record.
class RecordingOutput {
public:
    explicit RecordingOutput(const wchar_t* fileName = kRecordingOutputLibrary);
    ~RecordingOutput();
    RecordingOutput(const RecordingOutput&) = delete;
    RecordingOutput& operator=(const RecordingOutput&) = delete;

    bool ready() const { return module_ != nullptr; }
    const std::wstring& path() const { return path_; }
    HMODULE module() const { return module_; }

    std::vector<RecordedCall> calls() const;
    std::vector<DWORD> entries() const;  // the entry of each call, in order
    std::vector<std::uint8_t> bytes() const;
    void reset() const;
    // The write that would take the stream past `bytes` reports one byte short.
    void limitWrites(DWORD bytes) const;

private:
    template <class Function>
    Function* exported(const char* name) const;

    std::wstring path_;
    HMODULE module_ = nullptr;
};

// While it lives, the module's LoadLibraryW loads `library` whenever the companion output library
// of the model is asked for (by any path); other libraries load as asked. Redirects do not nest.
class CompanionRedirect {
public:
    CompanionRedirect(HMODULE module, std::wstring library);
    ~CompanionRedirect();
    CompanionRedirect(const CompanionRedirect&) = delete;
    CompanionRedirect& operator=(const CompanionRedirect&) = delete;

    bool active() const { return patch_ != nullptr && patch_->active(); }
    // The paths asked for while it lived, the companion's among them; read it while no document
    // starts.
    const std::vector<std::wstring>& requests() const;
    // Empties the list, so that a long run of documents keeps no more than its last ones.
    void forgetRequests();

private:
    std::unique_ptr<ImportPatch> patch_;
};

}  // namespace kelm::test
