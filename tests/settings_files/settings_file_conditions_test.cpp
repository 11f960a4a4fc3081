// Where a settings file of a driver set applies: the terms and left-to-right expressions of its
// [condition] section over the values of the condition option, its [disable] section, and the
// sections found in a file image.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "kelm/model_ids.h"
#include "option_db_builder.h"
#include "platform/ini.h"
#include "settings/settings_files/settings_file_conditions.h"
#include "test_folder.h"

namespace kelm::test {
namespace {

// Value names whose condition-option value is hidden (a term that holds) and shown (one that
// fails).
constexpr char kTrue[] = "IDS_PAPERSIZE_A3";
constexpr char kFalse[] = "IDS_PAPERSIZE_A4";

// Holds an option database whose condition option has one value hidden by a constant rule and one
// left visible, so a term's truth depends only on which of the two names it uses. The folder
// member must stay above file, whose initializer calls it.
struct ConditionFixture {
    OptionDbBuilder builder;
    TestFolder folder;
    std::wstring file = folder.File(L"preset.kst");

    ConditionFixture() {
        builder.AddList(Symbol::KLX_ConditionOption, 0, {Value::IDS_PAPERSIZE_A3, Value::IDS_PAPERSIZE_A4});
        // A condition is a list of cells closed by EndCell. The literal 1 makes the rule on A3
        // apply in every context and the literal 0 keeps the rule on A4 from applying, which is
        // what makes kTrue hold and kFalse fail.
        const std::int32_t always = builder.AddCondition({LiteralCell(1), EndCell()});
        const std::int32_t never = builder.AddCondition({LiteralCell(0), EndCell()});
        builder.AddRule({.option = Symbol::KLX_ConditionOption,
                         .valueRules = builder.AddValueRules({{Value::IDS_PAPERSIZE_A3, always, kNone},
                                                              {Value::IDS_PAPERSIZE_A4, never, kNone}})});
    }

