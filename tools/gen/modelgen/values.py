"""values.txt and strings.txt: the value keywords of items and controls, the maps between
stored values and value ids, and the texts of the string table."""

from .source import Text, check_identifier, expect_count, parse_int
from .symbols import resolve_item

UNSUPPORTED = 0xFFFF
MAX_ID = 0xFFFF


class ValueName:
    def __init__(self, line, item, option, value_id, flag, keyword, stored):
        self.line = line
        self.item = item  # item id, 0 for control values
        self.option = option
        self.value_id = value_id
        self.flag = flag
        self.keyword = keyword
        self.stored = stored  # as an unsigned 32-bit number


class ValueMap:
    def __init__(self, line):
        self.line = line
        self.portrait = []  # (stored value, value id)
        self.landscape = []


class Values:
    def __init__(self):
        self.names = []
        self.keywords = {}  # keyword: (value id, line)
        self.strings = {}  # string id: (text, line)
        self.maps = []  # (item, ValueMap) in file order


def _stored(line, token):
    value = parse_int(line, token, "stored value", -0x80000000, 0xFFFFFFFF)
    return value & 0xFFFFFFFF


def add_string(values, line, string_id, text):
    known = values.strings.get(string_id)
    if known is not None and known[0] != text:
        line.fail(f"string {string_id} already has the text \"{known[0]}\" ({known[1].where})")
    values.strings.setdefault(string_id, (text, line))


def _add_keyword(values, line, keyword, value_id):
    check_identifier(line, keyword, "value keyword")
    known = values.keywords.get(keyword)
    if known is not None and known[0] != value_id:
        line.fail(f"keyword {keyword} has value id {known[0]} in {known[1].where}, not {value_id}")
    values.keywords.setdefault(keyword, (value_id, line))


def _entry(values, line, block):
    tokens = list(line.tokens)
    text = tokens.pop() if tokens and isinstance(tokens[-1], Text) else None
    landscape = bool(tokens) and tokens[-1] == "landscape"
    if landscape:
        tokens.pop()
    expect_count(line, tokens, 3)
    keyword, stored_token, id_token = tokens
    if landscape and block["map"] is None:
        line.fail("'landscape' belongs to the lines of a map block")
    if id_token == "unsupported":
        if block["map"] is None:
            line.fail("'unsupported' belongs to the lines of a map block")
        value_id = UNSUPPORTED
    else:
        value_id = parse_int(line, id_token, "value id", 0, MAX_ID)
    stored = _stored(line, stored_token)
    if keyword == "-":
        if block["map"] is None:
            line.fail("a line without keyword ('-') is a map pair; this block has no map")
    else:
        _add_keyword(values, line, keyword, value_id)
        values.names.append(ValueName(line, block["item"], block["option"], value_id,
                                      block["flag"], keyword, stored))
    if block["map"] is not None:
        (block["map"].landscape if landscape else block["map"].portrait).append((stored, value_id))
    if text is not None:
        if value_id == UNSUPPORTED:
            line.fail("an unsupported value has no display text")
        add_string(values, line, value_id, str(text))


def _header(line, items, symbols, mapped):
    kind = line.tokens[0]
    if kind == "item":
        expect_count(line, line.tokens, 2, 3)
        item = resolve_item(line, items, line.tokens[1], symbols)
        has_map = len(line.tokens) == 3
        if has_map and line.tokens[2] != "map":
            line.fail(f"expected 'map' after the item, found '{line.tokens[2]}'")
        block = {"item": item.id, "option": item.symbol, "flag": 1, "map": None}
        if has_map:
            if item.id in mapped:
                line.fail(f"item {item.id} already has a map ({mapped[item.id].line.where})")
            block["map"] = mapped[item.id] = ValueMap(line)
            item.map = block["map"]
        return block
    if kind == "control":
        expect_count(line, line.tokens, 2)
        symbol = symbols.by_name.get(line.tokens[1])
        if symbol is None:
            line.fail(f"control {line.tokens[1]} is not in symbols.txt")
        return {"item": 0, "option": symbol.number, "flag": 0, "map": None}
    line.fail(f"expected an 'item' or 'control' block, found '{kind}' (entries are indented)")


def read_values(lines, items, symbols, values=None):
    values = values or Values()
    mapped = {}
    block = None
    for line in lines:
        if not line.indented:
            block = _header(line, items, symbols, mapped)
            if block["map"] is not None:
                values.maps.append((items.by_id[block["item"]], block["map"]))
        elif block is None:
            line.fail("value line before the first 'item' or 'control' block")
        else:
            _entry(values, line, block)
    for item, value_map in values.maps:
        if not value_map.portrait:
            value_map.line.fail(f"the map of item {item.id} has no pairs")
    return values


def read_strings(lines, values):
    for line in lines:
        expect_count(line, line.tokens, 2)
        string_id = parse_int(line, line.tokens[0], "string id", 0, MAX_ID)
        if not isinstance(line.tokens[1], Text):
            line.fail("the string's text must be in double quotes")
        add_string(values, line, string_id, str(line.tokens[1]))
    return values
