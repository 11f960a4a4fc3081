// The profile files that the list accepts: a printer RGB profile of this driver's colour
// management module and maker, checked in its header, unless the library accepts every file.
#include <doctest/doctest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "platform/handles.h"
#include "profiles_fixture.h"
#include "settings/colour_profiles/colour_profiles.h"
#include "test_files.h"
#include "test_library_traits.h"

namespace kelm::test {
namespace {

// 128 bytes of an ICC header with the fields that the check reads.
std::string ProfileHeader() {
    // All other bytes are zero, so the check can depend on nothing but the fields put in below.
    std::string header(128, '\0');
    // Copies exactly four bytes without the terminating zero, so the trailing blank of a shorter
    // tag is part of the value.
    const auto put = [&](std::size_t at, const char* text) { std::memcpy(header.data() + at, text, 4); };
    put(4, "TKMS");
    put(12, "prtr");
    put(16, "XYZ ");  // not checked
    put(20, "RGB ");
    put(36, "acsp");
    put(48, "TOVK");
    return header;
}

// Hands the path back so that a file can be written and checked in one expression. A second call
// with the same name replaces the file.
std::wstring WriteProfile(const TestFolder& folder, const wchar_t* name, const std::string& bytes) {
    const std::wstring path = folder.File(name);
    WriteText(path, bytes);
    return path;
}

TEST_CASE("a profile file is accepted only with all five header fields") {
    ProfileContext profiles;
    // Without the folder every file would be missing, and the rejections below would pass for the
    // wrong reason.
    REQUIRE(profiles.folder.created());
    struct Case {
        const char* what;
        std::size_t at;
        const char* bytes;
    };
    // The unchanged header must be accepted first; only then does each rejection below point to
    // the one field that was altered.
    CHECK(CheckColorProfileHeader(profiles.context,
                                  WriteProfile(profiles.folder, L"good.icc", ProfileHeader())));
    // Each row spoils a single field. "acsq" and "TOVL" differ from the right values in the last
    // letter only, so a comparison of fewer than four bytes would let them through.
    for (const Case& c :
         {Case{"another colour-management module", 4, "ABCD"}, Case{"a display profile", 12, "mntr"},
          Case{"an input profile", 12, "scnr"}, Case{"a grey-scale profile", 20, "GRAY"},
          Case{"no profile signature", 36, "acsq"}, Case{"another maker", 48, "TOVL"}}) {
        CAPTURE(c.what);
        std::string header = ProfileHeader();
        std::memcpy(header.data() + c.at, c.bytes, 4);
        CHECK_FALSE(
            CheckColorProfileHeader(profiles.context, WriteProfile(profiles.folder, L"bad.icc", header)));
    }
    // The last field checked takes bytes 48 to 51. A file of 51 bytes cuts off its final byte and
    // is refused, while 52 bytes are just enough: the full 128 of a header are not required.
    CHECK_FALSE(CheckColorProfileHeader(
        profiles.context, WriteProfile(profiles.folder, L"short.icc", ProfileHeader().substr(0, 51))));
    CHECK(CheckColorProfileHeader(profiles.context,
                                  WriteProfile(profiles.folder, L"just.icc", ProfileHeader().substr(0, 52))));
    CHECK_FALSE(CheckColorProfileHeader(profiles.context, profiles.folder.File(L"missing.icc")));
    CHECK_FALSE(CheckColorProfileHeader(profiles.context, L""));
}

// A pipe whose server answers the first reader with an accepted header.
struct HeaderPipe {
    // The process id keeps test runs at the same time from meeting on one pipe name.
    std::wstring path = L"\\\\.\\pipe\\kelm-profile-" + std::to_wstring(GetCurrentProcessId());
    std::string header = ProfileHeader();
    UniqueFileHandle pipe{CreateNamedPipeW(path.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                                           4096, 4096, 0, nullptr)};
    // Must stay the last member: members are initialised in order of declaration, and the thread
    // started here uses the pipe and the header at once. It also keeps the address of this object,
    // which therefore must not move. Without a pipe no thread is started and server stays null,
    // which the test requires against.
    HANDLE server = pipe ? CreateThread(nullptr, 0, &Serve, this, 0, nullptr) : nullptr;

