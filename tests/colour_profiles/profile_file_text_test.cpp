// The colour-profile sections of the settings ini, compared whole as a save and a delete leave
// them.
#include <doctest/doctest.h>

#include <string>

#include "kelm/model_ids.h"
#include "platform/text.h"
#include "profiles_fixture.h"
#include "settings/colour_profiles/colour_profiles.h"
#include "test_files.h"

namespace kelm::test {
namespace {

// The index and the language follow the section name without a separator: index 0 and a language
// "X" give [ColorMatching0X]. Lines end in CR LF and no blank line parts the sections, as the
// comparison is made byte by byte.
std::string ProfileSection(const std::string& language, int index, std::string_view name,
                           std::string_view path) {
    return "[ColorMatching" + std::to_string(index) + language +
           "]\r\nkdmColorMatchingMode=" + std::string(name) + "\r\nwdmColorProfilePath=" + std::string(path) +
           "\r\n";
}

TEST_CASE("profile sections are saved and deleted to the byte") {
    ProfileContext profiles;
    // The file is read as bytes, so the wide language name is converted before it goes into the
    // expected text.
    const std::string language = WideToAnsi(profiles.Language());
    profiles.SetCount(3);
    for (int index = 0; index < 3; ++index) {
        // Name and path are put into the dialog's items first, because SaveProfileEntry takes no
        // text of its own, only the index to save under.
        profiles.SetText(Item::wdmCmmProfileName, L"P" + std::to_wstring(index));
        profiles.SetText(Item::wdmCmmProfilePath, L"C:\\p" + std::to_wstring(index) + L".icc");
        SaveProfileEntry(profiles.context, index);
    }
    const std::string head = "[" + language + "]\r\nCmmCount=";
    CHECK(ReadText(profiles.iniPath) == head + "3\r\n" + ProfileSection(language, 0, "P0", "C:\\p0.icc") +
                                            ProfileSection(language, 1, "P1", "C:\\p1.icc") +
                                            ProfileSection(language, 2, "P2", "C:\\p2.icc"));

    // The later entries move up; the last section stays behind, uncounted.
    DeleteProfileEntry(profiles.context, 0);
    // P1 moves to section 0 and P2 to section 1, so P2 now stands twice. Only CmmCount, now 2,
    // marks section 2 as no longer in use.
    CHECK(ReadText(profiles.iniPath) == head + "2\r\n" + ProfileSection(language, 0, "P1", "C:\\p1.icc") +
                                            ProfileSection(language, 1, "P2", "C:\\p2.icc") +
                                            ProfileSection(language, 2, "P2", "C:\\p2.icc"));
}

}  // namespace
}  // namespace kelm::test