    // Writes the [condition] keys, each "<a>_<b>=expression".
    void WriteConditions(const std::vector<std::pair<const wchar_t*, std::string>>& keys,
                         const std::wstring& path) const {
        // The digits complete the key name: "0_1" is written as ConditionOption0_1. The expression
        // is widened character by character, which is right only for ASCII text.
        for (const auto& [digits, expression] : keys) {
            const std::wstring key = std::wstring(L"ConditionOption") + digits;
            const std::wstring value(expression.begin(), expression.end());
            REQUIRE(WriteIniString(L"condition", key.c_str(), value.c_str(), path));
        }
    }
};

std::string Join(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts)
        text.append(part);
    return text;
}

// The parser takes one term from the front of the text and reports how far it got, so a caller can
// go on with the rest.
TEST_CASE("a condition term takes its '!', its name and its connector") {
    struct Case {
        std::string_view text;
        std::string_view name;
        bool negated;
        bool andConnector;
        std::size_t consumed;
    };
    // The consumed count takes in leading blanks, the '!', the name, blanks after it and the
    // connector. For " \t!Value & B" that is 2 + 1 + 5 + 1 + 1 = 10, and the rest starts at the
    // blank before B. Without a connector andConnector stays false, just as it does for '|'.
    const Case cases[] = {
        {"A", "A", false, false, 1},
        {" \t!Value & B", "Value", true, true, 10},
        {"Value\t| B", "Value", false, false, 7},
        {"A|B", "A", false, false, 2},
        {"A&", "A", false, true, 2},
        {"A B", "A", false, false, 2},  // a name ends at a blank; no connector follows
        {"! A", "", true, false, 2},    // no blank may follow the '!'
        {"&A", "", false, true, 1},
        {"", "", false, false, 0},
        {"   ", "", false, false, 3},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        ConditionTerm term = ParseConditionTerm(c.text);
        CHECK(term.name == c.name);
        CHECK(term.negated == c.negated);
        CHECK(term.andConnector == c.andConnector);
        CHECK(term.consumed == c.consumed);
    }
}

// The first number of a key is its group and the second its place among the alternatives of that
// group. A file applies when every group holds.
TEST_CASE_FIXTURE(ConditionFixture, "condition groups are ANDed, their alternatives ORed") {
    struct Case {
        const char* label;
        std::vector<std::pair<const wchar_t*, std::string>> keys;
        bool allowed;
    };
    const std::string t = kTrue;
    const std::string f = kFalse;
    // Terms are taken from left to right without precedence. A true term before '|' skips the next
    // term and goes on with the connector behind it: in "t | f & f" the first f is skipped and the
    // last decides, giving false, where C's precedence would give true. A false term before '&'
    // ends the expression as false, so "f & t | t" is false as well. Group numbers may have gaps,
    // but alternatives may not: 0_2 is not reached when 0_1 is missing.
    const Case cases[] = {
        {"no section", {}, true},
        {"a first key that holds", {{L"0_0", t}}, true},
        {"a first key that fails, alone", {{L"0_0", f}}, false},
        {"a failing first key and a second that holds", {{L"0_0", f}, {L"0_1", t}}, true},
        {"an empty first key", {{L"0_0", ""}}, true},
        {"alternatives stop at a missing key", {{L"0_0", f}, {L"0_2", t}}, false},
        {"a failing second group", {{L"0_0", t}, {L"1_0", f}}, false},
        {"a later group that holds", {{L"0_0", t}, {L"3_0", f}, {L"3_1", t}}, true},
        {"an empty group holds and the next is checked", {{L"0_0", t}, {L"2_0", f}}, false},
        {"| then &, the first true: the third decides", {{L"0_0", Join({t, " | ", f, " & ", f})}}, false},
        {"| then &, the first true, the third true", {{L"0_0", Join({t, " | ", f, " & ", t})}}, true},
        {"& then |, the first false: false", {{L"0_0", Join({f, "\t&\t", t, " | ", t})}}, false},
        {"a false term before '|' lets the next decide", {{L"0_0", Join({f, "|", t})}}, true},
        {"a true term before '&' lets the next decide", {{L"0_0", Join({t, "&", f})}}, false},
        {"negation", {{L"0_0", Join({"!", f, " & !", f})}}, true},
        {"a negated true term", {{L"0_0", Join({"!", t})}}, false},
        {"an unknown value name", {{L"0_0", "NO_SUCH_VALUE"}}, false},
        {"an unknown value name is false even negated", {{L"0_0", "!NO_SUCH_VALUE"}}, false},
        {"an unknown name skipped after a true '|'", {{L"0_0", Join({t, " | NO_SUCH_VALUE"})}}, true},
        {"an expression without terms keeps the group's result", {{L"0_0", f}, {L"0_1", "&"}}, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        CAPTURE(std::string(c.label));
        // Each case gets a file of its own, so no key of an earlier case can take part. With no
        // keys to write, the file of the first case is not even created.
        const std::wstring path = folder.File(L"case" + std::to_wstring(index++) + L".kst");
        WriteConditions(c.keys, path);
        PrinterContext context = MakeContextWith(&builder.database());
        CHECK(CheckSettingsFileConditions(context, path) == c.allowed);
    }
}

TEST_CASE_FIXTURE(ConditionFixture, "without the condition option every file applies") {
    // The only condition written fails, so the file would be turned down if the option were known;
    // both contexts below must accept it all the same.
    WriteConditions({{L"0_0", kFalse}}, file);
    OptionDbBuilder empty;
    PrinterContext context = MakeContextWith(&empty.database());
    CHECK(CheckSettingsFileConditions(context, file));
    PrinterContext withoutDatabase = MakeContextWith(nullptr);
    CHECK(CheckSettingsFileConditions(withoutDatabase, file));
}

TEST_CASE_FIXTURE(ConditionFixture, "a file is disabled for a driver it names with a nonzero number") {
    PrinterContext context = MakeContextWith(nullptr);
    context.work.driverName = L"KELM Office Driver";
    context.work.printerName = L"Office [2nd floor]";
    // Nothing has been written to the file yet: a missing file counts as enabled but has no
    // settings version.
    CHECK(IsSettingsFileEnabled(context, file));
    CHECK_FALSE(HasSettingsVersion(context, file));
    REQUIRE(WriteIniString(L"disable", L"KELM Other Driver", L"1", file));
    // Neither key disables the file for this driver: the 1 belongs to another driver's name, and
    // the 0 under its own name means not disabled.
    REQUIRE(WriteIniString(L"disable", L"KELM Office Driver", L"0", file));
    CHECK(IsSettingsFileEnabled(context, file));
    // Any number but zero disables, not just 1, so 2 is tried here.
    REQUIRE(WriteIniString(L"disable", L"KELM Office Driver", L"2", file));
    CHECK_FALSE(IsSettingsFileEnabled(context, file));
    CHECK_FALSE(IsIniKeySet(file, L"disable", L"KELM Missing Driver"));
    CHECK(IsIniKeySet(file, L"disable", L"KELM Office Driver"));

    // The version is looked up in the section named after the printer, here a name that itself
    // contains brackets. A key that is present but empty counts as no version.
    REQUIRE(WriteIniString(context.work.printerName, L"KstVersion", L"", file));
    CHECK_FALSE(HasSettingsVersion(context, file));
    REQUIRE(WriteIniString(context.work.printerName, L"KstVersion", L"300", file));
    CHECK(HasSettingsVersion(context, file));
}

TEST_CASE("a section of an image runs from its header to the next section") {
    struct Case {
        std::string_view image;
        std::string_view name;
        bool found;
        std::size_t offset;
        std::size_t length;
    };
    // The first section is 6 + 5 = 11 bytes, line ends included. The second starts there and runs
    // 13 + 5 + 2 + 5 = 25 bytes, because a blank line does not end a section; the third therefore
    // starts at 36. Names match whole and without regard to case, so "cond" does not find
    // [condition].
    const std::string_view image = "[us]\r\nA=1\r\n[condition]\r\nX=1\r\n\r\nY=2\r\n[disable]\r\nD=1";
    const Case cases[] = {
        {image, "us", true, 0, 11},           {image, "CONDITION", true, 11, 25},
        {image, "disable", true, 36, 14},  // the last section runs to the end of the image
        {image, "cond", false, 0, 0},         {image, "A=1", false, 0, 0},
        {"X=[us]\n[us]\n", "us", true, 7, 5},  // only a line's start opens a section
        {"[us]", "us", true, 0, 4},           {"", "us", false, 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.image);
        CAPTURE(c.name);
        std::optional<ImageSection> section = FindIniSectionInImage(c.image, c.name);
        // Presence is required first, since an absent section has no offset or length to compare.
        REQUIRE(section.has_value() == c.found);
        if (!section)
            continue;
        CHECK(section->offset == c.offset);
        CHECK(section->length == c.length);
    }
}

}  // namespace
}  // namespace kelm::test
