"""The smaller sources: the model record, pages, messages, resolutions, languages, built-in
value lists, control sizes, pictures and the controls of the pages."""

from .source import Text, check_identifier, expect_count, parse_int
from .symbols import add_declared_symbol, resolve_item

U16 = 0xFFFF
U32 = 0xFFFFFFFF

MODEL_TYPES = {"u8": (0, 0xFF), "u16": (0, U16), "u32": (0, U32), "s16": (-0x8000, 0x7FFF)}

PAGE_KINDS = {
    "document": "DocumentSheet",
    "device": "DeviceSheet",
    "sub-dialog": "SubDialog",
    "tab-view": "TabView",
    "user-quality": "UserQualitySheet",
    "file-open": "FileOpen",
    "settings-open-save": "SettingsOpenSave",
    "file-reference": "FileReference",
    "overlay-save": "OverlaySave",
    "overlay-reference": "OverlayReference",
    "file-save": "FileSave",
    "intermediate-files": "IntermediateFiles",
}


class Row:
    """A parsed row: its line and named fields."""

    def __init__(self, line, **fields):
        self.line = line
        self.__dict__.update(fields)


def _unique(line, seen, key, what):
    if key in seen:
        line.fail(f"{what} {key} is also given in {seen[key].where}")
    seen[key] = line


def read_model(lines):
    """Fields in the order of the record: (name, kind, value)."""
    fields = []
    seen = {}
    for line in lines:
        name = check_identifier(line, line.tokens[0], "field name")
        _unique(line, seen, name, "field")
        kind = line.tokens[1] if len(line.tokens) > 1 else ""
        if kind in MODEL_TYPES:
            expect_count(line, line.tokens, 3)
            low, high = MODEL_TYPES[kind]
            fields.append((name, "number", parse_int(line, line.tokens[2], name, low, high)))
        elif kind == "wtext":
            expect_count(line, line.tokens, 3)
            value = line.tokens[2]
            if not isinstance(value, Text) and value != "null":
                line.fail("a wtext field takes a quoted text or null")
            fields.append((name, "wtext", None if value == "null" else str(value)))
        elif kind.startswith("chars[") and kind.endswith("]"):
            expect_count(line, line.tokens, 3)
            size = parse_int(line, kind[6:-1], "size", 1, 64)
            value = line.tokens[2]
            if not isinstance(value, Text) or len(value) != size or not value.isascii():
                line.fail(f"a {kind} field takes a quoted text of exactly {size} ASCII characters")
            fields.append((name, "chars", str(value)))
        elif kind == "limits":
            expect_count(line, line.tokens, 4)
            low = parse_int(line, line.tokens[2], "minimum", 0, U32)
            high = parse_int(line, line.tokens[3], "maximum", low, U32)
            fields.append((name, "limits", (low, high)))
        else:
            line.fail(f"unknown field type '{kind}' (u8 u16 u32 s16 wtext chars[n] limits)")
    return fields


def read_pages(lines, symbols):
    pages = []
    ids, names = {}, {}
    for line in lines:
        expect_count(line, line.tokens, 5)
        name = check_identifier(line, line.tokens[0], "page name")
        dialog = parse_int(line, line.tokens[1], "dialog id", 1, U16)
        symbol = parse_int(line, line.tokens[2], "symbol number", 1, U16)
        kinds = line.tokens[3].split("+")
        for kind in kinds:
            if kind not in PAGE_KINDS:
                line.fail(f"unknown page kind '{kind}' (one of {', '.join(PAGE_KINDS)})")
        help_id = parse_int(line, line.tokens[4], "help id", 0, U32)
        _unique(line, ids, dialog, "dialog id")
        _unique(line, names, name, "page")
        add_declared_symbol(symbols, line, symbol, name)
        pages.append(Row(line, name=name, dialog=dialog, symbol=symbol, kinds=kinds,
                         help=help_id, controls=[]))
    return pages


def read_messages(lines, symbols):
    messages = []
    names = {}
    for line in lines:
        expect_count(line, line.tokens, 3)
        name = check_identifier(line, line.tokens[0], "message name")
        symbol = parse_int(line, line.tokens[1], "symbol number", 1, U16)
        string_id = parse_int(line, line.tokens[2], "string id", 0, U16)
        _unique(line, names, name, "message")
        add_declared_symbol(symbols, line, symbol, name)
        messages.append(Row(line, name=name, symbol=symbol, string=string_id))
    return messages


