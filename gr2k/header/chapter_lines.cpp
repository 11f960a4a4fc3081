#include <algorithm>
#include <vector>

#include "header/option_lookup.h"
#include "header/template_output.h"
#include "header/value_emitters.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "settings/designated_pages/designated_pages.h"

namespace kelm::rendering {
namespace {

// Values of wdmChapterPrint that print the page's copy.
constexpr std::uint8_t kPrintOn = 1;
constexpr std::uint8_t kPrintDuplex = 2;
// wdmChapterKind of a page printed on its tray; the others break the job there.
constexpr std::uint8_t kKindCopy = 0;

// A tray that the designated pages print on, and how.
struct ChapterTray {
    std::uint16_t tray;
    std::uint8_t print;
};

// The trays of the copied pages in order of first use, at most `limit`. A later page on a tray
// gives it its print value unless that is off.
std::vector<ChapterTray> CollectTrays(std::span<const DesignatedPageEntry> entries, std::size_t limit) {
    std::vector<ChapterTray> trays;
    for (const DesignatedPageEntry& entry : entries) {
        if (entry.kind != kKindCopy)
            continue;
        const auto found = std::ranges::find(trays, entry.tray, &ChapterTray::tray);
        if (found != trays.end()) {
            if (entry.print != 0)
                found->print = entry.print;
        } else if (trays.size() < limit) {
            trays.push_back({entry.tray, entry.print});
        }
    }
    return trays;
}

void AppendTrayLines(PrinterContext& context, std::span<const ChapterTray> trays, std::string& output) {
    const bool duplex = GetItemValue(context, Item::kdmFuncSelectDuplex) != 0;
    for (std::size_t t = 0; t < trays.size(); ++t) {
        AppendPjlSetLine(FormatIndexedName("CHAPTERPRINTTRAY", t + 1),
                         GetOptionKeyword(context, Item::wdmChapterTray, trays[t].tray), output);
        AppendPjlSetLine(FormatIndexedName("CHAPTERPRINTDUPLEX", t + 1),
                         duplex && trays[t].print == kPrintOn ? "ON" : "OFF", output);
    }
}

void AppendPageLines(std::span<const DesignatedPageEntry> entries, std::span<const ChapterTray> trays,
                     std::string& output) {
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const DesignatedPageEntry& entry = entries[e];
        AppendPjlSetLine(FormatIndexedName("CHAPTERPAGENUMBER", e + 1), std::to_string(entry.page), output);
        const std::string page = FormatIndexedName("CHAPTERPAGE", e + 1);
        if (entry.kind != kKindCopy) {
            AppendPjlSetLine(page, "BREAK", output);
            continue;
        }
        const bool copy = entry.print == kPrintOn || entry.print == kPrintDuplex;
        AppendPjlSetLine(page, copy ? "COPY" : "BLANK", output);
        const auto tray = std::ranges::find(trays, entry.tray, &ChapterTray::tray);
        const std::size_t position = static_cast<std::size_t>(tray - trays.begin()) + 1;
        AppendPjlSetLine(FormatIndexedName("CHAPTERPAGETRAY", e + 1),
                         FormatIndexedName("CHAPTERPRINTTRAY", position), output);
    }
}

}  // namespace

void EmitChapterLines(PrinterContext& context, const OptionValue& item, std::string& output) {
    if (const auto* flag = GetOptionData<BooleanValue>(context, *item.option)) {
        const std::string& text = item.value != 0 ? flag->commandTrue : flag->commandFalse;
        if (!text.empty())
            AppendWithAffixes(GetOptionAffixes(context, *item.option), text, output);
    }
    if (item.value == 0)
        return;
    const std::uint32_t count = GetItemValue(context, Item::wdmChapterNum);
    const std::uint32_t trayLimit = GetItemValue(context, Item::wdmChapterTrayMax);
    if (count == 0 || trayLimit == 0)
        return;
    std::vector<DesignatedPageEntry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        const DesignatedPageEntry* entry = GetChapterEntry(context, i);
        if (entry == nullptr)
            break;
        entries.push_back(*entry);
    }
    const std::vector<ChapterTray> trays = CollectTrays(entries, trayLimit);
    AppendTrayLines(context, trays, output);
    AppendPageLines(entries, trays, output);
}

}  // namespace kelm::rendering
