"""items.txt: the settings items, their types and places, and the generator's layout of the
printer-configuration area and the work store."""

from .source import check_identifier, expect_count, parse_int

AREAS = {"document": "Document", "printer-config": "PrinterConfig", "work-store": "WorkStore"}

NUMBER_TYPES = {  # name: (value type, size in bytes)
    "s8": ("Int8", 1),
    "s16": ("Int16", 2),
    "s32": ("Int32", 4),
    "u8": ("UInt8", 1),
    "u16": ("UInt16", 2),
    "u32": ("UInt32", 4),
}
FIELD_TYPES = {"u8": 1, "u16": 2, "u32": 4}
TEXT_TYPES = {"text": "AnsiText2", "wtext": "WideText2"}

CLASSES = {"preset": "Preset", "quality": "Quality", "stamp": "Stamp"}
SPECIALS = {
    "Time", "Margin", "DeviceName", "IniFileName", "LogFileName", "DriverFileName",
    "ShiftMarginX", "ShiftMarginY", "ChapterSelect", "DitherFileName", "HeaderPageForm",
}
STORES = {"data": "Default", "ini": "SettingsIni"}
COUNTS = {"items", "preset", "quality", "stamp"}
MAX_ITEM_ID = 0xFFFF


class Item:
    def __init__(self, line, item_id, key, area):
        self.line = line
        self.id = item_id
        self.key = key  # None when the item has no key name
        self.area = area
        self.value_type = None  # ValueType enumerator name, or None for bits
        self.bit = None
        self.size = 0
        self.offset = 0
        self.classes = []
        self.special = None
        self.store = None
        self.section = None
        self.value_name = None
        self.symbol = 0  # number and name of the symbol naming the item, from symbols.txt
        self.symbol_name = None
        self.map = None  # filled from values.txt

    @property
    def is_bit(self):
        return self.bit is not None

    @property
    def end(self):
        return self.offset + self.size


class _Word:
    def __init__(self, line, size, offset):
        self.line = line
        self.size = size
        self.offset = offset
        self.bits = set()


class _AreaLayout:
    """The next free offset of an area laid out in file order."""

    def __init__(self, name):
        self.name = name
        self.size = 0
        self.cursor = 0

    def place(self, line, size, align):
        offset = (self.cursor + align - 1) // align * align
        if offset + size > self.size:
            line.fail(f"the {self.name} area has {self.size} bytes; this field would end at {offset + size}")
        self.cursor = offset + size
        return offset


class ItemTable:
    def __init__(self):
        self.items = []
        self.by_id = {}
        self.by_key = {}
        self.area_sizes = {}
        self.counts = {}


def _parse_type(line, tokens, pos, area, word):
    """Reads the type columns at tokens[pos]; gives (value type, size, bit, field offset or None,
    next position)."""
    name = tokens[pos] if pos < len(tokens) else ""
    if name == "bit":
        if pos + 1 >= len(tokens):
            line.fail("bit without its number")
        bit = parse_int(line, tokens[pos + 1], "bit number", 0, 31)
        if pos + 3 < len(tokens) and tokens[pos + 2] == "of":
            if area != "document":
                line.fail("'bit n of TYPE' belongs to the document area; here use a word line")
            width = FIELD_TYPES.get(tokens[pos + 3])
            if width is None:
                line.fail(f"bit field type '{tokens[pos + 3]}' must be u8, u16 or u32")
            if bit >= width * 8:
                line.fail(f"bit {bit} does not fit a {tokens[pos + 3]} field")
            return None, width, bit, pos + 4
        if area == "document":
            line.fail("a bit in the document area needs its field: 'bit n of u32 at offset'")
        if word is None:
            line.fail("bit line outside a word group (open one with 'word u8|u16|u32')")
        if bit >= word.size * 8:
            line.fail(f"bit {bit} does not fit the {word.size * 8}-bit word of {word.line.where}")
        if bit in word.bits:
            line.fail(f"bit {bit} is used twice in the word of {word.line.where}")
        word.bits.add(bit)
        return None, word.size, bit, pos + 2
    if name in NUMBER_TYPES:
        value_type, size = NUMBER_TYPES[name]
        return value_type, size, None, pos + 1
    for prefix, value_type in TEXT_TYPES.items():
        if name.startswith(prefix + "[") and name.endswith("]"):
            size = parse_int(line, name[len(prefix) + 1:-1], "text size", 1, 0xFFFF)
            if prefix == "wtext" and size % 2:
                line.fail(f"wide text size {size} must be even")
            return value_type, size, None, pos + 1
    line.fail(f"unknown type '{name}'")


def _parse_attributes(line, item, tokens):
    for token in tokens:
        key, _, value = token.partition("=")
        if token in CLASSES:
            if token in item.classes:
                line.fail(f"class '{token}' given twice")
            item.classes.append(token)
        elif key == "special" and value in SPECIALS:
            item.special = value
        elif key == "special":
            line.fail(f"unknown special handling '{value}' (one of {', '.join(sorted(SPECIALS))})")
        elif key == "store" and value in STORES:
            item.store = value
        elif key == "store":
            line.fail(f"store must be data or ini, not '{value}'")
        elif key == "section" and value:
            item.section = value
        elif key == "as" and value:
            item.value_name = value
        else:
            line.fail(f"unknown attribute '{token}'")
    if (item.store is None) != (item.value_name is None):
        line.fail("store= and as= go together")
    if item.section and not item.store:
        line.fail("section= needs store=")


