// The rules of a compiled description, answered on a context: a value hidden by a Judge and the
// option's actions, as the description compiler gives them.
#include <doctest/doctest.h>
#include <windows.h>

#include <string_view>

#include "kelm/model_ids.h"
#include "model/description/description_compiler.h"
#include "model/items/item_access.h"
#include "model/options/option_access.h"
#include "model/rules/action_lists.h"
#include "model/rules/rule_queries.h"
#include "option_db_builder.h"

namespace kelm::test {
namespace {

constexpr std::string_view kDescription =
    "*OpenUI *KLX_IDC_PRESET_CHOICE_PAPERSIZE: PickOne\n"
    "*DefaultKLX_IDC_PRESET_CHOICE_PAPERSIZE: IDS_PAPERSIZE_A4\n"
    "*KLX_IDC_PRESET_CHOICE_PAPERSIZE IDS_PAPERSIZE_A4: \"a4\"\n"
    "*KLX_IDC_PRESET_CHOICE_PAPERSIZE IDS_PAPERSIZE_A3: \"a3\"\n"
    "*CloseUI\n"
    "*Judge 1=IsLandscape: KLX_RADIOLIST_1 == IDS_ORIENTATION_LANDSCAPE\n"
    "*Item 2=PaperRules: { IDS_PAPERSIZE_A3 IsLandscape NULL }\n"
    "*Action 3=TwoCopies: { KLX_dmCopies 2 }\n"
    "*Transact 4=OnPaper: { IsLandscape TwoCopies }\n"
    "*Exclusive: { KLX_IDC_PRESET_CHOICE_PAPERSIZE NULL NULL PaperRules NULL OnPaper NULL }\n";

TEST_CASE("a compiled description hides a value and runs its actions under the current settings") {
    std::optional<CompileResult> result =
        CompileDescription({reinterpret_cast<const std::uint8_t*>(kDescription.data()), kDescription.size()},
                           SingleByteCodePage());
    REQUIRE(result.has_value());
    REQUIRE(result->skipped.empty());
    REQUIRE(result->unresolved.empty());
    PrinterContext context = MakeContextWith(&result->database);
    const OptionNode* paper = FindOptionNode(context, Item::dmPaperSize);
    REQUIRE(paper != nullptr);
    CHECK(GetOptionDefault(context, Item::dmPaperSize) == Value::IDS_PAPERSIZE_A4);

    SetItemValue(context, Item::dmOrientation, DMORIENT_PORTRAIT);
    CHECK_FALSE(IsValueHidden(context, paper, Value::IDS_PAPERSIZE_A3));
    CHECK(RunOptionTransact(context, paper) == 0);
    CHECK(GetItemValue(context, Item::dmCopies) == 0);

    SetItemValue(context, Item::dmOrientation, DMORIENT_LANDSCAPE);
    CHECK(IsValueHidden(context, paper, Value::IDS_PAPERSIZE_A3));
    CHECK_FALSE(IsValueHidden(context, paper, Value::IDS_PAPERSIZE_A4));
    CHECK_FALSE(IsValueHidden(context, paper, 0));
    CHECK(RunOptionTransact(context, paper) == 0);
    CHECK(GetItemValue(context, Item::dmCopies) == 2);
}

}  // namespace
}  // namespace kelm::test
