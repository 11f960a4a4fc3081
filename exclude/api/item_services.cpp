/*
 * Answers the interface's questions about a printer's items: whether an item, a dialog control or
 * a value can be used, which values a list option offers, and which colour profiles exist. The
 * public functions first test for a printer context and give a fixed failure answer without one.
 * Most then find an option node and put it to the hide, disable or alert rules. The two list
 * functions share one path, from the option's list values through the Offered filter to the
 * value-name rows, so their entries match by position. The probing form of IsValueForcedBy alone
 * writes settings here, and SettingsProbe takes them back.
 */
#include "api/item_services.h"

#include <algorithm>
#include <vector>

#include "api/colour_profile_query.h"
#include "api/lookup_tables.h"
#include "capabilities/value_lists.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/options/option_access.h"
#include "model/rules/rule_queries.h"
#include "settings/capabilities/option_value_walk.h"
#include "settings/resources/resource_libraries.h"
#include "settings/validation/value_validation.h"

namespace kelm {
namespace {

// The pages whose controls stand for items in the interface: the document sheet and the user
// quality sheet.
constexpr std::uint32_t kLinkedPageKinds = PageKind::DocumentSheet | PageKind::UserQualitySheet;

// kdmUserPrintMacro while the user's own quality settings apply.
constexpr std::uint32_t kUserQualityMacro = 160;

// The answer of both list functions when they have nothing to give. An empty list ends here too,
// so a returned count is at least 1 and 0 does not occur.
constexpr std::int32_t kNoList = -1;

// With a null page the control search covers all dialogs instead of one. Callers that look up a
// page must therefore reject a failed lookup themselves, or the question silently widens.
bool IsOptionUsableOn(PrinterContext& context, const OptionNode* node, const PageRecord* page) {
    return node != nullptr && FindControlBySymbol(context, page, node->symbol) != nullptr &&
           !IsOptionHiddenBySymbol(context, node->symbol);
}

// -1 without a rule record, else whether the option of the symbol is hidden (or disabled).
int IsSymbolValueHidden(PrinterContext& context, SymbolId symbol) {
    const RuleRecord* rule = FindRuleRecord(context, symbol);
    return rule == nullptr ? -1 : EvaluateHideRule(context, rule, 0);
}
// Three-valued like its hidden counterpart: -1 says that no rule record exists, which is not the
// same as 0, a rule that lets the option through. Converting the result to bool would turn -1 into
// true.
int IsSymbolValueDisabled(PrinterContext& context, SymbolId symbol) {
    const RuleRecord* rule = FindRuleRecord(context, symbol);
    return rule == nullptr ? -1 : EvaluateDisableRule(context, rule, 0);
}

// The values of the item's PickOne option that a list gives, in list order; empty when there is
// no such list or nothing remains.
std::vector<const ListValue*> ListedValues(PrinterContext& context, ItemId item, std::uint32_t flags) {
    const OptionNode* node = FindOptionNode(context, item);
    if (node == nullptr || GetOptionType(context, item) != UiType::PickOne)
        return {};
    // Holds pointers to the list's own elements, not copies, so use them before anything changes
    // the model's lists.
    std::vector<const ListValue*> listed;
    for (const ListValue& value : GetListValues(context, *node)) {
        // Without the Offered flag the rules are not asked at all, and hidden and disabled values
        // stay in the result.
        if ((flags & ListFlag::Offered) != 0 &&
            (IsValueHidden(context, node, value.valueId) || IsValueDisabled(context, node, value.valueId)))
            continue;
        listed.push_back(&value);
    }
    return listed;
}

// The listed values' value-name rows; empty when one lacks its row.
std::vector<const ValueNameRow*> ListedValueNames(PrinterContext& context, ItemId item, std::uint32_t flags) {
    std::vector<const ValueNameRow*> rows;
    for (const ListValue* value : ListedValues(context, item, flags)) {
        const ValueNameRow* row = capabilities::FindOptionValueName(item, value->valueId);
        // One nameless value discards the whole list. Skipping it would shorten the list and shift
        // the later positions without the caller knowing.
        if (row == nullptr)
            return {};
        rows.push_back(row);
    }
    return rows;
}

// The current settings and their change marks, put back when the probe ends.
class SettingsProbe {
public:
    explicit SettingsProbe(PrinterContext& context)
        : context_(context),
          states_(context.itemStates),
          changed_(context.work.settingsChanged),
          pageRequests_(context.work.pageRequests) {
        // The buffer is copied by value, since the probe changes the original in place. A context
        // without settings leaves settings_ null, and the destructor then skips this part.
        if (context.settings)
            settings_ = std::make_unique<SettingsBuffer>(*context.settings);
    }
    ~SettingsProbe() {
        // Copies the contents back into the existing buffer rather than swapping buffers, so the
        // context keeps the same buffer object. Only the four parts saved here are restored; a
        // setter that changes further context state needs that state added to this class.
        if (settings_ && context_.settings)
            *context_.settings = *settings_;
        context_.itemStates = std::move(states_);
        context_.work.settingsChanged = changed_;
        context_.work.pageRequests = pageRequests_;
    }
    // A copy would restore the context a second time, so the probe stays tied to one scope.
    SettingsProbe(const SettingsProbe&) = delete;
    SettingsProbe& operator=(const SettingsProbe&) = delete;

private:
    PrinterContext& context_;
    std::unique_ptr<SettingsBuffer> settings_;
    std::vector<ItemState> states_;
    bool changed_;
    std::uint32_t pageRequests_;
};

// True when three things hold: the option has an active alert, its rule record has an entry for
// that alert, and the alert's message row carries the wanted string id. The alert is a symbol
// while messageId is a string id, so the two cannot be compared directly.
bool HasActiveAlertMessage(PrinterContext& context, ItemId item, std::uint16_t messageId) {
    const OptionNode* node = FindOptionNode(context, item);
    const SymbolId message = GetActiveAlert(context, node);
    if (message == 0 || FindAlertEntry(context, GetRuleRecord(context, node), message) == nullptr)
        return false;
    const MessageRow* row = FindMessage(&context, message);
    return row != nullptr && row->stringId == messageId;
}

}  // namespace

// The control route counts only if each step succeeds: a link, a page of a linked kind that is not
// hidden, a control with a symbol, and an option for that symbol. A failure at any step falls
// through to the item's own option, so a missing page is no error.
const OptionNode* FindLinkedOptionNode(ApiContext& api, ItemId item) {
    if (!api.context)
        return nullptr;
    PrinterContext& context = *api.context;
    if (const ControlLink* link = FindControlLink(item)) {
        const PageRecord* page = FindPage(context, link->dialog);
        if (page != nullptr && (page->kind & kLinkedPageKinds) != 0 &&
            !IsOptionHiddenBySymbol(context, page->symbol)) {
            const ControlRecord* control = FindControl(context, page, link->control);
            if (control != nullptr && control->symbol != 0) {
                if (const OptionNode* node = FindOptionNodeBySymbol(context, control->symbol))
                    return node;
            }
        }
    }
    return GetOptionNode(context, item);
}

bool IsItemUsable(ApiContext& api, ItemId item) {
    return api.context && IsOptionUsableOn(*api.context, GetOptionNode(*api.context, item), nullptr);
}

bool IsItemOnDialog(ApiContext& api, ItemId item, std::uint16_t dialog) {
    if (!api.context)
        return false;
    // An unknown dialog has to fail here, because passing its null page on would search all
    // dialogs.
    const PageRecord* page = FindPage(*api.context, dialog);
    return page != nullptr && IsOptionUsableOn(*api.context, GetOptionNode(*api.context, item), page);
}

// With no test bits set, a control that exists and carries a symbol is enough. Each bit adds one
// condition, and both must hold when both are set.
bool IsDialogControlUsable(ApiContext& api, std::uint16_t dialog, std::uint16_t control,
                           std::uint32_t tests) {
    if (!api.context)
        return false;
    PrinterContext& context = *api.context;
    const PageRecord* page = FindPage(context, dialog);
    const ControlRecord* record = page != nullptr ? FindControl(context, page, control) : nullptr;
    if (record == nullptr || record->symbol == 0)
        return false;
    // Compared with 0 on purpose: -1, meaning no rule record, also fails. A control without a rule
    // is therefore usable only when neither test is asked for.
    if ((tests & UsableTest::NotHidden) != 0 && IsSymbolValueHidden(context, record->symbol) != 0)
        return false;
    return (tests & UsableTest::NotDisabled) == 0 || IsSymbolValueDisabled(context, record->symbol) == 0;
}

bool IsItemValueSelectable(ApiContext& api, ItemId item, std::uint32_t value, std::uint32_t tests) {
    if (!api.context || !ItemAvailable(api, item))
        return false;
    // The rules are asked about the linked option, which can differ from the item's own when a
    // dialog control stands for the item.
    const OptionNode* node = FindLinkedOptionNode(api, item);
    if (node == nullptr)
        return false;
    PrinterContext& context = *api.context;
    if ((tests & UsableTest::NotHidden) != 0 && IsValueHidden(context, node, value))
        return false;
    return (tests & UsableTest::NotDisabled) == 0 || !IsValueDisabled(context, node, value);
}

std::uint32_t FindValueIdByExternal(ApiContext& api, ItemId item, std::uint32_t external) {
    if (!api.context)
        return 0;
    // Passes no flags, so hidden and disabled values are found as well. The first match in list
    // order wins if two rows store the same external value, and a value without a row is skipped
    // instead of ending the search.
    for (const ListValue* value : ListedValues(*api.context, item, 0)) {
        const ValueNameRow* row = capabilities::FindOptionValueName(item, value->valueId);
        if (row != nullptr && row->storedValue == external)
            return value->valueId;
    }
    return 0;
}

bool IsValueForcedBy(ApiContext& api, ItemId item, std::uint16_t messageId, std::uint32_t value, bool probe) {
    if (!api.context)
        return false;
    PrinterContext& context = *api.context;
    // Without probe the value argument is not looked at; the answer concerns the settings as they
    // stand.
    if (!probe)
        return HasActiveAlertMessage(context, item, messageId);
    // Must be built before SetItemValue, or it would save the changed settings. The return
    // expression is evaluated before the destructor runs, so the alert is read while the trial
    // value is still in place.
    SettingsProbe kept(context);
    SetItemValue(context, item, value);
    return HasActiveAlertMessage(context, item, messageId);
}

bool IsPlainDuplexType(std::uint32_t type) { return type >= 1 && type <= 3; }

bool IsUserQualityOn(ApiContext& api) {
    return api.context && GetItemValue(*api.context, Item::kdmUseUserMacro) != 0 &&
           GetItemValue(*api.context, Item::kdmUserPrintMacro) == kUserQualityMacro;
}

std::int32_t ListEnumValueIds(ApiContext& api, std::uint16_t* values, ItemId item, std::uint32_t flags) {
    if (!api.context)
        return kNoList;
    const std::vector<const ValueNameRow*> rows = ListedValueNames(*api.context, item, flags);
    if (rows.empty())
        return kNoList;
    // A null array asks for the count only, so a caller can size its array first and call again.
    // The array needs room for every row, since no capacity is passed in.
    if (values != nullptr) {
        // Stored values are cut to 16 bits: 0x10005 would be written as 5.
        for (std::size_t index = 0; index < rows.size(); ++index)
            capabilities::StoreEntry(values, index, static_cast<std::uint16_t>(rows[index]->storedValue));
    }
    return static_cast<std::int32_t>(rows.size());
}

// The names go into one block of equal slots, in the same order ListEnumValueIds uses for the same
// item and flags. The block must hold the count times charsPerName characters; a null block or a
// zero width yields the count alone.
std::int32_t ListEnumValueNames(ApiContext& api, wchar_t* names, std::uint32_t charsPerName, ItemId item,
                                std::uint32_t flags) {
    if (!api.context)
        return kNoList;
    PrinterContext& context = *api.context;
    const std::vector<const ValueNameRow*> rows = ListedValueNames(context, item, flags);
    if (rows.empty())
        return kNoList;
    if (names != nullptr && charsPerName != 0) {
        std::vector<wchar_t> name(charsPerName, L'\0');
        for (std::size_t index = 0; index < rows.size(); ++index) {
            LoadResourceString(context, static_cast<std::uint32_t>(rows[index]->valueId), name, false);
            // Copies the full slot, not just the text. With charsPerName 64, the name at index 2
            // fills characters 128 to 191.
            std::copy(name.begin(), name.end(), names + index * charsPerName);
        }
    }
    return static_cast<std::int32_t>(rows.size());
}

std::int32_t CountColorProfiles(ApiContext& api) {
    if (!api.context)
        return 0;
    ColorProfileQuery query;
    QueryColorProfiles(*api.context, static_cast<std::uint32_t>(ColorProfileQueryMode::Count), query);
    return static_cast<std::int32_t>(query.number);
}

bool GetColorProfileName(ApiContext& api, std::uint32_t index, std::span<wchar_t> name) {
    if (!api.context || name.empty())
        return false;
    // The number field carries the profile index in here, while the counting mode uses the same
    // field to hand its result out.
    ColorProfileQuery query{.number = index, .name = name};
    return QueryColorProfiles(*api.context, static_cast<std::uint32_t>(ColorProfileQueryMode::Name), query) !=
           0;
}

namespace api {

ItemValueCheck CheckItemValue(ApiContext& api, ItemId item, std::uint32_t value) {
    if (!api.context)
        return ItemValueCheck::NoOption;
    PrinterContext& context = *api.context;
    const ItemRow* row = FindItemRow(context, item);
    // Tested before the option, so an item with neither symbol nor option reports NoSymbol. A
    // missing item row counts as having no symbol.
    if (row == nullptr || row->symbol == 0)
        return ItemValueCheck::NoSymbol;
    const OptionNode* node = FindOptionNode(context, item);
    if (node == nullptr)
        return ItemValueCheck::NoOption;
    // The qualifier selects the core's function rather than this one of the same name.
    const ValueCheck check = kelm::CheckItemValue(context, row, item, value, node);
    // A disabled value is still accepted, because the model knows it and only a rule blocks it
    // now. The remaining core answers all become NotOffered.
    return check == ValueCheck::Offered || check == ValueCheck::Disabled ? ItemValueCheck::Accepted
                                                                         : ItemValueCheck::NotOffered;
}

// Passes the row and node on untested and returns the core's code unchanged, so callers see
// distinctions that CheckItemValue folds together.
std::int32_t CheckItemValueByRow(ApiContext& api, ItemId item, std::uint32_t value) {
    if (!api.context)
        return static_cast<std::int32_t>(ValueCheck::NotOffered);
    PrinterContext& context = *api.context;
    const ItemRow* row = FindItemRow(context, item);
    return static_cast<std::int32_t>(
        kelm::CheckItemValue(context, row, item, value, FindOptionNode(context, item)));
}

}  // namespace api

}  // namespace kelm
