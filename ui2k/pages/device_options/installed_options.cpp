/*
 * Keeps the printer's installable options consistent while the user switches them. One table gives
 * each option the items that record it, the settings to write when it goes on or off, and the
 * options it needs one of. ToggleInstalledOption applies a row, then SettleDependentOptions adds
 * what the options still on are lacking. The state lives in the printer context's items, not here,
 * and every write also runs the item's actions. Nothing is drawn here: callers get follow-up bits
 * that say which lists to refresh.
 */
#include "pages/device_options/installed_options.h"

#include <algorithm>
#include <array>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "settings/paper/option_actions.h"

namespace kelm::ui {
namespace {

using namespace Item;

// Option value ids of the device page's list.
namespace Option {
// These ids link the table to the list: a row is found by its option id, and alternatives name
// other rows by it. Memory's id is also stored as a value, in kdmPrinterMemory.
enum : std::uint16_t {
    Duplex = 3340,
    Memory = 613,
    HardDisk = 3341,
    Tray7 = 837,
    LargeCapacityTrays = 838,
    TrayExpansion = 841,
    CoverFeeder = 811,
    BookletFinisher = 842,
    FoldingUnit = 13096,
    FinisherMfNa = 846,
    FinisherMfEu = 847,
    FinisherMfNe = 848,
    FinisherMf = 845,
    Finisher50Na = 863,
    Finisher50Eu = 864,
    Finisher50Ne = 862,
    Finisher50 = 861,
    Finisher100Na = 851,
    Finisher100Eu = 852,
    Finisher100Ne = 853,
    Finisher100 = 850,
};
}

// kdmMemoryType while extra memory is fitted, and without it.
constexpr std::uint32_t kAddedMemory = 181;
constexpr std::uint32_t kStandardMemory = 1;

// Serves items whose off state is value id 0. kdmMemoryType is not one of them, so kMemoryOff
// spells out its value.
constexpr OptionSetting Off(ItemId item) { return {item, 0}; }

// The finishers: MF, the 50-sheet and the 100-sheet finisher with their punch variants. At most one
// is installed.

constexpr auto kNoFinisherMf =
    std::to_array<OptionSetting>({Off(kdmOutputOption2TypeFIN1NA), Off(kdmOutputOption2TypeFIN1EU),
                                  Off(kdmOutputOption2TypeFIN1NE), Off(kdmOutputOption2TypeFIN1NoPunch)});
// Switching a finisher on takes every other one off (its own item is left alone).
constexpr auto kNoOtherFinisher = std::to_array<OptionSetting>(
    {Off(kdmOutputOption2TypeFIN1NA), Off(kdmOutputOption2TypeFIN1EU), Off(kdmOutputOption2TypeFIN1NE),
     Off(kdmOutputOption2TypeFIN1NoPunch), Off(kdmOutputOption2TypeFIN3NA), Off(kdmOutputOption2TypeFIN3EU),
     Off(kdmOutputOption2TypeFIN3NE), Off(kdmOutputOption2TypeFIN3NoPunch), Off(kdmOutputOption2TypeFIN2NA),
     Off(kdmOutputOption2TypeFIN2EU), Off(kdmOutputOption2TypeFIN2NE), Off(kdmOutputOption2TypeFIN2NoPunch)});
// Finisher MF carries no booklet finisher.
constexpr auto kNoOtherFinisherNorBooklet = std::to_array<OptionSetting>(
    {Off(kdmOutputOptionTypeFinBF), Off(kdmOutputOption2TypeFIN1NA), Off(kdmOutputOption2TypeFIN1EU),
     Off(kdmOutputOption2TypeFIN1NE), Off(kdmOutputOption2TypeFIN1NoPunch), Off(kdmOutputOption2TypeFIN3NA),
     Off(kdmOutputOption2TypeFIN3EU), Off(kdmOutputOption2TypeFIN3NE), Off(kdmOutputOption2TypeFIN3NoPunch),
     Off(kdmOutputOption2TypeFIN2NA), Off(kdmOutputOption2TypeFIN2EU), Off(kdmOutputOption2TypeFIN2NE),
     Off(kdmOutputOption2TypeFIN2NoPunch)});
// What a finisher carries goes with it.
constexpr auto kNoFinisherMfAdditions =
    std::to_array<OptionSetting>({Off(kdmOutputOption2TypeCvrFeeder), Off(kdmOutputOptionTypeFinBF)});
// Differs from the MF list by the folding unit, which needs a 50- or 100-sheet finisher and so
// must go when one of those is taken off.
constexpr auto kNoFinisherAdditions =
    std::to_array<OptionSetting>({Off(kdmOutputOption2TypeCvrFeeder), Off(kdmOutputOptionTypeFinBF),
                                  Off(kdmOutputOption3TypeFoldingUnit)});

// The finishers that the cover feeder and the booklet finisher need one of, the 100-sheet finisher
// first. Every finisher is named, so that the one installed is always found and no second one is
// added beside it.
constexpr auto kAnyFinisher = std::to_array<OptionAlternative>({
    {kdmOutputOption2TypeFIN3NoPunch, Option::Finisher100},
    {kdmOutputOption2TypeFIN3NA, Option::Finisher100Na},
    {kdmOutputOption2TypeFIN3EU, Option::Finisher100Eu},
    {kdmOutputOption2TypeFIN3NE, Option::Finisher100Ne},
    {kdmOutputOption2TypeFIN2NA, Option::Finisher50Na},
    {kdmOutputOption2TypeFIN2EU, Option::Finisher50Eu},
    {kdmOutputOption2TypeFIN2NE, Option::Finisher50Ne},
    {kdmOutputOption2TypeFIN2NoPunch, Option::Finisher50},
    {kdmOutputOption2TypeFIN1NoPunch, Option::FinisherMf},
    {kdmOutputOption2TypeFIN1NA, Option::FinisherMfNa},
    {kdmOutputOption2TypeFIN1EU, Option::FinisherMfEu},
    {kdmOutputOption2TypeFIN1NE, Option::FinisherMfNe},
});
// The folding unit goes with the 50- or the 100-sheet finisher.
constexpr std::span<const OptionAlternative> kLargeFinisher{kAnyFinisher.data(), 8};

// Tray 7 brings the large-capacity trays with it, whereas switching those on does not add tray 7.
constexpr auto kTray7On =
    std::to_array<OptionSetting>({{kdmSourceOptionTypeLCT1, 1}, {kdm1StepOptionNum, 1}});
// Only the step count is cleared, as the toggle clears tray 7's own item. The large-capacity trays
// stay on.
constexpr auto kTray7Off = std::to_array<OptionSetting>({Off(kdm1StepOptionNum)});
// The reverse of kTray7On: tray 7 cannot stay without the large-capacity trays, so its item goes
// too.
constexpr auto kLargeTraysOff = std::to_array<OptionSetting>(
    {Off(kdm1StepOptionNum), Off(kdmSourceOptionType31), Off(kdmSourceOptionTypeLCT1)});
// Both states store 613 in kdmPrinterMemory, so after a toggle it is kdmMemoryType that tells them
// apart: 181 with the extra memory, 1 without.
constexpr auto kMemoryOff =
    std::to_array<OptionSetting>({{kdmMemoryType, kStandardMemory}, {kdmPrinterMemory, Option::Memory}});

// Builds a finisher's row. Each finisher is recorded as 1 in its own item and asks for both lists
// to be refreshed. The spans only refer to the setting arrays, which therefore have to be static
// like the ones above.
constexpr InstalledOptionRow Finisher(std::uint16_t option, ItemId item, std::span<const OptionSetting> on,
                                      std::span<const OptionSetting> off) {
    return {.option = option,
            .own = {item, 1},
            .onSettings = on,
            .offSettings = off,
            .refillsTrays = true,
            .redrawsOptions = true};
}

// A lookup takes the first match, so each option may have one row only. Table order is also the
// order in which dependent options are settled. kLargeFinisher is the first eight entries of
// kAnyFinisher, so the four MF entries have to stay at that array's end.
const auto kRows = std::to_array<InstalledOptionRow>({
    {.option = Option::Duplex, .own = {kdmSourceOptionTypeDuplex, 1}, .redrawsOptions = true},
    {.option = Option::Memory,
     .own = {kdmMemoryType, kAddedMemory},
     .second = OptionSetting{kdmPrinterMemory, Option::Memory},
     .offSettings = kMemoryOff,
     .redrawsOptions = true},
    {.option = Option::HardDisk, .own = {kdmOutputOptionTypeHDD, 1}, .redrawsOptions = true},
    {.option = Option::Tray7,
     .own = {kdmSourceOptionType31, 1},
     .onSettings = kTray7On,
     .offSettings = kTray7Off,
     .refillsTrays = true,
     .redrawsOptions = true},
    {.option = Option::LargeCapacityTrays,
     .own = {kdmSourceOptionTypeLCT1, 1},
     .offSettings = kLargeTraysOff,
     .refillsTrays = true,
     .redrawsOptions = true},
    {.option = Option::CoverFeeder,
     .own = {kdmOutputOption2TypeCvrFeeder, 1},
     .alternatives = kAnyFinisher,
     .refillsTrays = true,
     .redrawsOptions = true},
    {.option = Option::BookletFinisher,
     .own = {kdmOutputOptionTypeFinBF, 1},
     .alternatives = kAnyFinisher,
     .onSettings = kNoFinisherMf,
     .redrawsOptions = true},
    {.option = Option::TrayExpansion,
     .own = {kdmSourceOptionTypeExSize1, 1},
     .refillsTrays = true,
     .redrawsOptions = true},
    Finisher(Option::FinisherMfNa, kdmOutputOption2TypeFIN1NA, kNoOtherFinisherNorBooklet,
             kNoFinisherMfAdditions),
    Finisher(Option::FinisherMfEu, kdmOutputOption2TypeFIN1EU, kNoOtherFinisherNorBooklet,
             kNoFinisherMfAdditions),
    Finisher(Option::FinisherMfNe, kdmOutputOption2TypeFIN1NE, kNoOtherFinisherNorBooklet,
             kNoFinisherMfAdditions),
    Finisher(Option::FinisherMf, kdmOutputOption2TypeFIN1NoPunch, kNoOtherFinisherNorBooklet,
             kNoFinisherMfAdditions),
    Finisher(Option::Finisher100Na, kdmOutputOption2TypeFIN3NA, kNoOtherFinisher, kNoFinisherAdditions),
    Finisher(Option::Finisher100Eu, kdmOutputOption2TypeFIN3EU, kNoOtherFinisher, kNoFinisherAdditions),
    Finisher(Option::Finisher100Ne, kdmOutputOption2TypeFIN3NE, kNoOtherFinisher, kNoFinisherAdditions),
    Finisher(Option::Finisher100, kdmOutputOption2TypeFIN3NoPunch, kNoOtherFinisher, kNoFinisherAdditions),
    Finisher(Option::Finisher50Na, kdmOutputOption2TypeFIN2NA, kNoOtherFinisher, kNoFinisherAdditions),
    Finisher(Option::Finisher50Eu, kdmOutputOption2TypeFIN2EU, kNoOtherFinisher, kNoFinisherAdditions),
    Finisher(Option::Finisher50Ne, kdmOutputOption2TypeFIN2NE, kNoOtherFinisher, kNoFinisherAdditions),
    Finisher(Option::Finisher50, kdmOutputOption2TypeFIN2NoPunch, kNoOtherFinisher, kNoFinisherAdditions),
    {.option = Option::FoldingUnit,
     .own = {kdmOutputOption3TypeFoldingUnit, 1},
     .alternatives = kLargeFinisher,
     .onSettings = kNoFinisherMf,
     .redrawsOptions = true},
});

// Compares value ids, the same form that Put writes, not the values they stand for.
bool Holds(const PrinterContext& context, const OptionSetting& setting) {
    return GetItemValueId(context, setting.item) == setting.valueId;
}

// Writes the value and lets the item's own actions keep the device mode's copy of what is
// installed in step.
void Put(PrinterContext& context, const OptionSetting& setting) {
    // The value goes in before the actions run, so that they work from the new one.
    SetItemValueId(context, setting.item, setting.valueId);
    RunItemActions(context, setting.item);
}

// Writes what makes the option count as on and nothing more. The row's on settings are applied by
// ToggleInstalledOption alone, not when an option is added for a dependent one.
void SwitchOn(PrinterContext& context, const InstalledOptionRow& row) {
    Put(context, row.own);
    if (row.second)
        Put(context, *row.second);
}

// The bits combine with OR, so the needs of several changed rows merge into one answer.
std::uint32_t FollowUpOf(const InstalledOptionRow& row) {
    return (row.refillsTrays ? OptionFollowUp::RefillTrays : 0u) |
           (row.redrawsOptions ? OptionFollowUp::RedrawOptions : 0u);
}

// Covers the second item as well, so that the on settings cannot overwrite either half of what
// SwitchOn has just stored.
bool IsOwnItem(const InstalledOptionRow& row, ItemId item) {
    return item == row.own.item || (row.second && item == row.second->item);
}

}  // namespace

// The pointer leads into the static table and stays valid for the whole run. It is null for an
// option without a row.
const InstalledOptionRow* FindInstalledOptionRow(std::uint16_t option) {
    const auto found = std::ranges::find(kRows, option, &InstalledOptionRow::option);
    return found != kRows.end() ? &*found : nullptr;
}

// With a second setting both must match: memory is on only with 181 in kdmMemoryType and 613 in
// kdmPrinterMemory.
bool IsOptionOn(const PrinterContext& context, const InstalledOptionRow& row) {
    return Holds(context, row.own) && (!row.second || Holds(context, *row.second));
}

// A row without a blocking setting is never blocked. ToggleInstalledOption does not ask this, so a
// caller that has to respect blocking must test it beforehand.
bool IsOptionBlocked(const PrinterContext& context, const InstalledOptionRow& row) {
    return row.blocking && Holds(context, *row.blocking);
}

// The direction comes from the items as they stand, not from the caller, so two calls in a row go
// opposite ways.
std::uint32_t ToggleInstalledOption(PrinterContext& context, const InstalledOptionRow& row) {
    if (!IsOptionOn(context, row)) {
        SwitchOn(context, row);
        for (const OptionSetting& setting : row.onSettings) {
            // The finishers share one list that names all of them. Switching on Finisher50Na
            // stores 1 in kdmOutputOption2TypeFIN2NA, and without this test the list would set it
            // straight back to 0.
            if (!IsOwnItem(row, setting.item))
                Put(context, setting);
        }
    } else {
        // An own value of 1 becomes 0. A row with another on value needs its own item among the
        // off settings, which run afterwards and have the last word: memory, with 181, ends at 1
        // through kMemoryOff.
        Put(context, {row.own.item, 1 - row.own.valueId});
        for (const OptionSetting& setting : row.offSettings)
            Put(context, setting);
    }
    // Settling has to follow the writes above, because they can take away what another option
    // needs. Its bits are added since it may switch on rows that need more refreshing than the
    // clicked one.
    return FollowUpOf(row) | SettleDependentOptions(context, row.option);
}

// Changes no option itself. It serves callers that have set the items by another route than Put,
// such as the page's defaults button, and so still need the items' actions to run.
void RunInstalledOptionActions(PrinterContext& context) {
    for (const InstalledOptionRow& row : kRows) {
        RunItemActions(context, row.own.item);
        if (row.second)
            RunItemActions(context, row.second->item);
    }
}

// Looks for options that are on while none of their alternatives is, and switches one on. With
// only an MF finisher fitted, switching on the booklet finisher clears the MF items, so this adds
// Finisher100, the first alternative. Its row also asks for the trays to be refilled, which the
// booklet row does not.
std::uint32_t SettleDependentOptions(PrinterContext& context, std::uint16_t clicked) {
    std::uint32_t followUp = 0;
    for (const InstalledOptionRow& row : kRows) {
        // A row without alternatives depends on nothing, and an option that is off needs nothing.
        // Each row is tested against the current items, so a finisher added for the cover feeder
        // also satisfies the booklet finisher further down.
        if (row.alternatives.empty() || !IsOptionOn(context, row))
            continue;
        // An alternative with a row is judged by its full on test; one without a row counts as on
        // when its item is not 0.
        const bool anyOn = std::ranges::any_of(row.alternatives, [&](const OptionAlternative& alternative) {
            const InstalledOptionRow* other = FindInstalledOptionRow(alternative.option);
            return other != nullptr ? IsOptionOn(context, *other)
                                    : GetItemValueId(context, alternative.item) != 0;
        });
        if (anyOn)
            continue;
        const InstalledOptionRow* chosen = FindInstalledOptionRow(row.alternatives[0].option);
        // Adding the clicked option again would undo a click that switched it off, so the second
        // alternative is taken instead. The size test guards the access to index 1.
        if ((chosen == nullptr || chosen->option == clicked) && row.alternatives.size() > 1)
            chosen = FindInstalledOptionRow(row.alternatives[1].option);
        if (chosen == nullptr)
            continue;
        // Goes through the same writes as a click, so the added option's item actions run too.
        SwitchOn(context, *chosen);
        followUp |= FollowUpOf(*chosen);
    }
    return followUp;
}

}  // namespace kelm::ui
