#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "header/option_lookup.h"
#include "header/template_output.h"
#include "header/value_emitters.h"
#include "kelm/model_ids.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/item_access.h"
#include "settings/colour_profiles/colour_profiles.h"
#include "settings/environment/settings_paths.h"

namespace kelm::rendering {
namespace {

constexpr std::uint32_t kMediaOwnData = 2;     // the kdmMediaType stored value with colour data of its own
constexpr std::uint32_t kAdjustPerObject = 1;  // kdmAdjustMode: a colour matching per object kind
constexpr std::uint32_t kMatchingStandard = 1;

// Colour-matching values: 0 and 131 use no colour data; 128-131 stand for another value that
// depends on the kind of object; a stored profile is 200 + its index.
constexpr std::uint32_t kMatchingOff = 0;
constexpr std::uint32_t kMatchingNone = 131;
constexpr std::uint32_t kMatchingByObjectFirst = 128;
constexpr std::uint32_t kMatchingByObjectLast = 131;
constexpr std::uint32_t kMatchingImageOnly = 129;  // the image's value for every object
constexpr std::uint32_t kMatchingByObjectPair[] = {128, 130};
constexpr std::uint32_t kMatchingSet[] = {1, 128, 130};  // the values of the standard data
// Values with data files of their own.
constexpr std::uint32_t kMatchingDataC152 = 2;
constexpr std::uint32_t kMatchingDataC153 = 6;
constexpr std::uint32_t kMatchingDataC15H = 32;
constexpr std::uint32_t kFirstProfile = 200;
constexpr std::uint32_t kLastProfile = 215;

// Variants of the colour-data options: the kind of object whose colours they match.
constexpr std::uint16_t kVariantText = 0;
constexpr std::uint16_t kVariantLine = 1;
constexpr std::uint16_t kVariantGraphics = 2;
constexpr std::uint16_t kVariantImage = 3;

// Commands of the colour-profile page extension that select the stored profile of an item.
constexpr std::uint16_t kSelectModeProfile = 114;
constexpr std::uint16_t kSelectTextProfile = 115;
constexpr std::uint16_t kSelectLineProfile = 116;
constexpr std::uint16_t kSelectImageProfile = 117;

constexpr std::string_view kColourDataExtension = ".kcm";
constexpr std::string_view kOtherModelPrefix = "TK99";

struct ModelPrefix {
    std::uint8_t modelCode;
    std::string_view prefix;
    bool perObjectData;  // the models whose data files are chosen by the matching and the media
};
constexpr ModelPrefix kModelPrefixes[] = {
    {130, "TK80", false}, {131, "TK81", false}, {137, "TK82", false}, {139, "TK83", false},
    {141, "TK84", false}, {143, "TK85", true},  {147, "TK86", true},  {149, "TK87", true},
    {152, "TK88", true},  {156, "TK8C", true},  {157, "TK89", true},  {160, "TK8E", true},
};
// Models 130 and 131 choose by the matching mode alone.
constexpr std::uint8_t kLastModeOnlyModel = 131;

const ModelPrefix* FindModelPrefix(std::uint8_t modelCode) {
    const auto found = std::ranges::find(kModelPrefixes, modelCode, &ModelPrefix::modelCode);
    return found != std::end(kModelPrefixes) ? &*found : nullptr;
}

bool InMatchingSet(std::uint32_t value) {
    return std::ranges::find(kMatchingSet, value) != std::end(kMatchingSet);
}

// "C151" to "C154": the standard or the other data, for most media or for the one with its own.
std::string_view StandardOrOther(bool standard, bool ownMedia) {
    if (standard)
        return ownMedia ? "C153" : "C151";
    return ownMedia ? "C154" : "C152";
}

// The data of a matching value on the models with data per object kind.
std::string_view PerObjectChoice(std::uint32_t value) {
    switch (value) {
        case kMatchingDataC152:
            return "C152";
        case kMatchingDataC153:
            return "C153";
        case kMatchingDataC15H:
            return "C15H";
        default:
            return "C151";
    }
}

void AppendColourFile(PrinterContext& context, const OptionValue& item, std::string_view prefix,
                      std::string_view choice, std::string& output) {
    std::wstring path = GetDriverDirectory(context);
    for (std::string_view part : {prefix, choice, kColourDataExtension})
        path.append(part.begin(), part.end());
    const std::string text = SettingText(path, kPathChars);
    if (!text.empty())
        AppendWithAffixes(GetOptionAffixes(context, *item.option), text, output);
}

ItemId ElementItem(std::uint16_t variant) {
    if (variant == kVariantText)
        return Item::wdmColorMatchingText;
    if (variant == kVariantLine || variant == kVariantGraphics)
        return Item::wdmColorMatchingLine;
    return Item::wdmColorMatchingImage;
}

// The file of kind 101 by the model code, or none.
std::optional<std::string_view> ChoiceByModel(const ModelPrefix* model, std::uint32_t mode,
                                              std::uint32_t coupled, bool ownMedia) {
    if (model != nullptr && model->modelCode <= kLastModeOnlyModel)
        return StandardOrOther(mode == kMatchingStandard, ownMedia);
    if (coupled == kMatchingOff || coupled == kMatchingNone)
        return std::nullopt;
    if (model != nullptr && model->perObjectData)
        return InMatchingSet(coupled) ? std::string_view("C151") : PerObjectChoice(coupled);
    return StandardOrOther(InMatchingSet(coupled), ownMedia);
}

// The matching value of kind 102 and the command that selects its stored profile.
struct ModeChoice {
    std::uint32_t value;
    std::uint16_t command;
};
ModeChoice ChoiceByMode(PrinterContext& context, std::uint16_t variant) {
    if (GetItemValue(context, Item::kdmAdjustMode) == kAdjustPerObject) {
        if (variant == kVariantText)
            return {GetItemValue(context, Item::wdmColorMatchingText), kSelectTextProfile};
        if (variant == kVariantLine || variant == kVariantGraphics)
            return {GetItemValue(context, Item::wdmColorMatchingLine), kSelectLineProfile};
        return {GetItemValue(context, Item::wdmColorMatchingImage), kSelectImageProfile};
    }
    const std::uint32_t mode = GetItemValue(context, Item::kdmColorMatchingMode);
    if (mode < kMatchingByObjectFirst || mode > kMatchingByObjectLast)
        return {mode, kSelectModeProfile};
    const bool pair = std::ranges::find(kMatchingByObjectPair, mode) != std::end(kMatchingByObjectPair);
    if (variant == kVariantImage || mode == kMatchingImageOnly)
        return {kMatchingDataC152, kSelectModeProfile};
    if (pair && (variant == kVariantLine || variant == kVariantGraphics))
        return {kMatchingStandard, kSelectModeProfile};
    if (pair && variant == kVariantText)
        return {kMatchingDataC153, kSelectModeProfile};
    return {kMatchingOff, kSelectModeProfile};
}

// The file of the stored profile that the profile page extension puts into the item of the
// add-profile dialog's path control when it is asked to select it.
void AppendProfilePath(PrinterContext& context, const OptionValue& item, std::uint16_t command,
                       std::string& output) {
    DispatchPageCommand(context, command);
    const std::optional<std::wstring> path = GetRowText(context, FindProfilePathRow(context));
    if (!path)
        return;
    const std::string text = SettingText(*path, kPathChars);
    if (!text.empty())
        AppendWithAffixes(GetOptionAffixes(context, *item.option), text, output);
}

}  // namespace

void EmitColourFileByMode(PrinterContext& context, const OptionValue& item, std::string& output) {
    if (GetItemValue(context, Item::kdmMachineTypeColor) == 0)
        return;
    const ModeChoice choice = ChoiceByMode(context, item.option->variant);
    if (choice.value == kMatchingOff)
        return;
    if (choice.value >= kFirstProfile && choice.value <= kLastProfile) {
        AppendProfilePath(context, item, choice.command, output);
        return;
    }
    const ModelPrefix* model = FindModelPrefix(context.model.modelCode);
    if (model != nullptr && model->perObjectData) {
        AppendColourFile(context, item, model->prefix, PerObjectChoice(choice.value), output);
        return;
    }
    const std::string_view file = choice.value == kMatchingDataC152   ? "C152"
                                  : choice.value == kMatchingDataC153 ? "C153"
                                                                      : "C151";
    AppendColourFile(context, item, kOtherModelPrefix, file, output);
}

void EmitColourFileByModel(PrinterContext& context, const OptionValue& item, std::string& output) {
    if (GetItemValue(context, Item::kdmMachineTypeColor) == 0)
        return;
    const std::uint32_t mode = GetItemValue(context, Item::kdmColorMatchingMode);
    const bool ownMedia = GetItemValue(context, Item::kdmMediaType) == kMediaOwnData;
    const ItemId element = ElementItem(item.option->variant);
    const bool perObject = GetItemValue(context, Item::kdmAdjustMode) == kAdjustPerObject;
    const ModelPrefix* model = FindModelPrefix(context.model.modelCode);
    std::uint32_t coupled = perObject ? GetItemValue(context, element) : mode;
    if (model == nullptr) {
        // Other models take the image's data as the other data whenever it uses any.
        if (coupled != kMatchingOff && coupled != kMatchingNone && element == Item::wdmColorMatchingImage)
            coupled = kMatchingDataC152;
    } else if (!perObject && element == Item::wdmColorMatchingImage && mode != 0 &&
               mode != kMatchingStandard) {
        coupled = kMatchingDataC152;
    }
    const std::optional<std::string_view> choice = ChoiceByModel(model, mode, coupled, ownMedia);
    if (choice)
        AppendColourFile(context, item, model != nullptr ? model->prefix : kOtherModelPrefix, *choice,
                         output);
}

}  // namespace kelm::rendering