def _parse_item(line, table, area, layouts, word):
    tokens = line.tokens
    if len(tokens) < 3:
        line.fail("an item line needs at least id, name and type")
    item_id = parse_int(line, tokens[0], "item id", 1, MAX_ITEM_ID)
    key = None if tokens[1] == "-" else check_identifier(line, tokens[1], "key name")
    if table.items and item_id <= table.items[-1].id:
        line.fail(f"item id {item_id} does not follow {table.items[-1].id}: ids ascend")
    if key and key in table.by_key:
        line.fail(f"key name {key} already used by item {table.by_key[key].id}")
    item = Item(line, item_id, key, area)
    item.value_type, item.size, item.bit, pos = _parse_type(line, tokens, 2, area, word)
    if area == "document":
        if pos + 1 >= len(tokens) or tokens[pos] != "at":
            line.fail("a document-area item needs its offset: 'at N'")
        item.offset = parse_int(line, tokens[pos + 1], "offset", 0, 0xFFFF)
        pos += 2
    elif pos < len(tokens) and tokens[pos] == "at":
        line.fail("only document-area items take 'at'; the generator lays out the other areas")
    elif item.is_bit:
        item.offset = word.offset
    else:
        align = 1 if item.value_type == "AnsiText2" else 2 if item.value_type == "WideText2" else item.size
        item.offset = layouts[area].place(line, item.size, align)
    _parse_attributes(line, item, tokens[pos:])
    table.items.append(item)
    table.by_id[item_id] = item
    if key:
        table.by_key[key] = item
    return item


def _check_document_overlaps(table):
    owners = {}  # byte offset: (owner key, item)
    size = table.area_sizes["document"]
    for item in table.items:
        if item.area != "document":
            continue
        if item.end > size:
            item.line.fail(f"item {item.id} ends at byte {item.end}, past the {size}-byte area")
        owner = ("field", item.offset, item.size) if item.is_bit else ("item", item.id)
        for byte in range(item.offset, item.end):
            previous = owners.get(byte)
            if previous and previous[0] != owner:
                item.line.fail(f"item {item.id} overlaps item {previous[1].id} at byte {byte}")
            owners.setdefault(byte, (owner, item))
    bits = {}
    for item in table.items:
        if item.area == "document" and item.is_bit:
            other = bits.setdefault((item.offset, item.bit), item)
            if other is not item:
                item.line.fail(f"bit {item.bit} at {item.offset} is also item {other.id}")


def _directive(line, table, state, layouts):
    tokens = line.tokens
    head = tokens[0]
    if head == "size":
        expect_count(line, tokens, 3)
        if tokens[1] not in AREAS:
            line.fail(f"unknown area '{tokens[1]}'")
        table.area_sizes[tokens[1]] = parse_int(line, tokens[2], "area size", 1, 0xFFFF)
        layouts[tokens[1]].size = table.area_sizes[tokens[1]]
    elif head == "area":
        expect_count(line, tokens, 2)
        if tokens[1] not in AREAS:
            line.fail(f"unknown area '{tokens[1]}' (one of {', '.join(AREAS)})")
        if tokens[1] not in table.area_sizes:
            line.fail(f"area {tokens[1]} has no size line before it")
        state["area"], state["word"] = tokens[1], None
    elif head == "word":
        expect_count(line, tokens, 2)
        if state["area"] in (None, "document"):
            line.fail("word groups belong to the printer-config and work-store areas")
        if tokens[1] not in FIELD_TYPES:
            line.fail(f"word type must be u8, u16 or u32, not '{tokens[1]}'")
        _close_word(state)
        size = FIELD_TYPES[tokens[1]]
        state["word"] = _Word(line, size, layouts[state["area"]].place(line, size, size))
    elif head == "count":
        expect_count(line, tokens, 3)
        if tokens[1] not in COUNTS:
            line.fail(f"count of '{tokens[1]}': one of {', '.join(sorted(COUNTS))}")
        table.counts[tokens[1]] = (line, parse_int(line, tokens[2], "count", 0))
    else:
        return False
    return True


def _close_word(state):
    word = state.get("word")
    if word is not None and not word.bits:
        word.line.fail("word group without bit lines")
    state["word"] = None


def _check_counts(table):
    actual = {"items": len(table.items)}
    for name in CLASSES:
        actual[name] = sum(1 for item in table.items if name in item.classes)
    for name, (line, want) in table.counts.items():
        if actual[name] != want:
            line.fail(f"expected {want} {name} rows, found {actual[name]}")


def read_items(lines):
    table = ItemTable()
    layouts = {area: _AreaLayout(area) for area in AREAS}
    state = {"area": None, "word": None}
    for line in lines:
        if _directive(line, table, state, layouts):
            continue
        if state["area"] is None:
            line.fail("item line before the first 'area' line")
        if line.tokens[2:3] != ["bit"]:
            _close_word(state)
        _parse_item(line, table, state["area"], layouts, state["word"])
    _close_word(state)
    if "document" in table.area_sizes:
        _check_document_overlaps(table)
    _check_counts(table)
    return table
