// The spread of a package's combined preset and quality files at installation: each section goes
// into the file that the package's entry names, and only into such a file.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>

#include "package_fixture.h"
#include "settings/environment/settings_paths.h"
#include "stand_ins.h"

namespace kelm::test {
namespace {

// Counts the bytes of a section's lines without the header, which the bound test strips before it
// measures.
constexpr std::size_t kCombinedSectionLimit = 30720;

struct SpreadPrinter : PackagePrinter {
    // Entries with %sysdir% lead to the work folder, entries without it to this one. It stands
    // before driverInfo because that member's initialiser takes its path.
    TestFolder drivers{L"drivers"};
    DriverInfoStandIn driverInfo{drivers.path() + L"\\"};
    std::string language = AnsiLanguage();

    // Chains three files: the install list names Office.ksb, whose language section names the
    // combined file under index 0 and the targets from index 1 on. The count covers the targets
    // alone, so NumDeficonfiles=4 goes with Deficonfiles1 to Deficonfiles4.
    void WritePackage(std::string_view combinedSections) {
        WriteText(GetInstallListPath(context), "[" + language + "]\r\nDefaultKst=Office.ksb\r\n");
        WriteText(drivers.File(L"Office.ksb"), "[" + language +
                                                   "]\r\nDeficonfiles0=combined.ini\r\nNumDeficonfiles=4\r\n"
                                                   "Deficonfiles1=%sysdir%K0000000.ksd\r\n"
                                                   "Deficonfiles2=K0000001.ksd\r\n"
                                                   "Deficonfiles3=%sysdir%evil.ini\r\n"
                                                   "Deficonfiles4=%sysdir%K0000002.ksd\r\n"
                                                   "Defqualityfiles0=combined.ini\r\nNumDefqualityfiles=1\r\n"
                                                   "Defqualityfiles1=%sysdir%K0000010.ksq\r\n");
        WriteText(drivers.File(L"combined.ini"), combinedSections);
    }
};

TEST_CASE_FIXTURE(SpreadPrinter, "a combined file's sections go into the preset and quality files named") {
    const std::string& l = language;
    // The target exists beforehand with a language section and a second one, so a single file
    // shows both what is replaced and what is kept.
    WriteText(work.File(L"K0000000.ksd"),
              "[" + l + "]\r\nold=1\r\n[ScenarioInstallData]\r\nDriverType=KELM\r\n");
    // A section's name is its kind followed by its target: [conditionK0000000.ksd] becomes
    // [condition] in K0000000.ksd. The empty line before setname is not carried over.
    WritePackage(
        "[conditionK0000000.ksd]\r\nConditionOption1_1=Foo\r\n[disableK0000000.ksd]\r\nOther Driver=1\r\n"
        "[" +
        l +
        "K0000000.ksd]\r\nkdmScaleH=120\r\n\r\nsetname=Draft\r\n"
        "[" +
        l +
        "K0000001.ksd]\r\nkdmScaleH=130\r\n"
        "[" +
        l +
        "evil.ini]\r\nx=1\r\n"
        "[" +
        l +
        "K0000010.ksq]\r\nqualityname=Fine\r\n"
        "[conditionK0000010.ksq]\r\nConditionOption1_1=Bar\r\n");
    CHECK(SpreadPackageSections(context));

    // The language section takes the old one's place; the others are added.
    CHECK(ReadText(work.File(L"K0000000.ksd")) ==
          "[" + l + "]\r\nkdmScaleH=120\r\nsetname=Draft\r\n[ScenarioInstallData]\r\nDriverType=KELM\r\n" +
              "[condition]\r\nConditionOption1_1=Foo\r\n[disable]\r\nOther Driver=1\r\n");
    CHECK(ReadText(drivers.File(L"K0000001.ksd")) == "[" + l + "]\r\nkdmScaleH=130\r\n");
    // A quality file takes only its language section.
    CHECK(ReadText(work.File(L"K0000010.ksq")) == "[" + l + "]\r\nqualityname=Fine\r\n");
    // No file of another kind is written, and none for which the combined file holds nothing.
    CHECK_FALSE(Exists(work.File(L"evil.ini")));
    CHECK_FALSE(Exists(work.File(L"K0000002.ksd")));
}

TEST_CASE_FIXTURE(SpreadPrinter, "a combined section is taken up to its bound, in whole lines") {
    std::string lines;
    // The value's length runs from 0 to 6, so the lines differ in length, and twice the limit
    // guarantees that something must be cut.
    for (int line = 0; lines.size() <= 2 * kCombinedSectionLimit; ++line)
        lines += "key" + std::to_string(line) + "=" + std::string(line % 7, 'v') + "\r\n";
    WritePackage("[" + language + "K0000001.ksd]\r\n" + lines);
    CHECK(SpreadPackageSections(context));

    const std::string header = "[" + language + "]\r\n";
    const std::string written = ReadText(drivers.File(L"K0000001.ksd"));
    REQUIRE(written.starts_with(header));
    const std::string body = written.substr(header.size());
    CHECK(body.size() <= kCombinedSectionLimit);
    // The longest line near the cut has 16 bytes: "key", four digits, "=", six letters and the
    // line end. The first line left out therefore did not fit into the remaining room, which is
    // below 16 bytes.
    CHECK(body.size() > kCombinedSectionLimit - 16);
    CHECK(body.ends_with("\r\n"));
    CHECK(lines.starts_with(body));
}

TEST_CASE_FIXTURE(SpreadPrinter, "without a package or a combined file nothing is written") {
    CHECK(SpreadPackageSections(context));  // no install list
    WriteText(GetInstallListPath(context), "[" + language + "]\r\nDefaultKst=Office.ksb\r\n");
    // The count and target 1 are in order here; what lacks is entry 0, so there is no combined
    // file to take sections from.
    WriteText(drivers.File(L"Office.ksb"),
              "[" + language + "]\r\nNumDeficonfiles=1\r\nDeficonfiles1=%sysdir%K0000000.ksd\r\n");
    CHECK(SpreadPackageSections(context));
    CHECK_FALSE(Exists(work.File(L"K0000000.ksd")));
}

}  // namespace
}  // namespace kelm::test