def read_number_rows(lines, columns, unique_column=0):
    """Rows of plain numbers; `columns` names them and gives their bounds."""
    rows = []
    seen = {}
    for line in lines:
        expect_count(line, line.tokens, len(columns))
        values = {}
        for token, (name, low, high) in zip(line.tokens, columns):
            values[name] = parse_int(line, token, name, low, high)
        _unique(line, seen, values[columns[unique_column][0]], columns[unique_column][0])
        rows.append(Row(line, **values))
    return rows


def read_languages(lines):
    rows = []
    seen = {}
    for line in lines:
        expect_count(line, line.tokens, 5)
        index = parse_int(line, line.tokens[0], "index", 0, U16 - 1)
        primary = parse_int(line, line.tokens[1], "primary language", 0, 0x3FF)
        sub = parse_int(line, line.tokens[2], "sub-language", 0, 0x3F)
        group = parse_int(line, line.tokens[3], "code-page group", 0, U16)
        code = line.tokens[4]
        if not isinstance(code, Text) or not code.isascii() or not code:
            line.fail("the language code is a quoted text")
        _unique(line, seen, index, "language index")
        rows.append(Row(line, index=index, primary=primary, sub=sub, group=group, code=str(code)))
    return rows


def _parse_value_list(line, tokens):
    values = []
    for token in tokens:
        low_token, dots, high_token = token.partition("..")
        low = parse_int(line, low_token, "value", -0x80000000, 0x7FFFFFFF)
        high = parse_int(line, high_token, "value", low, 0x7FFFFFFF) if dots else low
        values.extend(range(low, high + 1))
    return values


def read_builtin_values(lines, items, symbols):
    """Each list: (item, values or None when its source map is not declared yet)."""
    lists = []
    seen = {}
    for line in lines:
        item = resolve_item(line, items, line.tokens[0], symbols)
        _unique(line, seen, item.id, "built-in list of item")
        tokens = line.tokens[1:]
        count = None
        if tokens and tokens[0].startswith("count="):
            count = parse_int(line, tokens[0][6:], "count", 1, U16)
            tokens = tokens[1:]
        if len(tokens) == 1 and tokens[0].startswith("map="):
            source = resolve_item(line, items, tokens[0][4:], symbols)
            values = None
            if source.map is not None:
                values = [_signed(stored) for stored, _ in source.map.portrait]
        else:
            if not tokens:
                line.fail("a built-in list needs values or map=ITEM")
            values = _parse_value_list(line, tokens)
        if values is not None:
            if len(set(values)) != len(values):
                line.fail("a value is listed twice")
            if count is not None and len(values) != count:
                line.fail(f"expected {count} values, found {len(values)}")
        lists.append(Row(line, item=item, values=values))
    return lists


def _signed(stored):
    return stored - 0x100000000 if stored & 0x80000000 else stored


CONTROL_COLUMNS = ("symbol", "id", "type", "help", "text", "lock", "linked", "reserved",
                   "action", "item", "flags")


def read_controls(lines, pages, items, symbols):
    by_name = {page.name: page for page in pages}
    page = None
    ids = {}
    for line in lines:
        if not line.indented:
            expect_count(line, line.tokens, 2)
            if line.tokens[0] != "page":
                line.fail(f"expected 'page NAME', found '{line.tokens[0]}' (controls are indented)")
            page = by_name.get(line.tokens[1])
            if page is None:
                line.fail(f"no page named {line.tokens[1]} in pages.txt")
            ids = {}
            continue
        if page is None:
            line.fail("control line before the first 'page' line")
        expect_count(line, line.tokens, len(CONTROL_COLUMNS))
        symbol = symbols.by_name.get(line.tokens[0])
        if symbol is None:
            line.fail(f"control symbol {line.tokens[0]} is not in symbols.txt")
        fields = {"symbol": symbol.number}
        bounds = {"action": (-0x8000, 0x7FFF), "reserved": (0, 0), "flags": (0, U32)}
        for name, token in zip(CONTROL_COLUMNS[1:-2], line.tokens[1:-2]):
            low, high = bounds.get(name, (0, U16))
            fields[name] = parse_int(line, token, name, low, high)
        item_token = line.tokens[-2]
        fields["item"] = 0 if item_token == "-" else resolve_item(line, items, item_token, symbols).id
        fields["flags"] = parse_int(line, line.tokens[-1], "flags", 0, U32)
        _unique(line, ids, fields["id"], "control id")
        page.controls.append(Row(line, **fields))
