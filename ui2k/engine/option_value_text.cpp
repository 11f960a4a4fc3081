// The display text of an option's current value, as the summary and status lines show it.
#include <algorithm>
#include <array>
#include <cwchar>
#include <variant>

#include "engine/control_lookup.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_text.h"
#include "model/options/option_access.h"
#include "settings/resources/resource_libraries.h"

namespace kelm::ui {
namespace {

struct ValueTextPair {
    std::uint32_t valueId;
    std::uint32_t stringId;
};
// Values whose display text is another string than their own.
constexpr std::array kValueTexts{
    ValueTextPair{2284, 261},   ValueTextPair{2285, 262},   ValueTextPair{2286, 263},
    ValueTextPair{2431, 1012},  ValueTextPair{2435, 1013},  ValueTextPair{2436, 1014},
    ValueTextPair{2447, 1018},  ValueTextPair{2448, 1019},  ValueTextPair{2747, 1130},
    ValueTextPair{2746, 1131},  ValueTextPair{2745, 1132},  ValueTextPair{2856, 1143},
    ValueTextPair{2857, 1144},  ValueTextPair{2122, 60401}, ValueTextPair{2126, 60402},
    ValueTextPair{2127, 60403}, ValueTextPair{2128, 60404}, ValueTextPair{2481, 491},
    ValueTextPair{2565, 60405}, ValueTextPair{2883, 13014}, ValueTextPair{2131, 60407},
    ValueTextPair{2132, 60405},
};

constexpr std::uint32_t kTrueText = 370;
constexpr std::uint32_t kFalseText = 371;
constexpr std::uint32_t kUnknownText = 96;

// The watermark kind and the name of its kind's file.
constexpr ItemId kWatermarkKind = Item::kdmWmKind;
constexpr ItemId kWatermarkId = Item::kdmWmID;
constexpr std::uint32_t kTextStamp = 1;
constexpr std::uint32_t kImageStamp = 2;
constexpr std::uint32_t kCombinedStamp = 3;
constexpr std::uint16_t kTextStampName = 2310;
constexpr std::uint16_t kImageStampName = 2339;
constexpr std::uint16_t kCombinedStampName = 2584;

std::wstring ResourceText(PrinterContext& context, std::uint32_t id, std::size_t length, bool withSuffix) {
    std::vector<wchar_t> buffer(std::max<std::size_t>(length, 1));
    const std::size_t count = LoadResourceString(context, id, buffer, withSuffix);
    return std::wstring(buffer.data(), count);
}

std::wstring Number(long long value) {
    std::array<wchar_t, 24> text{};
    std::swprintf(text.data(), text.size(), L"%lld", value);
    return text.data();
}

std::uint32_t DisplayTextId(std::uint32_t valueId) {
    for (const ValueTextPair& pair : kValueTexts) {
        if (pair.valueId == valueId)
            valueId = pair.stringId;
    }
    return valueId;
}

std::wstring ListValueText(PrinterContext& context, std::uint32_t valueId, std::size_t length) {
    std::wstring text = ResourceText(context, DisplayTextId(valueId), length, true);
    if (text.empty())
        text = Number(valueId) + L" is not string-ID";
    return text;
}

// An item that the model offers as no option, such as a summary line's setting that this printer
// keeps at its default: a value that the item's map names shows that name, not its value id.
std::wstring UnofferedItemText(PrinterContext& context, const ItemRow* row, std::uint32_t valueId,
                               std::size_t length) {
    if (row != nullptr && IsValueMapped(context, row, GetRowValue(context, row))) {
        std::wstring text = ResourceText(context, DisplayTextId(valueId), length, true);
        if (!text.empty())
            return text;
    }
    return Number(static_cast<std::int32_t>(valueId));
}

std::wstring ControlText(PrinterContext& context, std::uint16_t controlId, std::size_t length) {
    std::vector<wchar_t> buffer(std::max<std::size_t>(length, 1));
    if (!GetControlString(context, controlId, buffer))
        return {};
    return buffer.data();
}

std::wstring StampText(PrinterContext& context, ItemId item, std::uint32_t valueId, std::size_t length) {
    if (item == kWatermarkKind) {
        switch (valueId) {
            case kTextStamp:
                return L"文字ｽﾀﾝﾌﾟ";
            case kImageStamp:
                return L"ｲﾒｰｼﾞｽﾀﾝﾌﾟ";
            case kCombinedStamp:
                return L"合成";
            default:
                return ResourceText(context, kUnknownText, length, true);
        }
    }
    if (item == kWatermarkId) {
        switch (GetItemValueId(context, kWatermarkKind)) {
            case kTextStamp:
                return ControlText(context, kTextStampName, length);
            case kImageStamp:
                return ControlText(context, kImageStampName, length);
            case kCombinedStamp:
                return ControlText(context, kCombinedStampName, length);
            default:
                return ResourceText(context, kUnknownText, length, true);
        }
    }
    return Number(static_cast<std::int32_t>(valueId));
}

}  // namespace

std::wstring FormatOptionValueText(PrinterContext& context, SymbolId symbol, std::size_t length) {
    if (length == 0)
        return {};
    const OptionNode* option = GetOptionNodeForSymbol(context, symbol);
    const ItemRow* row = nullptr;
    const std::uint32_t valueId = GetSymbolValueId(context, symbol, &row);
    std::wstring text;
    const std::uint16_t type = option != nullptr ? BaseType(option->type) : 0;
    if ((type & UiType::ListMask) != 0) {
        text = ListValueText(context, valueId, length);
    } else if (type == UiType::Boolean) {
        text = ResourceText(context, valueId != 0 ? kTrueText : kFalseText, length, true);
    } else if (type == UiType::Numeric) {
        text = Number(static_cast<std::int32_t>(valueId));
        const ValueData* values = GetOptionValues(context, option->item);
        const auto* numeric = values != nullptr ? std::get_if<NumericValue>(values) : nullptr;
        if (numeric != nullptr && text.size() + 1 < length)
            text += ResourceText(context, numeric->unitStringId, length - text.size(), true);
    } else if (type == UiType::String) {
        std::vector<wchar_t> buffer(length);
        if (GetRowString(context, row, buffer))
            text = buffer.data();
    } else if (option == nullptr) {
        text = UnofferedItemText(context, row, valueId, length);
    } else {
        text = StampText(context, option->item, valueId, length);
    }
    if (text.size() >= length)
        text.resize(length - 1);
    return text;
}

}  // namespace kelm::ui
