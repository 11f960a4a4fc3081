// The resolution list of the device capabilities: the values of kdmDstResolutionW in dots per
// inch, or, when that item is a number, the codes of kdmDstResolutionBoth.
#include <optional>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "settings/capabilities/device_capabilities.h"
#include "settings/capabilities/option_value_walk.h"

namespace kelm {
namespace {

using namespace capabilities;

// How an option can give the resolutions.
enum class ResolutionSource : std::uint8_t {
    None,
    List,    // a PickOne option with values
    Number,  // a Numeric option while kdmDstResolutionW holds a value
};

ResolutionSource SourceOf(const PrinterContext& context, ItemId item, std::uint32_t currentDpi) {
    const OptionNode* node = FindOptionNode(context, item);
    if (node == nullptr || node->item == 0)
        return ResolutionSource::None;
    const std::uint16_t type = GetOptionType(context, item);
    if (type == UiType::PickOne && CountOptionValues(context, item) > 0 &&
        !GetListValues(context, *node).empty())
        return ResolutionSource::List;
    if (type == UiType::Numeric && currentDpi != 0)
        return ResolutionSource::Number;
    return ResolutionSource::None;
}

class ResolutionWriter {
public:
    ResolutionWriter(void* output, ResolutionForm form) : output_(output), form_(form) {}

    // Writes the resolution `dpi` by `dpi`: a pair, or the code of the first row of that resolution.
    void WriteSquare(std::size_t index, std::uint32_t dpi) const {
        if (form_ == ResolutionForm::Pairs)
            WritePair(index, dpi, dpi);
        else
            WriteCode(index, FindResolutionCode(dpi, dpi));
    }
    void WritePair(std::size_t index, std::uint32_t x, std::uint32_t y) const {
        if (output_ != nullptr)
            StoreEntry(output_, index,
                       ResolutionPair{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
    }
    void WriteCode(std::size_t index, std::uint32_t code) const {
        if (output_ != nullptr)
            StoreEntry(output_, index, code);
    }
    ResolutionForm form() const { return form_; }

private:
    void* output_;
    ResolutionForm form_;
};

std::int32_t ListDpiValues(PrinterContext& context, bool keepHidden, const ResolutionWriter& writer) {
    const ValueNameRow* row = nullptr;
    return WalkOptionValues(
        context, Item::kdmDstResolutionW, UiType::PickOne, keepHidden,
        [&](const ListValue& value) {
            row = FindOptionValueName(Item::kdmDstResolutionW, value.valueId);
            return row == nullptr ? ValueCheck::Fail : ValueCheck::Go;
        },
        [&](const ListValue&, std::size_t index) { writer.WriteSquare(index, row->storedValue); });
}

// Codes are listed as they stand. As pairs only square resolutions are listed, and a square row is
// left out when its x or y is that of the square row just before it, so that codes of one
// resolution in a row make one pair.
std::int32_t ListCodeValues(PrinterContext& context, bool keepHidden, const ResolutionWriter& writer) {
    const ResolutionRow* row = nullptr;
    const ResolutionRow* previousSquare = nullptr;
    std::int32_t written = 0;
    const std::int32_t listed = WalkOptionValues(
        context, Item::kdmDstResolutionBoth, UiType::PickOne, keepHidden,
        [&](const ListValue& value) {
            const ValueNameRow* name = FindOptionValueName(Item::kdmDstResolutionBoth, value.valueId);
            row = name == nullptr ? nullptr : FindResolutionRow(name->storedValue);
            return row == nullptr ? ValueCheck::Fail : ValueCheck::Go;
        },
        [&](const ListValue&, std::size_t) {
            if (writer.form() == ResolutionForm::Codes) {
                writer.WriteCode(static_cast<std::size_t>(written++), row->code);
                return;
            }
            if (row->xDpi != row->yDpi)
                return;
            const bool repeats = previousSquare != nullptr &&
                                 (previousSquare->xDpi == row->xDpi || previousSquare->yDpi == row->yDpi);
            previousSquare = row;
            if (!repeats)
                writer.WritePair(static_cast<std::size_t>(written++), row->xDpi, row->yDpi);
        });
    return listed < 0 ? listed : written;
}

std::int32_t ListFromOptions(PrinterContext& context, bool keepHidden, const ResolutionWriter& writer) {
    const std::uint32_t currentDpi = GetItemValue(context, Item::kdmDstResolutionW);
    switch (SourceOf(context, Item::kdmDstResolutionW, currentDpi)) {
        case ResolutionSource::List:
            return ListDpiValues(context, keepHidden, writer);
        case ResolutionSource::Number:
            break;
        case ResolutionSource::None:
            return 0;
    }
    switch (SourceOf(context, Item::kdmDstResolutionBoth, currentDpi)) {
        case ResolutionSource::List:
            return ListCodeValues(context, keepHidden, writer);
        case ResolutionSource::Number:
            writer.WriteSquare(0, currentDpi);
            return 1;
        case ResolutionSource::None:
            break;
    }
    return 0;
}

}  // namespace

std::int32_t ListResolutionValues(PrinterContext& context, void* output, ResolutionForm form) {
    const bool keepHidden = ExtensionsKeepHiddenValues(context, ListEvent::ListingResolutions);
    const ResolutionWriter writer(output, form);
    const std::int32_t listed = ListFromOptions(context, keepHidden, writer);
    if (listed > 0)
        return listed;
    writer.WriteSquare(0, context.model.defaultResolution);
    return 1;
}

std::int32_t ListResolutions(PrinterContext& context, ResolutionPair* pairs) {
    return ListResolutionValues(context, pairs, ResolutionForm::Pairs);
}

}  // namespace kelm