    static DWORD WINAPI Serve(void* self) {
        auto& pipe = *static_cast<HeaderPipe*>(self);
        // A reader may connect between the creation of the pipe and this call. ConnectNamedPipe
        // then returns zero with ERROR_PIPE_CONNECTED, which is a connection all the same.
        if (ConnectNamedPipe(pipe.pipe.get(), nullptr) || GetLastError() == ERROR_PIPE_CONNECTED) {
            DWORD written = 0;
            WriteFile(pipe.pipe.get(), pipe.header.data(), static_cast<DWORD>(pipe.header.size()), &written,
                      nullptr);
            // Waits until the reader has taken the bytes, since closing the pipe earlier could
            // discard them.
            FlushFileBuffers(pipe.pipe.get());
        }
        return 0;
    }

    ~HeaderPipe() {
        if (server != nullptr) {
            // The thread uses members that are destroyed after this body, so it is given up to
            // five seconds to end first.
            WaitForSingleObject(server, 5000);
            CloseHandle(server);
        }
    }
};

TEST_CASE("a pipe is no profile file, whatever it answers") {
    ProfileContext profiles;
    HeaderPipe pipe;
    REQUIRE(pipe.server != nullptr);
    // The pipe offers the same bytes that are accepted from good.icc, so the refusal rests on the
    // kind of file and not on its content.
    CHECK_FALSE(CheckColorProfileHeader(profiles.context, pipe.path));
}

TEST_CASE("a library that does not check profile files accepts every path") {
    ProfileContext profiles;
    LibraryTraits traits;
    traits.checksColorProfileFiles = false;
    ScopedLibraryTraits scoped(traits);
    // The same missing file is refused under the default traits, so the flag alone makes the
    // difference.
    CHECK(CheckColorProfileHeader(profiles.context, profiles.folder.File(L"missing.icc")));
}

TEST_CASE("the hook items say whether the selection is built in, the list is full and the file fits") {
    ProfileContext profiles;
    // Five profiles, so that 204, the fifth, exists and is the first one that is not built in.
    profiles.SetCount(5);
    struct Selection {
        std::uint32_t mode;
        std::uint32_t builtIn;
    };
    // Four built-in entries by default: profiles 0-3; no selection counts as built in too.
    for (const Selection& s : {Selection{200, 1}, Selection{203, 1}, Selection{204, 0}, Selection{1, 1}}) {
        CAPTURE(s.mode);
        SetItemValue(profiles.context, Item::kdmColorMatchingMode, s.mode);
        CHECK(EvaluateColorProfileItem(profiles.context, Item::wdmJudgeHookUcf20) == s.builtIn);
    }

    // One below the limit, the limit and one above: the list counts as full from 16 on, not only
    // at exactly 16.
    for (int count : {15, 16, 17}) {
        CAPTURE(count);
        profiles.SetCount(count);
        CHECK(EvaluateColorProfileItem(profiles.context, Item::wdmJudgeHookUcf21) == (count >= 16 ? 1u : 0u));
    }

    profiles.SetText(Item::wdmCmmProfilePath, WriteProfile(profiles.folder, L"good.icc", ProfileHeader()));
    CHECK(EvaluateColorProfileItem(profiles.context, Item::wdmJudgeHookUcf22) == 1);
    // The item follows the path in force at each call, so changing the text is enough to turn 1
    // into 0.
    profiles.SetText(Item::wdmCmmProfilePath, profiles.folder.File(L"missing.icc"));
    CHECK(EvaluateColorProfileItem(profiles.context, Item::wdmJudgeHookUcf22) == 0);
    CHECK(EvaluateColorProfileItem(profiles.context, Item::wdmJudgeHookUcf23) == 0);

    PrinterContext bare = profiles.Open(false);  // no dialog: nothing selected, no file to check
    CHECK(EvaluateColorProfileItem(bare, Item::wdmJudgeHookUcf20) == 1);
    CHECK(EvaluateColorProfileItem(bare, Item::wdmJudgeHookUcf22) == 0);
}

}  // namespace
}  // namespace kelm::test
