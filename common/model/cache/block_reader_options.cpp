// The checking reader: options and their value data, item slots, templates and fonts.
#include "model/cache/block_reader.h"

namespace kelm::cache {

// The option list, then what each option links. An option with variant field 0 owns its value
// data; the others (variants and Identity options) must link data that such an option owns, and
// stand at the front of the list: the writer writes the list from its end, so the data they share
// is written before them. A list in another order could not be written back whole.
void BlockReader::ReadOptions(Link first) {
    std::vector<OptionRecord> records;
    bool ownersBegun = false;
    for (Link at = first; at != 0 && !failed_;) {
        OptionRecord record{};
        if (!Take(at, record))
            break;
        if (record.variant == 0)
            ownersBegun = true;
        else if (ownersBegun)
            Fail();
        options_.emplace(at, static_cast<std::int32_t>(records.size()));
        records.push_back(record);
        at = record.next;
    }
    db_.options.reserve(records.size());
    for (const OptionRecord& record : records) {
        OptionNode& node = db_.options.emplace_back();
        node.symbol = record.symbol;
        node.variant = record.variant;
        node.item = record.item;
        node.type = record.type;
        node.defaultIndex = record.defaultIndex;
        if (record.command != 0)
            node.command = ReadCommand(record.command);
        if (record.rule != 0) {
            const auto rule = rules_.find(record.rule);
            if (rule == rules_.end() || db_.rules[rule->second].option != record.symbol)
                Fail();
            node.rule = rule == rules_.end() ? kNone : rule->second;
        }
        if (record.variant == 0 && record.values != 0)
            node.values = ReadValueData(record.values, record.type);
    }
    for (std::size_t i = 0; i < records.size() && !failed_; ++i) {
        if (records[i].variant != 0 && records[i].values != 0) {
            db_.options[i].values = SharedValueData(records[i].values, records[i].type);
        }
    }
}

std::int32_t BlockReader::ReadCommand(Link link) {
    OptionCommandRecord record{};
    if (!Take(link, record))
        return kNone;
    OptionCommand command;
    command.prefix = TakeText(record.prefix);
    command.suffix = TakeText(record.suffix);
    db_.commands.push_back(std::move(command));
    return static_cast<std::int32_t>(db_.commands.size() - 1);
}

std::int32_t BlockReader::ReadValueData(Link link, std::uint16_t type) {
    if (values_.contains(link))
        return SharedValueData(link, type);
    ValueData data;
    switch (ValueKindOfType(type)) {
        case ValueKind::None:
            Fail();
            return kNone;
        case ValueKind::List:
            data = ReadListValues(link, ListLayoutOfType(type));
            break;
        case ValueKind::Boolean: {
            BooleanValueRecord record{};
            if (!Take(link, record))
                return kNone;
            BooleanValue value;
            value.defaultValue = record.defaultValue;
            value.commandTrue = TakeText(record.commandTrue);
            value.commandFalse = TakeText(record.commandFalse);
            data = std::move(value);
            break;
        }
        case ValueKind::Numeric: {
            NumericValueRecord r{};
            if (!Take(link, r))
                return kNone;
            data = NumericValue{r.unitStringId, r.maxDigits,    r.extra1,  r.extra2, r.multiplier,
                                r.divisor,      r.defaultValue, r.minimum, r.maximum};
            break;
        }
        case ValueKind::String: {
            StringValueRecord r{};
            if (!Take(link, r))
                return kNone;
            data = StringValue{r.defaultStringId, r.maxLength, r.characterClasses, r.displayFlags};
            break;
        }
    }
    const auto index = static_cast<std::int32_t>(db_.values.size());
    db_.values.push_back(std::move(data));
    values_.emplace(link, index);
    return index;
}

// Data read for another option, of the kind of this option's type.
std::int32_t BlockReader::SharedValueData(Link link, std::uint16_t type) {
    const auto found = values_.find(link);
    const ValueKind kind = ValueKindOfType(type);
    if (found == values_.end() || kind == ValueKind::None ||
        db_.values[found->second].index() != ValueDataIndex(kind)) {
        Fail();
        return kNone;
    }
    return found->second;
}

std::vector<ListValue> BlockReader::ReadListValues(Link first, ListLayout layout) {
    std::vector<ListValue> values;
    for (Link at = first; at != 0 && !failed_;) {
        ListValue& value = values.emplace_back();
        switch (layout) {
            case ListLayout::Plain: {
                ListValueRecord r{};
                if (!Take(at, r))
                    return values;
                value.valueId = r.valueId;
                value.command = TakeText(r.command);
                at = r.next;
                break;
            }
            case ListLayout::Paper: {
                PaperValueRecord r{};
                if (!Take(at, r))
                    return values;
                value.valueId = r.valueId;
                value.command = TakeText(r.command);
                value.paperWidth = r.width;
                value.paperLength = r.length;
                value.areas = ReadAreas(r.areas);
                at = r.next;
                break;
            }
            case ListLayout::Slot: {
                SlotValueRecord r{};
                if (!Take(at, r))
                    return values;
                value.valueId = r.valueId;
                value.command = TakeText(r.command);
                value.papers = TakeArray<std::uint16_t>(r.papers, r.paperCount);
                at = r.next;
                break;
            }
            case ListLayout::FontTable: {
                FontTableValueRecord r{};
                if (!Take(at, r))
                    return values;
                value.valueId = r.valueId;
                value.command = TakeText(r.command);
                const std::vector<Link> faces = TakeArray<Link>(r.faceNames, r.pairCount);
                const std::vector<Link> fonts = TakeArray<Link>(r.deviceFonts, r.pairCount);
                for (std::size_t j = 0; j < faces.size() && j < fonts.size(); ++j) {
                    value.fontPairs.push_back({TakeText(faces[j]), TakeText(fonts[j])});
                }
                at = r.next;
                break;
            }
        }
    }
    return values;
}

std::vector<PageArea> BlockReader::ReadAreas(Link first) {
    std::vector<PageArea> areas;
    for (Link at = first; at != 0 && !failed_;) {
        PageAreaRecord r{};
        if (!Take(at, r))
            break;
        areas.push_back({r.resolution, r.orientation, r.conditionSymbol, r.conditionValue, r.left, r.top,
                         r.width, r.height, r.pageWidth, r.pageLength});
        at = r.next;
    }
    return areas;
}

// A slot links an option of the option list that drives the slot's item, or nothing.
void BlockReader::ReadSlots(const HeaderRecord& header) {
    db_.itemSlots.assign(kItemSlotCount, kNone);
    for (std::size_t slot = 0; slot < kItemSlotCount && !failed_; ++slot) {
        const Link link = header.slots[SlotPosition(slot)];
        if (link == 0)
            continue;
        const auto option = options_.find(link);
        if (option == options_.end() ||
            ItemSlotIndex(db_.options[option->second].item) != static_cast<std::int32_t>(slot)) {
            Fail();
            break;
        }
        db_.itemSlots[slot] = option->second;
    }
}

// A list gets its index before the lists nested in it; a list met again while it is being read
// nests in itself, which is a fault.
std::int32_t BlockReader::ReadTemplateList(Link link, int depth) {
    if (link == 0 || failed_)
        return kNone;
    if (const auto found = templateLists_.find(link); found != templateLists_.end()) {
        if (templateOpen_[found->second])
            Fail();
        return found->second;
    }
    TemplateListRecord record{};
    if (depth > kMaxTemplateNesting)
        Fail();
    if (!Take(link, record))
        return kNone;
    const auto index = static_cast<std::int32_t>(db_.templateLists.size());
    db_.templateLists.emplace_back();
    templateOpen_.push_back(true);
    templateLists_.emplace(link, index);
    TemplateList list;
    list.condition = ReadCondition(record.condition);
    list.whenTrue = ReadTemplateItems(record.whenTrue, depth);
    list.whenFalse = ReadTemplateItems(record.whenFalse, depth);
    db_.templateLists[index] = std::move(list);
    templateOpen_[index] = false;
    return index;
}

std::vector<TemplateItem> BlockReader::ReadTemplateItems(Link first, int depth) {
    std::vector<TemplateItem> items;
    for (Link at = first; at != 0 && !failed_;) {
        TemplateItemHead head{};
        if (!Inside(at, sizeof head))
            Fail();
        if (failed_)
            break;
        Copy(at, head);
        if (!Claim(at, TemplateItemSize(head.type)))
            break;
        const std::uint64_t tail = std::uint64_t{at} + sizeof head;
        TemplateItem& item = items.emplace_back();
        item.type = head.type;
        if (head.type == TemplateItemType::OptionCommand) {
            OptionCommandItemTail fields{};
            Copy(tail, fields);
            item.symbol = head.symbol;
            item.variant = fields.variant;
        } else if (head.type == TemplateItemType::Text) {
            TextItemTail fields{};
            Copy(tail, fields);
            item.text = ReadCommandString(fields);
        } else if (head.type == TemplateItemType::Group) {
            GroupItemTail fields{};
            Copy(tail, fields);
            item.group = ReadTemplateList(fields.list, depth + 1);
        }
        at = head.next;
    }
    return items;
}

// A command string carries its size; several items may name the same one.
std::int32_t BlockReader::ReadCommandString(const TextItemTail& tail) {
    if (tail.size == 0 && tail.text == 0)
        return kNone;
    if (tail.size == 0 || tail.text == 0)
        Fail();
    if (const std::int32_t found = commandStrings_.Find(tail.text); found != kNone) {
        if (commandStrings_.items[found].size() + 1 != tail.size)
            Fail();
        return found;
    }
    if (!Claim(tail.text, tail.size))
        return kNone;
    const auto* text = reinterpret_cast<const char*>(block_.data() + tail.text);
    if (text[tail.size - 1] != '\0') {
        Fail();
        return kNone;
    }
    return commandStrings_.Add(tail.text, std::string(text, tail.size - 1));
}

std::vector<DescriptionFont> BlockReader::ReadFonts(std::uint32_t count, Link array) {
    const std::vector<Link> entries = TakeArray<Link>(array, count);
    std::vector<DescriptionFont> fonts;
    fonts.reserve(entries.size());
    for (const Link entry : entries) {
        FontEntryRecord record{};
        if (!Take(entry, record))
            break;
        fonts.push_back({record.id, TakeText(record.name)});
    }
    return fonts;
}

}  // namespace kelm::cache
